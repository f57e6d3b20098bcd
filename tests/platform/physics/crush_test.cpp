// The crush measure: (sum |J_i| - |sum J_i|) / (m x 1/60) over a body's contact pairs and joints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsScenes.h"

using namespace physics_test;

TEST(Crush, RestingBodiesReadAboutZero) {
    Space space;
    addGround(space);
    // A box on the ground, a chest on a second box, a body hanging on a stiff pivot.
    auto lone = addBox(space, 0, kGroundTop - 20, 40, 40);
    auto under = addBox(space, 300, kGroundTop - 20, 40, 40);
    auto chest = addBox(space, 300, kGroundTop - 40 - 15, 50, 30);
    chest->setMass(2);
    chest->setGravMass(2);
    auto hook = Body::create(BodyType::Static, -400, 100);
    space.add(hook);
    auto hanging = addBox(space, -400, 150, 20, 20, Material::steel());
    auto rope = PivotJoint::create(hook, hanging, {0, 0}, {0, -50});
    space.add(rope);
    run(space, 300);
    EXPECT_LT(lone->crush(), 1.0);
    EXPECT_LT(chest->crush(), 1.0);
    EXPECT_LT(hanging->crush(), 1.0);
    EXPECT_GE(lone->crush(), 0.0);
    EXPECT_NEAR(hanging->y(), 150.0, 0.5);  // and the stiff pivot holds it
}

TEST(Crush, BodyThatTouchesNothingReadsZero) {
    Space space;
    auto falling = addBox(space, 0, 0, 20, 20);
    run(space, 10);
    EXPECT_EQ(falling->crush(), 0.0);
}

TEST(Crush, SqueezedBoxReadsTwiceTheLoadOverItsMass) {
    // A box of mass m between the ground and a resting body of gravity mass G reads 2 G g / m,
    // whatever the top body's own mass; the top body reads about 0.
    struct Case {
        double boxMass, topMass, topGravMass;
    };
    for (const Case c : {Case{2, 3, 6}, Case{1.5, 1, 1}, Case{10, 30, 50}, Case{0.5, 4, 2}}) {
        Space space;
        addGround(space);
        auto box = addBox(space, 0, kGroundTop - 20, 40, 40);
        box->setMass(c.boxMass);
        auto top = addBox(space, 0, kGroundTop - 40 - 10, 60, 20);
        top->setMass(c.topMass);
        top->setGravMass(c.topGravMass);
        run(space, 300);
        const double expected = 2 * c.topGravMass * kG / c.boxMass;
        EXPECT_NEAR(box->crush(), expected, 0.01 * expected) << "m " << c.boxMass << " G " << c.topGravMass;
        EXPECT_LT(top->crush(), 1.0);
    }
}

TEST(Crush, CarRestingOnItsWheelsReadsAboutZeroOnItsCarcase) {
    Space space;
    addGround(space);
    Car car = addCar(space, 200, kGroundTop - 22);
    run(space, 300);
    double worst = 0.0;
    for (int i = 0; i < 60; ++i) {
        space.step();
        worst = std::max(worst, car.carcase->crush());
    }
    EXPECT_LT(worst, 1.0);
    // The wheels, pressed between ground and joint, read their share of the carcase's weight.
    EXPECT_GT(car.front->crush(), 1000.0);
}

TEST(Crush, CarDroppedOnItsWheelsIsNoHitButOneDrivenIntoAWallIs) {
    // Calibration of the scale against the hit threshold of a car of mass 20: 1500 + 80000 / 20.
    const double hitThreshold = 1500.0 + 80000.0 / 20.0;
    {
        Space space;
        addGround(space);
        Car car = addCar(space, 200, kGroundTop - 22 - 300);
        double worst = 0.0;
        for (int i = 0; i < 180; ++i) {
            space.step();
            worst = std::max(worst, car.carcase->crush());
        }
        EXPECT_LT(worst, 1000.0);
        EXPECT_NEAR(car.front->y(), kGroundTop - 22, 2.0);  // it did land
    }
    double previous = 0.0;
    for (double speed : {600.0, 1200.0}) {
        Space space;
        addGround(space);
        auto wall = Body::create(BodyType::Static);
        wall->addShape(Shape::rect(600, 0, 20, 400));
        space.add(wall);
        Car car = addCar(space, 200, kGroundTop - 22);
        run(space, 60);
        for (auto& b : {car.carcase, car.front, car.rear}) b->setVelocity(speed, 0);
        car.front->setAngularVelocity(speed / 22);
        car.rear->setAngularVelocity(speed / 22);
        double worst = 0.0;
        for (int i = 0; i < 120; ++i) {
            space.step();
            worst = std::max(worst, car.carcase->crush());
        }
        EXPECT_GT(worst, hitThreshold) << speed;
        EXPECT_GT(worst, previous) << speed;
        previous = worst;
    }
}

TEST(Crush, CountsJointImpulsesOfAStruckBodyHeldByAJoint) {
    // A weight hanging on a pivot, struck sideways by a fast box: the joint pulls one way, the box
    // pushes the other.
    Space space({0, 0});
    auto hook = Body::create(BodyType::Static, 0, 0);
    space.add(hook);
    auto weight = addBox(space, 0, 100, 40, 40, Material::steel());
    space.add(PivotJoint::create(hook, weight, {0, 0}, {0, -100}));
    auto hammer = addBox(space, -200, 100, 20, 20, Material::steel());
    hammer->setVelocity(1500, 0);
    double worst = 0.0;
    for (int i = 0; i < 30; ++i) {
        space.step();
        worst = std::max(worst, weight->crush());
    }
    EXPECT_GT(worst, 1000.0);
}

TEST(Crush, ItsPartsAreTheImpulsesOfEachPairAndJoint) {
    // A car driven into a wall: the wall pushes the carcase back while both wheel joints push it on.
    Space space;
    auto ground = addGround(space);
    auto wall = Body::create(BodyType::Static);
    wall->addShape(Shape::rect(600, 0, 20, 400));
    space.add(wall);
    Car car = addCar(space, 200, kGroundTop - 22);
    run(space, 60);
    for (auto& b : {car.carcase, car.front, car.rear}) b->setVelocity(900, 0);
    double worst = 0.0;
    std::vector<Space::Impulse> parts;
    for (int i = 0; i < 120; ++i) {
        space.step();
        if (car.carcase->crush() > worst) {
            worst = car.carcase->crush();
            parts = space.impulsesOn(*car.carcase);
        }
    }
    ASSERT_GT(worst, 1000.0);
    double sumAbs = 0.0, sx = 0.0, sy = 0.0;
    bool wallPushesBack = false;
    int joints = 0;
    double jointsX = 0.0;
    for (const auto& p : parts) {
        sumAbs += std::hypot(p.j.x, p.j.y);
        sx += p.j.x;
        sy += p.j.y;
        if (!p.joint && p.other == wall.get() && p.j.x < 0) wallPushesBack = true;
        if (p.joint) {
            ++joints;
            EXPECT_TRUE(p.other == car.front.get() || p.other == car.rear.get());
            jointsX += p.j.x;
        }
    }
    EXPECT_TRUE(wallPushesBack);
    EXPECT_EQ(joints, 2);
    EXPECT_GT(jointsX, 0.0);  // the wheels run on into the carcase
    EXPECT_NEAR((sumAbs - std::hypot(sx, sy)) / (car.carcase->mass() * kStepSeconds), worst, 1e-6 * worst);
    // A body outside the space has no parts.
    auto loose = Body::create();
    EXPECT_TRUE(space.impulsesOn(*loose).empty());
    (void)ground;
}
