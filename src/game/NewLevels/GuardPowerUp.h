#pragma once

#include <memory>

#include "levels/CarRig.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"

// The guard pick-up of the minefield and winter runs: a picture on the road (no body). Driving
// through it gives about seven seconds in which the car takes no damage, glows and presses its
// wheels down with eight times their gravity mass; then the picture waits far ahead.
//
// It also keeps the level's slow-tick counter that gates the damage model: -25 at a pick-up,
// one more on every slow tick, the gate open above 2.
class GuardPowerUp {
public:
    static constexpr double SCALE = 0.4;
    static constexpr double GRAVITY_FACTOR = 8;
    // Boosts picked up during a boost multiply again, but never past this many times the car's
    // own gravity mass, so the wheels stay on the road.
    static constexpr double MAX_GRAVITY_FACTOR = 64;
    static constexpr unsigned int GLOW = 0xD7FF1F;

    // The picture at (x, y), added to the world.
    GuardPowerUp(pf::Sprite& world, double x, double y);
    ~GuardPowerUp();

    // At set-up, once the car is built: the wheels' gravity masses to come back to.
    void carBuilt(const CarRig& car);
    // Drive tick, between the pedals and the HUD speed: picks the guard up when the carcase
    // picture is near it.
    void pickupTest(CarRig& car);
    // Slow tick, after the wave: recycling, the boost's end, the count.
    void slowTick(CarRig& car);

    // Whether hits count now.
    bool damageGateOpen() const { return _conter > 2; }
    int counter() const { return _conter; }
    const pf::BitmapPtr& picture() const { return _besmImg; }

private:
    pf::Sprite& _world;
    pf::BitmapPtr _besmImg;
    int _conter = 0;
    double _wheel1Grav = 0, _wheel2Grav = 0;
};
