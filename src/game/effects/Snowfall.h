#pragma once

#include "platform/particles/Emitter.h"

// Falling snow: about 16 flakes a second along a slanted line above the view, drifting down
// and to the left until they leave the view's neighbourhood. Draw it with a
// DisplayObjectRenderer; runAhead(5) first so the view starts full.
// Make it with std::make_shared, start() it and add it to a renderer.
class Snowfall : public pf::particles::Emitter {
public:
    Snowfall();
};
