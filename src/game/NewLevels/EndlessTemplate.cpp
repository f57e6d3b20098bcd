/*
 * Runs one endless level through repeated attempts, from building the stage to handing control
 * back to the menu. Each frame steps the physics, moves the pictures to their bodies, reads chest
 * and car damage, then places the camera and polls the HUD for restart and menu. Two timers work
 * between frames: the fast one drives the car and tests obstacles, the slow one reports distance,
 * moves the ground ahead and brings new waves. They share the pause flag, which the frame copies
 * from the HUD, and the finish flag. A restart empties the space, drops the attempt's pictures and
 * runs setUp again, while timers, HUD and strips live on.
 */
#include "NewLevels/EndlessTemplate.h"

#include <cmath>

#include "platform/app/Random.h"
#include "platform/display/Filters.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

namespace {

// Stops every tween of a subtree, so that nothing animates a picture that is being dropped.
void killTweensBelow(const pf::DisplayObjectPtr& root) {
    pf::tween::killTweensOf(root.get());
    if (auto* s = root->asSprite())
        for (const auto& c : s->children()) killTweensBelow(c);
}

}  // namespace

// Only stores its arguments. The set-up calls virtual hooks, and during this constructor those
// would still resolve to the empty versions here, so the level class calls build() from its own
// constructor.
EndlessTemplate::EndlessTemplate(int carNumber, EndlessParams params)
    : _params(std::move(params)), _numAvto(carNumber) {}

EndlessTemplate::~EndlessTemplate() {
    // The car goes first: it takes its pictures out of the world and the HUD layer.
    _car.reset();
    // Null once returnMenu has run; deleteImages has stopped these tweens by then.
    if (_containerWorld)
        for (const auto& c : _containerWorld->children()) killTweensBelow(c);
}

// The order of the addChild calls is the drawing order, so backdrop, world and HUD must stay in
// this sequence. What is made here, unlike what setUp makes, lasts across restarts.
void EndlessTemplate::build() {
    if (!_params.backdrop.empty()) _backdrop = addChild(std::make_shared<pf::Bitmap>(_params.backdrop));
    createBackdrop();
    _containerWorld = addChild(std::make_shared<pf::Sprite>());
    if (!_params.strip1.empty()) {
        // The strips are kept as members and not put in the world yet: a restart empties the
        // world, and createWalls adds the same two pictures again.
        _back1Img = std::make_shared<pf::Bitmap>(_params.strip1);
        _back2Img = std::make_shared<pf::Bitmap>(_params.strip2.empty() ? _params.strip1 : _params.strip2);
        _back1Img->setY(_params.stripY);
        _back2Img->setY(_params.stripY);
    }
    _space = pf::phys::Space::create({0.0, 900.0});
    _massBody.clear();
    _massImg.clear();
    _buttons = addChild(std::make_shared<Buttons>(_params.hudLevel));
    _timer = std::make_unique<pf::Timer>(DRIVE_TICK_MS);
    _timer->onTimer = [this] { timerHandler(); };
    _timer->start();
    _timerSl = std::make_unique<pf::Timer>(SLOW_TICK_MS);
    _timerSl->onTimer = [this] { timerSlHandler(); };
    _timerSl->start();
    // The level's frame work goes first, before that of the hazards setUp makes, as it does after
    // a restart: their pictures follow the bodies of this frame's step.
    _frameSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { enterFrameHandler(); });
    setUp();
}

double EndlessTemplate::carX() const { return _car ? _car->carcaseImg()->x() : 0.0; }

// The order matters: the run HUD must exist before createAuto, which gives it the health limit,
// and the car before createObjekts, because carX() is 0 without a car and boxRow places its boxes
// from it.
void EndlessTemplate::setUp() {
    if (!_containerWorld) return;
    _b1X = 0;
    _b2X = _params.stripSpacing;
    _finishDone = false;
    resetAttempt();
    if (_params.runHud) {
        _levelInfo = addChild(std::make_shared<NewLevelsInfo>(_params.recordSlot));
        _levelInfo->setPosition(0, 0);
    }
    _pause = false;
    createWalls();
    createAuto();
    createObjekts();
}

// ---- course ----

