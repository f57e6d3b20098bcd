/*
 * Builds the level HUD, turns touches, clicks and keys into flags for the level to poll, and at
 * the finish rearranges the same pictures into a result panel. The race clock starts with the gas
 * pedal rather than at construction, and its count feeds both the time readout and the award.
 * Speed readings gather into a maximum that finish() turns into money, so they have to arrive
 * before it runs. Menu is a one-way exit: it stops the clock and music and cuts off the keys.
 */
#include "Buttons.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Data/SaveCarGame.h"
#include "other/Reklama.h"
#include "platform/display/Stage.h"
#include "platform/input/Input.h"
#include "platform/sound/Sound.h"


namespace {

constexpr double GAZ_X = 720, PEDAL_Y = 424;
constexpr double PEDAL_W = 150, PEDAL_H = 60, PEDAL_HELD_W = 120, PEDAL_HELD_H = 48;
constexpr double MENU_X = 70, MENU_Y = 426;

const pf::TextFormat SPEED_FORMAT{.font = "Arial", .size = 18, .color = 0x730000, .bold = true};
const pf::TextFormat TIME_FORMAT{.font = "Arial", .size = 18, .color = 0x000000, .bold = true};

// Narrows without wrapping: a speed of INT_MIN has the magnitude 2147483648, which becomes
// 2147483647.
int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

Buttons::Buttons(int numLevel) : _numLevel(numLevel) {
    // The level music plays once per level, not once per attempt.
    pf::sound::music::play(_fonmusic);
    _channel = true;

    _gazBtn = addChild(std::make_shared<pf::Bitmap>("gazBtn"));
    _gazBtn->name = "_gazBtn";
    _gazBtn->setPosition(GAZ_X, PEDAL_Y);
    _gazBtn->setWidth(PEDAL_W);
    _gazBtn->setHeight(PEDAL_H);
    _subs += _gazBtn->addEventListener(pf::EventType::TouchOver, [this](pf::Event& e) { gazBtnTouchHandler(e); });
    _subs += _gazBtn->addEventListener(pf::EventType::TouchOut, [this](pf::Event& e) { gazBtnTouchOutHandler(e); });

    _tormozBtn = addChild(std::make_shared<pf::Bitmap>("tormBtn"));
    _tormozBtn->name = "_tormozBtn";
    // One full pedal width left of the gas, 720 - 150 = 570, so the two pedals adjoin without
    // overlapping.
    _tormozBtn->setPosition(GAZ_X - PEDAL_W, PEDAL_Y);
    _tormozBtn->setWidth(PEDAL_W);
    _tormozBtn->setHeight(PEDAL_H);
    _subs += _tormozBtn->addEventListener(pf::EventType::TouchOver, [this](pf::Event& e) { tormBtnTouchHandler(e); });
    _subs +=
        _tormozBtn->addEventListener(pf::EventType::TouchOut, [this](pf::Event& e) { tormBtnTouchOutHandler(e); });

    _menuBtn = addChild(pf::SimpleButton::fromLibrary("MenuBt"));
    _menuBtn->name = "_menuBtn";
    _menuBtn->setPosition(MENU_X, MENU_Y);
    _menuBtn->setHeight(50);
    _subs += _menuBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event& e) { menuBtnDownHandler(e); });
    _subs += _menuBtn->addEventListener(pf::EventType::MouseUp, [this](pf::Event& e) { menuBtnUpHandler(e); });
    // Leaving the button counts as a release, so it does not stay at its pressed size when the
    // pointer slides off before letting go.
    _subs += _menuBtn->addEventListener(pf::EventType::MouseOut, [this](pf::Event& e) { menuBtnUpHandler(e); });

    _restartBtn = addChild(std::make_shared<pf::Bitmap>("RestartBt2"));
    _restartBtn->name = "_restartBtn";
    _restartBtn->setPosition(MENU_X * 2.5, MENU_Y);
    _restartBtn->setWidth(44);
    _restartBtn->setHeight(44);
    _subs += _restartBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event& e) { restBtnDownHandler(e); });
    _subs += _restartBtn->addEventListener(pf::EventType::MouseUp, [this](pf::Event& e) { restBtnUpHandler(e); });
    _subs += _restartBtn->addEventListener(pf::EventType::MouseOut, [this](pf::Event& e) { restBtnUpHandler(e); });

    // On other levels _pauseBtn stays null, so code that can run on every level has to test it
    // before use.
    if (hasPauseButton()) {
        _pauseBtn = addChild(std::make_shared<pf::Bitmap>("PauseBt"));
        _pauseBtn->name = "_pauseBtn";
        _pauseBtn->setPosition(760, 100);
        _pauseBtn->setWidth(50);
        _pauseBtn->setHeight(50);
        _pauseBtn->setAlpha(0.3);
        _subs += _pauseBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event& e) { pauseBtDowhH(e); });
    }

    _fin = addChild(std::make_shared<pf::Bitmap>("FinMesImg2"));
    _fin->name = "_fin";
    _fin->setPosition(400, 80);
    _fin->setAlpha(0);
    _fin->mouseEnabled = false;

    _infoBlock = addChild(std::make_shared<pf::Bitmap>("InfoBlock"));
    _infoBlock->name = "_infoBlock";
    _infoBlock->setPosition(352, 426);
    _infoBlock->setWidth(280);
    _infoBlock->setHeight(48);
    _infoBlock->setAlpha(0.8);
    _infoBlock->mouseEnabled = false;

    _textInfo = addChild(std::make_shared<pf::TextField>(150, 30));
    _textInfo->name = "_textInfo";
    _textInfo->setFormat(SPEED_FORMAT);
    // Time on the left of the panel, speed on its right, apart at four-figure times.
    _textInfo->setPosition(350, 410);
    _textInfo->mouseEnabled = false;

    _timeInf = addChild(std::make_shared<pf::TextField>(280, 30));
    _timeInf->name = "_timeInf";
    _timeInf->setFormat(TIME_FORMAT);
    _timeInf->setPosition(214, 410);
    _timeInf->mouseEnabled = false;

    _clockTimer.onTimer = [this] { timerHandler(); };
    // The clock is not started here; this only fills the readout until the first tick.
    showTime(_clockTimer.currentCount());

    _soundBtn = addChild(std::make_shared<pf::Bitmap>("SoundBtn1"));
    _soundBtn->name = "_soundBtn";
    _soundBtn->setPosition(750, 40);
    _soundBtn->setAlpha(0.8);
    _subs += _soundBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event& e) { soundBtHandler(e); });

    // Keys come from the stage, which the HUD only knows once it is on it.
    _stageSub = addEventListener(pf::EventType::AddedToStage, [this](pf::Event&) {
        // Being added to the stage again must not subscribe the keys twice, and after Menu they
        // must stay off.
        if (_menuDone || _keySub.active() || !stage()) return;
        _keySub = stage()->addEventListener(pf::EventType::KeyDown, [this](pf::Event& e) { keyDownHandler(e); });
    });
}

