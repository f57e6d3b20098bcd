/*
 * Runs a mine as one physics body with a picture that copies it. The frame event moves the picture
 * and judges kind 1; the timer judges kind 2, lifts a fallen body and retires old shrapnel. Both
 * judgements go through freshReading, so a crush value counts once per physics step, and both end
 * in blast, which throws the pieces, shows the explosion and sets the body further ahead.
 * removeHandler drops the timer, and that null timer is what keeps later calls from judging
 * damage.
 */
#include "other/hazards/Mines.h"

#include <algorithm>
#include <cmath>

#include "Units.h"
#include "effects/Blast.h"
#include "levels/CarRig.h"
#include "platform/app/Random.h"
#include "platform/display/Filters.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

namespace {

// The per-kind numbers. jumpX is added to the x of the blast, while jumpY is a fixed height.
struct Kind {
    const char* picture;
    double scale;
    double startX, startY;
    double picDx, picDy;       // picture offset from the body
    const char* sound;
    double soundFromMs;
    unsigned int pieces;
    double pieceMass;          // at the first blast
    double speed, laterSpeed;  // shrapnel speed range per axis, first and later blasts
    const char* explosion;
    double explosionDy, explosionSeconds;
    double jumpX, jumpY;
};

constexpr Kind BOULDER{"BigKam1", 0.3, 21000, 300, 12, 0, "SoundCrush4", 0, 8, 8, 2000, 2000,
                       "ExplosionImg1", 0, 0.5, 12000, 220};
constexpr Kind LAND_MINE{"Mine2Img", 0.34, 1800, 320, 10, 8, "SoundBoom1", 250, 5, 12, 2000, 1500,
                         "Boom2Img", -64, 0.8, 2800, 320};

const Kind& kindOf(unsigned int num) { return num == 2 ? LAND_MINE : BOULDER; }

pf::Filter tintFilter(std::uint32_t color, double amount) {
    return pf::ColorMatrixFilter{pf::tween::matrixOf({.colorize = color, .amount = amount})};
}

}  // namespace

// A number other than 2 is stored as 1, in step with kindOf, so later tests need only tell 1 from
// 2. The picture comes first because the body's shape is measured from its scaled width.
Mines::Mines(pf::phys::SpacePtr space, unsigned int num) : _space(std::move(space)), _num(num == 2 ? 2 : 1) {
    const Kind& k = kindOf(_num);
    _mineImg = addChild(std::make_shared<pf::Bitmap>(k.picture));
    _mineImg->setScale(k.scale);
    _mineBody = Body::create(BodyType::Dynamic, k.startX, k.startY);
    if (_num == 1) {
        _mineImg->setFilters({tintFilter(0x000000, 0.6)});
        _mineBody->addShape(Shape::circle(_mineImg->width() / 2, Material::steel()));
        _mineBody->setMass(4);
    } else {
        _mineBody->addShape(Shape::box(_mineImg->width(), 2, Material::steel()));
    }
    _space->add(_mineBody);
    // Puts the picture on the body before the first frame event. _timer1 is still null here, so no
    // damage is judged and no step is marked as read.
    enterFrameHandler();

    _timer1 = std::make_unique<pf::Timer>(TIMER_MS);
    _timer1->onTimer = [this] { timer1Handler(); };
    _timer1->start();
    _frameSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { enterFrameHandler(); });
    _removeSub = addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event&) { removeHandler(); });
}

Mines::~Mines() = default;

int Mines::getPositionx() const {
    const double x = _mineBody->x();
    return wholeUnits(x);
}

void Mines::setPositionx(int x) { _mineBody->setPosition(x, _mineBody->y()); }

// Leaves crush untouched when it answers false. _readStep starts at -1, so a reading at step 0
// still counts.
bool Mines::freshReading(double& crush) {
    const long long step = _space->stepCount();
    if (step == _readStep) return false;
    _readStep = step;
    crush = _mineBody->crush();
    return true;
}

void Mines::enterFrameHandler() {
    const Kind& k = kindOf(_num);
    _mineImg->setPosition(_mineBody->x() + k.picDx, _mineBody->y() + k.picDy);
    _mineImg->setRotation(CarRig::degrees(_mineBody->rotation()));
    if (_num == 1 && _timer1) mineDamage();
}

