/*
 * Builds a car from bodies, soft joints and pictures, then drives it, damages it and draws it. The
 * constructor assembles everything from the pictures Avto supplies. After that the level calls
 * drive for motion, refreshDamage for crush readings and refreshImg to put the pictures on their
 * bodies. The damage state feeds back into driving: once the car is wrecked or the driver is down,
 * the gas reads 0. Pictures added through worldAdd and hudAdd are recorded, so the destructor can
 * take them out again.
 */
#include "levels/CarRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Units.h"
#include "AvtoCatalogue.h"
#include "Buttons.h"
#include "levels/WreckFire.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

double CarRig::degrees(double radians) { return degreesOf(radians); }

void CarRig::placeOn(pf::DisplayObject& img, const Body& body) {
    img.setPosition(body.x(), body.y());
    img.setRotation(degrees(body.rotation()));
}

CarRig::CarRig(int carNumber, const CarRigParams& params, pf::phys::SpacePtr space, pf::Sprite& world,
               pf::Sprite& hud)
    : _p(params), _numAvto(carNumber), _space(std::move(space)), _world(world), _hud(hud) {
    // The step count at birth is the base for the assembly pause in refreshDamage.
    _bornStep = _space->stepCount();
    build();
}

CarRig::~CarRig() {
    for (auto& img : _worldImgs) {
        // Running tweens are ended before the picture leaves, so none goes on animating a picture
        // of a car that is gone.
        pf::tween::killTweensOf(img.get());
        _world.removeChild(img.get());
    }
    for (auto& img : _hudImgs) {
        pf::tween::killTweensOf(img.get());
        _hud.removeChild(img.get());
    }
}

void CarRig::worldAdd(const pf::DisplayObjectPtr& obj) {
    _world.addChild(obj);
    _worldImgs.push_back(obj);
}

void CarRig::hudAdd(const pf::DisplayObjectPtr& obj) {
    _hud.addChild(obj);
    _hudImgs.push_back(obj);
}

bool CarRig::hasDriver() const {
    // A level may hide the figure by alpha 0; the jump button is never at 1 or 0.
    if (!_driver || !_driverImg || !_avto->getCarOpt1()) return false;
    const double a = _avto->getCarOpt1()->alpha();
    return a == 1 || a == 0;
}

