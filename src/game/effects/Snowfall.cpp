/*
 * Sets up an emitter of white dots with no lifetime: position alone decides when a flake ends.
 */
#include "effects/Snowfall.h"

#include "platform/particles/Actions.h"
#include "platform/particles/Initializers.h"

using namespace pf::particles;

Snowfall::Snowfall() {
    setCounter(std::make_unique<Steady>(16));
    addInitializer(std::make_shared<ImageClass>([] { return ParticleImage::softDot(2, 0xFFFFFF); }));
    // This line must stay inside the DeathZone rectangle below, or flakes would be removed as soon
    // as they appear.
    addInitializer(std::make_shared<Position>(std::make_shared<LineZone>(-5, -145, 1840, -5)));
    // A single point gives every flake the same starting velocity; RandomDrift makes their paths
    // differ.
    addInitializer(std::make_shared<Velocity>(std::make_shared<PointZone>(-40, 50)));
    addInitializer(std::make_shared<ScaleInit>(0.75, 2));
    addAction(std::make_shared<Move>());
    addAction(std::make_shared<RandomDrift>(30, 30));
    // Flakes live until they leave the view's neighbourhood.
    addAction(std::make_shared<DeathZone>(std::make_shared<RectangleZone>(-400, -200, 1940, 440), true));
}
