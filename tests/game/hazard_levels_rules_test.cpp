// Rules of the rocket, mechanism and city runs: the rocket's arming, explosion test and growth,
// the beam's lead, the rival car's steering.
#include <cmath>
#include <limits>

#include "NewLevels/NewL2.h"
#include "NewLevels/NewL3.h"
#include "NewLevels/NewL4.h"
#include <gtest/gtest.h>

namespace {

TEST(RocketRules, ReArmsAheadOfTheCarAndNoHigherThan200) {
    struct Case { double carcaseX, x, y; };
    const Case cases[] = {
        {200, 2010, -1190},   {0, 1800, -1200},     {10000, 12300, -700},
        {27980, 31179, 199},  {28000, 31200, 200},  {1e6, 1e6 + 3200, 200},
    };
    for (const Case& c : cases) {
        const auto at = NewL2::rearm(c.carcaseX);
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.carcaseX;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.carcaseX;
    }
}

TEST(RocketRules, ExplodesOnAKnockOverItsCounterWhenRisingTurningRightOrPastTheCar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double crush; int counter; double vx, vy, x; bool boom; };
    const Case cases[] = {
        {0, 20, 0, 50, 3000, false},      // waiting, sinking a little
        {20, 20, 0, 0, 3000, false},      // a reading equal to the counter
        {20.5, 20, 0, 0, 3000, true},
        {0, 0, -900, 700, 2500, false},   // diving, untouched
        {0.1, 0, -900, 700, 2500, true},  // at 0 any contact sets it off
        {0, -1, -900, 700, 2500, true},   // run down: goes off touching nothing
        {0, 12, -900, -1, 2500, true},    // rising
        {0, 12, 1, 700, 2500, true},      // turned right
        {0, 12, -900, 700, 1999, true},   // past the car
        {0, 12, -900, 700, 2000, false},
        {nan, 12, -900, 700, 2500, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewL2::explodes(c.crush, c.counter, c.vx, c.vy, c.x, 2000), c.boom)
            << c.crush << " " << c.counter << " " << c.vx << " " << c.vy << " " << c.x;
}

TEST(RocketRules, GrowsHeavierUntilPastSix) {
    double m = 2;
    for (int i = 0; i < 11; ++i) m = NewL2::grownMass(m);
    EXPECT_NEAR(m, 5.706, 1e-3);
    m = NewL2::grownMass(m);
    EXPECT_NEAR(m, 6.277, 1e-3) << "the twelfth explosion lifts it past 6";
    EXPECT_DOUBLE_EQ(NewL2::grownMass(m), m) << "and there it stays";
}

TEST(MechanismRules, BeamGoesCloserAsTheAttemptGoesOn) {
    EXPECT_DOUBLE_EQ(NewL3::beamLead(0), 1000 + 1200000) << "a count of 0 is taken as 1";
    EXPECT_DOUBLE_EQ(NewL3::beamLead(100), 13000);
    EXPECT_DOUBLE_EQ(NewL3::beamLead(400), 4000);
    EXPECT_DOUBLE_EQ(NewL3::beamLead(1200), 2000);
}

TEST(CityRules, RivalCarCrawlsBeforeTheBumpAndStopsBeforeTheChest) {
    const double chest = 5000;
    struct Case { double r, b; const double* chestX; int spd; };
    const Case cases[] = {
        {1400, 3000, nullptr, NewL4::DRIVE}, {1401, 3000, nullptr, NewL4::CRAWL},
        {2999, 3000, nullptr, NewL4::CRAWL}, {3000, 3000, nullptr, NewL4::DRIVE},
        {3500, 9000, &chest, NewL4::DRIVE},  {3501, 9000, &chest, NewL4::STOP},
        {4999, 9000, &chest, NewL4::STOP},   {5000, 9000, &chest, NewL4::DRIVE},
        {4000, 5000, &chest, NewL4::STOP},   // before both: the stop wins
        {4000, 5000, nullptr, NewL4::CRAWL}, // no chest: never the stop
    };
    for (const Case& c : cases) EXPECT_EQ(NewL4::steer(c.r, c.b, c.chestX), c.spd) << c.r << " " << c.b;
}

}  // namespace
