// Bodies and shapes: mass, moment, gravity mass, alignment, kinds, type changes, guarded writes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "PhysicsScenes.h"

using namespace physics_test;

TEST(Shapes, MassIsAreaTimesDensityOverAThousand) {
    struct Case {
        Shape shape;
        double area;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {Shape::circle(20, Material::rubber()), pi * 400},
        {Shape::box(50, 50, Material::wood()), 2500},
        {Shape::rect(0, 390, 1600, 80), 128000},
        {Shape::box(300, 40, Material::steel(), {10, 5}, 0.7), 12000},
        {Shape::polygon({{0, 0}, {40, 0}, {0, 30}}, Material::glass()), 600},
        {Shape::regularPolygon(30, 10, 8, Material::steel()), 0.5 * 8 * 30 * 10 * std::sin(2 * pi / 8)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.shape.area(), c.area, 1e-9 * c.area);
        EXPECT_NEAR(c.shape.mass(), c.area * c.shape.material.density / 1000, 1e-9);
        auto body = Body::create();
        ASSERT_TRUE(body->addShape(c.shape));
        EXPECT_NEAR(body->mass(), c.shape.mass(), 1e-9);
    }
    // The wheel of the conventions: rubber, radius 20.
    auto wheel = Body::create();
    wheel->addShape(Shape::circle(20, Material::rubber()));
    EXPECT_NEAR(wheel->mass(), 1.885, 0.0005);
    EXPECT_NEAR(wheel->moment(), wheel->mass() * 400 / 2, 1e-9);
}

TEST(Shapes, RegularPolygonHasItsCornersOnTheEllipse) {
    const Shape octagon = Shape::regularPolygon(40, 12, 8, Material::steel(), {50, 390});
    ASSERT_EQ(octagon.vertices.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * std::numbers::pi * i / 8;
        EXPECT_NEAR(octagon.vertices[i].x, 50 + 40 * std::cos(a), 1e-12);
        EXPECT_NEAR(octagon.vertices[i].y, 390 + 12 * std::sin(a), 1e-12);
    }
    EXPECT_FALSE(Shape::regularPolygon(10, 10, 2).valid());
    EXPECT_FALSE(Shape::circle(0).valid());
    EXPECT_FALSE(Shape::polygon({{0, 0}, {1, 1}, {2, 2}}).valid());  // no area
    EXPECT_FALSE(Shape::box(std::nan(""), 3).valid());
    auto body = Body::create();
    EXPECT_FALSE(body->addShape(Shape::circle(-1)));
    EXPECT_TRUE(body->shapes().empty());
}

TEST(Mass, ExplicitMassReplacesTheShapesAndScalesTheMoment) {
    auto body = Body::create();
    body->addShape(Shape::box(40, 20, Material::wood()));
    const double shapeMass = body->mass();
    const double shapeMoment = body->moment();
    EXPECT_FALSE(body->massIsExplicit());
    body->setMass(5);
    EXPECT_EQ(body->mass(), 5);
    EXPECT_NEAR(body->moment(), shapeMoment * 5 / shapeMass, 1e-9);
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        body->setMass(bad);
        EXPECT_EQ(body->mass(), 5);
    }
}

TEST(Mass, ReplacingTheShapesOfALiveBodyKeepsAnExplicitMass) {
    Space space;
    addGround(space);
    auto broken = addBox(space, 0, kGroundTop - 25, 50, 50);
    broken->setMass(0.2);
    broken->setGravMass(0.2);
    auto whole = addBox(space, 200, kGroundTop - 25, 50, 50);
    run(space, 20);
    for (const auto& b : {broken, whole}) {
        b->clearShapes();
        b->addShape(Shape::box(14, 2, Material::wood()));
        b->setPosition(b->x(), b->y() + 16);
    }
    EXPECT_EQ(broken->mass(), 0.2);
    EXPECT_NEAR(broken->moment(), 0.2 * (14 * 14 + 2 * 2) / 12.0, 1e-9);
    EXPECT_NEAR(whole->mass(), 14 * 2 * 0.7 / 1000, 1e-12);
    run(space, 60);
    EXPECT_NEAR(broken->y(), kGroundTop - 1, 0.2);  // the remains lie on the ground
    EXPECT_NEAR(whole->y(), kGroundTop - 1, 0.2);
}

