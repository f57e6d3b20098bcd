/*
 * Runs an endless level with a speed pick-up, a rolling ball, box rows, a ramp and a drifting
 * cloud. createObjekts() makes whatever is absent, and afterwards the tick methods move these
 * objects ahead of the car again instead of making new ones. A pick-up raises the gas step and the
 * wheels' gravity mass, and slowBeforeRecycle() counts the boost down and restores the values
 * saved by afterCreateAuto(). The ball's remaining strength, _barHealth, is shared by the hit test
 * and the slow ticks.
 */
#include "NewLevels/NewL1.h"

#include "platform/app/Random.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// Endless level 1 is the template's reference: every value is the template's own.
NewL1::NewL1(int carNumber) : EndlessTemplate(carNumber, EndlessParams{}) { build(); }

void NewL1::resetAttempt() {
    _boxCount = 0;
    _barHealth = BALL_HEALTH;
}

void NewL1::createDecorations() {
    _cloud1 = worldPicture("NewL1__Cloud");
    _cloud1->setScale(0.6);
    _cloud1->setY(100 * pf::random());
    _cloud1->setX(500 * pf::random());
}

void NewL1::createRoadPieces() {
    _tramp = worldAdd(std::make_shared<NapeTramplins>(space(), 1));
    _tramp->setTrampX(3200);
}

void NewL1::afterCreateAuto() {
    // Saved before a boost can multiply them, as these are the values written back when it ends.
    _oldGMass = car()->wheel1()->gravMass();
    _oldGMass2 = car()->wheel2()->gravMass();
    setGas(2);
}

void NewL1::setGas(int spd) {
    _spd = spd;
    if (car()) car()->setGasStep(spd);
}

void NewL1::createObjekts() {
    const double cx = carX();
    if (!_chests) makeChest(cx + 2600, 300);
    if (!_spdUpImg) {
        _spdUpImg = worldPicture("spdUpImg");
        _spdUpImg->setScale(0.8);
        _spdUpImg->setPosition(4600, 350);
    }
    if (!_bar) {
        _bar = Body::create(BodyType::Dynamic, 3000, 200);
        _bar->addShape(Shape::circle(24, Material::wood()));
        _bar->setMass(2);
        _bar->setGravMass(4);
        space()->add(_bar);
        _barImage = worldPicture("MetalBarImg");
        _barImage->setWidth(48);
        _barImage->setHeight(48);
        CarRig::placeOn(*_barImage, *_bar);
        pf::tween::tint(_barImage, 1, 0x220400, 0.4);
    }
    // One row is added per call until BOX_COUNT is reached: the first call passes 1, 3, 2 and the
    // second 2, 5, 3.
    if (_boxCount < BOX_COUNT) {
        ++_boxCount;
        boxRow(_boxCount, 1 + 2 * _boxCount, 1 + _boxCount);
    }
}

void NewL1::refreshOwnImg() {
    if (_bar && _barImage) CarRig::placeOn(*_barImage, *_bar);
}

void NewL1::tickBeforeLaw() {
    if (!_cloud1) return;
    _cloud1->setX(_cloud1->x() + 1);
    const double cx = carX();
    if (_cloud1->x() < cx - 500) {
        _cloud1->setY(80 * pf::random());
        _cloud1->setX(cx + 1200 + 1000 * pf::random());
    }
}

void NewL1::tickPickups() {
    if (!_spdUpImg) return;
    const auto& img = car()->carcaseImg();
    const double cx = img->x(), cy = img->y();
    const double px = _spdUpImg->x(), py = _spdUpImg->y();
    if (!(px > cx - 100 && px < cx + 120 && py > cy - 80 && py < cy + 80)) return;
    pf::sound::play("SoundUpSpd", 1000);
    _spdTime = BOOST_TICKS;
    setGas(4);
    // The gap grows with distance: picked up at px 5050 with the car at 5000, it moves to 15550.
    // The move also takes it out of reach for the next test.
    _spdUpImg->setX(px + 10000 + cx / 10);
    pf::tween::glow(img, 0.5, {.color = 0xFF3131, .alpha = 1, .blurX = 20, .blurY = 20, .strength = 1});
    for (const auto& w : {car()->wheel1(), car()->wheel2()}) w->setGravMass(w->gravMass() * 5);
}

void NewL1::obstacleTests() {
    if (massBody().empty()) return;
    refreshBox();
    smashBall();
}

void NewL1::smashBall() {
    if (!_bar || !(_bar->crush() > _barHealth)) return;
    pf::sound::play("SoundStuk");
    // The burst reads the picture's place, so it has to come before the picture is reshaped for
    // the next ball.
    burst("MetalDesImg", _barImage->x(), _barImage->y(), _barImage->rotation())->setScale(0.4);
    const auto& carcase = car()->carcase();
    _bar->setPosition(carcase->x() + 2000, 280);
    _bar->setVelocity(0, 0);
    // Upright first: a turned picture's width is that of its bounding box.
    _barImage->setRotation(0);
    _barImage->setWidth(_barImage->width() + 3);
    _barImage->setHeight(_barImage->height() + 3);
    _bar->clearShapes();
    // The radius comes from the enlarged picture so that body and drawing agree: the first smash
    // takes the width from 48 to 51 and the radius to 25.5.
    _bar->addShape(Shape::circle(_barImage->width() / 2, Material::wood()));
    _bar->setMass(_bar->mass() * 1.2);
    _bar->setGravMass(_bar->gravMass() * 1.2);
    // Rolls to the left, toward the car.
    _bar->setAngularVelocity(-120 - _bar->gravMass());
    _barHealth = BALL_HEALTH;
}

void NewL1::slowBeforeRecycle() {
    const double cx = carX();
    if (_spdUpImg && _spdUpImg->x() + 2000 < cx) _spdUpImg->setX(cx + 1400);
    // This branch runs on every slow tick without a boost, not just at its end, so gas step and
    // wheel masses set elsewhere are overwritten here.
    if (_spdTime == 0) {
        pf::tween::glow(car()->carcaseImg(), 0.4,
                        {.color = 0xFF3131, .alpha = 0, .blurX = 20, .blurY = 20, .strength = 1});
        car()->wheel1()->setGravMass(_oldGMass);
        car()->wheel2()->setGravMass(_oldGMass2);
        setGas(2);
    } else {
        --_spdTime;
    }
    // Fast driving weakens the ball. The cut applies only above 100, so a strength of 101 falls to
    // 41 and then stays there.
    if (car()->carcase()->velocity().x > 8 && _barHealth > 100) _barHealth -= 60;
}

void NewL1::recycle() {
    const double cx = carX();
    if (_tramp && _tramp->getTrampX() + 3000 < cx) _tramp->setTrampX(static_cast<int>(cx + 12000));
}

void NewL1::slowAfterWave() {
    if (!_bar) return;
    const double carcaseX = car()->carcase()->x();
    // A ball left far behind returns ahead at full strength and slightly heavier, but unlike a
    // smashed one it keeps its size.
    if (_bar->x() + 2100 < carcaseX) {
        _bar->setPosition(carcaseX + 2100, 270);
        _bar->setGravMass(_bar->gravMass() + 1);
        _bar->setMass(_bar->mass() + 1);
        _bar->setVelocity(0, 0);
        _bar->setAngularVelocity(-150);
        _barHealth = BALL_HEALTH;
    }
}

void NewL1::dropOwn() {
    // The empty pick-up and ball pointers are what make createObjekts() build them again.
    _spdUpImg.reset();
    _bar.reset();
    _barImage.reset();
    _cloud1.reset();
    _tramp.reset();
}