void EndlessTemplate::createWalls() {
    // Everything below is added bottom to top, so each later call draws over the earlier ones; the
    // ground pictures come after the road pieces and cover them.
    createBehindStrips();
    if (_back1Img) {
        worldAdd(_back1Img);
        worldAdd(_back2Img);
    }
    createDecorations();
    if (_params.ground == EndlessGround::Leapfrog) createLeapfrog();
    createRoadPieces();
    if (_params.ground == EndlessGround::Leapfrog) {
        _land1Img = worldPicture(_params.groundPicture);
        // Each picture starts 200 left of its slab and 2 above its top edge: picture 1 at x -200
        // and y 388, slab 1 at x 0 and y 390.
        _land1Img->setPosition(-200, HEIGHT - 62);
        _land2Img = worldPicture(_params.groundPicture);
        _land2Img->setPosition(SLAB_W - 200, HEIGHT - 62);
        if (_params.groundBrightness != 1) {
            const pf::ColorMatrixFilter shade{pf::colormatrix::brightness(_params.groundBrightness)};
            for (auto* img : {_land1Img.get(), _land2Img.get()}) img->setFilters({shade});
        }
    }
    createCourse();
}

// Slab 2's shape lies SLAB_W to the right of its body's origin, whereas slab 1's begins at the
// origin. That is why moveObj subtracts SLAB_W whenever it places the second body.
void EndlessTemplate::createLeapfrog() {
    _ground1 = Body::create(BodyType::Kinematic, 0, 0);
    _ground1->addShape(Shape::rect(0, HEIGHT - 60, SLAB_W, SLAB_H, _params.groundMaterial));
    _space->add(_ground1);
    _ground2 = Body::create(BodyType::Kinematic, 0, 0);
    _ground2->addShape(Shape::rect(SLAB_W, HEIGHT - 60, SLAB_W, SLAB_H, _params.groundMaterial));
    _space->add(_ground2);
    _startBarrier = Body::create(BodyType::Kinematic, 0, 0);
    _startBarrier->addShape(Shape::rect(0, _params.barrierY, _params.barrierW, _params.barrierH));
    _space->add(_startBarrier);
    _barier = worldPicture("BarierImg");
    _barier->setWidth(10);
    _barier->setHeight(90);
    _barier->setPosition(0, 356);
}

void EndlessTemplate::addLoose(const BodyPtr& body, const pf::DisplayObjectPtr& img) {
    _space->add(body);
    worldAdd(img);
    CarRig::placeOn(*img, *body);
    // A body and its picture share one index in these two lists; refreshImg and refreshBox rely on
    // it, so entries have to be added and removed in pairs.
    _massBody.push_back(body);
    _massImg.push_back(img);
}

// Call this only when no chest is held: it overwrites the chest members without taking an earlier
// body out of the space or an earlier picture out of the world.
void EndlessTemplate::makeChest(double x, double y) {
    _chests = std::make_shared<Chests>(1);
    _chestImg = _chests->getChestImg();
    worldAdd(_chestImg);
    _chest = Body::create(BodyType::Dynamic, x, y);
    _chest->addShape(Shape::box(_chests->getChestWidth(), _chests->getChestHeight(), Material::wood()));
    _chest->alignToShapeCentre();
    _chest->setMass(_chests->getChestGMass());
    _chest->setGravMass(_chests->getChestGMass());
    _space->add(_chest);
    CarRig::placeOn(*_chestImg, *_chest);
}

void EndlessTemplate::makeChest(int kind, double x, double y, double w, double h, double mass, double gravMass,
                                const std::string& picture) {
    _chests = std::make_shared<Chests>(kind);
    _chestImg = picture.empty() ? _chests->getChestImg() : std::make_shared<pf::Bitmap>(picture);
    _chestImg->setWidth(w);
    _chestImg->setHeight(h);
    worldAdd(_chestImg);
    _chest = Body::create(BodyType::Dynamic, x, y);
    _chest->addShape(Shape::box(w, h, Material::wood()));
    _chest->alignToShapeCentre();
    _chest->setMass(mass);
    _chest->setGravMass(gravMass);
    _space->add(_chest);
    CarRig::placeOn(*_chestImg, *_chest);
    // The offset is added after placeOn here and again after it in refreshImg, so it counts from
    // the body each time and does not build up.
    _chestImg->setY(_chestImg->y() + _params.chest.pictureDy);
}

// For b = 5 this makes four boxes, at 2410, 2320, 2230 and 2140 ahead of the car, with sides from
// 55 up to 68. A b of 1 or less makes none.
void EndlessTemplate::boxRow(int b, double gravMass, double mass) {
    const double cx = carX();
    for (int i = 1; i < b; ++i) {
        const int s = static_cast<int>(40 + 3 * b + 14 * pf::random());
        auto box = Body::create(BodyType::Dynamic, cx + 2500 - 90 * i, 300);
        box->addShape(Shape::box(s, s, Material::wood()));
        box->setMass(mass);
        box->setGravMass(gravMass);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(s);
        img->setHeight(s);
        addLoose(box, img);
    }
}

