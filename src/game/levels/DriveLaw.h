#pragma once

// The two drive laws: how the pedal state turns into wheel spin, with the car's jump and
// flight, the HUD speed and the drag by the car's own speed. One code, two sets of values:
// the 80 ms tick variant and the every-frame variant.

namespace drive {

// Which comes last in a run: the HUD speed and drag, or the jump and fly options.
enum class Order { SpeedJumpFly, JumpFlySpeed };

struct DriveLawParams {
    double gasStep;            // A: gain per run on gas, times getSpeed
    double decay;              // D: without gas both spins are divided by it
    double brakeLimit;         // R_i = brakeLimit (+ wheel radius where brakeLimitByRadius)
    bool brakeLimitByRadius;
    double brakeStep;          // q: loss per run on brake, times getSpeed
    double averaging;          // Q: both spins become (w1 + w2) / Q while one still turns forward
    double reverseThreshold;   // Z: an averaged spin below it is replaced...
    double reverseValue;       // V: ...by this
    bool brakeSound;           // engine sound at the end of a brake run
    double dragDivisor;        // v / divisor is taken off the horizontal velocity
    bool dragWheels;           // the wheels are dragged as well as the carcase
    Order order;
};

// Run on the level's 80 ms drive tick.
inline constexpr DriveLawParams TIMER_LAW{
    .gasStep = 2, .decay = 1.05, .brakeLimit = -100, .brakeLimitByRadius = true, .brakeStep = 0.5,
    .averaging = 4, .reverseThreshold = 30, .reverseValue = -14, .brakeSound = true,
    .dragDivisor = 10, .dragWheels = true, .order = Order::SpeedJumpFly};

// Run inside the frame handler.
inline constexpr DriveLawParams FRAME_LAW{
    .gasStep = 1, .decay = 1.02, .brakeLimit = -16, .brakeLimitByRadius = false, .brakeStep = 1,
    .averaging = 2.2, .reverseThreshold = 24, .reverseValue = 0, .brakeSound = false,
    .dragDivisor = 20, .dragWheels = false, .order = Order::JumpFlySpeed};

// Top spin: the gas acts only while both wheels are below it.
inline double topSpin(double s1, double s2) { return 40 + s1 * s2 * 5; }

struct SpinInput {
    int g = 0;              // 1 gas, -1 brake, 0 none
    double s1 = 0, s2 = 0;  // drive increments, front and rear
    double r1 = 0, r2 = 0;  // wheel radii
    double w1 = 0, w2 = 0;  // current spins
};

struct SpinResult {
    double w1 = 0, w2 = 0;
    bool gasActed = false;    // the engine sound is due
    bool brakeActed = false;  // the brake passed its limit test
};

// Steps 1 and 2 of a run: gas or decay, then brake.
SpinResult spinStep(const DriveLawParams& p, const SpinInput& in);

// HUD speed: the horizontal velocity / 14, truncated toward zero; 0 for a non-finite
// velocity, clamped to the int range.
int hudSpeed(double vx);

}  // namespace drive