void CarRig::build() {
    _avto = std::make_shared<Avto>(_numAvto);
    // The carcase starts above the wheels by carcaseRise, and the joints then pull the parts
    // together.
    const double carY = _p.startY - _p.carcaseRise;

    if (const auto& opt1 = _avto->getCarOpt1()) {
        // The alpha tells the two uses of this picture apart: at exactly 1 it is the driver's
        // figure and gets a body; otherwise it is a button and goes to the HUD.
        if (opt1->alpha() == 1) {
            _driverImg = opt1;
            worldAdd(_driverImg);
            _driver = Body::create(BodyType::Dynamic, _p.driverStartX, _p.driverStartY);
            _driver->addShape(Shape::box(_driverImg->width() / 1.4, _driverImg->height() / _p.driverBoxDivisor,
                                         Material::rubber()));
            _driver->setMass(0.1);
            _space->add(_driver);
        } else {
            hudAdd(opt1);  // the jump button
        }
    }
    if (const auto& opt2 = _avto->getCarOpt2()) hudAdd(opt2);
    if (const auto& opt3 = _avto->getCarOpt3(); opt3 && _p.showTuningButton) hudAdd(opt3);

    _carcaseImg = _avto->getCarcaseImg();
    _wheel1Img = _avto->getWheel1Img();
    _wheel2Img = _avto->getWheel2Img();
    // The anchors are where Avto put the pictures; read them before the first refresh.
    const pf::phys::Vec2 anchor1{_wheel1Img->x(), _wheel1Img->y()};
    const pf::phys::Vec2 anchor2{_wheel2Img->x(), _wheel2Img->y()};
    // Children added later are drawn on top, so the order of these calls decides whether the
    // carcase covers the wheels.
    if (avto_catalogue::carcaseOverWheels(_numAvto)) {
        worldAdd(_wheel1Img);
        worldAdd(_wheel2Img);
        worldAdd(_carcaseImg);
    } else {
        worldAdd(_carcaseImg);
        worldAdd(_wheel1Img);
        worldAdd(_wheel2Img);
    }

    _carcase = Body::create(BodyType::Dynamic, _p.startX, carY);
    _carcase->addShape(
        Shape::box(_carcaseImg->width() / _p.carcaseWidthDivisor - _p.carcaseWidthLess, _carcaseImg->height() / 1.2, Material::wood()));
    _carcase->setMass(_avto->getCarMass());
    _space->add(_carcase);

    if (_driver) {
        // The driver's anchor is the place Avto gave the picture, so this must run before
        // refreshImg moves it.
        _pivJoint = PivotJoint::create(_carcase, _driver, {_driverImg->x(), _driverImg->y()}, {0, 0});
        // The joined bodies overlap, and collisions between them would push the car apart.
        _pivJoint->setIgnoreCollision(true);
        _pivJoint->setSoft(_p.driverJointFrequency, _p.driverJointDamping);
        _space->add(_pivJoint);
    }

    Material tyre = Material::rubber();
    // The level sets the base grip and the car adds its own share; both wheels use the result.
    tyre.dynamicFriction = _p.wheelFrictionBase + _avto->getFrictionWhl();

    auto makeWheel = [&](const pf::BitmapPtr& img, double x, pf::phys::Vec2 anchor) {
        auto wheel = Body::create(BodyType::Dynamic, x, _p.startY);
        // The radius is half the picture's width, so the drawn tyre meets the road where the body
        // does.
        wheel->addShape(Shape::circle(img->width() / 2, tyre));
        wheel->setAngularVelocity(0);
        _space->add(wheel);
        auto joint = PivotJoint::create(_carcase, wheel, anchor, {0, 0});
        joint->setIgnoreCollision(true);
        // A level without its own frequency gets the joint's default softness.
        if (_p.wheelJointFrequency)
            joint->setSoft(*_p.wheelJointFrequency);
        else
            joint->setSoft();
        _space->add(joint);
        return wheel;
    };
    // wheel1 starts to the right of the carcase and wheel2 to the left, each by wheelSpread.
    _wheel1 = makeWheel(_wheel1Img, _p.startX + _p.wheelSpread, anchor1);
    _wheel2 = makeWheel(_wheel2Img, _p.startX - _p.wheelSpread, anchor2);
    // Moves the pictures from Avto's layout to the bodies' places in the world, which is why the
    // anchors had to be read earlier.
    refreshImg();
}

void CarRig::refreshImg() {
    if (hasDriver()) {
        _driverImg->setPosition(_driver->x(), _driver->y());
        // The figure follows its own body's position but takes the carcase's rotation, so it leans
        // with the car.
        _driverImg->setRotation(degrees(_carcase->rotation()));
    }
    placeOn(*_wheel1Img, *_wheel1);
    placeOn(*_wheel2Img, *_wheel2);
    placeOn(*_carcaseImg, *_carcase);
}

// ---- damage ----

bool CarRig::driveEnded() const {
    // A level without damage parameters never ends the drive here, and the test also guards the
    // dereference after it.
    return _p.damage && (_damage.wrecked(*_p.damage) || _damage.driverDown);
}

damage::Outcome CarRig::refreshDamage() {
    if (!_p.damage) return {};
    // One assessment per physics step, none while the car assembles.
    const long long step = _space->stepCount();
    // A second call in the same step returns an empty outcome, so one crush is not counted twice.
    // A car born at step 100 is first assessed at step 101 + ASSEMBLY_FRAMES.
    if (step == _assessedStep || step - _bornStep <= ASSEMBLY_FRAMES) return {};
    _assessedStep = step;

    const auto& p = *_p.damage;
    damage::Readings r;
    r.carCrush = _carcase->crush();
    const double mass = _avto->getCarMass();
    // The mass is cut to a whole number, 900.7 to 900. Bad or non-positive values become 0, and
    // the cap keeps the conversion within an int.
    r.carMass = (std::isfinite(mass) && mass > 0) ? static_cast<int>(std::min(mass, 1e9)) : 0;
    r.hasDriver = hasDriver();
    if (r.hasDriver) {
        r.driverCrush = _driver->crush();
        r.driverY = _driver->y();
    }
    const damage::Outcome o = damage::assess(p, _damage, r);
    // The flags are handled independently, so a single step may both wreck the car and kill the
    // driver.
    if (o.hit) pf::sound::play("SoundCrush1");
    if (o.damageStep) {
        pf::tween::colorMatrix(_carcaseImg, 0.5, {.brightness = _damage.carFilter, .saturation = _damage.carFilter});
        pf::sound::play("SoundCrush2");
    }
    if (o.wreck) showWreck();
    if (o.driverDeath) killDriver();
    return o;
}

