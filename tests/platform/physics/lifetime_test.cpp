// Handles outlive their space membership; removals and clears never reach Chipmunk twice.

#include <gtest/gtest.h>

#include "PhysicsScenes.h"

using namespace physics_test;

TEST(Lifetime, HandlesStayReadableAfterClearAndRemoval) {
    Space space;
    addGround(space);
    Car car = addCar(space, 200, kGroundTop - 22);
    auto box = addBox(space, 500, 300, 30, 30);
    run(space, 30);
    // Copied by value before the clear, so the checks below compare with the pose at the moment of
    // clearing.
    const Vec2 carAt = car.carcase->position();
    const Vec2 boxAt = box->position();
    space.clear();
    EXPECT_TRUE(space.bodies().empty());
    EXPECT_TRUE(space.joints().empty());
    EXPECT_FALSE(car.carcase->inSpace());
    EXPECT_FALSE(car.frontJoint->inSpace());
    run(space, 30);  // an empty space steps quietly; cleared bodies stop where they are
    EXPECT_EQ(car.carcase->position().x, carAt.x);
    EXPECT_EQ(car.carcase->position().y, carAt.y);
    EXPECT_EQ(box->position().y, boxAt.y);
    EXPECT_EQ(box->crush(), 0);
    // The joint still names its bodies after the clear, so a held joint can be asked about them at
    // any time.
    EXPECT_EQ(car.frontJoint->bodyA(), car.carcase);
    // Removing what was cleared, twice, and removing what was never added, are harmless.
    space.remove(car.frontJoint);
    space.remove(car.frontJoint);
    space.remove(box);
    space.remove(box);
    space.remove(Body::create());
    space.remove(JointPtr{});
    space.remove(BodyPtr{});
    space.clear();
    // Writes to bodies out of any space are kept for when they come back.
    box->setPosition(0, 0);
    // At 10 px/s one step of 1/60 s moves the box about 0.17 px to the right, and gravity acts
    // only on y. So x above 0 shows that the velocity written outside any space was kept.
    box->setVelocity(10, 0);
    space.add(box);
    space.add(box);  // twice: once
    EXPECT_EQ(space.bodies().size(), 1u);
    space.step();
    EXPECT_GT(box->x(), 0);
}

TEST(Lifetime, RemovingAJointAtRunTimeLetsTheBodyGo) {
    // The driver figure on its soft joint stays with the car; once the joint leaves the space, the
    // car drives away from under it and it falls to the ground.
    for (bool released : {false, true}) {
        Space space;
        addGround(space);
        Car car = addCar(space, 200, kGroundTop - 22);
        // x 190 is the car's 200 plus the seat anchor's -10, and the final 35 px upwards match the
        // anchor's -35, so the spring starts close to its rest pose.
        auto driver = addBox(space, 190, kGroundTop - 22 - 24 - 35, 20, 30, Material::rubber());
        driver->setMass(0.1);
        auto seat = PivotJoint::create(car.carcase, driver, {-10, -35}, {0, 0});
        seat->setSoft(6, 0.5);
        seat->setIgnoreCollision(true);
        space.add(seat);
        run(space, 30);
        if (released) {
            space.remove(seat);
            space.remove(seat);
            EXPECT_FALSE(seat->inSpace());
        }
        for (int i = 0; i < 120; ++i) {
            // Only x is forced. Keeping each body's own y velocity leaves gravity and ground
            // contact to act. 120 steps at 400 px/s carry the car about 800 px, far past the 150
            // px asked of a released driver.
            for (auto& b : {car.carcase, car.front, car.rear}) b->setVelocity(400, b->velocity().y);
            space.step();
        }
        if (released) {
            // y grows downwards. A 20 x 30 box lying on the ground has its centre 10 or 15 px
            // above it, so the 20 px margin holds whichever side it lands on.
            EXPECT_GT(driver->y(), kGroundTop - 20) << "fell to the ground";
            EXPECT_LT(driver->x(), car.carcase->x() - 150);
        } else {
            EXPECT_NEAR(driver->x() - car.carcase->x(), -10, 5.0);
            EXPECT_LT(driver->y(), car.carcase->y() - 20);
        }
        // The car's two wheel joints always remain; the seat is the third.
        EXPECT_EQ(space.joints().size(), released ? 2u : 3u);
    }
}

TEST(Lifetime, JointIsSolvedOnlyWhileBothBodiesAreInItsSpace) {
    Space space({0, 0});
    auto a = Body::create(BodyType::Static);
    auto b = Body::create(BodyType::Dynamic, 0, 50);
    b->addShape(Shape::circle(5));
    // The local anchor (0, -50) of a body at (0, 50) falls on the origin, where the static body
    // is, so the pivot starts satisfied.
    auto joint = PivotJoint::create(a, b, {0, 0}, {0, -50});
    // Membership and activity are separate: the joint is a member from here on, but becomes active
    // only when the second of its bodies arrives, and goes idle again when one leaves.
    space.add(joint);  // before its bodies
    EXPECT_TRUE(joint->inSpace());
    EXPECT_FALSE(joint->active());
    space.add(a);
    EXPECT_FALSE(joint->active());
    space.add(b);
    EXPECT_TRUE(joint->active());
    space.remove(b);
    EXPECT_FALSE(joint->active());
    EXPECT_TRUE(joint->inSpace());
    space.add(b);
    EXPECT_TRUE(joint->active());
    // Without the joint, 10 steps at 100 px/s would take the body about 17 px down, to y 67.
    // Staying within 1 px of 50 shows that the re-added body is really held.
    b->setVelocity(0, 100);
    run(space, 10);
    EXPECT_NEAR(b->y(), 50, 1.0);
}

TEST(Lifetime, SpaceDestroyedBeforeItsBodiesAndJoints) {
    BodyPtr body;
    JointPtr joint;
    {
        Space space;
        addGround(space);
        body = addBox(space, 0, 0, 10, 10);
        // With no second body the joint needs only this one in the space to be active, and it
        // holds the body in place against gravity.
        joint = PivotJoint::create(body, nullptr, {0, 0}, {0, 0});
        space.add(joint);
        run(space, 5);
    }
    EXPECT_FALSE(body->inSpace());
    EXPECT_FALSE(joint->inSpace());
    Space other;
    other.add(body);
    other.add(joint);
    EXPECT_TRUE(joint->active());
    run(other, 5);
    EXPECT_NEAR(body->y(), 0, 0.5);
}

TEST(Lifetime, BodyMovesFromOneSpaceToAnother) {
    Space first, second;
    auto body = addBox(first, 0, 0, 10, 10);
    // Adding to a second space takes the body out of the first, so it is never a member of both.
    second.add(body);
    EXPECT_FALSE(first.contains(body));
    EXPECT_TRUE(second.contains(body));
    EXPECT_TRUE(first.bodies().empty());
    // Removing it from a space it has already left must not take it out of its present one: it
    // still falls there below.
    first.remove(body);
    run(first, 3);
    run(second, 3);
    EXPECT_GT(body->y(), 0);
}

TEST(Lifetime, IterationFollowsInsertionOrder) {
    Space space;
    std::vector<BodyPtr> made;
    for (int i = 0; i < 6; ++i) made.push_back(addBox(space, 30.0 * i, 0, 10, 10));
    space.remove(made[2]);
    space.add(made[2]);
    // A body that is removed and added again goes to the end instead of back to its old place.
    const std::vector<BodyPtr> expected{made[0], made[1], made[3], made[4], made[5], made[2]};
    EXPECT_EQ(space.bodies(), expected);
}
