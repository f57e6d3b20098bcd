/*
 * Sets up an emitter whose initializers give each new flame its lifetime, picture, place and
 * velocity, and whose actions then change it on every update until it dies.
 */
#include "effects/Fire.h"

#include <cmath>

#include "platform/particles/Actions.h"
#include "platform/particles/Initializers.h"

using namespace pf::particles;

Fire::Fire() {
    setCounter(std::make_unique<Steady>(60));
    addInitializer(std::make_shared<Lifetime>(1, 2));
    addInitializer(std::make_shared<SharedImage>(ParticleImage::picture("FireImg1")));
    addInitializer(std::make_shared<Position>(std::make_shared<DiscZone>(0, 0, 3)));
    // Any upward direction.
    addInitializer(std::make_shared<Velocity>(std::make_shared<DiscSectorZone>(0, 0, 20, 10, -M_PI, 0)));
    addAction(std::make_shared<Age>());
    addAction(std::make_shared<Move>());
    addAction(std::make_shared<LinearDrag>(1));
    // Negative y is up, so flames gain upward speed against the drag.
    addAction(std::make_shared<Accelerate>(0, -40));
    // Orange-yellow and opaque at birth, red and gone at death.
    addAction(std::make_shared<ColorChange>(0xFFFFCC00, 0x00CC0000));
    addAction(std::make_shared<ScaleChange>(0.2, 0.6));
    // Turns each flame along its current velocity, so it follows the path as it bends upwards.
    addAction(std::make_shared<RotateToDirection>());
}
