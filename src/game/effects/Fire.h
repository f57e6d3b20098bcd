#pragma once

#include "platform/particles/Emitter.h"

// Flames over a wrecked car: 60 a second, rising and turning orange to red as they fade.
// Place it where the flames should stand and draw it with a BitmapRenderer.
// Make it with std::make_shared, start() it and add it to a renderer.
class Fire : public pf::particles::Emitter {
public:
    Fire();
};
