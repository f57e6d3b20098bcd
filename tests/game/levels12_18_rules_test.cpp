// Rules of levels 12, 13, 14, 16 and 18 at their boundaries: stones and boxes, the damage
// values of each level, the boulder's steering, the climb's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "levels/Boulder.h"
#include "levels/BoxRule.h"
#include "levels/Damage.h"
#include "levels/Level12.h"
#include "levels/Level13.h"
#include "levels/Level14.h"
#include "levels/Level16.h"
#include "levels/Level18.h"
#include "levels/Rockfall.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct LevelDamage {
    int level;
    damage::DamageParams p;
};
const LevelDamage DAMAGE[] = {
    {12, *Level12::levelParams().car.damage}, {13, *Level13::levelParams().car.damage},
    {14, *Level14::levelParams().car.damage}, {16, *Level16::levelParams().car.damage},
    {18, *Level18::levelParams().car.damage},
};

TEST(Levels12To18, KnockAndBreakThresholdsPerLevel) {
    struct Case {
        const char* what;
        BoxRule rule;
        double crush;
        BoxVerdict want;
    };
    const Case cases[] = {
        {"rockfall 25000 silent", rockfallBreak(), 25000, {}},
        {"rockfall above 25000 knocks", rockfallBreak(), 25000.01, {.knock = true}},
        {"rockfall 30000 breaks", rockfallBreak(), 30000, {.breaks = true}},
        {"rockfall NaN", rockfallBreak(), NaN, {}},
        {"level 14: 25000 silent", Level14::boxRule(), 25000, {}},
        {"level 14: knock", Level14::boxRule(), 39999, {.knock = true}},
        {"level 14: 40000 breaks", Level14::boxRule(), 40000, {.breaks = true}},
        {"level 16: under 25000 stays", Level16::boxRule(), 24999.9, {}},
        {"level 16: 25000 thrown ahead", Level16::boxRule(), 25000, {.throwOnHit = true}},
        {"level 16: 89999 thrown whole", Level16::boxRule(), 89999, {.throwOnHit = true}},
        {"level 16: 90000 breaks and throws", Level16::boxRule(), 90000, {.breaks = true, .throwOnHit = true}},
    };
    for (const auto& c : cases) EXPECT_EQ(judgeBox(c.rule, c.crush, false, 0, 0), c.want) << c.what;
    // Level 14 sends a box back only once the car is more than 500 px past it.
    EXPECT_FALSE(judgeBox(Level14::boxRule(), 0, false, 3000, 3500).sendAhead);
    EXPECT_TRUE(judgeBox(Level14::boxRule(), 0, false, 3000, 3500.5).sendAhead);
    // Level 16's remains are small flat pieces, level 14's upright boards.
    EXPECT_EQ(Level16::boxRule().remainsW, 14);
    EXPECT_EQ(Level16::boxRule().remainsH, 2);
    EXPECT_EQ(Level14::boxRule().remains.w, 8);
}

// The wreck comes at the damage step the level's step size gives, counted as the game counts:
// repeated subtraction in double precision from 1 until under 0.3.
TEST(Levels12To18, WreckAtTheStepCountOfEachLevel) {
    const std::pair<int, int> want[] = {{12, 9}, {13, 12}, {14, 14}, {16, 12}, {18, 8}};
    for (const auto& [level, steps] : want) {
        const auto& p = std::find_if(std::begin(DAMAGE), std::end(DAMAGE), [&](auto& d) { return d.level == level; })->p;
        damage::DamageState s;
        const int m = 20;
        const double hit = damage::hitThreshold(p, m) + 1;
        // Enough summed damage that every further hit is a damage step.
        s.carDamage = static_cast<int>(damage::damageLimit(p, m));
        int n = 0;
        bool wreck = false;
        while (!wreck && n < 100) {
            const auto o = damage::assess(p, s, {.carCrush = hit, .carMass = m});
            ASSERT_TRUE(o.hit && o.damageStep) << level;
            wreck = o.wreck;
            ++n;
        }
        EXPECT_EQ(n, steps) << "level " << level;
        // Once a wreck, nothing more counts.
        EXPECT_FALSE(damage::assess(p, s, {.carCrush = 1e9, .carMass = m}).hit) << level;
    }
}

