/*
 * Runs a driving level from its construction to the return to the menu. build() makes the world,
 * the physics space and the HUD, and setUp() lays the course, makes the car and adds the objects.
 * Each frame then steps the physics, moves the pictures to their bodies, applies the rules,
 * scrolls the world and tests the buttons and the finish. A restart clears the attempt and calls
 * setUp() again in the same world; the return to the menu takes the world down too.
 */
#include "levels/LevelTemplate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

// Builds nothing yet: a virtual call made here would not reach the derived overrides, so a level
// calls build() from its own constructor.
LevelTemplate::LevelTemplate(int carNumber, LevelParams params)
    : _params(std::move(params)), _numAvto(carNumber) {}

LevelTemplate::~LevelTemplate() = default;

namespace {
template <class T> const T& none() {
    static const T empty{};
    return empty;
}
}  // namespace

const AvtoPtr& LevelTemplate::avto() const { return _car ? _car->avto() : none<AvtoPtr>(); }
const BodyPtr& LevelTemplate::carcase() const { return _car ? _car->carcase() : none<BodyPtr>(); }
const BodyPtr& LevelTemplate::wheel1() const { return _car ? _car->wheel1() : none<BodyPtr>(); }
const BodyPtr& LevelTemplate::wheel2() const { return _car ? _car->wheel2() : none<BodyPtr>(); }
const BodyPtr& LevelTemplate::driver() const { return _car ? _car->driver() : none<BodyPtr>(); }
const pf::BitmapPtr& LevelTemplate::carcaseImg() const { return _car ? _car->carcaseImg() : none<pf::BitmapPtr>(); }
const pf::BitmapPtr& LevelTemplate::wheel1Img() const { return _car ? _car->wheel1Img() : none<pf::BitmapPtr>(); }
const pf::BitmapPtr& LevelTemplate::wheel2Img() const { return _car ? _car->wheel2Img() : none<pf::BitmapPtr>(); }
const pf::BitmapPtr& LevelTemplate::driverImg() const { return _car ? _car->driverImg() : none<pf::BitmapPtr>(); }
const damage::DamageState& LevelTemplate::damageState() const {
    return _car ? _car->damageState() : none<damage::DamageState>();
}
const std::shared_ptr<pf::DisplayObject>& LevelTemplate::wreckRenderer() const {
    return _car ? _car->wreckRenderer() : none<std::shared_ptr<pf::DisplayObject>>();
}

// These timers run on over a restart, since deleteImages() leaves them alone; returnMenu() ends
// them. onTick must therefore cope with a changed car.
pf::Timer& LevelTemplate::levelTimer(double delayMs, std::function<void()> onTick) {
    auto& t = _levelTimers.emplace_back(std::make_unique<pf::Timer>(delayMs));
    t->onTimer = std::move(onTick);
    t->start();
    return *t;
}

