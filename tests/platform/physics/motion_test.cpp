// Gravity mass, soft and stiff pivots, fast bodies, sub-steps and determinism.

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

#include "PhysicsScenes.h"

using namespace physics_test;

TEST(GravityMass, ScalesTheFallAndMayFloatOrRise) {
    // After one second the vertical speed is g x gravity mass / mass.
    struct Case {
        double mass, gravMass;
    };
    for (const Case c : {Case{2, 2}, Case{2, 4}, Case{2, 0}, Case{2, -2}, Case{8, 1}, Case{12, 40}}) {
        Space space;
        auto body = addBox(space, 0, 0, 10, 10);
        body->setMass(c.mass);
        body->setGravMass(c.gravMass);
        run(space, 60);
        EXPECT_NEAR(body->velocity().y, kG * c.gravMass / c.mass, 1e-6) << c.mass << " " << c.gravMass;
        if (c.gravMass == 0) {
            EXPECT_EQ(body->y(), 0.0);
        }
        if (c.gravMass < 0) {
            EXPECT_LT(body->y(), 0.0);
        }
    }
}

TEST(GravityMass, TwiceTheMassFallsTwiceAsFar) {
    Space space;
    auto normal = addBox(space, 0, 0, 10, 10);
    auto heavy = addBox(space, 100, 0, 10, 10);
    heavy->setGravMass(2 * heavy->mass());
    run(space, 30);
    EXPECT_NEAR(heavy->y(), 2 * normal->y(), 1e-9);
    EXPECT_GT(normal->y(), 50.0);
}

namespace {

// A 5-unit body on a soft pivot to a static anchor, pulled 20 px aside without gravity; returns its
// x after each step for `steps` steps.
std::vector<double> swing(double frequency, double damping, int steps) {
    Space space({0, 0});
    auto anchor = Body::create(BodyType::Static, 0, 0);
    space.add(anchor);
    auto bob = Body::create(BodyType::Dynamic, 20, 0);
    bob->addShape(Shape::circle(5));
    bob->setMass(5);
    space.add(bob);
    auto spring = PivotJoint::create(anchor, bob, {0, 0}, {0, 0});
    spring->setSoft(frequency, damping);
    space.add(spring);
    std::vector<double> xs;
    for (int i = 0; i < steps; ++i) {
        space.step();
        xs.push_back(bob->x());
    }
    return xs;
}

}  // namespace

TEST(SoftPivot, UndampedSpringOscillatesWithItsFrequency) {
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        const auto xs = swing(f, 0.0, 600);
        // Downward zero crossings, interpolated within the step.
        std::vector<double> crossings;
        for (size_t i = 1; i < xs.size(); ++i) {
            if (xs[i - 1] > 0 && xs[i] <= 0) crossings.push_back((i - xs[i] / (xs[i] - xs[i - 1])) / 60.0);
        }
        ASSERT_GE(crossings.size(), 5u) << f;
        const double period = (crossings.back() - crossings.front()) / (crossings.size() - 1);
        EXPECT_NEAR(period * f, 1.0, 0.05) << "frequency " << f;
    }
}

TEST(SoftPivot, CriticallyDampedSpringSettlesWithoutOvershoot) {
    for (double f : {2.0, 6.0, 10.0}) {
        const auto xs = swing(f, 1.0, 240);
        for (size_t i = 1; i < xs.size(); ++i) {
            EXPECT_GE(xs[i], -1e-6) << "overshoot at step " << i << " f " << f;
            EXPECT_LE(xs[i], xs[i - 1] + 1e-9) << "not settling at step " << i << " f " << f;
        }
        EXPECT_LT(xs.back(), 0.01);
    }
}

TEST(SoftPivot, DefaultsAreTenHertzAndDampingOne) {
    auto a = Body::create();
    auto b = Body::create();
    auto joint = PivotJoint::create(a, b, {}, {});
    EXPECT_FALSE(joint->soft());
    joint->setSoft();
    EXPECT_TRUE(joint->soft());
    EXPECT_EQ(joint->frequency(), 10.0);
    EXPECT_EQ(joint->damping(), 1.0);
    joint->setSoft(0.0, 0.5);  // no spring of frequency 0: ignored
    EXPECT_EQ(joint->frequency(), 10.0);
    joint->setStiff();
    EXPECT_FALSE(joint->soft());
}

