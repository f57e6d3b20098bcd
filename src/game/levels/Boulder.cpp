/*
 * Builds the boulder's body and steers it through its spin alone. steerTick collects positions and
 * speeds, steer turns them into a new spin, and the contact with the ground does the rest.
 */
#include "levels/Boulder.h"

#include "platform/physics/Material.h"

namespace boulder {

double steer(const SteerInput& in) {
    double w = in.spin;
    // Ahead of the car the spin goes negative, towards the car. The fixed answers come first;
    // otherwise each tick takes off another 3.
    if (in.boulderX > in.carX) {
        if (in.carVx > 900) return -50;
        if (in.carBodyX > 1200) return -4;
        return w - 3;
    }
    if (w < 20) w += 2;
    const double gap = in.carX - in.boulderX;
    // The wider gap is tested last so that it wins: 600 gives 30, 900 gives 150.
    if (gap > 500) w = 30;
    if (gap > 800) w = 150;
    return w;
}

Boulder make(const pf::BitmapPtr& img, double x, double y, const pf::phys::SpacePtr& space) {
    auto body = pf::phys::Body::create(pf::phys::BodyType::Dynamic, x, y);
    // The picture must be wider than 20, or the radius is not positive.
    body->addShape(pf::phys::Shape::circle(img->width() / 2 - 10, pf::phys::Material::steel()));
    body->setAngularVelocity(0);
    body->setGravMass(650);
    body->setMass(150);
    space->add(body);
    return {body, img};
}

void steerTick(const Boulder& b, const CarRig* car) {
    if (!car || !b.body || !b.img) return;
    b.body->setAngularVelocity(steer({.boulderX = b.img->x(),
                                      .carX = car->carcaseImg()->x(),
                                      .carVx = car->carcase()->velocity().x,
                                      .carBodyX = car->carcase()->x(),
                                      .spin = b.body->angularVelocity()}));
}

}  // namespace boulder