void CarRig::showWreck() {
    pf::sound::play("SoundCrush4");
    pf::tween::colorMatrix(_carcaseImg, 2, {.threshold = 180.0});
    pf::tween::colorMatrix(_wheel1Img, 2, {.threshold = 120.0});
    pf::tween::colorMatrix(_wheel2Img, 2, {.threshold = 120.0});
    _carcaseImg->setAlpha(0.9);
    // Static wheels no longer roll or fall, so they hold the wreck in place through their joints.
    _wheel1->setType(BodyType::Static);
    _wheel2->setType(BodyType::Static);
    _renderer = makeWreckFire(_wreckEffects);
    // Going through hudAdd lets the destructor remove the fire together with the other HUD
    // pictures.
    if (_renderer) hudAdd(_renderer);
}

void CarRig::killDriver() {
    pf::sound::play("SoundDying");
    if (_driverImg) pf::tween::colorMatrix(_driverImg, 2, {.threshold = 120.0});
    // Reads _p.damage unchecked, so call this only where damage parameters exist, as refreshDamage
    // does. Without the joint the body is free of the carcase, and the empty pointer prevents a
    // second removal.
    if (_p.damage->jointRelease && _pivJoint) {
        _space->remove(_pivJoint);
        _pivJoint.reset();
    }
}

// ---- drive law ----

void CarRig::drive(Buttons* hud) {
    driveSpin(hud);
    driveRest(hud);
}

void CarRig::driveSpin(Buttons* hud) {
    const drive::DriveLawParams& p = _p.driveLaw;
    drive::SpinInput in;
    // Without a HUD, or after the drive has ended, the gas is 0, but the spin law still runs on
    // the wheels.
    in.g = (hud && !driveEnded()) ? hud->getGazMov() : 0;
    in.s1 = _avto->getSpeed(1);
    in.s2 = _avto->getSpeed(2);
    in.r1 = _wheel1Img->width() / 2;
    in.r2 = _wheel2Img->width() / 2;
    in.w1 = _wheel1->angularVelocity();
    in.w2 = _wheel2->angularVelocity();
    const drive::SpinResult r = drive::spinStep(p, in);
    _wheel1->setAngularVelocity(r.w1);
    _wheel2->setAngularVelocity(r.w2);
    if (r.gasActed) _avto->playSoundGaz();
    // Braking uses the gas sound too, where the level's parameters ask for it.
    if (r.brakeActed && p.brakeSound) _avto->playSoundGaz();
}

void CarRig::driveRest(Buttons* hud) {
    const drive::DriveLawParams& p = _p.driveLaw;
    auto speed = [&] {
        // The speed shown on the HUD is also the measure of the drag, taken from the carcase
        // before any body is slowed.
        const int v = drive::hudSpeed(_carcase->velocity().x);
        if (hud) hud->setSpeedInfo(v);
        if (v == 0) return;
        auto drag = [v](const BodyPtr& b, double divisor) {
            const auto vel = b->velocity();
            // The divisor is a double, so fractions count: v = 30 with divisor 20 takes off 1.5
            // per call. Vertical velocity is untouched.
            b->setVelocity(vel.x - v / divisor, vel.y);
        };
        drag(_carcase, p.dragDivisor);
        if (p.dragWheels) {
            drag(_wheel1, p.dragDivisor);
            drag(_wheel2, p.dragDivisor);
        }
    };
    auto jump = [&] {
        if (_avto->getJump(true) != 0) {
            const auto vel = _carcase->velocity();
            // Negative y is up. The jump replaces the vertical velocity, so an earlier fall does
            // not weaken it.
            _carcase->setVelocity(vel.x, -_avto->getJump(false));
        }
    };
    auto fly = [&] {
        // For a car with this picture the gravity mass is set again on each call, so a value set
        // elsewhere lasts only until the next one.
        if (_avto->getCarOpt2()) _carcase->setGravMass(_avto->getCarMass());
    };
    // The level picks the order. Drag keeps the vertical velocity and the jump keeps the
    // horizontal one, so neither overwrites the other.
    if (p.order == drive::Order::SpeedJumpFly) {
        speed();
        jump();
        fly();
    } else {
        jump();
        fly();
        speed();
    }
}