TEST(GravityMass, FollowsTheMassUntilSetAndThenStays) {
    auto body = Body::create();
    body->addShape(Shape::box(6, 6, Material::steel()));
    EXPECT_EQ(body->gravMass(), body->mass());
    body->setMass(3);
    EXPECT_EQ(body->gravMass(), 3);
    body->setGravMass(1);
    body->setMass(8);  // shrapnel: mass 8 but still pulled as a body of 1
    EXPECT_EQ(body->gravMass(), 1);
    body->setGravMass(0);
    EXPECT_EQ(body->gravMass(), 0);
    body->setGravMass(std::nan(""));
    EXPECT_EQ(body->gravMass(), 0);
}

TEST(Align, MovesTheOriginToTheShapeCentreAndLeavesTheShapeInPlace) {
    // A plank given by its top-left corner, then turned about its centre.
    auto plank = Body::create(BodyType::Static);
    plank->addShape(Shape::rect(400, 358, 600, 4));
    plank->alignToShapeCentre();
    EXPECT_NEAR(plank->x(), 700, 1e-9);
    EXPECT_NEAR(plank->y(), 360, 1e-9);
    EXPECT_NEAR(plank->shapes()[0].centroid().x, 0, 1e-9);
    EXPECT_NEAR(plank->shapes()[0].centroid().y, 0, 1e-9);
    plank->setRotation(-0.14);
    EXPECT_NEAR(plank->x(), 700, 1e-9);
    EXPECT_NEAR(plank->y(), 360, 1e-9);
    // A ball dropped on its middle lands on its top face.
    Space space;
    space.add(plank);
    auto ball = Body::create(BodyType::Dynamic, 700, 300);
    ball->addShape(Shape::circle(5, Material::defaults()));
    space.add(ball);
    run(space, 60);
    // It rolls down the plank, its centre 2 + 5 px above the plank's middle line.
    const Vec2 normal{std::sin(-0.14), -std::cos(-0.14)};
    EXPECT_NEAR((ball->x() - 700) * normal.x + (ball->y() - 360) * normal.y, 7.0, 0.2);
    EXPECT_LT(ball->x(), 690);
}

TEST(Align, OffCentreShapesOnATurnedBody) {
    auto body = Body::create(BodyType::Dynamic, 100, 100);
    body->setRotation(std::numbers::pi / 2);
    body->addShape(Shape::circle(10, Material::wood(), {30, 0}));
    body->alignToShapeCentre();
    EXPECT_NEAR(body->x(), 100, 1e-9);  // local +x points down the screen after a quarter turn
    EXPECT_NEAR(body->y(), 130, 1e-9);
}

TEST(Kinds, KinematicBodiesStayWherePutPushAndAreNotPushed) {
    Space space;
    addGround(space);
    // A slab placed by its position: teleported, no velocity; what lay on it at the old place falls.
    auto slab = Body::create(BodyType::Kinematic);
    slab->addShape(Shape::rect(0, 300, 400, 20));
    space.add(slab);
    auto crate = addBox(space, 200, 280, 20, 20);
    run(space, 30);
    EXPECT_NEAR(crate->y(), 290, 0.2);
    slab->setPosition(3200, 0);
    EXPECT_EQ(slab->x(), 3200);
    EXPECT_EQ(slab->velocity().x, 0);
    run(space, 60);
    EXPECT_EQ(slab->x(), 3200);
    EXPECT_NEAR(crate->y(), kGroundTop - 10, 0.2);
    // A kinematic body with a velocity pushes a dynamic one and is not pushed back.
    auto pusher = Body::create(BodyType::Kinematic, 500, kGroundTop - 50);
    pusher->addShape(Shape::box(20, 100));
    space.add(pusher);
    auto load = addBox(space, 530, kGroundTop - 20, 40, 40, Material::steel());
    load->setMass(1000);
    pusher->setVelocity(120, 0);
    run(space, 60);
    EXPECT_NEAR(pusher->x(), 620, 1e-6);
    EXPECT_GT(load->x(), 640);
    // A spinning kinematic body turns at its angular velocity.
    auto beam = Body::create(BodyType::Kinematic, 0, 410);
    beam->addShape(Shape::box(300, 40, Material::steel()));
    beam->setMass(18);
    beam->setGravMass(20);
    beam->setAngularVelocity(1.5);
    space.add(beam);
    run(space, 60);
    EXPECT_NEAR(beam->rotation(), 1.5, 1e-9);
    EXPECT_EQ(beam->x(), 0);
}

