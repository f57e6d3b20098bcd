#pragma once

#include <memory>
#include <optional>

#include "Avto.h"
#include "other/CarTuning.h"
#include "platform/display/DisplayObject.h"

// Where a roadside tuning zone lies and whom it serves.
struct TuningZoneParams {
    double start = 0, end = 0;          // the front wheel picture's x lies strictly between
    double rearLine = 250;              // the rear wheel picture's y must exceed it (not on a roof)
    std::optional<double> massAtMost;   // car mass at most this...
    std::optional<double> massAbove;    // ...or above this; none: any car
    pf::Point lit{400, 220};            // the tuning button's screen place inside the zone
    pf::Point home{50, 70};             // and outside it
};

// A roadside tuning zone: inside it the car's tuning button moves to the middle of the screen
// and lights up, and a tap on it opens the tuning panel over the level. The level says when to
// test (every frame, or on its slow tick) and acts on what the test answers.
//
// An open panel is the zone's: polling it does not depend on where the car is, so a panel whose
// Menu was pressed always goes; a restart or the return to the menu closes it, and so does
// dropping the zone.
class TuningZone {
public:
    enum class Outcome {
        None,
        Opened,   // a panel has just opened
        Closed,   // the panel closed without a purchase
        Restart,  // the panel closed after a purchase: the next attempt's car reads the new stage
    };

    TuningZone(const TuningZoneParams& params, pf::Sprite& layer);
    ~TuningZone();
    TuningZone(const TuningZone&) = delete;
    TuningZone& operator=(const TuningZone&) = delete;

    // The zone's rules for the car where it stands now. A car without a tuning button (at its
    // last stage) passes the zone untouched.
    Outcome test(Avto& avto, double frontWheelX, double rearWheelY);
    // Removes an open panel once its Menu was pressed, dimming the button of avto (when given).
    Outcome pollPanel(Avto* avto);
    // Takes an open panel away without a restart.
    void close();

    CarTuning* panel() const { return _tune.get(); }
    const TuningZoneParams& params() const { return _p; }

private:
    bool serves(double mass) const;

    TuningZoneParams _p;
    pf::Sprite& _layer;
    std::shared_ptr<CarTuning> _tune;
};
