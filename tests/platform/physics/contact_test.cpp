// Contact rules: restitution (eA + eB) / 2 clamped to [0, 1], friction sqrt(fA fB) (static while
// sticking, dynamic while sliding), rolling friction sqrt(rA rB) against a circle's roll.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PhysicsScenes.h"

using namespace physics_test;

namespace {

struct Named {
    const char* name;
    Material material;
};

const Named kPresets[] = {{"default", Material::defaults()}, {"wood", Material::wood()},
                          {"steel", Material::steel()},      {"ice", Material::ice()},
                          {"rubber", Material::rubber()},    {"glass", Material::glass()},
                          {"sand", Material::sand()}};

}  // namespace

TEST(Materials, PresetsHoldTheTabulatedValues) {
    struct Row {
        Material m;
        double e, fd, fs, density, roll;
    };
    const Row rows[] = {{Material::defaults(), 0, 1, 2, 1, 0.001}, {Material::wood(), 0.4, 0.2, 0.38, 0.7, 0.005},
                        {Material::steel(), 0.2, 0.57, 0.74, 7.8, 0.001}, {Material::ice(), 0.3, 0.03, 0.1, 0.9, 0.0001},
                        {Material::rubber(), 0.8, 1.0, 1.4, 1.5, 0.01},   {Material::glass(), 0.4, 0.4, 0.94, 2.6, 0.002},
                        {Material::sand(), -1, 0.45, 0.6, 1.6, 16}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.m.elasticity, r.e);
        EXPECT_EQ(r.m.dynamicFriction, r.fd);
        EXPECT_EQ(r.m.staticFriction, r.fs);
        EXPECT_EQ(r.m.density, r.density);
        EXPECT_EQ(r.m.rollingFriction, r.roll);
    }
}

TEST(Restitution, BounceHeightFollowsTheMeanElasticity) {
    // A ball dropped 200 px comes back to e^2 x 200.
    const double drop = 200.0;
    for (const Named& ball : kPresets) {
        for (const Named& floor : {kPresets[0], kPresets[4], kPresets[6]}) {
            Space space;
            addGround(space, floor.material);
            auto b = Body::create(BodyType::Dynamic, 0, kGroundTop - 10 - drop);
            b->addShape(Shape::circle(10, ball.material));
            space.add(b);
            bool rising = false;
            double top = kGroundTop - 10;  // resting
            for (int i = 0; i < 240; ++i) {
                space.step();
                rising = rising || b->velocity().y < -1.0;
                if (rising) top = std::min(top, b->y());
            }
            const double e = std::clamp((ball.material.elasticity + floor.material.elasticity) / 2, 0.0, 1.0);
            const double height = kGroundTop - 10 - top;
            EXPECT_NEAR(height, e * e * drop, 1.5 + 0.03 * e * e * drop) << ball.name << " on " << floor.name;
        }
    }
}

TEST(Friction, BoxOnASlopeSticksOrSlidesByTheCombinedCoefficients) {
    // A box laid at rest on a plank turned by `degrees` sticks while tan(angle) < sqrt(sA sB); once
    // sliding it accelerates with g (sin - sqrt(dA dB) cos).
    struct Case {
        Named box, plank;
        double degrees;
    };
    const Named& wood = kPresets[1];
    const Named& steel = kPresets[2];
    const Named& ice = kPresets[3];
    const Named& rubber = kPresets[4];
    const Case cases[] = {{wood, wood, 15},  {wood, wood, 20},   {wood, wood, 25},   {ice, wood, 8},
                          {ice, wood, 15},   {steel, steel, 30}, {steel, steel, 40}, {rubber, wood, 30},
                          {rubber, wood, 40}, {wood, steel, 25}, {wood, steel, 30}};
    for (const Case& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180;
        Space space;
        auto plank = Body::create(BodyType::Static);
        plank->addShape(Shape::box(3000, 20, c.plank.material));
        plank->setRotation(a);
        space.add(plank);
        const Vec2 up{std::sin(a), -std::cos(a)};
        auto box = Body::create(BodyType::Dynamic, up.x * 19.99, up.y * 19.99);
        box->addShape(Shape::box(20, 20, c.box.material));
        box->setRotation(a);
        space.add(box);
        const double staticMu = std::sqrt(c.box.material.staticFriction * c.plank.material.staticFriction);
        const double dynamicMu = std::sqrt(c.box.material.dynamicFriction * c.plank.material.dynamicFriction);
        const Vec2 down{std::cos(a), std::sin(a)};
        auto along = [&] { return box->velocity().x * down.x + box->velocity().y * down.y; };
        run(space, 30);
        const double v1 = along();
        run(space, 30);
        const double v2 = along();
        const std::string what = std::string(c.box.name) + " on " + c.plank.name + " at " + std::to_string(c.degrees);
        if (std::tan(a) < staticMu) {
            EXPECT_LT(std::abs(v2), 0.5) << what << " should stick";
        } else {
            const double expected = kG * (std::sin(a) - dynamicMu * std::cos(a));
            EXPECT_NEAR((v2 - v1) / 0.5, expected, 0.03 * kG) << what << " should slide";
        }
    }
}

