/*
 * Builds one of five road pieces out of physics bodies and the pictures that show them. The
 * constructor picks a builder by number, and the builder puts its bodies into the space and its
 * pictures under this sprite. The planks are kinematic, so they stay where they are put, and their
 * pictures are placed again only when setTrampX moves the piece. The garage door is the one
 * dynamic body, so a frame handler keeps its picture on it. The first body is the reference point:
 * setTrampX sets the other parts at fixed offsets from it, and getTrampX reads it back.
 */
#include "other/NapeTramplins.h"

#include <cmath>
#include <numbers>

#include "Units.h"
#include "platform/app/Random.h"
#include "platform/physics/PivotJoint.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

NapeTramplins::NapeTramplins(pf::phys::SpacePtr space, unsigned int numT) : _space(std::move(space)), _numT(numT) {
    switch (_numT) {
        case 1: buildRamps(); break;
        case 2: buildSpringboard(); break;
        case 3: buildGarage(); break;
        case 4: buildBump(); break;
        case 5: buildSnowdrift(); break;
        default: break;  // an unknown kind holds nothing
    }
}

BodyPtr NapeTramplins::plank(double x, double y, double w, double h, double r) {
    BodyPtr b = Body::create(BodyType::Kinematic, x, y);
    b->addShape(Shape::box(w, h));
    b->setRotation(r);
    if (_space) _space->add(b);
    return b;
}

pf::BitmapPtr NapeTramplins::bodyPicture(const char* name, const BodyPtr& b, double w, double h) {
    auto img = addChild(std::make_shared<pf::Bitmap>(name));
    img->setWidth(w);
    img->setHeight(h);
    placeOn(img, b);
    return img;
}

void NapeTramplins::placeOn(const pf::BitmapPtr& img, const BodyPtr& b) {
    img->setPosition(b->x(), b->y());
    img->setRotation(degreesOf(b->rotation()));
}

// The planks meet in a peak. y grows downward, so a turn of -0.12 lifts the right end of the
// first: 375 - 275 * sin 0.12 is about 342. The second, turned by 0.1, has its left end at 364 -
// 225 * sin 0.1, also about 342, and both ends lie near x 550.
void NapeTramplins::buildRamps() {
    _barrier0 = plank(275, 375, 550, 10, -0.12);
    _dsk0Img = bodyPicture("Dsk1Img", _barrier0, 550, 12);
    _barrier2 = plank(775, 364, 450, 8, 0.1);
    _dskImg2 = bodyPicture("Dsk1Img", _barrier2, 450, 10);
    _barierImg = addChild(std::make_shared<pf::Bitmap>("BarierImg"));
    _barierImg->setWidth(16);
    _barierImg->setHeight(60);
    _barierImg->setPosition(550, 370);
}

void NapeTramplins::buildSpringboard() {
    _barrier0 = plank(175, 370, 350, 10, -0.14);
    _barrier2 = plank(559, 364, 350, 8, 0.13);
    _barierImg = addChild(std::make_shared<pf::Bitmap>("Tramp2Img"));
    _barierImg->setScale(1.6);
    _barierImg->setPosition(550, 370);
}

void NapeTramplins::buildGarage() {
    // The garage picture stands behind the door and the floor.
    _garageImg = addChild(std::make_shared<pf::Bitmap>("_GarageImg"));
    _garageImg->setPosition(900, 110);

    _barrier0 = plank(220, 144, 440, 80, 0);  // roof

    _dsk0Img = std::make_shared<pf::Bitmap>("garageDskImg");
    _dsk0Img->setHeight(180);
    // The body takes its width from the picture, so the two cover the same area.
    const double doorW = _dsk0Img->width();
    _dsk0 = Body::create(BodyType::Dynamic, 850 + doorW / 2, 270);
    _dsk0->addShape(Shape::box(doorW, 180));
    _dsk0->setMass(10);
    _dsk0->setGravMass(10);
    if (_space) _space->add(_dsk0);

    // The hinge sits 50 below the roof's centre and 100 above the door's, so the hanging door has
    // its centre at y 144 + 50 + 100 = 294. Its lower edge is then at 384, just above the floor's
    // top at 389 - 4 = 385. A change to any of these heights can jam the door or open a gap.
    _hinge = pf::phys::PivotJoint::create(_barrier0, _dsk0, {190, 50}, {0, -100});
    _hinge->setIgnoreCollision(true);
    if (_space) _space->add(_hinge);

    _barrier2 = plank(220, 389, 440, 8, 0);  // floor
    _dskImg2 = bodyPicture("Dsk1Img", _barrier2, 440, 10);

    // Added last, so the door is drawn over the garage and the floor picture.
    addChild(_dsk0Img);
    placeOn(_dsk0Img, _dsk0);
    _doorSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { doorEFHandler(); });
}

