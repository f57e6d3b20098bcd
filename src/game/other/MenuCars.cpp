/*
 * Builds a car shop from a fixed table of buttons, prices and descriptions, and takes purchases
 * through SaveCarGame, which holds the purse and ownership. The screen is made once, on first
 * arrival on a stage; scroll listeners stay on the stage only while the shop does. Selecting a car
 * stores its number and, if unowned, its price, and the buy handler works from both. Buttons and
 * ownership marks sit in two parallel vectors indexed by car number minus one. The shop signals
 * its end by lowering its alpha, and polls the tuning panel for its end.
 */
#include "other/MenuCars.h"

#include <cmath>

#include "Data/SaveCarGame.h"
#include "other/CarTuning.h"
#include "other/TextLabel.h"
#include "platform/display/Stage.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

namespace {

struct ShopCar {
    std::string button;
    int price;
    int blanks;  // leading blanks that roughly centre the line
    std::string text;
};

// Index = car - 1.
const ShopCar& shopCar(int car) {
    static const ShopCar kCars[MenuCars::COUNT_CARS] = {
        {"Car1Btn", 0, 0, "Начало карьеры, достался бесплатно (произведен в конце ХIХ в.)"},
        {"Car02Btn", 1500, 20, "Тяжелый и неторопливый. Дёшево и сердито."},
        {"Car3Btn", 3000, 16, "Популярный немецкий автомобиль прошлого века."},
        {"Car4Btn", 10000, 9, "Автомобиль создан в 1930-1940г. Однако, очень быстрый!"},
        {"Car2Btn", 12000, 21, "Умеет прыгать и летать! Вот это поворот событий!"},
        {"Car6Btn", 6000, 7, "Классический автомобиль, таких было очень много в СССР..."},
        {"Car7Btn", 15000, 3, "Когда есть грузовик, можно проломить почти любую преграду :)"},
        {"Car8Btn", 20000, 29, "Очень быстрый спортивный автомобиль"},
        {"Car9Btn", 5500, 28, "Непростой мотоцикл - может уменьшать свой вес"},
        {"Car10Btn", 30000, 27, "Машина будущего, разгоняется свыше 350 км/ч"},
        {"Car11Btn", 21000, 29, "Монстр - очень страшен и опасен для преград"},
        {"Car12Btn", 32000, 34, "Гоночный болид разгоняется очень быстро!"},
        {"Car13Btn", 4800, 25, "Автомобиль - скалолаз, проберётся где угодно"},
        {"Car14Btn", 8000, 23, "Маршрутка, в которой люди часто ездят по делам"},
        {"Car15Btn", 11000, 23, "Мощный кабриолет с необычным внешнем видом"},
        {"Car16Btn", 28000, 23, "Мощный бронированный автомобиль для военных"},
        {"Car17Btn", 10000, 18, "Новогодний автомобиль. Хорошо едет по льду и снегу."},
        {"Car18Btn", 27000, 23, "Быстрый автомоюиль, особенно после тюнинга."},
        {"Car19Btn", 40000, 24, "Может ехать даже в перевёрнутом состоянии!"},
    };
    // The car must lie in 1..COUNT_CARS, because car - 1 indexes the table directly: car 2 reads
    // entry 1, price 1500.
    return kCars[car - 1];
}

// Hiding a button means parking it at this x, left of the screen. Only x changes, so show() needs
// no y to bring it back.
constexpr double HIDDEN_X = -400;
constexpr double MENU_X = 80, MENU_Y = 390;
constexpr double CHOOSE_X = 690, CHOOSE_Y = 380;  // the buy button shares the place
constexpr double TUNE_X = 400, TUNE_Y = 320;
constexpr double ROW1_Y = 64, ROW2_Y = 175, FIRST_X = 90, GAP = 20;
constexpr double MARK_X = 150, MARK1_Y = 25, MARK2_Y = 135;
constexpr double SCROLL_BAND_Y = 200;
constexpr double SCROLL_CORRECTION = 250;
constexpr double TUNE_POLL_MS = 170;
constexpr std::uint32_t GREEN = 0x008800, RED = 0xAA0000;

}  // namespace