Buttons::~Buttons() = default;

void Buttons::showTime(int seconds) { _timeInf->setText("Время: " + std::to_string(seconds) + "с."); }

// ---- pedals ----

void Buttons::gazBtnTouchHandler(pf::Event&) {
    _gazBtn->setWidth(PEDAL_HELD_W);
    _gazBtn->setHeight(PEDAL_HELD_H);
    _gazMov = 1;
    // The clock is left alone if it already runs, and a press during a pause does not start it.
    // The brake has no such line, so braking alone does not begin the timing.
    if (!_clockTimer.running() && !_isPause) _clockTimer.start();
}

void Buttons::gazBtnTouchOutHandler(pf::Event&) {
    _gazBtn->setWidth(PEDAL_W);
    _gazBtn->setHeight(PEDAL_H);
    _gazMov = 0;
}

void Buttons::tormBtnTouchHandler(pf::Event&) {
    _tormozBtn->setWidth(PEDAL_HELD_W);
    _tormozBtn->setHeight(PEDAL_HELD_H);
    _gazMov = -1;
}

void Buttons::tormBtnTouchOutHandler(pf::Event&) {
    _tormozBtn->setWidth(PEDAL_W);
    _tormozBtn->setHeight(PEDAL_H);
    _gazMov = 0;
}