void NapeTramplins::doorEFHandler() {
    // The piece ends with its space: once the door has left it, the handler stops.
    if (!_dsk0->inSpace()) {
        _doorSub.cancel();
        return;
    }
    placeOn(_dsk0Img, _dsk0);
}

void NapeTramplins::buildBump() {
    _barrier0 = plank(20, 390, 40, 10, -0.3);
    _barrier2 = plank(52, 388, 20, 8, 0.28);
    _barierImg = addChild(std::make_shared<pf::Bitmap>("NerovnImg"));
    _barierImg->setPosition(20, 384);
    _znakImg = addChild(std::make_shared<pf::Bitmap>("Spd20NerovImg"));
    _znakImg->setScale(0.6);
    _znakImg->setPosition(-1500, 254);
}

void NapeTramplins::buildSnowdrift() {
    // One draw serves both tests, which gives the three pictures shares of 0.3, 0.3 and 0.4.
    const double r = pf::random();
    const char* name = r < 0.3 ? "SnowK1" : (r < 0.6 ? "SnowK2" : "SnowK3");
    _barierImg = addChild(std::make_shared<pf::Bitmap>(name));
    // The height is divided by 3 to 5 and the width by 1 to 3, so a picture 120 high ends up
    // between 24 and 40.
    _barierImg->setHeight(_barierImg->height() / (3 + 2 * pf::random()));
    _barierImg->setWidth(_barierImg->width() / (1 + 2 * pf::random()));
    if (pf::random() < 0.4) _barierImg->setScaleX(-_barierImg->scaleX());
    _barierImg->setPosition(50, 390);

    _barrier0 = Body::create(BodyType::Kinematic, 50, 390);
    // The eight-cornered body takes its radii from the picture's size, so the random sizing has to
    // be finished before this.
    _barrier0->addShape(Shape::regularPolygon(_barierImg->width() / 2, _barierImg->height() / 2, 8, Material::steel()));
    if (_space) _space->add(_barrier0);
}

void NapeTramplins::setTrampX(int x) {
    auto moveBody = [](const BodyPtr& b, double nx) {
        // Parts that this kind does not have are null and are skipped; y is passed back unchanged.
        if (b) b->setPosition(nx, b->y());
    };
    switch (_numT) {
        case 1:
            moveBody(_barrier0, x);
            // The offset equals the distance at building, 775 - 275 = 500, so the peak stays
            // closed: x 1000 puts the second plank at 1500.
            moveBody(_barrier2, x + 500);
            placeOn(_dsk0Img, _barrier0);
            placeOn(_dskImg2, _barrier2);
            _barierImg->setX(x + 274);
            break;
        case 2:
            moveBody(_barrier0, x);
            moveBody(_barrier2, x + 384);
            _barierImg->setX(x + 210);
            break;
        case 3:
            moveBody(_barrier0, x);
            moveBody(_barrier2, x);
            placeOn(_dskImg2, _barrier2);
            _garageImg->setX(x - 230);
            // Only x: the door keeps its height, swing and speed under the hinge.
            moveBody(_dsk0, x + 190);
            placeOn(_dsk0Img, _dsk0);
            break;
        case 4:
            moveBody(_barrier0, x);
            moveBody(_barrier2, x + 42);
            _barierImg->setX(x + 20);
            _znakImg->setX(x - 1500);
            break;
        case 5:
            moveBody(_barrier0, x);
            _barierImg->setX(x);
            break;
        default: break;
    }
}

int NapeTramplins::getTrampX() const {
    // An unknown kind has no first body and reports 0. So does an x that is not finite, because
    // casting it to int would be undefined.
    if (!_barrier0) return 0;
    const double x = _barrier0->x();
    return std::isfinite(x) ? static_cast<int>(x) : 0;
}
