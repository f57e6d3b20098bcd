/*
 * Turns the level's reports into what the player sees and earns. Hits arrive as crush measures,
 * are scaled to bar points and shorten the health bar; distances arrive in pixels, become whole
 * metres and may raise the stored record and pay money into the purse. The pictures and texts are
 * built once, on the first arrival on the stage. The numbers are kept apart from them, so reports
 * that come earlier still count and only skip the drawing.
 */
#include "other/NewLevelsInfo.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "Data/SaveCarGame.h"
#include "other/Reklama.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

namespace {
constexpr std::uint32_t RIM_LIGHT = 0xFFFFFF, RIM_DARK = 0x2B1D00;
}  // namespace

NewLevelsInfo::NewLevelsInfo(int nLevel) : _nLevel(nLevel) {
    mouseEnabled = false;
    mouseChildren = false;
    if (onStage()) {
        init();
    } else {
        _stageSub = addEventListener(pf::EventType::AddedToStage, [this](pf::Event&) { init(); });
    }
}

NewLevelsInfo::~NewLevelsInfo() {
    // Nothing animates a picture of a HUD that is gone.
    for (const pf::DisplayObject* o :
         {static_cast<const pf::DisplayObject*>(_zdorovImg.get()), static_cast<const pf::DisplayObject*>(_polosaZd.get()),
          static_cast<const pf::DisplayObject*>(_coin.get())})
        if (o) pf::tween::killTweensOf(o);
}

void NewLevelsInfo::init() {
    // A HUD taken off the stage and added again keeps its first set of children.
    if (_built) return;
    _built = true;
    _stageSub.cancel();

    _polosaZd = addChild(std::make_shared<pf::Sprite>());
    auto& g = _polosaZd->graphics();
    g.lineStyle(1, 0x000000, 0.8);
    g.beginFill(0xEFF3AC, 0.4);
    g.drawRect(150, 20, _health, 20);
    g.endFill();

    _zdorovImg = addChild(std::make_shared<pf::Bitmap>("polosaZdImg"));
    _zdorovImg->setPosition(150, 20);

    // Every line has a rim, light round dark text and dark round light, so it reads over
    // clouds and over dark ground alike; the lines stand apart.
    _tFormat = pf::TextFormat{.font = "Arial", .size = 16, .color = 0x730000, .bold = true, .outline = RIM_LIGHT};
    _disText = addChild(std::make_shared<pf::TextField>(150, 24));
    _disText->setFormat(_tFormat);
    _disText->setText("Distance");
    _disText->setPosition(20, 6);

    _recordText = addChild(std::make_shared<pf::TextField>(160, 20));
    _recordText->setFormat(pf::TextFormat{.outline = RIM_LIGHT});
    // A negative level would turn into a huge slot number in the cast, so it shows a record of 0
    // instead.
    const int record = _nLevel >= 0 ? SaveCarGame::record(static_cast<unsigned int>(_nLevel)) : 0;
    _recordText->setText("Record " + std::to_string(record) + " m");
    _recordText->setPosition(20, 26);
    _recordText->setAlpha(0.3);

    _coin = addChild(std::make_shared<pf::Bitmap>("Coin1Img"));
    _coin->setWidth(16);
    _coin->setHeight(16);
    _coin->setPosition(_disText->x() + 12, _disText->y() + 48);

    _tFormat.color = 0xBF9C0E;
    _tFormat.outline = RIM_DARK;
    _moneyInf = addChild(std::make_shared<pf::TextField>(160, 24));
    _moneyInf->setFormat(_tFormat);
    _moneyInf->setText(std::to_string(SaveCarGame::moneyGame()));
    _moneyInf->setPosition(_coin->x() + 10, _disText->y() + 38);
}

void NewLevelsInfo::setMaxHealth(double maxDamage) {
    // A broken maximum leaves the bar untouched by hits rather than filling it with NaN.
    _coefDamage = (std::isfinite(maxDamage) && maxDamage > 0) ? _health / maxDamage : 0;
}

