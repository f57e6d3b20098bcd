#pragma once

#include <memory>
#include <string>

#include "levels/DriveLaw.h"
#include "levels/PlankTrack.h"

// Pieces that several flat courses are made of.
namespace course_row {

// count copies of a picture at (x0 + step i, y), each at its own size (or w x h), in a layer
// that draws only those the camera sees.
std::shared_ptr<plank::CulledLayer> pictures(const std::string& picture, int count, double x0, double step, double y,
                                             double w = 0, double h = 0);

// The frame drive law with a gentler brake that plays the engine sound: the flat courses' law.
constexpr drive::DriveLawParams softBrakeLaw(double brakeLimit) {
    drive::DriveLawParams p = drive::FRAME_LAW;
    p.brakeLimit = brakeLimit;
    p.brakeStep = 0.5;
    p.averaging = 2.5;
    p.brakeSound = true;
    return p;
}

}  // namespace course_row
