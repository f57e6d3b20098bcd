// The village level's damage model played with real cars: ordinary driving and landings are
// no hits, crashes and the falling rotor are; the wreck; the driver's death; flying immunity.
#include <cmath>
#include <functional>
#include <numbers>

#include "Avto.h"
#include "level_fixture.h"
#include "levels/Level3.h"

namespace {

using level_testing::LevelTest;
using pf::phys::BodyType;

class VillageDamage : public LevelTest {
protected:
    std::shared_ptr<Level3> village(int car) { return std::dynamic_pointer_cast<Level3>(start(3, car)); }

    // Moves the whole car by (dx, dy) and sets every part's velocity.
    void shiftCar(double dx, double dy, double vx = 0, double vy = 0) {
        for (const auto& b : {level->carcase(), level->wheel1(), level->wheel2(), level->driver()}) {
            if (!b) continue;
            b->setPosition(b->x() + dx, b->y() + dy);
            b->setVelocity(vx, vy);
            if (b != level->carcase()) b->setAngularVelocity(0);
        }
    }
    const damage::DamageState& dmg() const { return level->damageState(); }

    // Drives the car a few hundred px on the flat, brakes it to a stop short of the windmill, then
    // drops it 200 px onto its wheels. The floating rotor (a disc of radius 130 round (1200, 170))
    // reaches down to 90 px above the road: a tall car driven under it, or any car lifted into it,
    // meets the rotor, which is a real knock and no part of ordinary driving.
    void driveAndDrop(int car) {
        auto l3 = village(car);
        frames(40);  // the start drop onto the ground
        const double threshold =
            damage::hitThreshold(*level->params().car.damage, static_cast<int>(level->avto()->getCarMass()));
        double worst = 0;  // the carcase's highest reading, as a share of its hit threshold
        auto run = [&](int n, const std::function<bool()>& until = {}) {
            for (int i = 0; i < n && !(until && until()); ++i) {
                frames(1);
                worst = std::max(worst, level->carcase()->crush() / threshold);
            }
        };
        holdGas();
        run(150, [&] { return level->carcase()->x() >= 500; });
        liftFinger();
        press(level_testing::BRAKE_X, level_testing::BRAKE_Y);
        run(180, [&] { return level->carcase()->velocity().x <= 5; });
        liftFinger(level_testing::BRAKE_X, level_testing::BRAKE_Y);
        run(10);
        EXPECT_EQ(dmg().carDamage, 0) << "car " << car << " driving and braking";
        const double rotorLeft = l3->mill()->x() - l3->mill()->shapes().front().radius;
        const double carRight = level->carcase()->x() + level->carcaseImg()->width() / 2;
        ASSERT_LT(carRight, rotorLeft - 20) << "car " << car << " stopped under the windmill";
        shiftCar(0, -200);
        run(60);
        EXPECT_EQ(dmg().carDamage, 0) << "car " << car << " landing";
        EXPECT_EQ(dmg().carFilter, 1.0) << "car " << car;
        EXPECT_FALSE(dmg().driverDown) << "car " << car;
        EXPECT_GT(level->carcase()->y(), 250) << "car " << car << " back on the road";
        // Far from a hit, not just under one.
        EXPECT_LT(worst, 0.5) << "car " << car;
    }
};

// Every car, one case each.
class VillageDamageEveryCar : public VillageDamage, public testing::WithParamInterface<int> {};

TEST_P(VillageDamageEveryCar, DrivingBrakingAndLandingOnTheWheelsCountNoHit) { driveAndDrop(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cars, VillageDamageEveryCar, testing::Range(1, 20),
                         [](const testing::TestParamInfo<int>& info) { return "car" + std::to_string(info.param); });

TEST_F(VillageDamage, CrashIntoTheWallCountsAndSecondDamageStepWrecks) {
    village(1);
    frames(60);
    const auto& avto = *level->avto();
    const int m = static_cast<int>(avto.getCarMass());
    const auto p = *level->params().car.damage;
    std::vector<double> filters;
    int rams = 0;
    while (!dmg().wrecked(p) && rams < 40) {
        const int before = dmg().carDamage;
        // Back at the start, then hurled into the left wall.
        shiftCar(200 - level->carcase()->x(), 0, -1500, 0);
        frames(45);
        ++rams;
        EXPECT_GT(dmg().carDamage, before) << "ram " << rams;
        if (filters.empty() || filters.back() != dmg().carFilter) filters.push_back(dmg().carFilter);
    }
    ASSERT_TRUE(dmg().wrecked(p));
    EXPECT_GT(dmg().carDamage, damage::damageLimit(p, m));
    // 1 -> 0.6 -> 0.2: the second step is the wreck.
    ASSERT_GE(filters.size(), 2u);
    EXPECT_NEAR(filters.back(), 0.2, 1e-9);
    if (filters.size() >= 2) {
        EXPECT_TRUE(filters[filters.size() - 2] == 1.0 || std::abs(filters[filters.size() - 2] - 0.6) < 1e-9);
    }

    // The wreck: wheels fixed, carcase faded, fire and smoke on the HUD layer.
    EXPECT_EQ(level->wheel1()->type(), BodyType::Static);
    EXPECT_EQ(level->wheel2()->type(), BodyType::Static);
    EXPECT_EQ(level->carcaseImg()->alpha(), 0.9);
    ASSERT_NE(level->wreckRenderer(), nullptr);
    EXPECT_EQ(level->wreckRenderer()->parent(), level.get());
    // Gas does nothing any more.
    const double w = level->wheel2()->angularVelocity();
    const double x = level->wheel2()->x();
    holdGas();
    frames(60);
    liftFinger();
    EXPECT_EQ(level->wheel2()->angularVelocity(), w);
    EXPECT_EQ(level->wheel2()->x(), x);
    const int wreckedDamage = dmg().carDamage;
    shiftCar(200 - level->carcase()->x(), 0, -1500, 0);
    frames(30);
    EXPECT_EQ(dmg().carDamage, wreckedDamage);  // a wreck takes no more hits

    // A restart brings an intact car with free wheels and no fire.
    key(pf::Input::R_KEY);
    frames(2);
    EXPECT_EQ(dmg().carDamage, 0);
    EXPECT_EQ(dmg().carFilter, 1.0);
    EXPECT_EQ(level->wheel1()->type(), BodyType::Dynamic);
    EXPECT_EQ(level->wreckRenderer(), nullptr);
    EXPECT_EQ(level_testing::findPicture(level, "FireImg1"), nullptr);
}

TEST_F(VillageDamage, RotorFallingOnTheCarCounts) {
    auto l3 = village(1);
    frames(60);
    ASSERT_EQ(l3->mill()->gravMass(), 0);
    // Knocked off its spot over the parked car, the rotor drops on it.
    l3->mill()->setPosition(level->carcase()->x(), -250);
    frames(2);
    EXPECT_EQ(l3->mill()->gravMass(), 40);
    int worst = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        worst = std::max(worst, dmg().carDamage);
    }
    EXPECT_GT(worst, 0);
    EXPECT_GT(l3->mill()->angularVelocity(), -6);  // its spin winds down while it falls
}

// The rotor hangs low: the low cars pass under it, the tall ones drive into it and knock it off.
TEST_F(VillageDamage, RotorHangsOverTheLowCarsAndTheTallOnesKnockItOff) {
    for (auto [car, knocked] : {std::pair{1, false}, std::pair{7, true}}) {
        auto l3 = village(car);
        holdGas();
        for (int i = 0; i < 400 && level->carcase()->x() < 1500; ++i) frames(1);
        liftFinger();
        EXPECT_EQ(l3->mill()->gravMass() == 40, knocked) << "car " << car;
        if (!knocked) {
            EXPECT_EQ(dmg().carDamage, 0) << "car " << car;
        }
        stage().removeChildren();
    }
}

TEST_F(VillageDamage, RotorTurnsInPlaceUntilKnockedAndRestartHangsItAgain) {
    auto l3 = village(2);
    frames(120);
    EXPECT_NEAR(l3->mill()->x(), 1200, 1);
    EXPECT_NEAR(l3->mill()->y(), 170, 1e-6);
    EXPECT_NEAR(l3->mill()->angularVelocity(), -6, 1e-6);
    l3->mill()->setPosition(1203, 170);
    frames(10);
    EXPECT_EQ(l3->mill()->gravMass(), 40);
    EXPECT_GT(l3->mill()->y(), 170);
    key(pf::Input::R_KEY);
    frames(2);
    EXPECT_EQ(l3->mill()->gravMass(), 0);
    EXPECT_NEAR(l3->mill()->x(), 1200, 1e-6);
}

TEST_F(VillageDamage, DriverDiesBelowTheFallLineAndFallsOffTheCar) {
    village(1);
    frames(60);
    ASSERT_NE(level->driver(), nullptr);
    EXPECT_FALSE(dmg().driverDown);
    // Off the back of the course, where there is no ground: a free fall, no crush.
    shiftCar(-500, 0);
    int n = 0;
    while (!dmg().driverDown && n < 120) {
        frames(1);
        ++n;
    }
    ASSERT_TRUE(dmg().driverDown);
    EXPECT_GT(level->driver()->y(), 376);
    EXPECT_EQ(dmg().carDamage, 0);
    // The joint is gone: nothing holds the figure to the car any more.
    for (const auto& j : level->space()->joints())
        EXPECT_FALSE(j->bodyA() == level->driver() || j->bodyB() == level->driver());
    EXPECT_TRUE(level->driveEnded());
}

TEST_F(VillageDamage, DriverCrushedDiesAndTheCarNoLongerDrives) {
    auto l3 = village(1);
    frames(60);
    // The rotor dropped from high up onto the driver's head.
    l3->mill()->setPosition(level->driver()->x(), -900);
    for (int i = 0; i < 200 && !dmg().driverDown; ++i) frames(1);
    ASSERT_TRUE(dmg().driverDown);
    frames(30);
    // Gas and brake read as none: the spins only decay.
    holdGas();
    frames(20);
    EXPECT_LT(std::abs(level->wheel2()->angularVelocity()), 30);
    liftFinger();
}

TEST_F(VillageDamage, FlyingCarIsImmuneToHits) {
    village(9);  // has a fly button at (50, 330)
    frames(60);
    ASSERT_NE(level->avto()->getCarOpt2(), nullptr);
    click(50, 330);
    frames(1);
    ASSERT_EQ(level->avto()->getCarMass(), 0);
    EXPECT_EQ(level->carcase()->gravMass(), 0);  // the carcase floats
    for (int i = 0; i < 3; ++i) {
        shiftCar(200 - level->carcase()->x(), 0, -2000, 0);
        frames(40);
    }
    EXPECT_EQ(dmg().carDamage, 0);
    EXPECT_EQ(dmg().carFilter, 1.0);
    EXPECT_TRUE(std::isfinite(level->carcase()->x()));
    // Once the flight is over (10 clock ticks), the same crash counts again.
    advanceMs(10500);
    ASSERT_GT(level->avto()->getCarMass(), 0);
    shiftCar(200 - level->carcase()->x(), 0, -2000, 0);
    frames(40);
    EXPECT_GT(dmg().carDamage, 0);
}

TEST_F(VillageDamage, NothingCountsAfterTheFinishLine) {
    village(1);
    holdGas();
    driveToFinish(60);
    liftFinger();
    ASSERT_TRUE(level->finishedAttempt());
    EXPECT_TRUE(level->massBody().empty());  // the damage gate is closed
    EXPECT_TRUE(level->space()->bodies().empty());
    const int d = dmg().carDamage;
    frames(30);
    EXPECT_EQ(dmg().carDamage, d);
}

}  // namespace