TEST(Friction, OncePushedABoxSlidesOnWhereItWouldStickAtRest) {
    // Wood on wood at 15 degrees: static 0.38 holds it, dynamic 0.2 cannot stop it.
    const double a = 15 * std::numbers::pi / 180;
    for (double push : {0.0, 60.0}) {
        Space space;
        auto plank = Body::create(BodyType::Static);
        plank->addShape(Shape::box(4000, 20, Material::wood()));
        plank->setRotation(a);
        space.add(plank);
        auto box = Body::create(BodyType::Dynamic, std::sin(a) * 19.99, -std::cos(a) * 19.99);
        box->addShape(Shape::box(20, 20, Material::wood()));
        box->setRotation(a);
        box->setVelocity(push * std::cos(a), push * std::sin(a));
        space.add(box);
        run(space, 60);
        const double speed = std::hypot(box->velocity().x, box->velocity().y);
        if (push == 0) EXPECT_LT(speed, 0.5);
        else EXPECT_GT(speed, push + 50);
    }
}

TEST(Friction, HighCoefficientsAreValid) {
    // Wheel frictions reach 150. A disc spun at 30 rad/s ends rolling at a third of its rim speed
    // (angular momentum about the contact point is kept); how soon depends on the grip, the friction
    // impulse being bounded by sqrt(fA fB) times the normal one.
    for (double grip : {1.0, 150.0}) {
        Space space;
        addGround(space);
        Material tyre = Material::rubber();
        tyre.dynamicFriction = grip;
        auto wheel = Body::create(BodyType::Dynamic, 0, kGroundTop - 20);
        wheel->addShape(Shape::circle(20, tyre));
        space.add(wheel);
        run(space, 5);
        wheel->setAngularVelocity(30);
        run(space, 3);
        if (grip > 100) {
            EXPECT_NEAR(wheel->velocity().x, 30 * 20 / 3.0, 1.0);
            EXPECT_NEAR(wheel->angularVelocity() * 20, wheel->velocity().x, 1.0);
        } else {
            // sqrt(1 x 1) x g per second of slip: about 45 px/s after 3 steps.
            EXPECT_NEAR(wheel->velocity().x, 900 * 3 / 60.0, 3.0);
        }
    }
}

TEST(RollingFriction, SlowsARollingCircleWithCoefficientAndLoad) {
    // A disc rolling at 300 px/s: the torque sqrt(rA rB) x N slows it by about sqrt(rA rB) g' / (1.5 r)
    // per second, g' being the gravity it feels.
    struct Case {
        Named floor;
        double gravFactor;
    };
    const Named& sand = kPresets[6];
    for (const Case c : {Case{kPresets[0], 1}, Case{sand, 1}, Case{sand, 2}}) {
        Space space;
        addGround(space, c.floor.material);
        auto disc = Body::create(BodyType::Dynamic, 0, kGroundTop - 20);
        disc->addShape(Shape::circle(20, Material::rubber()));
        disc->setGravMass(disc->mass() * c.gravFactor);
        space.add(disc);
        run(space, 10);
        disc->setVelocity(300, 0);
        disc->setAngularVelocity(300.0 / 20);
        const double v0 = disc->velocity().x;
        run(space, 60);
        const double coefficient = std::sqrt(Material::rubber().rollingFriction * c.floor.material.rollingFriction);
        const double expectedLoss = coefficient * kG * c.gravFactor / (1.5 * 20);
        EXPECT_NEAR(v0 - disc->velocity().x, expectedLoss, 0.15 * expectedLoss + 0.2) << c.floor.name << " x" << c.gravFactor;
    }
}

TEST(Groups, BodiesOfOneGroupPassThroughEachOtherAndStillMeetTheRest) {
    Space space;
    addGround(space);
    // Two boxes dropped on the same spot: of one group the upper falls through the lower to the
    // ground; without a group it lands on top.
    for (const std::uintptr_t group : {std::uintptr_t{7}, std::uintptr_t{0}}) {
        auto lower = addBox(space, 100 + 200 * static_cast<double>(group == 0), kGroundTop - 20, 40, 40);
        auto upper = addBox(space, lower->x(), kGroundTop - 120, 40, 40);
        upper->setCollisionGroup(group);
        lower->setCollisionGroup(group);
        run(space, 120);
        EXPECT_NEAR(upper->y(), group ? kGroundTop - 20 : kGroundTop - 60, 1) << "group " << group;
        EXPECT_NEAR(lower->y(), kGroundTop - 20, 1) << "the ground still holds it";
    }
}