TEST(Pivot, JoinedBodiesCollideUnlessTold) {
    for (bool ignore : {false, true}) {
        Space space;
        addGround(space);
        auto lower = addBox(space, 0, kGroundTop - 20, 40, 40);
        auto upper = addBox(space, 0, kGroundTop - 50, 40, 40);  // overlapping the lower box
        auto joint = PivotJoint::create(lower, upper, {0, 0}, {0, 30});
        joint->setSoft(0.5, 1.0);  // a weak spring: only a collision could keep them apart
        joint->setIgnoreCollision(ignore);
        space.add(joint);
        run(space, 120);
        if (ignore) EXPECT_GT(upper->y(), kGroundTop - 40) << "passed into the lower box";
        else EXPECT_LT(upper->y(), kGroundTop - 59) << "rests on the lower box";
    }
}

TEST(FixedPosition, TurnsButDoesNotMove) {
    Space space;
    auto beam = Body::create(BodyType::Dynamic, 400, -40);
    beam->addShape(Shape::box(300, 40, Material::steel()));
    beam->setMass(10);
    beam->setGravMass(12);
    beam->setFixedPosition(true);
    space.add(beam);
    // A weight hanging from one end turns the beam.
    auto weight = addBox(space, 540, 40, 20, 20, Material::steel());
    space.add(PivotJoint::create(beam, weight, {140, 0}, {0, -80}));
    run(space, 60);
    EXPECT_NEAR(beam->x(), 400, 0.5);
    EXPECT_NEAR(beam->y(), -40, 0.5);
    EXPECT_GT(std::abs(beam->rotation()), 0.2);
    // Setting its position moves the pin with it.
    beam->setPosition(1400, -40);
    run(space, 30);
    EXPECT_NEAR(beam->x(), 1400, 0.5);
    EXPECT_NEAR(beam->y(), -40, 0.5);
}

TEST(FastBodies, DoNotPassThroughThinStaticOrKinematicShapes) {
    struct Case {
        const char* what;
        BodyType type;
        double thickness, radius, speed;
    };
    for (const Case c : {Case{"static plank", BodyType::Static, 4, 10, 6000},
                         Case{"static plank, small ball", BodyType::Static, 4, 3, 6000},
                         Case{"kinematic slab", BodyType::Kinematic, 10, 10, 6000},
                         Case{"kinematic plank", BodyType::Kinematic, 4, 5, 9000}}) {
        Space space({0, 0});
        auto plank = Body::create(c.type, 0, 0);
        plank->addShape(Shape::box(400, c.thickness));
        space.add(plank);
        // Head-on from above, and slanting.
        auto down = Body::create(BodyType::Dynamic, 0, -300);
        down->addShape(Shape::circle(c.radius));
        down->setVelocity(0, c.speed);
        auto slant = Body::create(BodyType::Dynamic, -150, -150);
        slant->addShape(Shape::circle(c.radius));
        slant->setVelocity(c.speed * 0.6, c.speed * 0.8);
        space.add(down);
        space.add(slant);
        int most = 0;
        for (int i = 0; i < 20; ++i) {
            space.step();
            most = std::max(most, space.lastSubSteps());
        }
        EXPECT_LT(down->y(), 0.0) << c.what;
        EXPECT_LT(slant->y(), 0.0) << c.what;
        EXPECT_GE(most, static_cast<int>(c.speed / 60 / Space::kMaxTravelPerSubStep)) << c.what;
        EXPECT_EQ(plank->y(), 0.0) << c.what;  // and the plank was not pushed
    }
}

