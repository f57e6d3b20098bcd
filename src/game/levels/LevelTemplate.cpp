#include "levels/LevelTemplate.h"

#include <cmath>
#include <numbers>

#include "levels/WreckFire.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

LevelTemplate::LevelTemplate(int carNumber, LevelParams params)
    : _params(std::move(params)), _numAvto(carNumber) {}

LevelTemplate::~LevelTemplate() = default;

double LevelTemplate::degrees(double radians) {
    const double d = std::fmod(radians * 180.0 / std::numbers::pi, 360.0);
    return std::isfinite(d) ? d : 0.0;
}

void LevelTemplate::placeOn(pf::DisplayObject& img, const Body& body) {
    img.setPosition(body.x(), body.y());
    img.setRotation(degrees(body.rotation()));
}

void LevelTemplate::build() {
    _containerWorld = addChild(std::make_shared<pf::Sprite>());
    _backImg = _containerWorld->addChild(std::make_shared<pf::Bitmap>(_params.background));
    _space = pf::phys::Space::create({0.0, 900.0});
    _massBody.clear();
    _massImg.clear();
    if (!_params.hudLast) _buttons = addChild(std::make_shared<Buttons>(_params.hudLevel));
    if (_params.timerLaw) {
        _tick = std::make_unique<pf::Timer>(DRIVE_TICK_MS);
        _tick->onTimer = [this] { timerHandler(); };
        _tick->start();
    }
    setUp();
    if (_params.hudLast) _buttons = addChild(std::make_shared<Buttons>(_params.hudLevel));
    _frameSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { enterFrameHandler(); });
}

void LevelTemplate::setUp() {
    if (!_containerWorld) return;
    _damage = damage::DamageState{};
    _finishDone = false;
    _attemptFrames = 0;
    createWalls();
    createAuto();
    createObjekts();
}

// ---- course helpers ----

void LevelTemplate::groundBody() {
    auto ground = Body::create(BodyType::Static);
    ground->addShape(Shape::rect(0, HEIGHT - 60, _params.width - 100, _params.groundThickness));
    _space->add(ground);
}

void LevelTemplate::groundStrip(const std::string& picture, double stretchToWidth) {
    auto strip = worldPicture(picture);
    if (stretchToWidth > 0) strip->setWidth(stretchToWidth);
    strip->setPosition(0, HEIGHT - 60);
}

void LevelTemplate::wallBody() {
    auto wall = Body::create(BodyType::Static);
    wall->addShape(Shape::rect(0, 0, 2, HEIGHT));
    _space->add(wall);
}

void LevelTemplate::wallPicture() { post(0, 356, 10, 90); }

void LevelTemplate::finishMarker() { worldPicture("FinImg")->setPosition(finishLineX(), 365); }

BodyPtr LevelTemplate::staticPlank(double x, double y, double w, double r, double picH) {
    auto plank = Body::create(BodyType::Static, x + w / 2, y + 2);
    plank->addShape(Shape::box(w, 4));
    plank->setRotation(r);
    _space->add(plank);
    auto img = worldPicture("DskImg");
    img->setWidth(w);
    img->setHeight(picH);
    placeOn(*img, *plank);
    return plank;
}

pf::BitmapPtr LevelTemplate::post(double x, double y, double w, double h) {
    auto img = worldPicture("BarierImg");
    img->setWidth(w);
    img->setHeight(h);
    img->setPosition(x, y);
    return img;
}

void LevelTemplate::addLoose(const BodyPtr& body, const pf::DisplayObjectPtr& img) {
    _space->add(body);
    worldAdd(img);
    placeOn(*img, *body);
    _massBody.push_back(body);
    _massImg.push_back(img);
}

void LevelTemplate::follow(const BodyPtr& body, const pf::DisplayObjectPtr& img) {
    placeOn(*img, *body);
    _props.emplace_back(body, img);
}

void LevelTemplate::hudAdd(const pf::DisplayObjectPtr& obj) {
    addChild(obj);
    _hudImgs.push_back(obj);
}

// ---- the car ----