// Fractions are dropped and the limit itself does not blast: from 1790, a reading of 210.9 gives
// 2000 and nothing, while 211 gives 2001 and a blast. The two caps keep the sum within int before
// the cast.
bool Mines::boulderAdds(int& sum, double reading) {
    if (!std::isfinite(reading) || reading < BOULDER_FLOOR) return false;
    sum = static_cast<int>(std::min(double(sum) + std::trunc(std::min(reading, 1e9)), 2e9));
    return sum > BOULDER_LIMIT;
}

bool Mines::landMineBlasts(double reading) { return std::isfinite(reading) && reading >= LAND_MINE_PRESS; }

// For kind 1, mass 8 gives 0.7 and mass 10 gives 0.75; the cap is met at mass 100, which is the
// 47th blast.
double Mines::explosionScale(unsigned int num, double pieceMass) {
    return num == 1 ? std::min(0.5 + pieceMass / 40, MAX_EXPLOSION_SCALE) : 0.8;
}

void Mines::mineDamage() {
    double c = 0;
    if (freshReading(c) && boulderAdds(_mDamage, c)) blast();
}

void Mines::timer1Handler() {
    if (_mineBody->y() > 400) {
        _mineBody->setVelocity(0, 0);
        _mineBody->setAngularVelocity(0);
        _mineBody->setPosition(_mineBody->x(), 320);
    }
    // Equality makes the move happen once per blast, on the third tick after it. The pieces are
    // shifted away and not destroyed, because the next blast throws the same bodies again.
    if (++_oskolTime == 3) {
        for (auto& piece : _massOskol) {
            piece->setPosition(piece->x() - 5000, piece->y() - 5000);
            piece->setVelocity(0, 0);
        }
    }
    // Judged after the count above, so a blast in this tick leaves _oskolTime at 0 and the pieces
    // get three full ticks.
    if (_num == 2 && _timer1) mine2Damage();
}

void Mines::mine2Damage() {
    double c = 0;
    if (freshReading(c) && landMineBlasts(c)) blast();
}

void Mines::blast() {
    const Kind& k = kindOf(_num);
    ++_blasts;
    pf::sound::play(k.sound, k.soundFromMs);

    // Taken before the body jumps: pieces and explosion belong at the old place.
    const double mx = _mineBody->x(), my = _mineBody->y();
    auto throwPiece = [&](const pf::phys::BodyPtr& piece, double range) {
        piece->setPosition(mx, my);
        // A random value of 0 gives +range, 0.5 gives 0 and 1 gives -range, separately for each
        // axis.
        piece->setVelocity(range - 2 * range * pf::random(), range - 2 * range * pf::random());
    };
    if (_countOskol == 0) {
        for (unsigned int i = 0; i < k.pieces; ++i) {
            auto piece = Body::create(BodyType::Dynamic, mx, my);
            piece->addShape(Shape::box(6, 6, Material::steel()));
            piece->setMass(k.pieceMass);
            piece->setGravMass(1);  // a fraction of gravity: they fly far
            throwPiece(piece, k.speed);
            _space->add(piece);
            _massOskol.push_back(piece);
        }
        _countOskol = k.pieces;
    } else {
        for (auto& piece : _massOskol) {
            // Boulder pieces gain 2 per later blast (8, 10, 12), and that mass then sets the
            // explosion's scale and the red tint.
            if (_num == 1) piece->setMass(piece->mass() + 2);
            throwPiece(piece, k.laterSpeed);
        }
    }
    _oskolTime = 0;

    const double m = _massOskol.front()->mass();
    auto boom = addChild(std::make_shared<pf::Bitmap>(k.explosion));
    boom->setPosition(mx, my + k.explosionDy);
    boom->setScale(explosionScale(_num, m));
    startBlast(boom, k.explosionSeconds);
    _lastExplosion = boom;

    if (_num == 1) {
        // Mass 8 gives 0.02, and full red comes at mass 58, the 26th blast. setFilters gets the
        // whole list, so the dark tint is given again.
        _redTint = std::clamp((m - 7) / 50, 0.0, 1.0);
        _mineImg->setFilters({tintFilter(0x000000, 0.6), tintFilter(0xFF0000, _redTint)});
    }

    _mineBody->setVelocity(0, 0);
    _mineBody->setPosition(mx + k.jumpX, k.jumpY);
    _mDamage = 0;
}

void Mines::removeHandler() {
    _massOskol.clear();
    _timer1.reset();
    _frameSub.cancel();
    _removeSub.cancel();
}
