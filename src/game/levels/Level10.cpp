/*
 * Builds a plank course on which a truck carries a chest ahead of the car, and drives that truck.
 * createObjekts assembles the truck from a body, two wheels and soft joints, ties the chest to it
 * and sets out loose boxes. From then on levelRules places the truck's picture and hands over to
 * truckRule, which adds wheel spin until a stop reason is set. That reason and the slow-run count
 * are the state carried between runs.
 */
#include "levels/Level10.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Body.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

LevelParams Level10::levelParams() {
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -21;
    law.brakeSound = true;
    return {.hudLevel = 10,
            .width = WIDTH,
            .car = {.driveLaw = law},
            .parallaxK = 0.96,
            .backgroundParallaxY = Parallax{.a = 350, .k = 0.94},
            .verticalCamera = true,
            .background = "Level10__Background1"};
}

Level10::Level10(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level10::createWalls() {
    wallBody();
    wallPicture();
    plankTrack(plank::rows::LEVEL10);
    finishMarker(plank::rows::LEVEL10.finishY);
}

void Level10::createObjekts() {
    // Cleared for each new truck, since a stop reason left standing would make it coast from its
    // first run.
    _truckStop = TruckStop::None;
    _slowFrames = 0;
    _truckImg = worldPicture("TruckCarcase");
    _truckWhl1Img = worldPicture("TruckWhl1");
    _truckWhl2Img = worldPicture("TruckWhl2");

    _truck = Body::create(BodyType::Dynamic, TRUCK_X, TRUCK_Y);
    _truck->addShape(Shape::box(_truckImg->width() - 10, _truckImg->height() / 6, Material::steel()));
    _truck->setMass(150);
    _truck->setGravMass(150);
    space()->add(_truck);

    // The wheels start low, sunk into the planks, not at their anchors: the planks and the soft
    // joints lift them into place in the first frames, before the truck comes into view.
    auto wheel = [this](const pf::BitmapPtr& img, pf::phys::Vec2 anchor, pf::phys::Vec2 at) {
        auto w = Body::create(BodyType::Dynamic, at.x, at.y);
        w->addShape(Shape::circle(img->width() / 2, Material::rubber()));
        w->setAngularVelocity(0);
        space()->add(w);
        auto joint = PivotJoint::create(_truck, w, anchor, {0, 0});
        joint->setIgnoreCollision(true);
        joint->setSoft();
        space()->add(joint);
        follow(w, img);
        return w;
    };
    _truckWhl1 = wheel(_truckWhl1Img, FRONT_ANCHOR, FRONT_START);
    _truckWhl2 = wheel(_truckWhl2Img, REAR_ANCHOR, REAR_START);
    // The same 14 px lift is applied in levelRules, so the two must change together.
    _truckImg->setPosition(TRUCK_X, TRUCK_Y - 14);

    // The chest starts low on the flatbed; the truck's body and the joint lift it onto its anchor.
    auto& chest = addChest(CHEST, CHEST_START.x, CHEST_START.y);
    // Held in the chest's own joint field, through which a knock frees it.
    chest.joint = PivotJoint::create(_truck, chest.body, CHEST_ANCHOR, {0, 0});
    chest.joint->setSoft();
    space()->add(chest.joint);

    for (int i = 0; i < BOX_COUNT; ++i) {
        auto box = Body::create(BodyType::Dynamic, 21000 + 180 * i, -50);
        box->addShape(Shape::box(50, 50, Material::wood()));
        box->setMass(4);
        box->setGravMass(5);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(box, img);
    }
}

// Rolling speed is spin times radius, so a wheel of half the radius gets twice the cap.
double Level10::topSpin(const BodyPtr& wheel) const {
    const double r = wheel == _truckWhl1 ? _truckWhl1Img->width() / 2 : _truckWhl2Img->width() / 2;
    return TRUCK_FAST / r * SPIN_MARGIN;
}

void Level10::levelRules() {
    if (!_truck || !carcaseImg()) return;
    _truckImg->setPosition(_truck->x(), _truck->y() - 14);
    _truckImg->setRotation(degrees(_truck->rotation()));
    truckRule();
}

void Level10::truckRule() {
    if (_truckStop == TruckStop::None) {
        // Whole turns drop out: 6.5 rad reads as about 0.22 and is upright, while 4 rad reads as
        // about -2.28, past a quarter turn, and counts as flipped.
        const double turned = std::remainder(_truck->rotation(), 2 * std::numbers::pi);
        // The finish is tested first and wins over a flip or stall in the same run. The reason
        // then stays until createObjekts runs again.
        if (finishedAttempt()) _truckStop = TruckStop::Finished;
        else if (std::abs(turned) > std::numbers::pi / 2) _truckStop = TruckStop::Flipped;
        else if (_slowFrames > STALL_FRAMES) _truckStop = TruckStop::Stalled;
    }
    if (_truckStop != TruckStop::None) {
        // Left to itself the truck rolls down rather than spinning on for ever.
        for (const auto& w : {_truckWhl1, _truckWhl2}) w->setAngularVelocity(w->angularVelocity() / COAST_DECAY);
        return;
    }
    // Too far ahead, the truck gets no new spin but is not braked. Such a wait also zeroes the
    // slow count, so it never adds up to a stall.
    const bool driving = _truck->velocity().x < TRUCK_FAST && _truckImg->x() - carcaseImg()->x() < TRUCK_LEAD;
    // Stalled: it keeps trying and gets nowhere.
    _slowFrames = driving && std::abs(_truck->velocity().x) < STALL_SPEED ? _slowFrames + 1 : 0;
    if (!driving) return;
    // The cap also pulls down a wheel already spinning faster than it.
    _truckWhl2->setAngularVelocity(std::min(_truckWhl2->angularVelocity() + REAR_GAIN, topSpin(_truckWhl2)));
    _truckWhl1->setAngularVelocity(std::min(_truckWhl1->angularVelocity() + FRONT_GAIN, topSpin(_truckWhl1)));
}
