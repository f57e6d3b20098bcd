#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

// An explosion picture already in the world: over `seconds` it blurs to 20 x 20 and darkens to
// black while its alpha falls by 0.05 a frame; faded, it stops its tween and leaves the world.
void startBlast(const std::shared_ptr<pf::DisplayObject>& picture, double seconds);
