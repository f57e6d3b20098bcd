#pragma once

#include "levels/CarRig.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"

// The boulder: a heavy steel ball that rolls back at the car while it lies ahead and chases the
// car once passed. Its steering runs once a second and sets nothing but its spin.
namespace boulder {

struct SteerInput {
    double boulderX;   // the boulder picture's x
    double carX;       // the carcase picture's x
    double carVx;      // the carcase body's horizontal velocity, px/s
    double carBodyX;   // the carcase body's x
    double spin;       // the boulder's angular velocity, rad/s
};

// The new spin.
double steer(const SteerInput& in);

struct Boulder {
    pf::phys::BodyPtr body;
    pf::BitmapPtr img;
};
// The picture (already in the world) and its ball: radius picture width / 2 - 10, mass 150,
// gravity mass 650, centred at (x, y), into the space.
Boulder make(const pf::BitmapPtr& img, double x, double y, const pf::phys::SpacePtr& space);

// One steering tick: reads the car and the boulder afresh; nothing while either is missing.
void steerTick(const Boulder& b, const CarRig* car);

}  // namespace boulder