// Remains are flat 14 x 2 boxes: falling flat onto a 4 px plank, each one must stop on it whatever
// its speed and wherever the step boundaries fall.
TEST(FastBodies, ThinBodiesDoNotPassThroughAPlank) {
    struct Fall {
        double speed;   // at the start, downwards
        double height;  // of the start above the plank's top
    };
    std::vector<Fall> falls;
    for (double speed = 900; speed <= 2000; speed += 50)
        for (double gap : {30.0, 31.3, 32.9, 34.1, 35.7}) falls.push_back({speed, gap});
    for (double height = 400; height <= 700; height += 10) falls.push_back({0, height});
    int through = 0;
    for (const Fall& f : falls) {
        Space space;
        auto plank = Body::create(BodyType::Static, 0, 0);
        plank->addShape(Shape::box(200, 4, Material::wood()));
        space.add(plank);
        auto piece = Body::create(BodyType::Dynamic, 0, -2 - 1 - f.height);
        piece->addShape(Shape::box(14, 2, Material::steel()));
        piece->setVelocity(0, f.speed);
        space.add(piece);
        run(space, 90);
        if (piece->y() >= 0) {
            ++through;
            ADD_FAILURE() << "through at " << f.speed << " px/s from " << f.height << " px: y " << piece->y();
        }
    }
    EXPECT_EQ(through, 0) << "of " << falls.size();
}

TEST(SubSteps, FourUnlessSomethingFastIsAboutToHitSomething) {
    Space space;
    addGround(space);
    auto box = addBox(space, 0, kGroundTop - 20, 40, 40);
    space.step();
    EXPECT_EQ(space.lastSubSteps(), 4);
    // A body falling far from everything does not need more.
    auto faller = addBox(space, 0, 3000, 10, 10);
    faller->setVelocity(0, 50000);
    space.step();
    EXPECT_EQ(space.lastSubSteps(), 4);
    // One that would reach the box within the step does: 50 px a step at 4 px a sub-step.
    auto shot = addBox(space, -60, kGroundTop - 20, 10, 10);
    shot->setVelocity(3000, 0);
    EXPECT_EQ(space.plannedSubSteps(), 13);
    space.step();
    EXPECT_EQ(space.lastSubSteps(), 13);

    // A thin one moves at most half its thinnest width a sub-step, whichever way it is turned:
    // 2 px thick at 1200 px/s is 20 px a step, 20 sub-steps.
    Space thin;
    addGround(thin);
    for (double turn : {0.0, 1.2}) {
        auto chip = addBox(thin, 0, kGroundTop - 12, 14, 2);
        chip->setRotation(turn);
        chip->setVelocity(0, 1200);
        EXPECT_EQ(thin.plannedSubSteps(), 20) << turn;
        thin.remove(chip);
    }
}

namespace {

std::vector<double> busyScene(int steps) {
    Space space;
    addGround(space);
    std::vector<BodyPtr> bodies;
    for (int i = 0; i < 40; ++i) {
        auto b = Body::create(BodyType::Dynamic, -300 + 37.0 * (i % 10), 100 - 45.0 * (i / 10));
        if (i % 3 == 0) b->addShape(Shape::circle(12, Material::rubber()));
        else b->addShape(Shape::box(20 + i % 7, 18, i % 2 ? Material::wood() : Material::steel()));
        b->setRotation(0.1 * i);
        b->setAngularVelocity(i % 5 - 2.0);
        space.add(b);
        bodies.push_back(b);
    }
    Car car = addCar(space, 300, 250);
    car.front->setAngularVelocity(60);
    car.rear->setAngularVelocity(60);
    bodies.insert(bodies.end(), {car.carcase, car.front, car.rear});
    auto shot = addBox(space, 800, 200, 8, 8, Material::steel());
    shot->setVelocity(-4000, 0);
    bodies.push_back(shot);
    run(space, steps);
    std::vector<double> out;
    for (const auto& b : bodies) out.insert(out.end(), {b->x(), b->y(), b->rotation(), b->crush()});
    return out;
}

}  // namespace

TEST(Determinism, SameInputsGiveBitIdenticalResultsAfterAThousandSteps) {
    const auto first = busyScene(1000);
    std::vector<char> noise(12345, 1);  // shift the heap so that no result could follow addresses
    const auto second = busyScene(1000);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(double)));
}
