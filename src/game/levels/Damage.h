#pragma once

#include <limits>
#include <optional>

// The damage model's rules: which knocks count as hits, when the car loses a damage step and
// becomes a wreck, and when the driver dies. Pure bookkeeping over the crush readings; the level
// plays the sounds and shows the effects of each outcome.

namespace damage {

// The driver's crush readings summed over the attempt (levels that have it).
struct DriverSum {
    double floor = 0;  // readings above it are added
    double limit = 0;  // the driver dies once the sum exceeds it
};

// A fall line no driver body reaches: the driver survives any fall.
inline constexpr double NO_FALL_LINE = std::numeric_limits<double>::infinity();

struct DamageParams {
    double hitBase = 1500;          // hit threshold H(m) = hitBase + hitMassFactor / m
    double hitMassFactor = 80000;
    double limitBase = 80000;       // damage limit T(m) = limitBase + limitPerMass * m
    double limitPerMass = 10;
    double step = 0.4;              // taken off the colour factor by a damage step
    double wreckLine = 0.3;         // a colour factor under it is a wreck
    double driverCrush = 70000;     // a driver crush reading above it kills
    double fallLine = 376;          // a driver body y above it kills
    std::optional<DriverSum> driverSum;
    bool jointRelease = true;       // the driver figure falls off the car at death
};

// Per-attempt state; setUp starts it afresh.
struct DamageState {
    int carDamage = 0;
    double carFilter = 1;
    bool driverDown = false;
    int driverDamage = 0;

    bool wrecked(const DamageParams& p) const { return carFilter < p.wreckLine; }
};

// What one run of the model read this frame.
struct Readings {
    double carCrush = 0;     // the carcase's crush measure
    int carMass = 0;         // integer part of the car's mass; 0 while flying
    bool hasDriver = false;  // option 1 is the driver figure
    double driverCrush = 0;
    double driverY = 0;
};

struct Outcome {
    bool hit = false;          // a counted hit, of crush `hitCrush`
    double hitCrush = 0;
    bool damageStep = false;   // the colour factor went down
    bool wreck = false;        // the car has just become a wreck
    bool driverDeath = false;  // the driver has just died
};

// Infinite for a mass of 0 or less (flying): no hit can count.
double hitThreshold(const DamageParams& p, int m);
double damageLimit(const DamageParams& p, int m);

// Adds a reading to an integer sum, clamped to [0, INT_MAX]; a reading that is not finite adds nothing.
int addClamped(int sum, double reading);

// One run: updates the state and tells what happened.
Outcome assess(const DamageParams& p, DamageState& s, const Readings& r);

}  // namespace damage