// ---- clock and readouts ----

void Buttons::timerHandler() { showTime(_clockTimer.currentCount()); }

void Buttons::setSpeedInfo(int speed) {
    // After the finish _textInfo holds the panel title, so a late reading must neither overwrite
    // it nor raise a maximum that has already been paid for.
    if (_isFinish) return;
    // |INT_MIN| does not fit an int.
    int v = clampToInt(std::llabs(static_cast<long long>(speed)));
    _textInfo->setText("Скорость: " + std::to_string(v));
    if (v > _maxSpeed) _maxSpeed = v;
}

// ---- Menu and Restart ----

void Buttons::menuBtnDownHandler(pf::Event&) {
    _menuBtn->setWidth(120);
    _menuBtn->setHeight(42);
    for (const pf::DisplayObjectPtr& c : std::initializer_list<pf::DisplayObjectPtr>{
             _gazBtn, _tormozBtn, _menuBtn, _restartBtn, _textInfo, _timeInf, _infoBlock, _fin, _soundBtn})
        removeChild(c);
    // _channel stays true when the music button silences the stream; it is cleared only here, so a
    // repeated press does not stop the music again.
    if (_channel) pf::sound::music::stop();
    _channel = false;
    Reklama::hideB();
    _isPause = false;
    _clockTimer.stop();
    // Cancelling the keys is not enough by itself: _menuDone also keeps the stage listener from
    // subscribing them again.
    _keySub.cancel();
    _menuDone = true;
    _isMenu = true;
}

void Buttons::menuBtnUpHandler(pf::Event&) {
    _menuBtn->setWidth(140);
    _menuBtn->setHeight(50);
}

void Buttons::restBtnDownHandler(pf::Event&) {
    _restartBtn->setWidth(40);
    _restartBtn->setHeight(40);
    // Time and maximum speed both feed the award, so both start afresh and an abandoned attempt
    // adds nothing to the next one. The music is not touched.
    _clockTimer.reset();
    showTime(0);
    _maxSpeed = 0;
    if (_isPause && _pauseBtn) _pauseBtn->setAlpha(0.3);
    _isPause = false;
    Reklama::hideB();
    _restart = true;
}

void Buttons::restBtnUpHandler(pf::Event&) {
    _restartBtn->setWidth(44);
    _restartBtn->setHeight(44);
}

// ---- pause, music, keys ----

void Buttons::pauseBtDowhH(pf::Event&) {
    // Pressing again resumes, also after a pause made with the back key, because both set the same
    // flag.
    if (_isPause) {
        // After a back-key pause the clock never stopped; starting it again would shift its phase.
        if (!_clockTimer.running()) _clockTimer.start();
        _isPause = false;
        _pauseBtn->setAlpha(0.3);
    } else {
        _clockTimer.stop();
        _isPause = true;
        _pauseBtn->setAlpha(1);
    }
}

void Buttons::soundBtHandler(pf::Event&) {
    // The button's alpha is the on/off state: 0.8 is on and 0.3 is off, with 0.7 as a threshold
    // between them. Changing either alpha must keep them on opposite sides of it.
    if (_soundBtn->alpha() > 0.7) {
        double pos = pf::sound::music::stop();
        // Converting a double outside the int range is undefined behaviour, so the position is
        // clamped first. A value that is not finite is turned into 0, which makes the next resume
        // start from the beginning.
        _pausePosition = std::isfinite(pos) ? static_cast<int>(std::clamp(pos, 0.0, double(INT_MAX))) : 0;
        _soundBtn->setAlpha(0.3);
    } else {
        pf::sound::music::resume(_fonmusic, _pausePosition);
        _channel = true;
        _soundBtn->setAlpha(0.8);
    }
}