pf::BitmapPtr EndlessTemplate::burst(const std::string& picture, double x, double y, double rotation) {
    auto img = worldPicture(picture);
    img->setPosition(x, y);
    img->setRotation(rotation);
    Chests::startBurstFade(img);
    return img;
}

void EndlessTemplate::remains(const pf::DisplayObjectPtr& img) { _remains.push_back(img); }

// Below a crush of 16000 a box is left alone. From there it leaves a fading burst where it stood
// and is put 1400 ahead of the car; from 60000 it is first broken into a small remnant. A crush of
// 20000 therefore moves a whole box, and 60000 moves a broken one.
void EndlessTemplate::refreshBox() {
    if (!_car) return;
    const BodyPtr& carcase = _car->carcase();
    for (std::size_t i = 0; i < _massBody.size() && i < _massImg.size(); ++i) {
        const BodyPtr& box = _massBody[i];
        if (box->mass() == 0.2) continue;  // broken: never tested again
        const double c = box->crush();
        if (!(c >= 16000)) continue;        // NaN reads as nothing
        // Keeps the old picture alive and its place known while the list entry is replaced below.
        const auto before = _massImg[i];
        const double bx = before->x(), by = before->y(), brot = before->rotation();
        if (c >= 60000) {
            auto b = burst("BoxDesImg", bx, by, brot);
            b->setWidth(50);
            b->setHeight(50);
            before->removeFromParent();
            auto rest = worldAdd(std::make_shared<pf::Bitmap>("BoxDesImg2"));
            rest->setWidth(14);
            rest->setHeight(14);
            rest->setPosition(bx, by);
            _massImg[i] = rest;
            // This mass doubles as the mark of a broken box, compared exactly at the top of the
            // loop, so a level that gives whole boxes a mass of 0.2 would never see them break.
            box->setMass(0.2);
            box->setGravMass(0.2);
            box->setPosition(box->x(), box->y() + 16);
            box->clearShapes();
            box->addShape(Shape::box(14, 2, Material::wood()));
            pf::sound::play("SoundBoxDes");
        }
        const auto& now = _massImg[i];
        auto t = burst("StoneDes2Img", bx, by, brot);
        t->setWidth(now->width());
        t->setHeight(now->height());
        pf::sound::play("SoundStuk");
        box->setPosition(carcase->x() + 1400, 150);
    }
}

// ---- the car ----

void EndlessTemplate::createAuto() {
    _car = std::make_unique<CarRig>(_numAvto, _params.car, _space, *_containerWorld, *this);
    if (_levelInfo) {
        // Heavier cars last longer: a car mass of 1000 gives a limit of 90000.
        _levelInfo->setMaxHealth(80000 + 10 * _car->avto()->getCarMass());
        _levelInfo->setMoneyCoef(_params.moneyCoef);
    }
    afterCreateAuto();
}

void EndlessTemplate::refreshImg() {
    if (!_car || !picturesFollow()) return;
    _car->refreshImg();
    for (std::size_t i = 0; i < _massBody.size() && i < _massImg.size(); ++i)
        if (_massBody[i]) CarRig::placeOn(*_massImg[i], *_massBody[i]);
    if (_chest && _chestImg) {
        CarRig::placeOn(*_chestImg, *_chest);
        _chestImg->setY(_chestImg->y() + _params.chest.pictureDy);
    }
    refreshOwnImg();
}

void EndlessTemplate::refreshChest() {
    if (!_chest || !_car) return;
    // One reading per physics step.
    const long long step = _space->stepCount();
    if (step == _chestStep) return;
    _chestStep = step;

    // Read before the chest may be moved, so a knock from the last step still counts even when the
    // chest is put back ahead in this same call.
    const double c = _chest->crush();
    const double cx = carX();
    // With the default rules and the car at 5000, a chest left of 4200 goes to 7100. Both
    // velocities are cleared so that it does not arrive still moving.
    if (_chest->x() + _params.chest.behind < cx) {
        _chest->setPosition(cx + _params.chest.lead, _params.chest.y);
        _chest->setVelocity(0, 0);
        _chest->setAngularVelocity(0);
        chestReturned();
    }
    // Written as a negation so that a NaN reading also ends here.
    if (!(c > _params.chest.threshold)) return;
    const int answer = _chests->setChestMov(c);
    const auto& carcaseImg = _car->carcaseImg();
    if (answer == Chests::KNOCKED) {
        auto coin = worldAdd(_chests->getCoins(1));
        coin->setPosition(_chestImg->x(), _chestImg->y() + 10);
        Chests::startCoinFlight(coin, carcaseImg);
    } else if (answer == Chests::BROKEN) {
        auto coin = worldAdd(_chests->getCoins(_params.chest.breakCoin));
        coin->setPosition(_chestImg->x() + 10, _chestImg->y() + 10);
        Chests::startCoinFlight(coin, carcaseImg);
        auto broken = worldPicture("ChestDesImg");
        broken->setPosition(_chestImg->x(), _chestImg->y() + 20);
        broken->setRotation(_chestImg->rotation());
        remains(broken);
        // The whole chest is gone: its picture would only wait unseen in the world.
        pf::tween::killTweensOf(_chestImg.get());
        _chestImg->setAlpha(0);
        _chestImg->removeFromParent();
        _space->remove(_chest);
        // With all three gone, the frame stops calling refreshChest, and createObjekts can see
        // that a chest is missing.
        _chest.reset();
        _chestImg.reset();
        _chests.reset();
    }
}

