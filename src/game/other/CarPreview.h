#pragma once

#include <functional>

#include "Avto.h"
#include "platform/display/DisplayObject.h"

// The pictures of a car model shown still on a menu: driver figure first (when option 1 is
// one), then carcase and wheels in the car's own drawing order, each scaled by scale and
// placed at (x * scale + cx, y * scale + cy) from where the model laid it out.
struct CarPreviewPictures {
    pf::DisplayObjectPtr carcase, wheel1, wheel2, driver;
    // Takes every picture off the screen and forgets it.
    void remove();
};

CarPreviewPictures showCarPreview(Avto& avto, double scale, double cx, double cy,
                                  const std::function<void(const pf::DisplayObjectPtr&)>& add);
