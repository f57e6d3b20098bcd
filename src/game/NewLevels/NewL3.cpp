/*
 * Keeps one gear cycling between floating and falling, with its gravity mass as the state: zero
 * means it still floats. Slow ticks lower the crush it can take, let it fall when the car is near
 * and fetch it back when left behind; drive ticks test whether it is smashed. Both the smash and
 * the fetch end in floatGear, which restores the whole floating state. The count of slow ticks,
 * _timeCount, widens the drop distance and shortens the beam's lead.
 */
#include "NewLevels/NewL3.h"

#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

namespace {

const EndlessParams PARAMS{
    .recordSlot = 3,
    .moneyCoef = 0.2,
    .backdrop = "NewL3__Background0",
    .strip1 = "NewL3__Background1",
    .strip2 = "NewL3__Background1",
    .stripY = 200,
    .stripSpacing = 1001,
    .stripLeap = 2002,
    .stripTrigger = 1400,
    .groundPicture = "NewL3__Land",
    .barrierH = 1350,
    .barrierY = -900,
    .waves = false,
};

constexpr double GEAR_R = 60;
constexpr double GEAR_Y = -30;

}  // namespace

NewL3::NewL3(int carNumber) : EndlessTemplate(carNumber, PARAMS) { build(); }

void NewL3::resetAttempt() {
    _timeCount = 0;
    _barHealth = GEAR_HEALTH;
}

void NewL3::createDecorations() {
    const pf::DropShadowFilter shadow{.distance = 150, .angle = 10, .color = 0xA2A198, .blurX = 2, .blurY = 2};
    for (const auto& strip : {strip1Img(), strip2Img()})
        if (strip) strip->setFilters({shadow});
}

void NewL3::createObjekts() {
    // The gear stands for the whole set: beam, pendulum and coin maker are made with it, so all
    // must be dropped together.
    if (_bar) return;
    if (!_coinMaker) _coinMaker = std::make_shared<Chests>(1);
    _bar = Body::create(BodyType::Dynamic, 2000, GEAR_Y);
    _bar->addShape(Shape::circle(GEAR_R, Material::wood()));
    _bar->setMass(18);
    _bar->setGravMass(0);
    _bar->setAngularVelocity(GEAR_SPIN);
    space()->add(_bar);
    _barImage = worldPicture("GearwheelImg1");
    _barImage->setWidth(2 * GEAR_R);
    _barImage->setHeight(2 * GEAR_R);
    CarRig::placeOn(*_barImage, *_bar);
    pf::tween::tint(_barImage, 1, 0x220400, 0.2);

    _vert1 = worldAdd(std::make_shared<Verts>(space(), 1));
    _vert1->setX(1400);
    _vert2 = worldAdd(std::make_shared<Verts>(space(), 2));
    _vert2->setX(4000);
}

void NewL3::refreshOwnImg() {
    if (_bar && _barImage) CarRig::placeOn(*_barImage, *_bar);
}

void NewL3::floatGear(double x) {
    _bar->setPosition(x, GEAR_Y);
    _bar->setVelocity(0, 0);
    _bar->setGravMass(0);
    _bar->setAngularVelocity(GEAR_SPIN);
    _barHealth = GEAR_HEALTH;
}

// ---- drive tick: the smash test, once per physics step ----

void NewL3::obstacleTests() {
    if (_bar) refreshBox();
}

void NewL3::refreshBox() {
    if (!(_bar->crush() > _barHealth)) return;  // NaN smashes nothing
    pf::sound::play("SoundStuk");
    // Burst and coins use the gear picture's place, so they come before floatGear sends the gear
    // ahead.
    burst("MetalDesImg", _barImage->x(), _barImage->y(), _barImage->rotation());
    auto coin = worldAdd(_coinMaker->getCoins(2));
    coin->setPosition(_barImage->x() + 10, _barImage->y() + 10);
    Chests::startCoinFlight(coin, car()->carcaseImg());
    floatGear(car()->carcase()->x() + 2000);
}

// ---- slow tick ----

void NewL3::slowBeforeRecycle() {
    // Wear needs a moving car; from 5000 down to 1000 takes 400 slow ticks.
    if (car()->carcase()->velocity().x > 8 && _barHealth > GEAR_WORN) _barHealth -= 10;
}

void NewL3::recycle() {
    const double x = carX();
    // At count 400 the beam lands 4000 ahead, at 1200 only 2000.
    if (_vert1 && _vert1->getX() + 1000 < x) _vert1->setX(static_cast<int>(x + beamLead(_timeCount)));
    // The gear must be behind the car, which keeps the added distance positive: a gear 500 behind
    // puts the pendulum 1300 ahead.
    if (_vert2 && _barImage && _vert2->getX() + 7000 < x && _barImage->x() < x)
        _vert2->setX(static_cast<int>(x + 800 + (x - _barImage->x())));
}

void NewL3::slowAfterWave() {
    if (!_bar) return;
    const double cx = car()->carcase()->x();
    if (_bar->x() + 1500 < cx) floatGear(cx + 2100);
    ++_timeCount;
    // At count 300 the gear drops once it is less than 300 ahead of the car. The zero test lets
    // this happen once per float.
    if (_bar->x() < cx + _timeCount && _bar->gravMass() == 0) _bar->setGravMass(GEAR_FALL);
}

void NewL3::dropOwn() {
    _bar.reset();
    _barImage.reset();
    _vert1.reset();
    _vert2.reset();
    _coinMaker.reset();
}