TEST(Kinds, DynamicBodyTurnedStaticAtRunTimeStopsAndHolds) {
    // The wreck: both wheels become static while the carcase hangs on its soft joints.
    Space space;
    addGround(space);
    Car car = addCar(space, 200, kGroundTop - 22);
    run(space, 60);
    for (auto& w : {car.front, car.rear}) {
        w->setVelocity(300, 0);
        w->setAngularVelocity(40);
    }
    run(space, 5);
    const Vec2 at = car.front->position();
    car.front->setType(BodyType::Static);
    car.rear->setType(BodyType::Static);
    EXPECT_EQ(car.front->velocity().x, 0);
    car.front->setAngularVelocity(80);  // the drive law's writes change nothing
    car.front->setVelocity(500, 0);
    run(space, 120);
    EXPECT_EQ(car.front->position().x, at.x);
    EXPECT_EQ(car.front->position().y, at.y);
    EXPECT_EQ(car.front->angularVelocity(), 0);
    EXPECT_NEAR(car.carcase->velocity().x, 0, 1.0);
    EXPECT_LT(car.carcase->y(), kGroundTop - 30);
    // And back: a static body made dynamic falls again with its own mass.
    auto stone = Body::create(BodyType::Static, 0, 100);
    stone->addShape(Shape::box(10, 10, Material::steel()));
    space.add(stone);
    space.step();
    stone->setType(BodyType::Dynamic);
    EXPECT_NEAR(stone->mass(), 0.78, 1e-12);
    run(space, 10);
    EXPECT_GT(stone->y(), 100);
    // ... and lands on the ground like any other stone, as does one that was kinematic.
    auto beam = Body::create(BodyType::Kinematic, 100, 100);
    beam->addShape(Shape::box(10, 10, Material::steel()));
    space.add(beam);
    space.step();
    beam->setType(BodyType::Dynamic);
    run(space, 180);
    for (const auto& b : {stone, beam}) {
        EXPECT_NEAR(b->y(), kGroundTop - 5, 1.0);
        EXPECT_NEAR(b->velocity().y, 0, 1.0);
    }
}

TEST(Guards, NonFiniteWritesAreIgnored) {
    Space space;
    auto body = addBox(space, 10, 20, 10, 10);
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    body->setPosition(nan, 5);
    body->setPosition(inf, inf);
    body->setRotation(nan);
    body->setVelocity(nan, 1);
    body->setAngularVelocity(inf);
    body->setGravMass(inf);
    EXPECT_EQ(body->x(), 10);
    EXPECT_EQ(body->y(), 20);
    EXPECT_EQ(body->rotation(), 0);
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_EQ(body->angularVelocity(), 0);
    space.setGravity({nan, 0});
    EXPECT_EQ(space.gravity().y, 900);
    auto joint = PivotJoint::create(body, nullptr, {nan, 0}, {0, inf});
    EXPECT_EQ(joint->anchorA().x, 0);
    space.add(joint);
    run(space, 10);
    EXPECT_TRUE(std::isfinite(body->x()));
    // Huge but finite values are clamped rather than left to overflow.
    body->setVelocity(1e300, 0);
    run(space, 2);
    EXPECT_TRUE(std::isfinite(body->x()));
}

TEST(Kinds, AngularVelocityIsNeverCappedNorDamped) {
    Space space({0, 0});
    auto wheel = Body::create(BodyType::Dynamic);
    wheel->addShape(Shape::circle(22, Material::rubber()));
    wheel->setAngularVelocity(600);
    wheel->setVelocity(50, 0);
    space.add(wheel);
    run(space, 600);  // ten seconds: no sleep, no damping
    EXPECT_EQ(wheel->angularVelocity(), 600);
    EXPECT_EQ(wheel->velocity().x, 50);
    EXPECT_NEAR(wheel->x(), 500, 1e-6);
}
