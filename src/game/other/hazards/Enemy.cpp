/*
 * Drives a car made of a carcase on two softly jointed wheels, adds up the damage it takes and
 * blows it up when the sum passes a limit. Each frame copies the bodies to their pictures and
 * feeds the carcase's crush reading to carDamage, which tints the car, plays a sound or calls
 * blast. A blast throws splinters, then repaints the car and sets it down further on with its
 * damage cleared. A separate timer spins the wheels, lifts a fallen car and puts old splinters
 * away. That timer doubles as the sign of life: once removeHandler has dropped it, the other
 * handlers do nothing.
 */
#include "other/hazards/Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Units.h"
#include "effects/Blast.h"
#include "platform/app/Random.h"
#include "platform/library/Library.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

namespace {

constexpr double START_X = 2000, START_Y = 250;
constexpr double RESPAWN_Y = 220, RESPAWN_WHEEL_Y = 240;
constexpr double WHEEL_DX = 40;  // a respawned wheel's x from the carcase's, front + and rear -
constexpr double FALL_LINE = 400;
constexpr double TOP_SPIN = 58, SPIN_BACK = 14, CRAWL_SPIN = 12;
constexpr unsigned PARK_TICK = 4;
constexpr double PARK_SHIFT = 5000;
constexpr double OSKOL_SIZE = 12, OSKOL_MASS = 12, OSKOL_SPEED = 2000;

}  // namespace

// Works only on its arguments: the caller stores the returned sum and carries out the effect. The
// fraction of a reading is dropped, so 13.7 adds 13. The effect follows from the new total and not
// from crossing a line, so each counted reading above a band sets it off again.
Enemy::Reading Enemy::addReading(int sum, double crush) {
    if (!(crush >= COUNTED)) return {sum, Effect::None};  // NaN counts nothing
    // A reading far beyond the blast line blasts all the same; clamped before it becomes an int.
    const double add = std::min(crush, double(BLAST) * 10);
    // The addition is done in double and capped, so neither it nor the cast can overflow an int.
    const int d = static_cast<int>(std::min<double>(double(sum) + std::floor(add), double(BLAST) * 20));
    // Tested from the heaviest down, since a total above BLAST is above the lower bands too. A
    // total equal to a limit still belongs to the band below it.
    if (d > BLAST) return {d, Effect::Blast};
    if (d > BAND2) return {d, Effect::Band2};
    if (d > BAND1) return {d, Effect::Band1};
    return {d, Effect::None};
}

Enemy::Enemy(pf::phys::SpacePtr space, unsigned int num) : _space(std::move(space)), _num(num) {
    // Other numbers get no bodies or pictures, though their timer and handlers still run. The
    // carcase, wheels, joints and pictures exist together, so a test of _carcase alone covers them
    // all.
    if (_num == 1) {
        _carcaseImg = addChild(std::make_shared<pf::Bitmap>("carcase03"));
        _wheel1Img = addChild(std::make_shared<pf::Bitmap>("wheel03_0"));
        _wheel2Img = addChild(std::make_shared<pf::Bitmap>("wheel03_00"));

        const auto& pic = pf::library::picture("carcase03");
        _carcase = Body::create(BodyType::Dynamic, START_X, START_Y);
        _carcase->addShape(Shape::box(pic.width - 6, pic.height / 1.2, Material::wood()));
        _carcase->alignToShapeCentre();
        _carcase->setMass(16);

        Material rubber = Material::rubber();
        rubber.dynamicFriction = 4;
        auto wheel = [&](const char* name, double x, pf::phys::Vec2 anchor, pf::phys::JointPtr& joint) {
            auto b = Body::create(BodyType::Dynamic, x, 340);
            b->addShape(Shape::circle(pf::library::picture(name).width / 2, rubber));
            b->setAngularVelocity(0);
            joint = PivotJoint::create(_carcase, b, anchor, {0, 0});
            // The wheels start away from their anchors: the front one at (2050, 340) belongs at
            // (2074, 280). The soft joint draws it in.
            joint->setSoft();
            // Wheel and carcase may overlap, and without this they would push each other apart
            // against the joint.
            joint->setIgnoreCollision(true);
            return b;
        };
        _wheel1 = wheel("wheel03_0", START_X + 50, {74, 30}, _joint1);
        _wheel2 = wheel("wheel03_00", START_X, {-56, 30}, _joint2);
        if (_space) {
            _space->add(_carcase);
            _space->add(_wheel1);
            _space->add(_wheel2);
            _space->add(_joint1);
            _space->add(_joint2);
        }
        _carcaseImg->setFilters({pf::ColorMatrixFilter{pf::colormatrix::colorize(_rColor, 1)}});
        // Puts the pictures on their bodies before the first frame. The timer does not exist yet,
        // so this call takes no damage reading.
        enterFrameHandler();
    }

    _timer1 = std::make_unique<pf::Timer>(TIMER_MS);
    _timer1->onTimer = [this] { timer1Handler(); };
    _timer1->start();
    _frameSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { enterFrameHandler(); });
    _removeSub = addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event&) { removeHandler(); });
}