TEST(Levels12To18, HitThresholdsAndLimitsForACarOfMass10) {
    struct Case {
        int level;
        double hit, limit;
    };
    const Case cases[] = {{12, 400000.0 / 10, 100000 + 5000},
                          {13, 1600 + 8000, 120000 + 5000},
                          {14, 400 + 6000, 30000 + 2000},
                          {16, 1600 + 8000, 120000 + 5000},
                          {18, 350 + 8000, 80000 + 4000}};
    for (const auto& c : cases) {
        const auto& p = std::find_if(std::begin(DAMAGE), std::end(DAMAGE), [&](auto& d) { return d.level == c.level; })->p;
        EXPECT_DOUBLE_EQ(damage::hitThreshold(p, 10), c.hit) << c.level;
        EXPECT_DOUBLE_EQ(damage::damageLimit(p, 10), c.limit) << c.level;
        damage::DamageState s;
        EXPECT_FALSE(damage::assess(p, s, {.carCrush = c.hit, .carMass = 10}).hit) << c.level;
        EXPECT_TRUE(damage::assess(p, s, {.carCrush = std::nextafter(c.hit, 1e12), .carMass = 10}).hit) << c.level;
        // A car mass of 0 (flying) counts no hit, however hard.
        damage::DamageState f;
        EXPECT_FALSE(damage::assess(p, f, {.carCrush = 1e12, .carMass = 0}).hit) << c.level;
        EXPECT_EQ(f.carDamage, 0);
    }
}

TEST(Levels12To18, DriverDeathByCrushFallLineOrSumPerLevel) {
    struct Case {
        int level;
        const char* what;
        std::vector<std::pair<double, double>> readings;  // driver crush, driver y; one per frame
        bool dies;
    };
    const Case cases[] = {
        {12, "crush 180000 survives", {{180000, 300}}, false},
        {12, "crush above 180000 kills", {{180000.5, 300}}, true},
        {12, "no fall line", {{0, 5000}}, false},
        {13, "no fall line", {{0, 1e9}}, false},
        {16, "fall line 380 holds", {{0, 380}}, false},
        {16, "below 380 kills", {{0, 380.5}}, true},
        {18, "below 380 kills", {{0, 381}}, true},
        {18, "crush above 180000 kills", {{180001, 0}}, true},
        {14, "150000 alone does not kill", {{150000, 0}}, false},
        {14, "above 150000 kills", {{150001, 0}}, true},
        {14, "30000 adds nothing", {{30000, 0}, {30000, 0}, {30000, 0}, {30000, 0}, {30000, 0}, {30000, 0},
                                    {30000, 0}, {30000, 0}, {30000, 0}, {30000, 0}, {30000, 0}, {30000, 0},
                                    {30000, 0}, {30000, 0}}, false},
        {14, "a sum of exactly 400000 holds", {{100000, 0}, {100000, 0}, {100000, 0}, {100000, 0}}, false},
        {14, "a sum over 400000 kills", {{100000, 0}, {100000, 0}, {100000, 0}, {100001, 0}}, true},
        {14, "NaN adds nothing", {{NaN, 0}, {150000, 0}, {150000, 0}, {NaN, 0}}, false},
        {14, "fall line 380", {{0, 380.1}}, true},
    };
    for (const auto& c : cases) {
        const auto& p = std::find_if(std::begin(DAMAGE), std::end(DAMAGE), [&](auto& d) { return d.level == c.level; })->p;
        damage::DamageState s;
        bool died = false;
        for (auto [crush, y] : c.readings)
            died |= damage::assess(p, s, {.carMass = 10, .hasDriver = true, .driverCrush = crush, .driverY = y}).driverDeath;
        EXPECT_EQ(died, c.dies) << "level " << c.level << ": " << c.what;
        EXPECT_FALSE(p.jointRelease) << c.level;  // the figure stays on the car
    }
    // A car without a driver figure never sums driver damage.
    damage::DamageState s;
    damage::assess(DAMAGE[2].p, s, {.carMass = 10, .hasDriver = false, .driverCrush = 1e9});
    EXPECT_EQ(s.driverDamage, 0);
    EXPECT_FALSE(s.driverDown);
}

