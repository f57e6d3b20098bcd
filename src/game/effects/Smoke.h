#pragma once

#include "platform/particles/Emitter.h"

// Smoke over a wrecked car: 4 puffs a second rising slowly, swelling and fading over 6 to 8 s.
// Place it where the smoke should rise from and draw it with a BitmapRenderer.
// Make it with std::make_shared, start() it and add it to a renderer.
class Smoke : public pf::particles::Emitter {
public:
    Smoke();
};