void NewLevelsInfo::setMoneyCoef(double coef) { _coefMoney = std::isfinite(coef) ? coef : 0; }

// setDamage marks an empty bar by giving it a height of 2, and this reads the mark back. Any other
// code that changes the bar's height would disturb it.
bool NewLevelsInfo::barEmpty() const { return _zdorovImg && std::abs(_zdorovImg->height() - 2) < 1e-6; }

void NewLevelsInfo::setDamage(double c) {
    if (!std::isfinite(c) || c < 0) return;
    // The lower bound keeps the cast to int defined after an enormous hit. The cast drops the
    // fraction, so even a small hit costs a whole point: 500 - 0.2 becomes 499.
    const double left = std::max<double>(INT_MIN, _health - c * _coefDamage);
    _health = static_cast<int>(left);
    if (!_zdorovImg) return;
    if (_health > 0) {
        _zdorovImg->setWidth(_health);
        pf::tween::ColorAdjust tint;
        tint.colorize = 0xE80000u;
        // The red grows as the bar shrinks: 300 points left give 200 / 400 = 0.5, and from 100
        // points down the amount is 1 or more.
        tint.amount = (FULL_HEALTH - _health) / 400.0;
        pf::tween::colorMatrix(_zdorovImg, 1, tint);
        return;
    }
    // The hit that empties the bar plays the sound, and each counted hit after it shows the
    // banner. The test must come before the height is set to 2 below.
    if (!barEmpty()) {
        pf::sound::play("SoundDanger1");
    } else {
        Reklama::showB();
    }
    _zdorovImg->setWidth(1);
    _zdorovImg->setHeight(2);
    pf::tween::glow(_polosaZd, 0.6, {.color = 0xFF0000, .alpha = 1, .blurX = 20, .blurY = 20, .strength = 1});
}

void NewLevelsInfo::setDistance(int px) {
    if (_moneyInf) _moneyInf->setText(std::to_string(SaveCarGame::moneyGame()));
    // Only progress beyond the best distance goes on, so driving back changes nothing but the
    // purse text.
    if (!(_distance < px / PX_PER_METRE)) return;
    _distance = static_cast<int>(px / PX_PER_METRE);
    if (_disText) _disText->setText(std::to_string(_distance) + " m");
    saveDistance();
    // One call pays for one milestone at most.
    if (_distance < _distMoney) return;

    // The milestone just reached sets the sum, so it must be read before it moves on: with a
    // coefficient of 2, 500 m pays 500 + 2 * 500 = 1500 and 1000 m pays 2500.
    const int money = static_cast<int>(500 + _coefMoney * _distMoney);
    SaveCarGame::addMoney(money);
    // Near the top of int the milestone stays at INT_MAX instead of overflowing.
    _distMoney = _distMoney > INT_MAX - MILESTONE ? INT_MAX : _distMoney + MILESTONE;
    if (_coin)
        pf::tween::glow(_coin, 1,
                        {.color = 0xFFFF66, .alpha = 1, .blurX = 20, .blurY = 20, .strength = 3, .remove = true});
    // The purse text was written before the payment, so it reads as old sum plus gain until the
    // next call replaces it with the new total.
    if (_moneyInf) _moneyInf->setText(_moneyInf->text() + "+" + std::to_string(money));
}

void NewLevelsInfo::saveDistance() {
    // Levels outside the score slots have nowhere to store a record and are left out.
    if (_nLevel < 0 || _nLevel >= SaveCarGame::SCORES_COUNT) return;
    const auto slot = static_cast<unsigned int>(_nLevel);
    if (SaveCarGame::record(slot) < _distance) SaveCarGame::setRecord(_distance, slot);
}

void NewLevelsInfo::driverDown() {
    _tFormat.color = 0xE51F1F;
    _tFormat.outline = RIM_DARK;
    _deadText = addChild(std::make_shared<pf::TextField>(160, 24));
    _deadText->setFormat(_tFormat);
    _deadText->setText("Водитель мертв!");
    _deadText->setPosition(300, 150);
}
