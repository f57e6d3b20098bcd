#pragma once

#include <memory>

#include "platform/particles/Renderers.h"

// Fire and smoke over a wrecked car: a renderer of 300 x 400 for the HUD layer at (0, 0), the
// smoke at (160, 350) and the fire at (160, 352), both started. `keep` holds the emitters for
// as long as the renderer is shown.
std::shared_ptr<pf::particles::BitmapRenderer> makeWreckFire(std::shared_ptr<void>& keep);