void EndlessTemplate::refreshCarDamage() {
    if (!_car) return;
    // Runs even without a run HUD, since the damage acts on the car itself; only the reporting
    // below needs the HUD.
    const damage::Outcome o = _car->refreshDamage();
    if (!_levelInfo) return;
    if (o.hit) _levelInfo->setDamage(o.hitCrush);
    if (o.driverDeath) _levelInfo->driverDown();
}

// ---- frame and ticks ----

void EndlessTemplate::enterFrameHandler() {
    if (!_containerWorld || !_buttons) return;
    _pause = _buttons->getPause();
    if (_pause) return;
    // The menu poll takes the level off its parent, which may hold the last reference.
    const auto self = shared_from_this();

    // Step first, then pictures, then damage and camera: carX() reads the carcase picture, so
    // moving the camera earlier would leave it a frame behind.
    _space->step();
    refreshImg();
    if (_chests) refreshChest();
    if (damageGateOpen()) refreshCarDamage();

    const double cx = carX();
    // Holds the car at stage x 200 by sliding the world the other way.
    _containerWorld->setX(-(cx - 200));
    if (_params.cameraY && _car) _containerWorld->setY(-(_car->carcaseImg()->y() - *_params.cameraY));
    if (_back1Img) {
        // The strips are children of the world, so they must travel along with the car to seem
        // distant. At the default factor of 0.94, 1000 of driving carries them 940 forward, and on
        // the stage they slip back only 60.
        const double base = (cx - _params.parallaxAnchor) * _params.parallaxFactor;
        _back1Img->setX(base + _b1X);
        _back2Img->setX(base + _b2X);
    }
    frameStrips(cx);

    if (_buttons->getIsRestart()) {
        if (!_finishDone || _params.restartAfterFinish) restartLevel();
        // Cleared even when the restart was refused after a finish, so that an old press does not
        // take effect later.
        _buttons->setIsRestart(false);
    }
    if (_buttons->getIsMenu()) {
        returnMenu();
        _buttons->setIsMenu(false);
        removeChild(_buttons.get());
        _buttons.reset();
        // The world and HUD are gone, so frameAfter must not run.
        return;
    }
    frameAfter();
}

void EndlessTemplate::timerHandler() {
    // The timer itself runs on during a pause; the flag it tests is the one the last frame copied.
    if (!_car || _pause) return;
    tickBeforeLaw();
    _car->driveSpin(_buttons.get());
    tickPickups();
    _car->driveRest(_buttons.get());
    // Two ticks between frames read the same step: its knocks count once.
    const long long step = _space->stepCount();
    if (step == _obstacleStep) return;
    _obstacleStep = step;
    obstacleTests();
}

// Counts 1, 5, 9 report the distance, once a second, and counts 1, 51, 101 bring a wave, every
// 12.5 seconds. The timer keeps counting while paused, so a wave that falls due during a pause is
// skipped, not postponed.
void EndlessTemplate::timerSlHandler() {
    if (!_car || _pause || _finishDone) return;
    const int c = _timerSl->currentCount();
    if (c % DISTANCE_EVERY == 1 && _levelInfo) {
        const double px = _car->carcase()->x() - 200;
        // Converting a non-finite or out-of-range double to int is undefined, so such values
        // become 0 or are held within 2e9. A carcase at x 1450 reports 1250.
        const double clamped = std::isfinite(px) ? std::clamp(px, -2e9, 2e9) : 0.0;
        _levelInfo->setDistance(static_cast<int>(clamped));
    }
    slowBeforeRecycle();
    moveObj();
    if (_params.waves && c % WAVE_EVERY == 1) createObjekts();
    slowAfterWave();
    slowLast();
    finishLineTest();
}