void LevelTemplate::createAuto() {
    _avto = std::make_shared<Avto>(_numAvto);
    const double carY = _params.startY - 80;

    _driver.reset();
    _driverImg.reset();
    _pivJoint.reset();
    if (const auto& opt1 = _avto->getCarOpt1()) {
        if (opt1->alpha() == 1) {
            _driverImg = opt1;
            worldAdd(_driverImg);
            _driver = Body::create(BodyType::Dynamic, _params.driverStartX, _params.driverStartY);
            _driver->addShape(Shape::box(_driverImg->width() / 1.4, _driverImg->height() / _params.driverBoxDivisor,
                                         Material::rubber()));
            _driver->setMass(0.1);
            _space->add(_driver);
        } else {
            hudAdd(opt1);  // the jump button
        }
    }
    if (const auto& opt2 = _avto->getCarOpt2()) hudAdd(opt2);
    if (const auto& opt3 = _avto->getCarOpt3()) hudAdd(opt3);

    _carcaseImg = _avto->getCarcaseImg();
    _wheel1Img = _avto->getWheel1Img();
    _wheel2Img = _avto->getWheel2Img();
    // The anchors are where Avto put the pictures; read them before the first refresh.
    const pf::phys::Vec2 anchor1{_wheel1Img->x(), _wheel1Img->y()};
    const pf::phys::Vec2 anchor2{_wheel2Img->x(), _wheel2Img->y()};
    if (_numAvto == 9 || _numAvto == 10) {
        worldAdd(_wheel1Img);
        worldAdd(_wheel2Img);
        worldAdd(_carcaseImg);
    } else {
        worldAdd(_carcaseImg);
        worldAdd(_wheel1Img);
        worldAdd(_wheel2Img);
    }

    _carcase = Body::create(BodyType::Dynamic, 200, carY);
    _carcase->addShape(Shape::box(_carcaseImg->width() - _params.carcaseWidthLess, _carcaseImg->height() / 1.2,
                                  Material::wood()));
    _carcase->setMass(_avto->getCarMass());
    _space->add(_carcase);

    if (_driver) {
        _pivJoint = PivotJoint::create(_carcase, _driver, {_driverImg->x(), _driverImg->y()}, {0, 0});
        _pivJoint->setIgnoreCollision(true);
        _pivJoint->setSoft(_params.driverJointFrequency, _params.driverJointDamping);
        _space->add(_pivJoint);
    }

    Material tyre = Material::rubber();
    tyre.dynamicFriction = _params.wheelFrictionBase + _avto->getFrictionWhl();

    auto makeWheel = [&](const pf::BitmapPtr& img, double x, pf::phys::Vec2 anchor) {
        auto wheel = Body::create(BodyType::Dynamic, x, _params.startY);
        wheel->addShape(Shape::circle(img->width() / 2, tyre));
        wheel->setAngularVelocity(0);
        _space->add(wheel);
        auto joint = PivotJoint::create(_carcase, wheel, anchor, {0, 0});
        joint->setIgnoreCollision(true);
        if (_params.wheelJointFrequency)
            joint->setSoft(*_params.wheelJointFrequency);
        else
            joint->setSoft();
        _space->add(joint);
        return wheel;
    };
    _wheel1 = makeWheel(_wheel1Img, 250, anchor1);
    _wheel2 = makeWheel(_wheel2Img, 150, anchor2);
    refreshImg();
}

void LevelTemplate::refreshImg() {
    if (!_avto) return;
    if (_driverImg && _driver && _avto->getCarOpt1() && _avto->getCarOpt1()->alpha() == 1) {
        _driverImg->setPosition(_driver->x(), _driver->y());
        _driverImg->setRotation(degrees(_carcase->rotation()));
    }
    placeOn(*_wheel1Img, *_wheel1);
    placeOn(*_wheel2Img, *_wheel2);
    placeOn(*_carcaseImg, *_carcase);
    for (auto& [body, img] : _props) placeOn(*img, *body);
    for (std::size_t i = 0; i < _massBody.size() && i < _massImg.size(); ++i)
        if (_massBody[i]) placeOn(*_massImg[i], *_massBody[i]);
}

// ---- damage ----

bool LevelTemplate::driveEnded() const {
    return _params.damage && (_damage.wrecked(*_params.damage) || _damage.driverDown);
}

void LevelTemplate::refreshCarDamage() {
    if (!_params.damage || !_avto) return;
    const auto& p = *_params.damage;
    damage::Readings r;
    r.carCrush = _carcase->crush();
    const double mass = _avto->getCarMass();
    r.carMass = (std::isfinite(mass) && mass > 0) ? static_cast<int>(std::min(mass, 1e9)) : 0;
    r.hasDriver = _driver && _driverImg && _driverImg->alpha() == 1;
    if (r.hasDriver) {
        r.driverCrush = _driver->crush();
        r.driverY = _driver->y();
    }
    const damage::Outcome o = damage::assess(p, _damage, r);
    if (o.hit) pf::sound::play("SoundCrush1");
    if (o.damageStep) {
        pf::tween::colorMatrix(_carcaseImg, 0.5,
                               {.brightness = _damage.carFilter, .saturation = _damage.carFilter});
        pf::sound::play("SoundCrush2");
    }
    if (o.wreck) showWreck();
    if (o.driverDeath) killDriver();
}

void LevelTemplate::showWreck() {
    pf::sound::play("SoundCrush4");
    pf::tween::colorMatrix(_carcaseImg, 2, {.threshold = 180.0});
    pf::tween::colorMatrix(_wheel1Img, 2, {.threshold = 120.0});
    pf::tween::colorMatrix(_wheel2Img, 2, {.threshold = 120.0});
    _carcaseImg->setAlpha(0.9);
    _wheel1->setType(BodyType::Static);
    _wheel2->setType(BodyType::Static);
    _renderer = makeWreckFire(_wreckEffects);
    if (_renderer) hudAdd(_renderer);
}

void LevelTemplate::killDriver() {
    pf::sound::play("SoundDying");
    if (_driverImg) pf::tween::colorMatrix(_driverImg, 2, {.threshold = 120.0});
    if (_params.damage->jointRelease && _pivJoint) {
        _space->remove(_pivJoint);
        _pivJoint.reset();
    }
}