const std::string& MenuCars::carButtonName(int car) { return shopCar(car).button; }
int MenuCars::carPrice(int car) { return shopCar(car).price; }
const std::string& MenuCars::carDescription(int car) { return shopCar(car).text; }

MenuCars::MenuCars(int carInUse) : _oldNumAvto(carInUse) {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event& e) {
        if (e.target != this) return;
        if (!_built) init();
        auto* st = stage();
        if (!st) return;
        // Starting from an empty set keeps a shop that returns to the stage from scrolling twice
        // per move.
        _stageSubs = {};
        _stageSubs += st->addEventListener(pf::EventType::MouseDown, [this](pf::Event& ev) {
            const pf::Point p = globalToLocal({ev.stageX, ev.stageY});
            // The band is tested in the shop's own coordinates, but the drag start is kept in
            // stage x, the same units carsMovH receives.
            if (p.y < SCROLL_BAND_Y) {
                _sButPositionX = ev.stageX;
                _hasScrollStart = true;
            }
        });
        _stageSubs += st->addEventListener(pf::EventType::TouchMove, [this](pf::Event& ev) {
            const pf::Point p = globalToLocal({ev.stageX, ev.stageY});
            if (p.y < SCROLL_BAND_Y) carsMovH(ev.stageX);
        });
    });
    _subs += addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event& e) {
        if (e.target == this) _stageSubs = {};
    });
}

MenuCars::~MenuCars() = default;

void MenuCars::show(const pf::DisplayObjectPtr& obj, double x) { obj->setX(x); }
void MenuCars::hide(const pf::DisplayObjectPtr& obj) { obj->setX(HIDDEN_X); }

void MenuCars::refreshMoney() {
    if (_moneyInf) _moneyInf->setText("Количество денег: " + std::to_string(SaveCarGame::moneyGame()));
}

void MenuCars::init() {
    _built = true;
    _background = addChild(std::make_shared<pf::Bitmap>("MenuCars__Background"));

    _menuBtn = addChild(pf::SimpleButton::fromLibrary("MenuBt"));
    _menuBtn->setPosition(MENU_X, MENU_Y);

    _viborBtn = addChild(pf::SimpleButton::fromLibrary("BtnViborAvto"));
    _viborBtn->setPosition(CHOOSE_X, CHOOSE_Y);
    _viborBtn->setWidth(180);
    _viborBtn->setHeight(70);

    _moneyInf = addChild(textLabel(290, 384, 290, 50, {.font = "Arial", .size = 18, .color = 0x000000, .bold = true}));
    refreshMoney();

    // Centred on the board, clear of its rim.
    _carInf = addChild(textLabel(80, 256, 640, 40,
                                 {.font = "Arial", .size = 18, .color = 0x000000, .bold = true, .align = pf::TextAlign::Center}));
    _carInf->setText("Выберите автомобиль");

    _priceInf = addChild(textLabel(340, 290, 150, 40, {.font = "Arial", .size = 20, .color = GREEN, .bold = true}));

    _buyBtn = addChild(pf::SimpleButton::fromLibrary("BuyBtn2"));
    _buyBtn->setPosition(CHOOSE_X, CHOOSE_Y);
    _buyBtn->setWidth(180);
    _buyBtn->setHeight(70);
    // Car 1 is selected at the start and needs no purchase, so the choose button has the shared
    // place first.
    hide(_buyBtn);

    double x = FIRST_X;
    for (int n = 1; n <= COUNT_CARS; ++n) {
        auto b = addChild(pf::SimpleButton::fromLibrary(carButtonName(n)));
        b->setAlpha(0.7);
        if (n <= 12) {
            b->setPosition(x, ROW1_Y);
            x += b->width() + GAP;
        } else {
            // Cars 13 and up copy the x of the button above, so the first row must be placed
            // already: car 13 takes the x of car 1, car 19 that of car 7.
            b->setPosition(_carBtns[static_cast<size_t>(n - 13)]->x(), ROW2_Y);
        }
        _carBtns.push_back(b);
        // n is copied into each handler, since the loop variable is gone by the time a click
        // arrives.
        _subs += b->addEventListener(pf::EventType::Click, [this, n](pf::Event&) { selectCar(n); });
    }

    _tuneBtn = addChild(pf::SimpleButton::fromLibrary("BtnTun_1"));
    _tuneBtn->setPosition(TUNE_X, TUNE_Y);

    _numAvto = 1;
    show(_tuneBtn, TUNE_X);
    createGal();

    _subs += _menuBtn->addEventListener(pf::EventType::Click, [this](pf::Event&) { btMenuClickH(); });
    _subs += _viborBtn->addEventListener(pf::EventType::Click, [this](pf::Event&) { btnViborClickH(); });
    _subs += _tuneBtn->addEventListener(pf::EventType::Click, [this](pf::Event&) { btTuneClickH(); });
    // Buying listens to press and release separately: the press only shrinks the button, and the
    // release makes the purchase.
    _subs += _buyBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { buyBtnHandler(); });
    _subs += _buyBtn->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) { buyBtnUpHandler(); });
}

