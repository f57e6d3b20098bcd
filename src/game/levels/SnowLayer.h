#pragma once

#include <memory>

#include "effects/Snowfall.h"
#include "platform/particles/Renderers.h"

// Falling snow over a course: one Snowfall emitter drawn by one display-object renderer that the
// level puts into its world layer and moves as one layer each frame. Made once with the level;
// every attempt opens with five seconds of flakes already falling.
class SnowLayer {
public:
    SnowLayer();
    ~SnowLayer();

    // The renderer, to be added to the world layer (it leaves with the attempt's pictures).
    const std::shared_ptr<pf::particles::DisplayObjectRenderer>& layer() const { return _renderer; }
    const std::shared_ptr<Snowfall>& emitter() const { return _emitter; }

    // Starts the snow unless it falls already, with five seconds run ahead.
    void start();
    // Stops the snow; its flakes vanish.
    void stop();
    void place(double x, double y) { _renderer->setPosition(x, y); }

    static constexpr double RUN_AHEAD_S = 5;

private:
    std::shared_ptr<Snowfall> _emitter;
    std::shared_ptr<pf::particles::DisplayObjectRenderer> _renderer;
};
