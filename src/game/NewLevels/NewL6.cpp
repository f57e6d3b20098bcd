/*
 * Builds an icy road whose obstacles are reused instead of remade: drifts, pebbles, mine and
 * icicle are each moved ahead or above the car once out of range. createObjekts does double duty,
 * making what is absent and, on later calls, dropping the icicle again and moving pebbles. Drifts
 * and mine are handled in the slow tick. The icicle, mine and guard must exist before the pick-up
 * and slow steps, which use the last two unchecked.
 */
#include "NewLevels/NewL6.h"

#include <algorithm>
#include <cmath>

#include "Units.h"
#include "platform/app/Random.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

EndlessParams NewL6::levelParams() {
    return {.recordSlot = 6,
            .moneyCoef = 0.8,
            .backdrop = "NewL6__Background0",
            .strip1 = "NewL6__Background1",
            .strip2 = "NewL6__Background1",
            .stripY = 80,
            .stripSpacing = 1998,
            .stripLeap = 3997,
            .parallaxFactor = 0.88,
            .groundPicture = "NewL6__Land",
            .groundBrightness = 0.6,
            .groundMaterial = Material::ice(),
            .car = endlessCar(1),
            .chest = {.threshold = 50, .behind = 5000, .lead = 1800, .y = 300, .pictureDy = 20}};
}

NewL6::NewL6(int carNumber) : EndlessTemplate(carNumber, levelParams()) { build(); }

void NewL6::createRoadPieces() {
    // Between the barrier and the ground pictures, which cover the drifts' lower parts.
    _massKam.clear();
    for (int i = 0; i < DRIFTS; ++i) {
        auto drift = worldAdd(std::make_shared<NapeTramplins>(space(), 5));
        drift->setTrampX(900 + 40 * i);
        _massKam.push_back(drift);
    }
}

void NewL6::createObjekts() {
    const double cx = car()->carcase()->x();
    if (!_icicle) {
        _icicleImg = worldPicture("IcicleImg1");
        _icicleImg->setScale(0.5);
        _icicle = Body::create(BodyType::Dynamic, cx, -400);
        _icicle->addShape(Shape::box(_icicleImg->width(), _icicleImg->height(), Material::ice()));
        _icicle->alignToShapeCentre();
        _icicle->setMass(3);
        _icicle->setGravMass(6);  // it falls with twice the pull of gravity
        space()->add(_icicle);
        // Places the picture on the new body at once, without waiting for the next refresh.
        refreshOwnImg();
    } else if (_icicle->x() < cx - 5000 || _icicle->x() > cx + 1000) {
        dropIcicle();
    }
    if (!_mine1) _mine1 = worldAdd(std::make_shared<Mines>(space(), 1));
    if (!_guard) {
        _guard = std::make_unique<GuardPowerUp>(*world(), 8500, 320);
        _guard->carBuilt(*car());
    }
    if (!_chests) {
        // A gift box of the same size every time, heavier by the returns so far.
        const double n = _boxCount;
        Chests kind(2);
        const double gm = kind.getChestGMass();
        const pf::Bitmap gift("GiftMinImg");
        // The picture is measured only for the size; after two returns the last two values are 2 *
        // gm + 6 and 4 * gm + 8.
        makeChest(2, cx - 3000, 260, gift.width() - 24, gift.height() - 24, 2 * gm + 3 * n, 4 * gm + 4 * n,
                  "GiftMinImg");
    }
    pebbles();
}

void NewL6::dropIcicle() {
    const double cx = car()->carcase()->x();
    _icicle->setPosition(cx + 80, -200);
    // The speed uses the mass from before the increase, so the first drop asks for 400 * 3 = 1200,
    // and the cap holds later, heavier drops.
    _icicle->setVelocity(0, std::min(400 * _icicle->mass(), MAX_ICICLE_SPEED));
    _icicle->setRotation(0);
    _icicle->setMass(_icicle->mass() + 1);
    // Both masses grow by one, so the pull eases from 6 / 3 = 2 times gravity to 7 / 4 = 1.75
    // after the first drop.
    _icicle->setGravMass(_icicle->gravMass() + 1);
}

// The first call with no loose bodies makes the pebbles and returns; later calls only move those
// left behind.
void NewL6::pebbles() {
    const double cx = car()->carcase()->x();
    if (massBody().empty()) {
        Material sand = Material::sand();
        sand.dynamicFriction = 8;
        for (int i = 0; i < BOX_COUNT; ++i) {
            // The side grows with the index: pebble 0 is always 5, pebble 10 falls between 5 and
            // 15.
            const int s = static_cast<int>(i * pf::random() + 5);
            auto pebble = Body::create(BodyType::Dynamic, 1300 + 150 * i + 300 * pf::random(), 350);
            pebble->addShape(Shape::box(s, s, sand));
            pebble->setGravMass(8);
            pebble->setMass(6);
            auto img = std::make_shared<pf::Bitmap>("Kam1Img");
            img->setWidth(s + 2);
            img->setHeight(s + 2);
            if (i % 2 == 1) img->setScaleX(-img->scaleX());
            addLoose(pebble, img);
        }
        return;
    }
    for (const auto& pebble : massBody()) {
        if (pebble->x() >= cx - 500) continue;
        // The old speed is cleared so that a pebble does not arrive ahead of the car still moving.
        pebble->setVelocity(0, 0);
        pebble->setPosition(cx + 1000 + 800 * pf::random(), 350);
    }
}

void NewL6::refreshOwnImg() {
    if (!_icicle) return;
    CarRig::placeOn(*_icicleImg, *_icicle);
    // Set after placeOn, which positions the picture on the body, so that the shift of 12 downward
    // stays.
    _icicleImg->setY(_icicle->y() + 12);
}

void NewL6::tickPickups() { _guard->pickupTest(*car()); }

void NewL6::slowBeforeRecycle() {
    // The drifts first, piece by piece, each keeping its place in the row.
    const double cx = carX();
    for (int i = 0; i < static_cast<int>(_massKam.size()); ++i) {
        auto& drift = _massKam[static_cast<std::size_t>(i)];
        // Each drift is tested by its own place. Drift 3 starts at 1020, so with the car at 2100
        // it moves to 2100 + 1400 + 120 = 3620.
        if (drift->getTrampX() + 1000 < cx) drift->setTrampX(wholeUnits(cx + 1400 + 40 * i));
    }
}

void NewL6::recycle() {
    const double cx = carX();
    if (_mine1->getPositionx() + 800 < cx) _mine1->setPositionx(wholeUnits(cx + 18000));
}

void NewL6::slowAfterWave() { _guard->slowTick(*car()); }

// Clearing the pointers lets createObjekts build icicle, mine and guard afresh.
void NewL6::dropOwn() {
    _massKam.clear();
    _icicle.reset();
    _icicleImg.reset();
    _mine1.reset();
    _guard.reset();
}
