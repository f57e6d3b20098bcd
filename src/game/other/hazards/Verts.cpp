/*
 * Builds a mechanism out of physics bodies, lets the space move them and copies their positions
 * and angles to the pictures on each frame event. For the pendulum the timer's tick count doubles
 * as the measure of quiet: a knock picks its sound from the count and then restarts it. Both
 * handlers first ask leftDisplay, which shuts the mechanism down once it has lost its parent. A
 * null _timerSlow marks that stopped state.
 */
#include "other/hazards/Verts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Units.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

namespace {

constexpr double BEAM_W = 300, BEAM_H = 40;
constexpr double ARM = 140;            // where the chain hangs, from the beam's pin
constexpr double METAL_LEFT = 250;     // the girder picture starts this far left of the pin
constexpr int LINKS = 4;
constexpr double LINK_W = 8, LINK_H = 50;
constexpr double WEIGHT_W = 50, WEIGHT_H = 60;

void follow(pf::DisplayObject& img, const Body& b) {
    img.setPosition(b.x(), b.y());
    img.setRotation(degreesOf(b.rotation()));
}

}  // namespace

// At 100 ms a tick, 41 ticks or more boom, 7 to 40 clank, and up to 6 stay silent, so rapid
// repeated contact does not chatter.
Verts::Knock Verts::knockSound(int n) {
    if (n > 40) return Knock::Boom;
    if (n > 6) return Knock::Clank;
    return Knock::None;
}

// A kind other than 1 or 2 builds no bodies but still runs its timer, which is why the other
// methods test _vert1 and _gruz for null.
Verts::Verts(pf::phys::SpacePtr space, unsigned int num) : _space(std::move(space)), _num(num) {
    if (_num == 1) buildBeam(true);
    if (_num == 2) buildPendulum();

    _timerSlow = std::make_unique<pf::Timer>(TIMER_MS);
    _timerSlow->onTimer = [this] { timerSlowHandler(); };
    _timerSlow->start();
    _frameSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { enterFrameHandler(); });
    _removeSub = addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event&) { removeHandler(); });
}

Verts::~Verts() { removeHandler(); }

// The spinning beam is kinematic, so it keeps its turn when struck. The pendulum's beam is dynamic
// with its position fixed: it can tilt but not travel.
void Verts::buildBeam(bool spinning) {
    _vert1Img = addChild(std::make_shared<pf::Bitmap>("Mehanizm1Img"));
    _vert1Img->setWidth(BEAM_W);
    _vert1Img->setHeight(BEAM_H);
    pf::tween::tint(_vert1Img, 1.0, 0x220400, spinning ? 0.3 : 0.4);

    _vert1 = Body::create(spinning ? BodyType::Kinematic : BodyType::Dynamic, 0, spinning ? 410 : -40);
    _vert1->addShape(Shape::box(BEAM_W, BEAM_H, Material::steel()));
    _vert1->setMass(spinning ? 18 : 10);
    _vert1->setGravMass(spinning ? 20 : 12);
    if (spinning) _vert1->setAngularVelocity(1.5);
    else _vert1->setFixedPosition(true);
    if (_space) _space->add(_vert1);
    follow(*_vert1Img, *_vert1);
}