Enemy::~Enemy() { removeHandler(); }

int Enemy::getPositionx() const {
    if (!_carcase) return 0;
    const double x = _carcase->x();
    return wholeUnits(x);
}

void Enemy::newColor() {
    // Scales the random number to 24 bits, so 0.5 gives 0x800000; the mask keeps the result a
    // plain RGB value.
    _rColor = static_cast<std::uint32_t>(pf::random() * 16777216.0) & 0xFFFFFF;
    if (_carcaseImg)
        pf::tween::colorMatrix(_carcaseImg, 0.2,
                               pf::tween::ColorAdjust{.colorize = _rColor, .amount = 1, .brightness = 1, .saturation = 1});
}

// Tints towards the current _rColor, so a damaged car gets darker and duller but keeps its own
// paint.
void Enemy::shade(double brightness, double saturation) {
    if (!_carcaseImg) return;
    pf::tween::colorMatrix(
        _carcaseImg, 0.5,
        pf::tween::ColorAdjust{.colorize = _rColor, .amount = 1, .brightness = brightness, .saturation = saturation});
}

// Sets the car upright in the air with its damage cleared, the wheels 20 below the carcase's
// centre. The carcase loses its vertical speed and half of its horizontal speed, so (300, 80)
// becomes (150, 0); the wheels keep their own speed and spin. The caller must have checked that
// there is a carcase.
void Enemy::jumpTo(double carcaseX, double wheel1X, double wheel2X) {
    _carcase->setVelocity(_carcase->velocity().x, 0);
    _carcase->setPosition(carcaseX, RESPAWN_Y);
    _wheel1->setPosition(wheel1X, RESPAWN_WHEEL_Y);
    _wheel2->setPosition(wheel2X, RESPAWN_WHEEL_Y);
    _carcase->setVelocity(_carcase->velocity().x / 2, 0);
    _carcase->setRotation(0);
    _carcase->setAngularVelocity(0);
    _enemyDamage = 0;
}

void Enemy::setPositionx(int x) {
    if (!_carcase) return;
    newColor();
    jumpTo(x, x + WHEEL_DX, x - WHEEL_DX);
}

// Catches a removal that the stage event does not report, such as from a parent that is itself off
// the stage. A car that has not been added yet has no parent either, so the lack of one counts
// only after a parent has been seen. On true the timer is gone and the caller must stop at once.
bool Enemy::leftDisplay() {
    if (parent()) _placed = true;
    else if (_placed) removeHandler();
    return !_timer1;
}

void Enemy::enterFrameHandler() {
    if (_timer1 && leftDisplay()) return;
    auto place = [](pf::DisplayObject& img, const Body& b) {
        img.setPosition(b.x() + PICTURE_DX, b.y());
        img.setRotation(degreesOf(b.rotation()));
    };
    if (_carcase) {
        place(*_carcaseImg, *_carcase);
        place(*_wheel1Img, *_wheel1);
        place(*_wheel2Img, *_wheel2);
    }

    if (!_timer1 || !_carcase) return;
    // One reading per physics step: frames that come while the space stands (a pause) add nothing.
    const long long step = _space ? _space->stepCount() : 0;
    if (step == _readStep) return;
    _readStep = step;
    carDamage(_carcase->crush());
}

void Enemy::carDamage(double crush) {
    if (!_timer1 || !_carcase) return;
    const Reading r = addReading(_enemyDamage, crush);
    // Stored before the effect runs, because a blast sets the sum back to 0 and a later store
    // would undo that.
    _enemyDamage = r.sum;
    switch (r.effect) {
        case Effect::None: break;
        case Effect::Band1:
            pf::sound::play("SoundMboom");
            shade(0.8, 0.8);
            break;
        case Effect::Band2:
            pf::sound::play("SoundMetalB");
            shade(0.4, 0.2);
            break;
        case Effect::Blast: blast(); break;
    }
}