// Tells whether the save counts the car as owned. With forSelection it also shows or hides the
// tuning button, so getCarNum(), which passes true, is not a pure query.
bool MenuCars::isHaveCar(int car, bool forSelection) {
    // The first look of a new player sets the car text up (it already reads as the starting cars).
    const bool owned = SaveCarGame::isCarOwned(car);
    SaveCarGame::setUpCars();
    if (forSelection && _tuneBtn) {
        if (owned)
            show(_tuneBtn, TUNE_X);
        else
            hide(_tuneBtn);
    }
    return owned;
}

void MenuCars::createGal() {
    // The car buttons must exist before this runs, as front() needs a non-empty vector. One width
    // spaces all marks: with a width of 100, the mark of car 3 stands at 150 + 120 * 2 = 390.
    const double w = _carBtns.front()->width();
    for (int n = 1; n <= COUNT_CARS; ++n) {
        const bool owned = isHaveCar(n, false) || n == 1;
        auto mark = std::make_shared<pf::Bitmap>(owned ? "GalImg" : "Coin2Img");
        if (owned) {
            mark->setAlpha(0.9);
        } else {
            mark->setScale(0.5);
            mark->setAlpha(0.6);
        }
        if (n <= 12)
            mark->setPosition(MARK_X + (w + GAP) * (n - 1), MARK1_Y);
        else
            mark->setPosition(MARK_X + (w + GAP) * (n - 13), MARK2_Y);
        addChild(mark);
        _massGalImg.push_back(mark);
    }
}

// Each branch shows either the choose or the buy button and hides the other, because both occupy
// the same place. Car 1 is handled first and never asks the store.
void MenuCars::selectCar(int car) {
    for (int n = 1; n <= COUNT_CARS; ++n) _carBtns[static_cast<size_t>(n - 1)]->setAlpha(n == car ? 1 : 0.7);
    _numAvto = car;
    if (car == 1) {
        show(_viborBtn, CHOOSE_X);
        hide(_buyBtn);
        show(_tuneBtn, TUNE_X);
        _priceInf->setAlpha(0);
    } else if (isHaveCar(car, true)) {
        show(_viborBtn, CHOOSE_X);
        hide(_buyBtn);
        _priceInf->setAlpha(0);
        show(_tuneBtn, TUNE_X);
    } else {
        hide(_viborBtn);
        hide(_tuneBtn);
        showCarPrice(carPrice(car));
    }
    const ShopCar& c = shopCar(car);
    _carInf->setText(std::string(static_cast<size_t>(c.blanks), ' ') + c.text);
    pf::sound::play("SoundBtnCar");
}

void MenuCars::showCarPrice(int price) {
    show(_buyBtn, CHOOSE_X);
    // Having exactly the price is enough: with 1500 coins a car at 1500 is affordable, with 1499
    // it is not.
    const bool affordable = SaveCarGame::moneyGame() >= price;
    // This alpha is also the permission to buy: both buy handlers return unless it is exactly 1,
    // so changing the look changes the rule.
    _buyBtn->setAlpha(affordable ? 1 : 0.4);
    _priceInf->setFormat({.font = "Arial", .size = 20, .color = affordable ? GREEN : RED, .bold = true});
    _priceInf->setText("Цена: " + std::to_string(price));
    _priceInf->setAlpha(1);
    // Kept for buyBtnUpHandler, which pays this amount without looking the price up again.
    _price = price;
}