TEST(Levels12To18, BoulderSteeringTable) {
    struct Case {
        const char* what;
        boulder::SteerInput in;
        double spin;
    };
    const Case cases[] = {
        {"ahead, car faster than 900", {1000, 500, 900.01, 500, 7}, -50},
        {"ahead, car at 900, body at 1200", {2000, 1199, 900, 1200, 7}, 4},
        {"ahead, car at 900, body past 1200", {2000, 1199, 900, 1200.01, 7}, -4},
        {"ahead at the start: spin drops by 3", {450, 200, 0, 200, -2}, -5},
        {"level with the car counts as behind", {600, 600, 0, 600, 0}, 2},
        {"behind, spin 19", {100, 400, 0, 400, 19}, 21},
        {"behind, spin 20 stays", {100, 400, 0, 400, 20}, 20},
        {"behind, spin -50", {100, 400, 0, 400, -50}, -48},
        {"exactly 500 behind: no kick", {100, 600, 0, 600, 5}, 7},
        {"a little more than 500: 30", {100, 600.01, 0, 600, 5}, 30},
        {"exactly 800: 30", {100, 900, 0, 900, 40}, 30},
        {"more than 800: 150 whatever the spin", {100, 900.5, 0, 900, -70}, 150},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(boulder::steer(c.in), c.spin) << c.what;
}

TEST(Levels12To18, RockfallStartsLandsAndRecyclesByTheLevelsValues) {
    const RockfallValues v12 = Level12::rockfall(), v13 = Level13::rockfall();
    // Level 12: side int(10 + 40 r), centre (500 + 100 i + 2 s, -50 - 4 s), not turned.
    StoneStart s = stoneStart(v12, 3, 0.999999, 0.5);
    EXPECT_EQ(s.side, 49);
    EXPECT_DOUBLE_EQ(s.x, 500 + 300 + 98);
    EXPECT_DOUBLE_EQ(s.y, -50 - 196);
    EXPECT_DOUBLE_EQ(s.rotation, 0);
    EXPECT_DOUBLE_EQ(s.gravMass, 13);
    EXPECT_EQ(stoneStart(v12, 0, 0, 0).side, 10);
    // Level 13: side int(16 + 20 r), turned by its side in radians, heavier.
    s = stoneStart(v13, 2, 0.5, 0);
    EXPECT_EQ(s.side, 26);
    EXPECT_DOUBLE_EQ(s.x, 500 + 400 + 52);
    EXPECT_DOUBLE_EQ(s.y, -100 - 260);
    EXPECT_DOUBLE_EQ(s.rotation, 26);
    EXPECT_DOUBLE_EQ(s.gravMass, 12);
    EXPECT_EQ(v13.mass, 10);
    EXPECT_EQ(v13.count, 4);
    // The landing line: 364 has not landed, a little lower has.
    EXPECT_FALSE(stoneLanded(v12, 364));
    EXPECT_TRUE(stoneLanded(v12, 364.01));
    // Recycling: y from the first draw, x from the second.
    auto p = recyclePoint(v12, 1000, 0.5, 0.25);
    EXPECT_DOUBLE_EQ(p.y, -140 - 300);
    EXPECT_DOUBLE_EQ(p.x, 1000 - 200 + 275);
    p = recyclePoint(v13, 1000, 1, 1);
    EXPECT_DOUBLE_EQ(p.y, -150 - 1200);
    EXPECT_DOUBLE_EQ(p.x, 1000 - 200 + 4000);
}

TEST(Levels12To18, HumpsClimbAndStoneSizes) {
    EXPECT_EQ(Level14::humps(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 13}));
    // The climb: 19 + 30 + 38 planks, each flight starting where the one before ends.
    EXPECT_EQ(Level18::flight(0).planks + Level18::flight(1).planks + Level18::flight(2).planks, 87);
    const auto f2last = Level18::plankCentre(1, 29);
    EXPECT_DOUBLE_EQ(f2last.x, 11060 + 530 * 29 + 275);
    EXPECT_DOUBLE_EQ(f2last.y, -885 - 105 * 29 + 5);
    const auto f3first = Level18::plankCentre(2, 0);
    EXPECT_DOUBLE_EQ(f3first.x, f2last.x + 210 + 275);
    EXPECT_DOUBLE_EQ(f3first.y, f2last.y - 148 + 5);
    // The last plank ends beyond the finish line.
    EXPECT_GT(Level18::plankCentre(2, 37).x + 275 * std::cos(0.38), Level18::WIDTH - 450);
    // A first diameter of 35 breaks into a stone of 10, 36 into 11; the second break 3 to 5.
    EXPECT_EQ(Level18::brokenSize(35), 10);
    EXPECT_EQ(Level18::brokenSize(36), 11);
    EXPECT_EQ(Level18::brokenSize(21), 7);
    EXPECT_EQ(Level18::brokenSize(44), 13);
    EXPECT_EQ(Level18::brokenSize(7), 3);
    EXPECT_EQ(Level18::brokenSize(13), 5);
}

}  // namespace
