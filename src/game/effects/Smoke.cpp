/*
 * Sets up an emitter of soft grey dots that start at one point, rise almost straight and spread
 * into a plume.
 */
#include "effects/Smoke.h"

#include <cmath>

#include "platform/particles/Actions.h"
#include "platform/particles/Initializers.h"

using namespace pf::particles;

namespace {
constexpr std::uint32_t SMOKE_RGB = 0x3A3A3A;
}

Smoke::Smoke() {
    // With lifetimes of 6 to 8 s, 4 puffs a second keep about 24 to 32 alive.
    setCounter(std::make_unique<Steady>(4));
    addInitializer(std::make_shared<Lifetime>(6, 8));
    addInitializer(std::make_shared<SharedImage>(ParticleImage::softDot(6, SMOKE_RGB)));
    addInitializer(std::make_shared<Position>(std::make_shared<PointZone>(0, 0)));
    // Upwards, at most pi/14 off the vertical.
    addInitializer(std::make_shared<Velocity>(
        std::make_shared<DiscSectorZone>(0, 0, 40, 30, -4 * M_PI / 7, -3 * M_PI / 7)));
    addAction(std::make_shared<Age>());
    addAction(std::make_shared<Move>());
    addAction(std::make_shared<LinearDrag>(0.01));
    addAction(std::make_shared<ScaleChange>(1, 15));
    // Each puff is faint even at birth, so the denser parts of the plume come from overlap.
    addAction(std::make_shared<AlphaChange>(0.15, 0));
    addAction(std::make_shared<RandomDrift>(15, 15));
}