void LevelTemplate::build() {
    _containerWorld = addChild(std::make_shared<pf::Sprite>());
    _backImg = _containerWorld->addChild(std::make_shared<pf::Bitmap>(_params.background));
    _backImg->setY(_params.backgroundY);
    _space = pf::phys::Space::create({0.0, 900.0});
    _massBody.clear();
    _massImg.clear();
    _chestSet = std::make_unique<ChestSet>(_space, [this](const pf::DisplayObjectPtr& img) { worldAdd(img); });
    // With hudLast the first setUp() runs while _buttons is still empty, so the course hooks must
    // not count on it.
    if (!_params.hudLast) _buttons = addChild(std::make_shared<Buttons>(_params.hudLevel));
    if (_params.driveTick) {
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
    _finishDone = false;
    createWalls();
    _car = std::make_unique<CarRig>(_numAvto, _params.car, _space, *_containerWorld, *this);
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

void LevelTemplate::finishMarker(double y) { worldPicture("FinImg")->setPosition(finishLineX(), y); }

const plank::Track& LevelTemplate::plankTrack(const plank::TrackParams& p) {
    // One stream per level, from the game's seed: the course is the same whatever else drew.
    if (!_courseDice) _courseDice = std::make_unique<plank::CourseRandom>(static_cast<std::uint64_t>(_params.hudLevel));
    // The dice outlive a restart, so the next attempt draws the numbers that follow and gets other
    // hills. The returned reference is to _track, which deleteImages() empties.
    _track = plank::lay(p, [this] { return _courseDice->next(); }, _space);
    worldAdd(_track.layer);
    return _track;
}

// x and y are the top left corner before turning; the plank then turns about its centre. For x
// 9000 and w 600 the centre is at 9300. The picture's size is separate from the body's, and a picW
// of 0 or less takes the body's width.
BodyPtr LevelTemplate::staticPlank(double x, double y, double w, double r, double picH, double h,
                                   const std::string& picture, double picW) {
    auto plank = Body::create(BodyType::Static, x + w / 2, y + h / 2);
    plank->addShape(Shape::box(w, h));
    plank->setRotation(r);
    _space->add(plank);
    auto img = worldPicture(picture);
    img->setWidth(picW > 0 ? picW : w);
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

// The three lists share one index per object, so an entry must be added to or taken from all of
// them together.
void LevelTemplate::addLoose(const BodyPtr& body, const pf::DisplayObjectPtr& img) {
    _space->add(body);
    worldAdd(img);
    placeOn(*img, *body);
    _massBody.push_back(body);
    _massImg.push_back(img);
    _massBroken.push_back(0);
}

void LevelTemplate::keepAttemptImg(const pf::DisplayObjectPtr& obj) {
    _attemptImgs.push_back(obj);
    // Bursts and coins take themselves out of the world once faded; forget those now and then,
    // so a long attempt under falling stones keeps a flat list.
    if (_attemptImgs.size() >= _attemptPruneAt) {
        std::erase_if(_attemptImgs, [](const pf::DisplayObjectPtr& o) { return !o->parent(); });
        // Doubling keeps the sweeps rare: 300 pictures left put the next one at 600, 50 left put
        // it at 256. A picture without a parent is dropped, so add it to the world before passing
        // it in.
        _attemptPruneAt = std::max<std::size_t>(256, _attemptImgs.size() * 2);
    }
}

BoxWorld LevelTemplate::boxWorld() {
    BoxWorld w;
    w.add = [this](const pf::DisplayObjectPtr& img) { worldAdd(img); };
    w.remove = [this](const pf::DisplayObjectPtr& img) { _containerWorld->removeChild(img.get()); };
    w.carcaseX = _car ? _car->carcase()->x() : 0;
    w.knock = [this](const std::string& sound) { _bandSound.play(sound); };
    return w;
}

// Answers true once per physics step and uses that answer up: a second call in the same step gets
// false. This keeps one step's collision readings from being counted twice.
bool LevelTemplate::newReadings() {
    const long long step = _space->stepCount();
    if (step == _boxStep) return false;
    _boxStep = step;
    return true;
}

void LevelTemplate::runBoxRule(const BoxRule& rule) {
    if (newReadings()) ::runBoxRule(rule, boxSlots(), boxWorld(), looseCrush());
}

void LevelTemplate::setTrees(pf::DisplayObjectPtr trees) {
    _trees = std::move(trees);
    parallax(_trees, {0, _params.treeK2, _params.treeB2});
}

// The list lasts for one attempt, so layers have to be registered from createWalls() or
// createObjekts().
void LevelTemplate::parallax(const pf::DisplayObjectPtr& layer, Parallax x, std::optional<Parallax> y) {
    _parallax.push_back({layer, x, y});
}

void LevelTemplate::follow(const BodyPtr& body, const pf::DisplayObjectPtr& img) {
    placeOn(*img, *body);
    _props.emplace_back(body, img);
}

void LevelTemplate::refreshImg() {
    if (!_car) return;
    _car->refreshImg();
    for (auto& [body, img] : _props) placeOn(*img, *body);
    _chestSet->refreshImg();
    // A slot may have lost its body while keeping its place; its picture is then left where it is.
    for (std::size_t i = 0; i < _massBody.size() && i < _massImg.size(); ++i)
        if (_massBody[i]) placeOn(*_massImg[i], *_massBody[i]);
}

// ---- frame and tick ----

void LevelTemplate::enterFrameHandler() {
    // The step and the picture update come first, because the camera and the finish test below
    // read picture positions, not bodies.
    if (!_containerWorld) return;
    _space->step();
    refreshImg();
    if (!_massBody.empty()) refreshBox();
    if (_car) _chestSet->refresh(_car->carcaseImg());
    levelRules();
    // Every car's wheels start 50 px either side of the carcase's x and 80 px under it, wherever
    // its anchors are (car 13's lie 102 px out and 60 px down), so in its first frames, still in
    // the air, the soft joints yank the wheels out sideways and the carcase reads the pull of both
    // (up to 1.3 times car 13's hit threshold, in frames 3 to 5). That squeeze is no knock.
    if (_car && damageGateOpen()) afterCarDamage(_car->refreshDamage());
    if (_car && !_params.driveTick) _car->drive(_buttons.get());

    if (_car) {
        const double cx = _car->carcaseImg()->x(), cy = _car->carcaseImg()->y();
        _containerWorld->setX(-(cx - 200));
        if (_params.verticalCamera) _containerWorld->setY(-(cy - 260));
        // With parallaxA 400 and parallaxK 0.95, a car at 1400 puts the background at 950 in a
        // world shifted by -1200, so it shows at -250. It drifts left at 0.05 of the ground's
        // speed.
        _backImg->setX((cx - _params.parallaxA) * _params.parallaxK);
        if (_params.backgroundParallaxY) _backImg->setY(_params.backgroundParallaxY->at(cy));
        for (auto& l : _parallax) {
            l.layer->setX(l.x.at(cx));
            if (l.y) l.layer->setY(l.y->at(cy));
        }
    }

    // Under the result panel there is nothing left to try again for: only Menu leads on.
    if (_buttons && _buttons->getIsRestart()) {
        if (!_finishDone) restartLevel();
        _buttons->setIsRestart(false);
    }
    if (_buttons && _buttons->getIsMenu()) {
        // The world and the car are gone after this call, hence the return before the tests below.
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
    if (!_car) return;
    tickWork();
    _car->drive(_buttons.get());
}

void LevelTemplate::finishLineTest() {
    if (_finishDone || !_car) return;
    if (_car->wheel1Img()->x() < finishLineX()) return;
    // Set first, so the finish counts once per attempt and the restart button is ignored from here
    // on. The car object stays, as the camera still reads its pictures.
    _finishDone = true;
    // The loose objects' and chests' hooks stop with the emptied space.
    _massBody.clear();
    _massImg.clear();
    _massBroken.clear();
    _chestSet->stop();
    _space->clear();
    if (_buttons) _buttons->finish();
}

// ---- restart and return ----

void LevelTemplate::deleteImages() {
    // The car goes first: it was built with a reference to the world, which must still exist while
    // the car is taken down.
    _car.reset();
    if (_containerWorld) {
        for (auto& img : _attemptImgs) _containerWorld->removeChild(img.get());
    }
    for (auto& img : _attemptImgs) pf::tween::killTweensOf(img.get());
    _attemptImgs.clear();
    _trees.reset();
    _parallax.clear();
    _chestSet->clear();
    _track = {};
    _props.clear();
    _massImg.clear();
    _massBody.clear();
    _massBroken.clear();
}

void LevelTemplate::restartLevel() {
    pf::sound::play("CarDoorMP3");
    // The same space is used again, so the old bodies must be out before setUp() adds new walls.
    _space->clear();
    deleteImages();
    setUp();
}

void LevelTemplate::returnMenu() {
    // The hook runs before anything is torn down, so an override still finds the world and the
    // car.
    onReturn();
    _levelTimers.clear();
    _space->clear();
    deleteImages();
    _containerWorld->setAlpha(0);
    _frameSub.cancel();
    _tick.reset();
    _containerWorld->removeChild(_backImg.get());
    removeChild(_containerWorld.get());
    // An empty _containerWorld marks the level as over: setUp() and the frame handler return at
    // once.
    _containerWorld.reset();
    setAlpha(0);
    removeFromParent();
}