// ---- drive laws ----

void LevelTemplate::runDriveLaw() {
    if (!_avto) return;
    const drive::DriveLawParams& p = _params.timerLaw ? drive::TIMER_LAW : drive::FRAME_LAW;
    drive::SpinInput in;
    in.g = (_buttons && !driveEnded()) ? _buttons->getGazMov() : 0;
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
    if (r.brakeActed && p.brakeSound) _avto->playSoundGaz();
    if (p.order == drive::Order::SpeedJumpFly) {
        driveSpeed(p);
        driveJump();
        driveFly();
    } else {
        driveJump();
        driveFly();
        driveSpeed(p);
    }
}

void LevelTemplate::driveSpeed(const drive::DriveLawParams& p) {
    const int v = drive::hudSpeed(_carcase->velocity().x);
    if (_buttons) _buttons->setSpeedInfo(v);
    if (v == 0) return;
    auto drag = [v](const BodyPtr& b, double divisor) {
        const auto vel = b->velocity();
        b->setVelocity(vel.x - v / divisor, vel.y);
    };
    drag(_carcase, p.dragDivisor);
    if (p.dragWheels) {
        drag(_wheel1, 10);
        drag(_wheel2, 10);
    }
}

void LevelTemplate::driveJump() {
    if (_avto->getJump(true) != 0) {
        const auto vel = _carcase->velocity();
        _carcase->setVelocity(vel.x, -_avto->getJump(false));
    }
}

void LevelTemplate::driveFly() {
    if (_avto->getCarOpt2()) _carcase->setGravMass(_avto->getCarMass());
}

// ---- frame and tick ----

void LevelTemplate::enterFrameHandler() {
    if (!_containerWorld) return;
    _space->step();
    refreshImg();
    if (!_massBody.empty()) refreshBox();
    // Every car's wheels start 50 px either side of the carcase's x and 80 px under it, wherever
    // its anchors are (car 13's lie 102 px out and 60 px down), so in its first frames, still in
    // the air, the soft joints yank the wheels out sideways and the carcase reads the pull of both
    // (up to 1.3 times car 13's hit threshold, in frames 3 to 5). That squeeze is no knock.
    ++_attemptFrames;
    if (_params.damage && damageGateOpen() && _attemptFrames > ASSEMBLY_FRAMES) refreshCarDamage();
    if (!_params.timerLaw) runDriveLaw();

    if (_carcaseImg) {
        const double cx = _carcaseImg->x();
        _containerWorld->setX(-(cx - 200));
        if (_params.verticalCamera) _containerWorld->setY(-(_carcaseImg->y() - 260));
        _backImg->setX((cx - _params.parallaxA) * _params.parallaxK);
        if (_trees) _trees->setX(cx * _params.treeK2 + _params.treeB2);
    }

    if (_buttons && _buttons->getIsRestart()) {
        restartLevel();
        _buttons->setIsRestart(false);
    }
    if (_buttons && _buttons->getIsMenu()) {
        returnMenu();
        _buttons->setIsMenu(false);
        removeChild(_buttons.get());
        _buttons.reset();
        return;
    }
    zoneTests();
    finishLineTest();
    afterFinishTest();
}

void LevelTemplate::timerHandler() {
    if (!_avto) return;
    tickWork();
    runDriveLaw();
}

void LevelTemplate::finishLineTest() {
    if (_finishDone || !_wheel1Img) return;
    if (_wheel1Img->x() < finishLineX()) return;
    _finishDone = true;
    if (_params.damage) {
        _massBody.clear();
        _massImg.clear();
    }
    _space->clear();
    if (_buttons) _buttons->finish();
}

// ---- restart and return ----

void LevelTemplate::deleteImages() {
    if (_containerWorld) {
        for (auto& img : _attemptImgs) _containerWorld->removeChild(img.get());
    }
    for (auto& img : _attemptImgs) pf::tween::killTweensOf(img.get());
    _attemptImgs.clear();
    for (auto& img : _hudImgs) removeChild(img.get());
    _hudImgs.clear();
    _renderer.reset();
    _wreckEffects.reset();
    _trees.reset();
    _props.clear();
    _avto.reset();
    _carcase.reset();
    _wheel1.reset();
    _wheel2.reset();
    _driver.reset();
    _pivJoint.reset();
    _carcaseImg.reset();
    _wheel1Img.reset();
    _wheel2Img.reset();
    _driverImg.reset();
    _massImg.clear();
    _massBody.clear();
}

void LevelTemplate::restartLevel() {
    pf::sound::play("CarDoorMP3");
    _space->clear();
    deleteImages();
    setUp();
}

void LevelTemplate::returnMenu() {
    _space->clear();
    deleteImages();
    _containerWorld->setAlpha(0);
    _frameSub.cancel();
    _tick.reset();
    _containerWorld->removeChild(_backImg.get());
    removeChild(_containerWorld.get());
    _containerWorld.reset();
    setAlpha(0);
    removeFromParent();
}
