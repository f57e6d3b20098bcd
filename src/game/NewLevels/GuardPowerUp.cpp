/*
 * Runs a pick-up that makes the wheels heavier and blocks damage for a while. carBuilt() must come
 * first, as it records the masses that pickupTest() caps against and slowTick() restores. The
 * world is held by reference and must outlive this object.
 */
#include "NewLevels/GuardPowerUp.h"

#include <algorithm>

#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

GuardPowerUp::GuardPowerUp(pf::Sprite& world, double x, double y) : _world(world) {
    _besmImg = _world.addChild(std::make_shared<pf::Bitmap>("GuardImg"));
    _besmImg->setScale(SCALE);
    _besmImg->setPosition(x, y);
}

GuardPowerUp::~GuardPowerUp() {
    pf::tween::killTweensOf(_besmImg.get());
    _world.removeChild(_besmImg.get());
}

void GuardPowerUp::carBuilt(const CarRig& car) {
    _conter = 0;
    _wheel1Grav = car.wheel1()->gravMass();
    _wheel2Grav = car.wheel2()->gravMass();
}

void GuardPowerUp::pickupTest(CarRig& car) {
    const auto& c = car.carcaseImg();
    const double gx = _besmImg->x(), gy = _besmImg->y();
    if (!(gx > c->x() - 100 && gx < c->x() + 120 && gy > c->y() - 80 && gy < c->y() + 80)) return;
    pf::sound::play("SoundGuard");
    _conter = -25;
    _besmImg->setX(gx + 10000 + c->x() / 10);
    pf::tween::glow(c, 0.5, {.color = GLOW, .alpha = 1, .blurX = 20, .blurY = 20, .strength = 1});
    auto press = [](const pf::phys::BodyPtr& wheel, double own) {
        // With an own mass of 2, the first pick-up gives 16, the second 128, and a third stays at
        // 128.
        wheel->setGravMass(std::min(wheel->gravMass() * GRAVITY_FACTOR, own * MAX_GRAVITY_FACTOR));
    };
    press(car.wheel1(), _wheel1Grav);
    press(car.wheel2(), _wheel2Grav);
}

void GuardPowerUp::slowTick(CarRig& car) {
    const double cx = car.carcaseImg()->x();
    if (_besmImg->x() + 2000 < cx) _besmImg->setX(cx + 1400);
    // Tested before the increment, so the masses return on the same tick that takes the counter to
    // 3 and opens the damage gate.
    if (_conter == 2) {
        pf::tween::glow(car.carcaseImg(), 0.4, {.color = GLOW, .alpha = 0, .blurX = 20, .blurY = 20, .strength = 1});
        car.wheel1()->setGravMass(_wheel1Grav);
        car.wheel2()->setGravMass(_wheel2Grav);
    }
    ++_conter;
}