void Buttons::keyDownHandler(pf::Event& e) {
    if (e.keyCode == pf::Input::R_KEY) {
        _restart = true;
    } else if (e.keyCode == pf::Input::BACK_KEY && _pauseBtn) {
        // Unlike the pause button this leaves the race clock running.
        _isPause = true;
        _pauseBtn->setAlpha(1);
    }
}

// ---- result panel ----

void Buttons::finish() {
    // The award must be paid once, even if the level reports the finish again. Restart does not
    // clear this flag, so a HUD that has finished stays finished.
    if (_isFinish) return;
    _clockTimer.stop();
    // Read once after stopping, so the time shown and the time used for the award are the same
    // number.
    const int s = _clockTimer.currentCount();

    _gazBtn->setAlpha(0);
    _tormozBtn->setAlpha(0);
    _restartBtn->setAlpha(0);
    _gazBtn->setY(600);
    _restartBtn->setY(600);
    _fin->setAlpha(1);
    _menuBtn->setPosition(400, 410);
    _infoBlock->setPosition(400, 250);
    _infoBlock->setWidth(320);
    _infoBlock->setHeight(210);
    _textInfo->setPosition(270, 180);
    _textInfo->setWidth(300);
    _timeInf->setPosition(270, 210);
    _timeInf->setHeight(120);

    std::string lines = "Время: " + std::to_string(s) + "с.";
    int purse = 0;
    if (_numLevel != FREE_LEVEL) {
        _textInfo->setText("Уровень " + std::to_string(_numLevel) + ", РЕЗУЛЬТАТЫ:");
        lines += "\nМаксимальная скорость: " + std::to_string(_maxSpeed);
        // Speed pays 5 per unit and a quick finish pays a share of the level number. Level 3 with
        // maximum 60 in 29 seconds gives 300 + 3000 / 30 = 400. The added 1 keeps a finish at 0
        // seconds from dividing by zero.
        double raw = _maxSpeed * 5.0 + _numLevel * 1000.0 / (s + 1.0);
        const std::int64_t award =
            std::isfinite(raw) ? static_cast<std::int64_t>(std::clamp(raw, 0.0, double(INT_MAX))) : 0;
        // For level 3 this is 1500. It is handed over on every finish, but the panel mentions it
        // only when the result reports a first pass.
        const std::int64_t bonus = 500LL * _numLevel;
        // The flag, the award and the bonus land together.
        const SaveCarGame::Finish done = SaveCarGame::finishLevel(_numLevel, award, bonus);
        lines += "\nВыигрыш составил: " + std::to_string(award);
        if (done.firstPass) lines += "\nПервое прохождение! +" + std::to_string(bonus);
        purse = done.purse;
    } else {
        _textInfo->setText("Изображение пройдено!");
        lines += "\nМаксимальная скорость: " + std::to_string(_maxSpeed);
        // Time does not count here, and the cap of 2000 is reached at a maximum speed of 400. The
        // LL factor widens the product before it could overflow an int.
        const std::int64_t award = std::min<std::int64_t>(_maxSpeed * 5LL, 2000);
        lines += "\nВыигрыш составил: " + std::to_string(award);
        purse = SaveCarGame::addMoney(award);
    }
    lines += "\n Стало денег: " + std::to_string(purse);
    _timeInf->setText(lines);

    Reklama::showB();
    // Set last, after the payment and the panel text; from here on setSpeedInfo and further
    // finish() calls return at once.
    _isFinish = true;
}