// From the start, picture 1 is at -200 and picture 2 at 1400. Once the car passes 1800, slab 1
// leaps to 3000 and the barrier moves to 1400, the left end of slab 2. Past 3400, slab 2 leaps to
// 4600 and the barrier moves to 3000.
void EndlessTemplate::moveObj() {
    const double x = carX();
    if (_params.ground == EndlessGround::Leapfrog && _land1Img) {
        if (x > _land1Img->x() + SLAB_TRIGGER) {
            _land1Img->setX(_land2Img->x() + SLAB_W);
            _ground1->setPosition(_land1Img->x(), 0);
            // Slab 2 starts where its picture does, so no picture shows ground that is not there
            // and the barrier stands at the slab's left end (from the second leap on it does so
            // already).
            _ground2->setPosition(_land2Img->x() - SLAB_W, 0);
            _startBarrier->setPosition(_land2Img->x(), 0);
            _barier->setX(_land2Img->x());
        }
        if (x > _land2Img->x() + SLAB_TRIGGER) {
            _land2Img->setX(_land1Img->x() + SLAB_W);
            _ground2->setPosition(_land2Img->x() - SLAB_W, 0);
            _startBarrier->setPosition(_land1Img->x(), 0);
            _barier->setX(_land1Img->x());
        }
    }
    if (_back1Img) {
        // The offset leaps, not the picture, whose x is worked out afresh each frame. With the
        // defaults 4502 is twice the spacing of 2251, so strip 1 goes from 0 to 4502, just beyond
        // strip 2.
        if (x > _back1Img->x() + _params.stripTrigger) _b1X += _params.stripLeap;
        if (x > _back2Img->x() + _params.stripTrigger) _b2X += _params.stripLeap;
    }
    recycle();
    cullRemains();
}

// The list holds weak pointers, so it keeps no picture alive; entries whose picture has died or
// already left the world are simply forgotten.
void EndlessTemplate::cullRemains() {
    const double behind = carX() - REMAINS_BEHIND;
    std::erase_if(_remains, [&](const std::weak_ptr<pf::DisplayObject>& w) {
        auto img = w.lock();
        if (!img || !img->parent()) return true;
        if (img->x() >= behind) return false;
        pf::tween::killTweensOf(img.get());
        img->removeFromParent();
        return true;
    });
}

void EndlessTemplate::finishLineTest() {
    if (!_params.finishLineX || _finishDone || !_car) return;
    if (_car->wheel1Img()->x() < *_params.finishLineX) return;
    // From here on timerSlHandler returns early, so distance, recycling and waves stop until setUp
    // clears the flag.
    _finishDone = true;
    // The space is about to be emptied; without these references refreshChest is not called, and
    // the default obstacle and damage gates stay shut.
    _chests.reset();
    _chest.reset();
    _massBody.clear();
    _massImg.clear();
    _space->clear();
    if (_buttons) _buttons->finish();
}

// ---- restart and return ----

void EndlessTemplate::deleteImages() {
    // Tweens and frame work of the attempt's pictures end before the pictures go.
    _car.reset();
    if (_containerWorld) {
        // Has to come before removeChildren, after which the world has no children left to walk
        // through.
        for (const auto& c : _containerWorld->children()) killTweensBelow(c);
        _containerWorld->removeChildren();
    }
    _massImg.clear();
    _massBody.clear();
    _remains.clear();
    if (_levelInfo) {
        removeChild(_levelInfo.get());
        _levelInfo.reset();
    }
    _chests.reset();
    _chest.reset();
    _chestImg.reset();
    _ground1.reset();
    _ground2.reset();
    _startBarrier.reset();
    _land1Img.reset();
    _land2Img.reset();
    _barier.reset();
    dropOwn();
}

// The slow tick's count is not reset, so the next wave keeps its old schedule: restarting at count
// 40 builds objects at once and brings a wave 11 ticks later, at 51.
void EndlessTemplate::restartLevel() {
    pf::sound::play("CarDoorMP3");
    _space->clear();
    deleteImages();
    setUp();
}

// Ends the level for good: with the world gone, setUp and the frame handler do nothing. The HUD is
// left to enterFrameHandler, which still has to clear its menu flag.
void EndlessTemplate::returnMenu() {
    _space->clear();
    deleteImages();
    _containerWorld->setAlpha(0);
    _frameSub.cancel();
    _timer.reset();
    _timerSl.reset();
    removeChild(_containerWorld.get());
    _containerWorld.reset();
    // An alpha below 1 is the close signal the menu's poll looks for, so it is set once everything
    // else has been taken down.
    setAlpha(_params.closeAlpha);
    if (_params.leaveOnReturn) removeFromParent();
}