void Enemy::blast() {
    ++_blasts;
    pf::sound::play("SoundCrush4");
    // Kept now, since jumpTo moves the carcase before the new place is worked out from this one.
    const double cx = _carcase->x(), cy = _carcase->y();
    auto fling = [](Body& piece) {
        // Each axis gets its own speed between -2000 and 2000: a random 0.25 gives 2000 - 1000 =
        // 1000.
        const double vx = OSKOL_SPEED - 2 * OSKOL_SPEED * pf::random();
        const double vy = OSKOL_SPEED - 2 * OSKOL_SPEED * pf::random();
        piece.setVelocity(vx, vy);
    };
    // The splinters are made at the first blast and used again by later ones, so the space never
    // holds more than one set.
    if (_countOskol == 0) {
        for (int i = 0; i < OSKOL_COUNT; ++i) {
            auto piece = Body::create(BodyType::Dynamic, cx, cy);
            piece->addShape(Shape::box(OSKOL_SIZE, OSKOL_SIZE, Material::steel()));
            piece->setGravMass(1);
            piece->setMass(OSKOL_MASS);
            fling(*piece);
            if (_space) _space->add(piece);
            _massOskol.push_back(piece);
            ++_countOskol;
        }
    } else {
        for (auto& piece : _massOskol) {
            piece->setPosition(cx, cy);
            fling(*piece);
        }
    }
    // Ends the parking of the last blast; otherwise the next tick would pull the splinters back
    // out of their new flight.
    _parked.clear();
    _oskolTime = 0;

    // Must come before jumpTo, because it reads the carcase's position for the picture.
    explosion();
    newColor();
    // Upright again, so the wheels go back beside their anchors: offsets kept from a car lying
    // on its roof would stand them on the wrong sides, and the joints would tear it up again.
    jumpTo(cx + JUMP, cx + JUMP + WHEEL_DX, cx + JUMP - WHEEL_DX);
}

void Enemy::explosion() {
    auto img = addChild(std::make_shared<pf::Bitmap>("ExplosionImg1"));
    img->setPosition(_carcase->x(), _carcase->y());
    img->setScale(1.6);
    startBlast(img, 0.5);
}

std::size_t Enemy::explosionCount() const {
    std::size_t n = 0;
    for (auto& c : children())
        if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName() == "ExplosionImg1") ++n;
    return n;
}

void Enemy::timer1Handler() {
    if (leftDisplay() || !_carcase) return;
    const double w = _wheel2->angularVelocity();
    // Only the second wheel is driven step by step. With a speed of 5 its spin goes 53, 58, then
    // 58 - 14 = 44, and climbs again, so it hovers around the limit.
    _wheel2->setAngularVelocity(w < TOP_SPIN ? w + _enemySpd : w - SPIN_BACK);
    // Speeds 1 and 0 are special: they replace the step above and set both wheels to a fixed spin.
    if (_enemySpd == 1) {
        _wheel1->setAngularVelocity(CRAWL_SPIN);
        _wheel2->setAngularVelocity(CRAWL_SPIN);
    } else if (_enemySpd == 0) {
        _wheel1->setAngularVelocity(0);
        _wheel2->setAngularVelocity(0);
    }
    // A car that has dropped below the road is lifted where it is. Unlike jumpTo, this keeps its
    // x, horizontal speed, turn and damage.
    if (_carcase->y() > FALL_LINE) {
        _carcase->setVelocity(_carcase->velocity().x, 0);
        _carcase->setPosition(_carcase->x(), RESPAWN_Y);
        _wheel1->setPosition(_wheel1->x(), RESPAWN_WHEEL_Y);
        _wheel2->setPosition(_wheel2->x(), RESPAWN_WHEEL_Y);
    }

    ++_oskolTime;
    // The splinters fly freely for three ticks and are put away on the fourth. Each moves by the
    // same 5000 left and up, so one at (3000, 300) goes to (-2000, -4700), far from the road.
    if (_oskolTime == PARK_TICK) {
        _parked.clear();
        for (auto& piece : _massOskol) {
            piece->setPosition(piece->x() - PARK_SHIFT, piece->y() - PARK_SHIFT);
            piece->setVelocity(0, 0);
            _parked.push_back(piece->position());
        }
    } else if (_oskolTime > PARK_TICK) {
        // Parked pieces lie where they were put rather than falling for the rest of the run.
        for (std::size_t i = 0; i < _massOskol.size() && i < _parked.size(); ++i) {
            _massOskol[i]->setPosition(_parked[i]);
            _massOskol[i]->setVelocity(0, 0);
        }
    }
}

void Enemy::removeHandler() {
    // The stage event, leftDisplay and the destructor can all come here; the first call does the
    // work and later ones find no timer. Clearing the list lets go of the splinters here but does
    // not take them out of the space.
    if (!_timer1) return;
    _massOskol.clear();
    _parked.clear();
    _timer1->stop();
    _timer1.reset();
    _frameSub.cancel();
    _removeSub.cancel();
    // Tweens end before their pictures go; explosions still fading finish on their own.
    if (_carcaseImg) pf::tween::killTweensOf(_carcaseImg.get());
}
