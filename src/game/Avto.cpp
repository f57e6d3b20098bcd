/*
 * Builds one car's pictures and drive values from its saved stage, then ages its options on a
 * one-second clock. Presses change private fields, which callers read through the getters, and the
 * clock later undoes or advances them. Picture alpha is part of that state: several handlers test
 * it to decide whether a press counts, so restyling a button also changes when it responds. Slot 2
 * is shared by flight and nitro, and a car gets at most one of them.
 */
#include "Avto.h"

#include "AvtoCatalogue.h"
#include "Data/SaveCarGame.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

namespace {

constexpr double CLOCK_MS = 1000;
constexpr int JUMP_SPEED = 380;
constexpr int JUMP_READY_TICKS = 4;  // ready once the pause is past this
constexpr int FLY_TICKS = 10;
constexpr std::uint32_t NITRO_COLOR = 0xFFFF33;

pf::BitmapPtr picture(const std::string& name, double x, double y, double scale, double alpha) {
    auto b = std::make_shared<pf::Bitmap>(name);
    b->setPosition(x, y);
    b->setScale(scale);
    b->setAlpha(alpha);
    return b;
}

}  // namespace

Avto::Avto(int carNumber) : _nAvto(carNumber) {
    _clockTimer = std::make_unique<pf::Timer>(CLOCK_MS);
    _clockTimer->onTimer = [this] { onClock(); };
    _clockTimer->start();

    const std::string stage = SaveCarGame::carStageChar(_nAvto);
    const avto_catalogue::Car s = avto_catalogue::resolve(_nAvto, stage);

    _car = picture(s.carcase, 0, 0, 1, 1);
    // Each wheel gets a picture of its own, also where both use the same library picture.
    _whl1 = picture(s.wheel1, s.anchor1.x, s.anchor1.y, s.wheel1Scale, 1);
    _whl2 = picture(s.wheel2, s.anchor2.x, s.anchor2.y, s.wheel2Scale, 1);
    _speedWhl1 = s.s1;
    _speedWhl2 = s.s2;
    _carMass = s.mass;
    _wheellsFriction = s.friction;
    _soundAvto = s.sound;
    _maxPlayTime = s.replayPeriod;
    _soundPlayTime = _maxPlayTime;  // so nothing plays before the first tick

    // The driver figure takes slot 1 first, so a car with both a driver and a jump would show no
    // jump button.
    if (!s.driver.empty()) {
        _opt1Img = picture(s.driver, s.driverAnchor.x, s.driverAnchor.y, s.driverScale, 1);
    } else if (s.jump) {
        _opt1Img = picture("JumpImg", 50, 330, 1, 0.5);
        _subs += _opt1Img->addEventListener(pf::EventType::Click, [this](pf::Event&) { jumpPress(); });
        _subs += _opt1Img->addEventListener(pf::EventType::TouchMove, [this](pf::Event&) { jumpPress(); });
    }

    if (s.nitro > 0) {
        _nitro = s.nitro;
        _opt2Img = picture("NitrousImg", 50, 240, 0.8, 1);
        _subs += _opt2Img->addEventListener(pf::EventType::Click, [this](pf::Event&) { nitroPress(); });
        _subs += _opt2Img->addEventListener(pf::EventType::TouchMove, [this](pf::Event&) { nitroPress(); });
    } else if (s.flyY > 0) {
        _opt2Img = picture("FlyImg", 50, s.flyY, 1, 0.5);
        _subs += _opt2Img->addEventListener(pf::EventType::Click, [this](pf::Event&) { flyPress(); });
        _subs += _opt2Img->addEventListener(pf::EventType::TouchMove, [this](pf::Event&) { flyPress(); });
    }

    if (s.tuning) {
        _opt3Img = picture("TuningImg", 50, 70, 1, 0.4);
        _subs += _opt3Img->addEventListener(pf::EventType::Click, [this](pf::Event&) { tuneClick(); });
    }
}

Avto::~Avto() = default;

double Avto::getSpeed(int wheel) const {
    const double s = wheel == 1 ? _speedWhl1 : _speedWhl2;
    if (!_isNitro) return s;
    // The extra shrinks with the charge and is cut to a whole number: charge 14 and base 24 give
    // (56 + 24) / 10 = 8, so 32 in total.
    const double e = static_cast<int>((4.0 * _nitro + s) / 10.0);
    return s + e;
}

const std::string& Avto::playSoundGaz() {
    // The comparison is strict and the count grows by 2 per tick, so period 8 replays on the fifth
    // tick (10) and period 3 on the second (4).
    if (_soundPlayTime > _maxPlayTime) {
        pf::sound::play(_soundAvto);
        _soundPlayTime = 0;
    }
    return _soundAvto;
}

int Avto::getJump(bool peek) {
    const int j = _jump;
    if (!peek) _jump = 0;
    return j;
}

bool Avto::setTun(bool on) {
    if (!_opt3Img) return false;
    if (on) {
        _opt3Img->setAlpha(1);
        return _openTune;
    }
    _opt3Img->setAlpha(0.4);
    _openTune = false;
    return false;
}

void Avto::jumpPress() {
    // The pause starts at 0, so even the first jump has to wait for five ticks.
    if (_jumpPause <= JUMP_READY_TICKS) return;
    _jump = JUMP_SPEED;
    _opt1Img->setAlpha(0.5);
    _jumpPause = 0;
    pf::sound::play("SoundJump");
}

void Avto::flyPress() {
    // Alpha 0.5 means ready and 0.8 means flying. Without this test a second press in flight would
    // store mass 0 as the mass to restore.
    if (_opt2Img->alpha() != 0.5) return;
    pf::sound::play("FlyMP3");
    _oldCarMass = _carMass;
    _carMass = 0;
    _opt2Img->setAlpha(0.8);
    _flyTime = FLY_TICKS;
}

void Avto::nitroPress() {
    if (_opt2Img->alpha() != 1) return;
    pf::sound::play("SoundNitro1", 100);
    _isNitro = true;
    pf::tween::glow(_opt2Img, 0.4, pf::tween::GlowTo{NITRO_COLOR, 1, 20, 20, 1, false});
    pf::tween::tint(_opt2Img, 0.2, NITRO_COLOR, 0.5);
}

void Avto::tuneClick() {
    // A tap counts only while setTun(true) keeps the button lit; setTun(false) dims it and drops
    // the tap.
    if (_opt3Img->alpha() == 1) _openTune = true;
}

void Avto::onClock() {
    _soundPlayTime += 2;

    // The jump button cools down; a driver figure sits at 1 (or 0 where a level hides it).
    if (_opt1Img && _opt1Img->alpha() != 1 && _opt1Img->alpha() != 0) {
        ++_jumpPause;
        if (_jumpPause > JUMP_READY_TICKS) _opt1Img->setAlpha(0.8);
    }

    if (_opt2Img && _flyTime > 0) {
        // Ten ticks after the press the carcase gets its stored mass back and the button returns
        // to its ready alpha.
        --_flyTime;
        if (_flyTime == 0) {
            _carMass = _oldCarMass;
            _opt2Img->setAlpha(0.5);
        }
    }

    if (_isNitro) {
        // A charge of 14 burns for 14 ticks, fading the button each time; the fifteenth tick hides
        // it and ends the speed extra.
        if (_nitro > 0) {
            _opt2Img->setAlpha(_opt2Img->alpha() / 1.1);
            --_nitro;
            pf::tween::tint(_opt2Img, 0.3, NITRO_COLOR, 0);
        } else {
            _opt2Img->setAlpha(0);
            _isNitro = false;
        }
    }
}