void Verts::buildPendulum() {
    buildBeam(false);

    _metalImg = addChild(std::make_shared<pf::Bitmap>("Verts__Metal"));
    _metalImg->setPosition(0, -100);

    _gruzImg = addChild(std::make_shared<pf::Bitmap>("GruzImg"));
    _gruzImg->setWidth(WEIGHT_W);
    _gruzImg->setHeight(WEIGHT_H);

    // Jointed neighbours ignore collisions with each other, since their boxes overlap or touch
    // around the joint and would otherwise push apart.
    auto join = [this](const BodyPtr& a, const BodyPtr& b, pf::phys::Vec2 pa, pf::phys::Vec2 pb, bool soft) {
        auto j = PivotJoint::create(a, b, pa, pb);
        if (soft) j->setSoft();
        j->setIgnoreCollision(true);
        if (_space) _space->add(j);
        _joints.push_back(j);
    };
    for (int i = 0; i < LINKS; ++i) {
        auto img = addChild(std::make_shared<pf::Bitmap>("ZvenoImg"));
        img->setWidth(LINK_W);
        img->setHeight(LINK_H);
        auto link = Body::create(BodyType::Dynamic, 100, 50.0 * i);
        link->addShape(Shape::box(LINK_W, LINK_H, Material::steel()));
        if (_space) _space->add(link);
        // The first link hangs from the beam, each later one from the link before it. back() is
        // still that earlier link because the new one is pushed only after joining.
        if (i == 0) join(_vert1, link, {ARM, 0}, {0, -24}, false);
        else join(_massBody.back(), link, {0, 24}, {0, -18}, true);
        _massBody.push_back(link);
        _massImg.push_back(img);
        follow(*img, *link);
    }

    _gruz = Body::create(BodyType::Dynamic, ARM, 200);
    _gruz->addShape(Shape::box(WEIGHT_W, WEIGHT_H, Material::steel()));
    _gruz->setMass(30);
    _gruz->setGravMass(50);
    if (_space) _space->add(_gruz);
    join(_massBody.back(), _gruz, {0, 24}, {0, -25}, false);
    follow(*_gruzImg, *_gruz);
}

// Each part keeps its own height but is lined up again in x, so any sideways swing of the chain is
// lost. With x = 1000 the beam goes to 1000, the girder picture to 750, and links and weight to
// 1140. The frame work does not move the girder picture, so it has to be placed here.
void Verts::setX(int x) {
    if (!_vert1) return;
    _vert1->setPosition(x, _vert1->y());
    if (_num != 2) return;
    _metalImg->setPosition(x - METAL_LEFT, _vert1->y());
    for (auto& link : _massBody) link->setPosition(x + ARM, link->y());
    if (_gruz) _gruz->setPosition(x + ARM, _gruz->y());
}

int Verts::getX() const {
    if (!_vert1) return 0;
    const double x = _vert1->x();
    return wholeUnits(x);
}

// Answers true once the mechanism has stopped. _placed tells a sprite not yet added, which must
// keep running, from one that was added and then taken off.
bool Verts::leftDisplay() {
    // Out of the display: taken off the world layer, or the world itself left the stage.
    if (parent()) _placed = true;
    else if (_placed) removeHandler();
    return !_timerSlow;
}

void Verts::enterFrameHandler() {
    if (leftDisplay()) return;
    if (_vert1) follow(*_vert1Img, *_vert1);
    // Link i and picture i belong together because buildPendulum pushes both in the same pass.
    for (std::size_t i = 0; i < _massBody.size(); ++i) follow(*_massImg[i], *_massBody[i]);
    if (_gruz) follow(*_gruzImg, *_gruz);
}

void Verts::timerSlowHandler() {
    if (leftDisplay() || !_gruz) return;
    // One reading per physics step: a tick that comes again before the next step (a late frame, a
    // pause) has nothing new to hear.
    const long long step = _space ? _space->stepCount() : 0;
    // Without a space the step stays 0, so just one reading is ever taken.
    if (step == _readStep) return;
    _readStep = step;
    knockRule(_gruz->crush());
}

// Needs a reading of at least KNOCK_CRUSH. A knock at 12 ticks clanks and restarts the count;
// another 3 ticks later is silent.
void Verts::knockRule(double crush) {
    if (!_timerSlow || !_gruz) return;
    if (!(crush >= KNOCK_CRUSH)) return;  // NaN is no knock
    switch (knockSound(_timerSlow->currentCount())) {
        case Knock::Boom: pf::sound::play("SoundMboom"); break;
        case Knock::Clank: pf::sound::play("SoundMetalB"); break;
        case Knock::None: break;
    }
    // Silent knocks restart the count too, so the quiet is measured from the last contact and not
    // from the last sound.
    _timerSlow->reset();
    _timerSlow->start();
}

// Reached from the removal event, leftDisplay and the destructor; the null timer makes every call
// after the first do nothing.
void Verts::removeHandler() {
    if (!_timerSlow) return;
    // No sound follows once the weight is gone; the bodies leave with the level's cleared space.
    _gruz.reset();
    _timerSlow->stop();
    _timerSlow.reset();
    _frameSub.cancel();
    _removeSub.cancel();
    for (auto& c : children()) pf::tween::killTweensOf(c.get());
}
