#pragma once
// Small scenes shared by the physics tests.

#include <cmath>

#include "platform/physics/Space.h"

namespace physics_test {

using namespace pf::phys;

constexpr double kG = 900.0;
constexpr double kGroundTop = 390.0;

inline BodyPtr addGround(Space& space, Material material = Material::defaults(), double top = kGroundTop) {
    auto ground = Body::create(BodyType::Static);
    ground->addShape(Shape::rect(-3000, top, 6000, 80, material));
    space.add(ground);
    return ground;
}

inline BodyPtr addBox(Space& space, double x, double y, double w, double h, Material material = Material::wood()) {
    auto box = Body::create(BodyType::Dynamic, x, y);
    box->addShape(Shape::box(w, h, material));
    space.add(box);
    return box;
}

inline void run(Space& space, int steps) {
    for (int i = 0; i < steps; ++i) space.step();
}

// The game's car: a wood carcase of 170 x 42 and mass 20 on two rubber wheels of radius 22, hung on
// soft pivots (10 Hz, damping 1) that do not let carcase and wheels collide.
struct Car {
    BodyPtr carcase, front, rear;
    JointPtr frontJoint, rearJoint;
};

inline Car addCar(Space& space, double x, double wheelY) {
    Car car;
    car.carcase = Body::create(BodyType::Dynamic, x, wheelY - 24);
    car.carcase->addShape(Shape::box(170, 42, Material::wood()));
    car.carcase->setMass(20);
    Material tyre = Material::rubber();
    tyre.dynamicFriction = 2.0;
    car.front = Body::create(BodyType::Dynamic, x + 60, wheelY);
    car.front->addShape(Shape::circle(22, tyre));
    car.rear = Body::create(BodyType::Dynamic, x - 60, wheelY);
    car.rear->addShape(Shape::circle(22, tyre));
    for (auto& b : {car.carcase, car.front, car.rear}) space.add(b);
    car.frontJoint = PivotJoint::create(car.carcase, car.front, {60, 24}, {0, 0});
    car.rearJoint = PivotJoint::create(car.carcase, car.rear, {-60, 24}, {0, 0});
    for (auto& j : {car.frontJoint, car.rearJoint}) {
        j->setSoft();
        j->setIgnoreCollision(true);
        space.add(j);
    }
    return car;
}

}  // namespace physics_test
