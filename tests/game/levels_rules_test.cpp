// The drive laws' spin rule and the damage model's bookkeeping, on numbers alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "levels/Damage.h"
#include "levels/DriveLaw.h"

namespace {

using drive::FRAME_LAW;
using drive::SpinInput;
using drive::spinStep;
using drive::TIMER_LAW;

TEST(DriveLaw, BrakeFromSlowForwardSpinReversesOnTheTimerLaw) {
    // s1 = s2 = 2, brake, w1 = 50, w2 = 40: decay, brake step, average 20.93 < 30 -> -14.
    auto r = spinStep(TIMER_LAW, {.g = -1, .s1 = 2, .s2 = 2, .r1 = 22, .r2 = 25, .w1 = 50, .w2 = 40});
    EXPECT_DOUBLE_EQ(r.w1, -14);
    EXPECT_DOUBLE_EQ(r.w2, -14);
    EXPECT_TRUE(r.brakeActed);
    EXPECT_FALSE(r.gasActed);

    // The frame law stops instead of reversing.
    r = spinStep(FRAME_LAW, {.g = -1, .s1 = 2, .s2 = 2, .r1 = 22, .r2 = 25, .w1 = 20, .w2 = 20});
    EXPECT_DOUBLE_EQ(r.w1, 0);
    EXPECT_DOUBLE_EQ(r.w2, 0);
}

TEST(DriveLaw, BrakeFromFastSpinAveragesTowardsStandstill) {
    // Timer law: ((w/1.05 - 0.5 s) * 2) / 4 per tick, about 0.48 of the spin.
    auto r = spinStep(TIMER_LAW, {.g = -1, .s1 = 2, .s2 = 2, .r1 = 20, .r2 = 20, .w1 = 200, .w2 = 200});
    EXPECT_NEAR(r.w1, (200 / 1.05 - 1) * 2 / 4, 1e-9);
    EXPECT_DOUBLE_EQ(r.w1, r.w2);
    // Frame law: about 0.89 per frame.
    r = spinStep(FRAME_LAW, {.g = -1, .s1 = 1, .s2 = 1, .r1 = 20, .r2 = 20, .w1 = 100, .w2 = 100});
    EXPECT_NEAR(r.w1, (100 / 1.02 - 1) * 2 / 2.2, 1e-9);
}

TEST(DriveLaw, BrakeLimits) {
    // Rolling backwards past the limit: only the decay acts (timer limit -100 + radius).
    auto r = spinStep(TIMER_LAW, {.g = -1, .s1 = 2, .s2 = 2, .r1 = 20, .r2 = 30, .w1 = -90, .w2 = -60});
    EXPECT_FALSE(r.brakeActed);
    EXPECT_DOUBLE_EQ(r.w1, -90 / 1.05);
    EXPECT_DOUBLE_EQ(r.w2, -60 / 1.05);
    // Wheels of different radii get different limits: -80 and -70 here, so -65 and -60 brake on.
    r = spinStep(TIMER_LAW, {.g = -1, .s1 = 2, .s2 = 2, .r1 = 20, .r2 = 30, .w1 = -65, .w2 = -60});
    EXPECT_TRUE(r.brakeActed);
    EXPECT_DOUBLE_EQ(r.w1, -65 / 1.05 - 1);
    // The frame law's limit is -16 for both wheels.
    r = spinStep(FRAME_LAW, {.g = -1, .s1 = 1, .s2 = 1, .r1 = 20, .r2 = 50, .w1 = -16.1 * 1.02, .w2 = -10});
    EXPECT_FALSE(r.brakeActed);
}

TEST(DriveLaw, GasActsOnlyBelowTheTopSpin) {
    // Top spin 40 + s1 s2 5 = 60 for s = 2, 2.
    auto r = spinStep(TIMER_LAW, {.g = 1, .s1 = 2, .s2 = 2, .w1 = 59, .w2 = 10});
    EXPECT_TRUE(r.gasActed);
    EXPECT_DOUBLE_EQ(r.w1, 63);
    EXPECT_DOUBLE_EQ(r.w2, 14);
    // One wheel at the top: neither gains, both decay.
    r = spinStep(TIMER_LAW, {.g = 1, .s1 = 2, .s2 = 2, .w1 = 60, .w2 = 10});
    EXPECT_FALSE(r.gasActed);
    EXPECT_DOUBLE_EQ(r.w1, 60 / 1.05);
    EXPECT_DOUBLE_EQ(r.w2, 10 / 1.05);
    // Gas held: the spin saws just under the top.
    double w = 0;
    for (int i = 0; i < 200; ++i) w = spinStep(FRAME_LAW, {.g = 1, .s1 = 2, .s2 = 2, .w1 = w, .w2 = w}).w1;
    EXPECT_GT(w, 60 / 1.02 / 1.02);
    EXPECT_LT(w, 62);
    // Nitro raises the step and the top spin with getSpeed.
    EXPECT_DOUBLE_EQ(drive::topSpin(1.5 + 6, 31 + 9), 40 + 7.5 * 40 * 5);
}

TEST(DriveLaw, HudSpeedTruncatesAndNeverComesFromANonFiniteValue) {
    EXPECT_EQ(drive::hudSpeed(-20), -1);
    EXPECT_EQ(drive::hudSpeed(13.9), 0);
    EXPECT_EQ(drive::hudSpeed(700), 50);
    EXPECT_EQ(drive::hudSpeed(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(drive::hudSpeed(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(drive::hudSpeed(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(drive::hudSpeed(-1e300), std::numeric_limits<int>::min());
}

damage::DamageParams level3() { return {}; }

damage::Readings hit(double c, int m) { return {.carCrush = c, .carMass = m}; }

TEST(DamageModel, ThreeHardHitsWreckACarOfMass20) {
    const auto p = level3();
    EXPECT_DOUBLE_EQ(damage::hitThreshold(p, 20), 5500);
    EXPECT_DOUBLE_EQ(damage::damageLimit(p, 20), 80200);
    damage::DamageState s;
    auto o = damage::assess(p, s, hit(50000, 20));
    EXPECT_TRUE(o.hit);
    EXPECT_FALSE(o.damageStep);
    EXPECT_EQ(s.carDamage, 50000);
    o = damage::assess(p, s, hit(50000, 20));
    EXPECT_TRUE(o.damageStep);  // the hit that first passes the limit makes a step
    EXPECT_FALSE(o.wreck);
    EXPECT_DOUBLE_EQ(s.carFilter, 0.6);
    o = damage::assess(p, s, hit(50000, 20));
    EXPECT_TRUE(o.damageStep);
    EXPECT_TRUE(o.wreck);  // in the same run as the second step
    EXPECT_NEAR(s.carFilter, 0.2, 1e-12);
    // A wreck takes no further hits.
    o = damage::assess(p, s, hit(500000, 20));
    EXPECT_FALSE(o.hit);
    EXPECT_FALSE(o.wreck);
    EXPECT_EQ(s.carDamage, 150000);
}

TEST(DamageModel, ThresholdsAreStrict) {
    const auto p = level3();
    damage::DamageState s;
    EXPECT_FALSE(damage::assess(p, s, hit(5500, 20)).hit);
    EXPECT_TRUE(damage::assess(p, s, hit(5500.5, 20)).hit);
    // Summing to exactly the limit is no step.
    damage::DamageState t;
    t.carDamage = 80200 - 10000;
    auto o = damage::assess(p, t, hit(10000, 20));
    EXPECT_TRUE(o.hit);
    EXPECT_FALSE(o.damageStep);
    // A heavier car counts smaller knocks.
    EXPECT_DOUBLE_EQ(damage::hitThreshold(p, 100), 2300);
    EXPECT_DOUBLE_EQ(damage::damageLimit(p, 100), 81000);
}

TEST(DamageModel, FlyingCarCountsNoHitAndDividesByNothing) {
    const auto p = level3();
    EXPECT_TRUE(std::isinf(damage::hitThreshold(p, 0)));
    damage::DamageState s;
    for (double c : {1e4, 1e7, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()}) {
        const auto o = damage::assess(p, s, hit(c, 0));
        EXPECT_FALSE(o.hit) << c;
    }
    EXPECT_EQ(s.carDamage, 0);
    EXPECT_DOUBLE_EQ(s.carFilter, 1);
}

TEST(DamageModel, SumsAreClampedAndNeverTakeANonFiniteReading) {
    EXPECT_EQ(damage::addClamped(10, std::numeric_limits<double>::quiet_NaN()), 10);
    EXPECT_EQ(damage::addClamped(10, std::numeric_limits<double>::infinity()), 10);
    EXPECT_EQ(damage::addClamped(std::numeric_limits<int>::max() - 5, 1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(damage::addClamped(100, 50.9), 150);
    const auto p = level3();
    damage::DamageState s;
    EXPECT_FALSE(damage::assess(p, s, hit(std::numeric_limits<double>::quiet_NaN(), 20)).hit);
    EXPECT_FALSE(damage::assess(p, s, hit(std::numeric_limits<double>::infinity(), 20)).hit);
    s.carDamage = std::numeric_limits<int>::max() - 1;
    EXPECT_TRUE(damage::assess(p, s, hit(1e15, 20)).hit);
    EXPECT_EQ(s.carDamage, std::numeric_limits<int>::max());
}

TEST(DamageModel, DriverDiesByCrushFallOrSum) {
    const auto p = level3();
    struct Case {
        double crush, y;
        bool dies;
    } cases[] = {{70000, 376, false}, {70001, 300, true}, {0, 376.5, true}, {69999, 375, false}};
    for (const auto& c : cases) {
        damage::DamageState s;
        const auto o = damage::assess(p, s, {.carMass = 14, .hasDriver = true, .driverCrush = c.crush, .driverY = c.y});
        EXPECT_EQ(o.driverDeath, c.dies) << c.crush << " " << c.y;
        EXPECT_EQ(s.driverDown, c.dies);
    }
    // No driver figure: no death; a dead driver dies once.
    damage::DamageState s;
    EXPECT_FALSE(damage::assess(p, s, {.hasDriver = false, .driverY = 500}).driverDeath);
    EXPECT_TRUE(damage::assess(p, s, {.hasDriver = true, .driverY = 500}).driverDeath);
    EXPECT_FALSE(damage::assess(p, s, {.hasDriver = true, .driverY = 500}).driverDeath);
    // A wreck still follows a dead driver.
    s.carDamage = 200000;
    s.carFilter = 0.6;
    EXPECT_TRUE(damage::assess(p, s, hit(10000, 14)).wreck);

    // Levels with a summed driver damage: readings above the floor add up to the limit.
    auto q = level3();
    q.driverSum = damage::DriverSum{.floor = 1000, .limit = 5000};
    damage::DamageState d;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(damage::assess(q, d, {.hasDriver = true, .driverCrush = 1000.5}).driverDeath);
    EXPECT_FALSE(damage::assess(q, d, {.hasDriver = true, .driverCrush = 900}).driverDeath);  // below the floor
    EXPECT_TRUE(damage::assess(q, d, {.hasDriver = true, .driverCrush = 1001}).driverDeath);
}

}  // namespace