void MenuCars::buyBtnHandler() {
    if (_buyBtn->alpha() != 1) return;
    _buyBtn->setWidth(150);
    _buyBtn->setHeight(54);
}

void MenuCars::buyBtnUpHandler() {
    if (_buyBtn->alpha() != 1) return;
    const auto pos = static_cast<size_t>(_numAvto);
    // The store sells only a car its text says is for sale, so a car is never paid for twice;
    // the car and the purse land in one rewrite.
    if (_numAvto == 1 || !SaveCarGame::buyCar(_numAvto, _price)) return;
    // Reached only once the store has accepted the sale, so the money line, mark and buttons never
    // show a purchase that was refused.
    refreshMoney();
    show(_tuneBtn, TUNE_X);

    auto& old = _massGalImg[pos - 1];
    auto mark = std::make_shared<pf::Bitmap>("GalImg");
    mark->setAlpha(0.9);
    // The position comes from the old mark, not from createGal's formula, because the rows may
    // have been scrolled since. It is cut to whole pixels: 270.6 becomes 270.
    mark->setPosition(std::trunc(old->x()), std::trunc(old->y()));
    // The index has to be read before the removal; afterwards the old mark is no longer a child
    // and its depth is lost.
    const int index = getChildIndex(old.get());
    removeChild(old);
    if (index >= 0)
        addChildAt(mark, index);
    else
        addChild(mark);
    // old is a reference into _massGalImg, so this assignment puts the new mark in the car's slot
    // and keeps the vector in step with the buttons.
    old = mark;

    pf::sound::play("SoundPurchase");
    _buyBtn->setWidth(180);
    _buyBtn->setHeight(70);
    hide(_buyBtn);
    show(_viborBtn, CHOOSE_X);
    _priceInf->setAlpha(0);
}

void MenuCars::btnViborClickH() {
    _viborBtn->setScaleX(0.8);
    _viborBtn->setScaleY(0.7);
    setAlpha(0.4);
}

void MenuCars::btMenuClickH() { setAlpha(0.3); }

void MenuCars::btTuneClickH() {
    // One panel at a time: a second click while it is open would otherwise replace the pointer and
    // leave the first panel on screen.
    if (_tune) return;
    _tune = addChild(std::make_shared<CarTuning>(_numAvto));
    _menuTimer = std::make_unique<pf::Timer>(TUNE_POLL_MS);
    _menuTimer->onTimer = [this] { timerHandler(); };
    _menuTimer->start();
}

void MenuCars::timerHandler() {
    if (!_tune || !_tune->getIsDel()) return;
    removeChild(_tune);
    _tune.reset();
    _menuTimer.reset();  // safe inside its own tick
    // The purse is read again because its amount may differ after the panel was used.
    refreshMoney();
}

int MenuCars::getCarNum() { return isHaveCar(_numAvto, true) ? _numAvto : _oldNumAvto; }

void MenuCars::carsMovH(double pointerX) {
    // No drag started in the band, or the rows hidden under the tuning panel: nothing moves.
    if (!_hasScrollStart || _tune || _carBtns.size() < 11) return;
    // The correction pushes the rows back when they have gone too far. With car 11 left of 400, a
    // drag from 500 to 480 gives -20 + 250 = 230, a move to the right; with car 1 right of 200, a
    // drag of +30 gives 30 - 250 = -220. If both tests hold, the second wins.
    double correction = 0;
    if (_carBtns[10]->x() < 400) correction = SCROLL_CORRECTION;
    if (_carBtns[0]->x() > 200) correction = -SCROLL_CORRECTION;
    const double shift = pointerX - _sButPositionX + correction;
    auto slide = [shift](const pf::DisplayObjectPtr& obj) {
        pf::tween::Props p;
        p.x = obj->x() + shift;
        pf::tween::to(obj, 1, p);
    };
    // Buttons and marks get the same shift, so each mark stays on its car.
    for (auto& b : _carBtns) slide(b);
    for (auto& m : _massGalImg) slide(m);
}
