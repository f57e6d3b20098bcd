/*
 * Builds the main menu and runs it: a draggable row of level buttons, mode tabs, the car preview,
 * the money line and START, with the level, garage, photo and exit screens opened over them.
 * Opened screens are kept in member pointers and do not call back; a polling timer takes an alpha
 * below 1 as the sign that a screen has closed, lets go of it and rebuilds what it had replaced.
 * The chosen car and level numbers are the state handed to each new screen. Progress and money
 * come from SaveCarGame, which the constructor must initialise before any label or colour reads
 * it.
 */
#include "Drovetta.h"

#include <algorithm>
#include <array>

#include "AvtoCatalogue.h"
#include "Data/SaveCarGame.h"
#include "NewLevels/EndlessFactory.h"
#include "levels/LevelFactory.h"
#include "other/About.h"
#include "other/GameExit.h"
#include "other/MenuMusic.h"
#include "other/Reklama.h"
#include "platform/app/App.h"
#include "platform/display/Stage.h"
#include "platform/input/Input.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"


namespace {

struct LevelName {
    const char* title;
    // Number of spaces levelTitle puts before the title, on the second line of the button's label.
    int blanks;
};

// Level n is entry n - 1, so the order here is the order of the buttons and of the passed flags in
// the save.
constexpr std::array<LevelName, Drovetta::COUNT_L> LEVEL_NAMES{{
    {"Начало", 12},           {"Катание с горки", 6}, {"Деревня", 13},         {"Тюнинг", 14},
    {"Горки", 15},            {"Зимние горки", 7},    {"Гоночная трасса", 4},  {"Высокие горы", 8},
    {"Препятствия", 9},       {"Грузовик", 12},       {"Тюнинг грузовых", 3},  {"Камнепад", 12},
    {"Убийца гонщиков", 2},   {"Напролом", 13},       {"Трамплины", 11},       {"Перепрыгни его!", 6},
    {"Не превышай", 9},       {"Опасный подъем", 3},  {"Взлетная полоса", 3},  {"Смертельная битва", 2},
}};

const pf::TextFormat MENU_FONT{.font = "Arial", .size = 18, .color = 0x000000, .bold = true};

// The labels of the bottom strip share one size: the one at which the longest still fits its
// tab ("Бесконечные уровни" is wider than a tab at 18).
constexpr double STRIP_FONT_SIZE = 16;

// The level names share one size: the one at which the longest ("Смертельная битва") still
// fits its button, centred.
constexpr double TITLE_FONT_SIZE = 13.5;

constexpr double START_X = 670, START_Y = 285, START_W = 180, START_H = 70;
constexpr double START_PRESSED_W = 150, START_PRESSED_H = 54;
constexpr double LEVEL_ROW_Y = 110, LEVEL_STEP_X = 150;
constexpr double LEVEL_BTN_W = 140, LEVEL_BTN_H = 60;
constexpr double TAB_Y = 410, TAB1_X = 100, TAB2_X = 300;
constexpr double TAB_SX = 2.3, TAB_SY = 1.3;
constexpr double FOTO_X = 504, FOTO_Y = 410, FOTO_SX = 2, FOTO_SY = 1.3;
constexpr double CARS_X = 140, CARS_Y = 285;
constexpr double PREVIEW_X = 400, PREVIEW_Y = 280;
// The last two are limits on the row's offset, not on a button's place on screen. At offset -2250
// the twentieth button, whose centre is 20 * 150 = 3000 inside the row, stands at 750.
constexpr double DRAG_MIN = 20, DRAG_LAST_MIN_X = -2250, DRAG_FIRST_MAX_X = -160;

// Keeps green and alpha, cuts red and blue to a tenth.
const pf::ColorMatrixFilter PASSED_TINT{{0.1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0, 1, 0}};

std::shared_ptr<pf::TextField> makeLabel(const std::string& text, double w, double h, const pf::TextFormat& f) {
    auto t = std::make_shared<pf::TextField>(w, h);
    t->setFormat(f);
    t->setText(text);
    // The label lies over a button's picture and must not take the presses meant for it.
    t->mouseEnabled = false;
    return t;
}

// A bottom-strip button: a stretched picture with its label centred over it, unstretched.
std::shared_ptr<pf::Sprite> makeStripButton(const std::string& picture, double sx, double sy,
                                            const std::string& label) {
    auto s = std::make_shared<pf::Sprite>();
    // The picture has to stay the first child: sozdLevelsBtns tints getChildAt(0) and counts on
    // leaving the label alone.
    auto pic = s->addChild(std::make_shared<pf::Bitmap>(picture));
    pic->setScaleX(sx);
    pic->setScaleY(sy);
    pic->name = "picture";
    // Read after the scaling, so the label box gets the stretched width; put at -w / 2, it spans
    // the picture when that is centred on the sprite's origin.
    double w = pic->width();
    pf::TextFormat f = MENU_FONT;
    f.size = STRIP_FONT_SIZE;
    f.align = pf::TextAlign::Center;
    auto text = s->addChild(makeLabel(label, w, 24, f));
    text->setPosition(-w / 2, -11);
    text->name = "label";
    return s;
}

// Replaces createLevel as the source of ordinary levels while it holds a function. It starts
// empty, and setting an empty maker brings createLevel back.
Drovetta::LevelMaker& levelMaker() {
    static Drovetta::LevelMaker m;
    return m;
}

}  // namespace

void Drovetta::setLevelMaker(LevelMaker maker) { levelMaker() = std::move(maker); }

// Two lines, each pushed in by spaces. For n = 4 it gives 12 spaces and "Уровень 4:", then 14
// spaces and "Тюнинг". A number outside 1 to COUNT_L gives an empty text, which also keeps the
// table index in range.
std::string Drovetta::levelTitle(int n) {
    if (n < 1 || n > COUNT_L) return {};
    const LevelName& l = LEVEL_NAMES[static_cast<std::size_t>(n - 1)];
    return std::string(12, ' ') + "Уровень " + std::to_string(n) + ":\n" +
           std::string(static_cast<std::size_t>(l.blanks), ' ') + l.title;
}

std::string Drovetta::moneyText(int money) {
    return "Количество денег:\n" + std::string(13, ' ') + std::to_string(money);
}

Drovetta::Drovetta() {
    // The stage (top-left, show-all), touch points and keep-awake are the platform's own.
    if (auto* app = pf::App::instance())
        _keySub = app->input().addAppKeyListener([this](pf::Event& e) { onKeyDown(e); });

    _coefBW = 0.8;
    addChild(std::make_shared<pf::Bitmap>("Drovetta__Background"))->name = "background";

    // Must come before the money label and addColorLevels: until then the store holds only the
    // new-player document, so the label would show 1500 whatever the file says.
    SaveCarGame::init();
    Reklama::init();

    _moneyInf = addChild(makeLabel(moneyText(SaveCarGame::moneyGame()), 400, 50, MENU_FONT));
    _moneyInf->setPosition(610, 390);
    _moneyInf->name = "moneyInf";
    _carInfo = addChild(
        makeLabel("Выберите уровень и машину. Нажмите СТАРТ, чтобы начать гонку. ", 640, 40, MENU_FONT));
    _carInfo->setPosition(80, 45);
    _carInfo->name = "carInfo";

    _levelBtn = addChild(pf::SimpleButton::fromLibrary("StartBtn4"));
    _levelBtn->setPosition(START_X, START_Y);
    _levelBtn->name = "levelBtn";
    _numAvto = 1;
    _numLevel = 1;

    // The row has to exist before addColorLevels, which returns at once when the buttons are not
    // all there.
    createLevelButton();
    addColorLevels();

    _about = addChild(std::make_shared<About>());
    _about->name = "about";

    _menuTimer = std::make_unique<pf::Timer>(MENU_TIMER_MS);
    _menuTimer->onTimer = [this] { timerHandler(); };
    _menuTimer->start();
    _menuTimer2 = std::make_unique<pf::Timer>(POLL_MS);
    _menuTimer2->onTimer = [this] { timer2Handler(); };
    _menuTimer2->start();

    _btnCars = addChild(pf::SimpleButton::fromLibrary("Btn2ViborAvto"));
    _btnCars->setPosition(CARS_X, CARS_Y);
    _btnCars->name = "btnCars";
    _subs += _btnCars->addEventListener(pf::EventType::Click, [this](pf::Event&) { btCarsClickH(); });

    _btnFotoL = addChild(makeStripButton("Btn2UpImg", FOTO_SX, FOTO_SY, "Уровни из фото"));
    _btnFotoL->setPosition(FOTO_X, FOTO_Y);
    _btnFotoL->name = "btnFotoL";
    _subs += _btnFotoL->addEventListener(pf::EventType::Click, [this](pf::Event&) { fotoLClickHandler(); });

    addCarImg();

    _subs += _levelBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { levelBtnHandler(); });
    _subs += _levelBtn->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) { levelBtnUpHandler(); });
    // START springs back however the press ends, also when the finger slid off it.
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event& e) {
        // Only the menu's own arrival on the stage counts, not one reported for a child.
        if (e.target != this || !stage()) return;
        // levelBtnUpHandler has to see the release before this listener does, because it starts a
        // level only while _startPressed is still set and this one clears it.
        _subs += stage()->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) {
            _startPressed = false;
            _levelBtn->setWidth(START_W);
            _levelBtn->setHeight(START_H);
        });
    });
}

Drovetta::~Drovetta() {
    // A drag may have left one-second slides running on these buttons, so they are ended before
    // the buttons go.
    for (auto& b : _massLevelBtn) pf::tween::killTweensOf(b.get());
}

// ---- level buttons ----

void Drovetta::createLevelButton() {
    if (!_massLevelBtn.empty()) return;  // shown already: never a second row or a second music
    if (_menuMusic) _menuMusic->removeFromParent();
    _menuMusic = std::make_shared<MenuMusic>();
    addUnderScreens(_menuMusic);

    _levelSubs.clear();
    pf::TextFormat titleFont = MENU_FONT;
    titleFont.size = TITLE_FONT_SIZE;
    titleFont.align = pf::TextAlign::Center;
    for (int n = 1; n <= COUNT_L; ++n) {
        // The place goes into the children, while the button itself stays at x = 0. All buttons
        // therefore share one x, the offset of the whole row, and touchMoveHandler can move and
        // limit the row by it.
        double cx = LEVEL_STEP_X * n;
        auto face = std::make_shared<pf::Sprite>();
        auto pic = face->addChild(std::make_shared<pf::Bitmap>("BtnUpImg"));
        pic->setWidth(LEVEL_BTN_W);
        pic->setHeight(LEVEL_BTN_H);
        pic->setPosition(cx, LEVEL_ROW_Y);
        auto title = face->addChild(makeLabel(levelTitle(n), LEVEL_BTN_W, 40, titleFont));
        title->setPosition(cx - LEVEL_BTN_W / 2, LEVEL_ROW_Y - 20);
        title->name = "title";
        // Hits count on the picture only, not on the wider title box.
        auto hit = std::make_shared<pf::Bitmap>("BtnUpImg");
        hit->setScaleX(pic->scaleX());
        hit->setScaleY(pic->scaleY());
        hit->setPosition(cx, LEVEL_ROW_Y);
        // One face serves all three states, so a press changes nothing by itself; the look of a
        // button is set through its alpha and filters.
        auto btn = std::make_shared<pf::SimpleButton>(face, face, face, hit);
        btn->name = "levelBtn" + std::to_string(n);
        // Each button starts locked; addColorLevels then opens those the player has reached, which
        // is why showLevelButtons calls the two together.
        btn->setAlpha(ALPHA_LOCKED);
        // Used by the handler only to find which button was pressed, by comparing addresses.
        pf::SimpleButton* raw = btn.get();
        _levelSubs += btn->addEventListener(pf::EventType::MouseDown,
                                            [this, raw](pf::Event& e) { numLevelBtnHandler(raw, e); });
        _levelSubs += btn->addEventListener(pf::EventType::TouchMove, [this](pf::Event& e) { touchMoveHandler(e); });
        addUnderScreens(btn);
        _massLevelBtn.push_back(btn);
    }
    sozdLevelsBtns(1);
}

void Drovetta::showLevelButtons() {
    createLevelButton();
    addColorLevels();
}

void Drovetta::removeLevelButtons() {
    for (auto& b : _massLevelBtn) {
        pf::tween::killTweensOf(b.get());
        b->removeFromParent();
    }
    // An empty list is what marks the row as hidden: createLevelButton builds again only when it
    // is empty, and the colouring, choosing and dragging code returns early on it.
    _massLevelBtn.clear();
    _levelSubs.clear();
    if (_menuMusic) _menuMusic->removeFromParent();
    _menuMusic.reset();
}

// Passed levels get the tint, and three more than the number passed are open. With none passed,
// levels 1 to 3 are open; with 18 passed, 21 is cut to COUNT_L. The number of passed levels
// counts, not the highest one.
void Drovetta::addColorLevels() {
    if (_massLevelBtn.size() != COUNT_L) return;
    SaveCarGame::setUpLevels();
    _countProid = 0;
    for (int n = 1; n <= COUNT_L; ++n) {
        auto& b = _massLevelBtn[static_cast<std::size_t>(n - 1)];
        if (SaveCarGame::isLevelPassed(n)) {
            auto f = b->filters();
            // This runs again at each change of money, so the old tint is taken out first or tints
            // would pile up. Filters of other kinds, such as a glow, are kept.
            std::erase_if(f, [](const pf::Filter& x) { return std::holds_alternative<pf::ColorMatrixFilter>(x); });
            f.emplace_back(PASSED_TINT);
            b->setFilters(std::move(f));
            ++_countProid;
        }
    }
    int open = std::min(_countProid + 3, COUNT_L);
    for (int i = 0; i < open; ++i) _massLevelBtn[static_cast<std::size_t>(i)]->setAlpha(ALPHA_OPEN);
}

// Resets all the alphas, then marks the choice. A press on a locked button matches nothing in the
// second loop, so _numLevel keeps its value, no sound plays and the earlier choice is marked
// again.
void Drovetta::numLevelBtnHandler(pf::DisplayObject* btn, pf::Event& e) {
    if (_massLevelBtn.size() != COUNT_L) return;
    int open = std::min(_countProid + 3, COUNT_L);
    for (int i = open; i < COUNT_L; ++i) _massLevelBtn[static_cast<std::size_t>(i)]->setAlpha(ALPHA_LOCKED);
    for (int i = 0; i < open; ++i) {
        auto& b = _massLevelBtn[static_cast<std::size_t>(i)];
        b->setAlpha(ALPHA_OPEN);
        if (b.get() == btn) {
            _numLevel = i + 1;
            pf::sound::play("SoundLevCl");
        }
    }
    _massLevelBtn[static_cast<std::size_t>(_numLevel - 1)]->setAlpha(ALPHA_CHOSEN);
    // Recorded for locked buttons too, so a drag of the row can begin on any of them.
    _sButPositionX = e.stageX;
}

void Drovetta::touchMoveHandler(pf::Event& e) {
    if (_massLevelBtn.size() != COUNT_L) return;
    // Measured from where the press began, not from the previous move. Pressed at 400 and now at
    // 300, d is 100 and a row at offset 0 slides towards -100.
    double d = _sButPositionX - e.stageX;
    // The limits are checked before the step and the step is not cut to fit, so a slide begun just
    // inside a limit can end beyond it by up to d.
    bool left = d > DRAG_MIN && _massLevelBtn.back()->x() > DRAG_LAST_MIN_X;
    bool right = d < -DRAG_MIN && _massLevelBtn.front()->x() < DRAG_FIRST_MAX_X;
    if (!left && !right) return;
    for (auto& b : _massLevelBtn) pf::tween::to(b, 1.0, {.x = b->x() - d});
}

// ---- mode tabs ----

void Drovetta::sozdLevelsBtns(int active) {
    // Both tabs are made anew at each switch, since the pressed and the released tab use different
    // pictures.
    if (_btnLevels1) _btnLevels1->removeFromParent();
    if (_btnLevels2) _btnLevels2->removeFromParent();
    _tabSubs.clear();
    _btnLevels1 = makeStripButton(active == 1 ? "Btn2DownImg" : "Btn2UpImg", TAB_SX, TAB_SY, "Обычные уровни");
    _btnLevels2 = makeStripButton(active == 2 ? "Btn2DownImg" : "Btn2UpImg", TAB_SX, TAB_SY, "Бесконечные уровни");
    _btnLevels1->setPosition(TAB1_X, TAB_Y);
    _btnLevels2->setPosition(TAB2_X, TAB_Y);
    _btnLevels1->name = "btnLevels1";
    _btnLevels2->name = "btnLevels2";
    auto& on = active == 1 ? _btnLevels1 : _btnLevels2;
    auto& off = active == 1 ? _btnLevels2 : _btnLevels1;
    // The tab handlers compare alpha with exactly 1 to tell that their mode is already active, so
    // the other tab must stay below 1.
    on->setAlpha(1);
    off->setAlpha(0.9);
    // The picture turns yellow, the label stays readable.
    if (auto pic = on->getChildAt(0))
        pf::tween::colorMatrix(pic, 0.4, {.colorize = 0xFFFF00, .amount = 0.5, .brightness = 1.5});
    addUnderScreens(_btnLevels1);
    addUnderScreens(_btnLevels2);
    _tabSubs += _btnLevels1->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { btLevels1Handler(); });
    _tabSubs += _btnLevels2->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { btLevels2Handler(); });
}

void Drovetta::btLevels1Handler() {
    if (_btnLevels1 && _btnLevels1->alpha() == 1) return;
    sozdLevelsBtns(1);
    // The endless menu is dropped before the level row returns, so that addUnderScreens no longer
    // takes it for an open screen.
    if (_clsLevels2) _clsLevels2->removeFromParent();
    _clsLevels2.reset();
    showLevelButtons();
}

void Drovetta::btLevels2Handler() {
    if (_btnLevels2 && _btnLevels2->alpha() == 1) return;
    sozdLevelsBtns(2);
    _clsLevels2 = std::make_shared<MenuForLevels2>(_numAvto);
    _clsLevels2->name = "clsLevels2";
    addChild(_clsLevels2);
    removeLevelButtons();
}

// ---- START and the level factory ----

void Drovetta::levelBtnHandler() {
    // The level that closed last is kept until a new one starts: a press that ends off the
    // button must still let the poll bring the level buttons back.
    _startPressed = true;
    _levelBtn->setWidth(START_PRESSED_W);
    _levelBtn->setHeight(START_PRESSED_H);
}

void Drovetta::levelBtnUpHandler() {
    bool pressed = _startPressed;
    _startPressed = false;
    _levelBtn->setWidth(START_W);
    _levelBtn->setHeight(START_H);
    // A release without a press that began on START, as when a finger slides onto it, starts
    // nothing.
    if (!pressed) return;
    std::shared_ptr<pf::Sprite> level;
    int n = std::clamp(_numLevel, 1, COUNT_L);
    if (levelMaker()) level = levelMaker()(n, _numAvto);
    else level = createLevel(n, _numAvto);
    if (!level) return;  // no class for this level yet: the menu stays as it is
    pf::sound::play("EngRevMP3");
    addChild(level);
    // From here timer2Handler watches the level, and brings the level row back once its alpha
    // falls below 1.
    _level = level;
    removeLevelButtons();
}

// ---- other screens ----

void Drovetta::btCarsClickH() {
    if (_carsMenu) return;
    _carsMenu = std::make_shared<MenuCars>(_numAvto);
    addChild(_carsMenu);
    // The preview stays away while the garage is open; timer2Handler draws it again, with the car
    // then chosen, when the garage closes.
    delCarImg();
}

void Drovetta::fotoLClickHandler() {
    if (_fotoLevels) return;
    _fotoLevels = std::make_shared<FotoLevels>(_numAvto);
    _fotoLevels->name = "fotoLevels";
    addChild(_fotoLevels);
    removeLevelButtons();
}

void Drovetta::onKeyDown(pf::Event& e) {
    if (e.keyCode != pf::Input::BACK_KEY) return;
    // The key is consumed before the check for an open dialog, so a second Back press does not
    // reach the default action either.
    e.preventDefault();
    e.stopImmediatePropagation();
    if (_gExit) return;
    _gExit = std::make_shared<GameExit>();
    _gExit->name = "gameExit";
    addChild(_gExit);
}

// ---- car preview ----

void Drovetta::addCarImg() {
    delCarImg();
    // Releases the old car before the new one is built; the assignment alone would release it only
    // afterwards.
    _avto2.reset();
    _avto2 = std::make_shared<Avto>(_numAvto);
    _preview = showCarPreview(*_avto2, _coefBW, PREVIEW_X, PREVIEW_Y,
                              [this](const pf::DisplayObjectPtr& pic) { addUnderScreens(pic); });
}

void Drovetta::delCarImg() { _preview.remove(); }

// Rebuilt parts of the menu go under any screen that is open over it.
void Drovetta::addUnderScreens(const pf::DisplayObjectPtr& obj) {
    // Starts at the top and sinks to the lowest open screen. With ten children and screens at 7
    // and 9, the object goes in at 7 and both screens move up by one. With no screen open it lands
    // on top.
    int index = numChildren();
    auto lower = [&](const pf::DisplayObject* s) {
        if (!s) return;
        int i = getChildIndex(s);
        if (i >= 0 && i < index) index = i;
    };
    lower(_level.get());
    lower(_carsMenu.get());
    lower(_clsLevels2.get());
    lower(_fotoLevels.get());
    lower(_gExit.get());
    addChildAt(obj, index);
}

// ---- timers ----

void Drovetta::timerHandler() {
    int money = SaveCarGame::moneyGame();
    // A change of money also refreshes the passed and open levels, as finishing a level writes its
    // flag and the purse together.
    if (money != _oldMoneyGame) {
        _oldMoneyGame = money;
        _moneyInf->setText(moneyText(money));
        addColorLevels();
    }
    if (_massLevelBtn.size() == COUNT_L) {
        auto& chosen = _massLevelBtn[static_cast<std::size_t>(std::clamp(_numLevel, 1, COUNT_L) - 1)];
        pf::tween::glow(chosen, 1.0, {.color = 0x6633CC, .alpha = 0.8, .blurX = 20, .blurY = 20, .remove = true});
        pf::tween::glow(_levelBtn, 1.5, {.color = 0xFFFF00, .alpha = 1, .blurX = 25, .blurY = 25, .remove = true},
                        pf::tween::Ease::BounceOut);
    }
}

// The order of the blocks matters. Letting the photo picker go first allows a level that closed
// behind it to be handled in the same tick, while anything held back by the garage waits for the
// next one, because the garage is released further down. A second showLevelButtons call in one
// tick only colours the row again.
void Drovetta::timer2Handler() {
    if (_fotoLevels && _fotoLevels->alpha() < 1 && !_carsMenu) {
        _fotoLevels->removeFromParent();
        _fotoLevels.reset();
        if (!endlessOpen()) showLevelButtons();
    }
    // A level that closed while the photo picker was opened waits for the picker to close.
    if (_level && _level->alpha() < 1 && !_carsMenu && !endlessOpen() && !_fotoLevels) {
        showLevelButtons();
        _level.reset();
    }
    if (_carsMenu && _carsMenu->alpha() < 1) {
        int car = _carsMenu->getCarNum();
        // A number outside the catalogue leaves the earlier car chosen.
        if (car >= 1 && car <= avto_catalogue::COUNT_CARS) _numAvto = car;
        _carsMenu->removeFromParent();
        _carsMenu.reset();
        addCarImg();
    }
    if (_gExit && _gExit->alpha() < 1) {
        _gExit->removeFromParent();
        _gExit.reset();
    }
}

std::shared_ptr<Drovetta> startDrovetta(pf::App& app) {
    auto game = std::make_shared<Drovetta>();
    game->name = "drovetta";
    app.stage().addChild(game);
    return game;
}

// Goes straight to the factories, past the maker set by setLevelMaker, and leaves _level alone, so
// the menu's poll does not follow this level and the level row stays in place under it. Gives
// null, with nothing added, when the factory makes no level.
std::shared_ptr<pf::Sprite> startLevelOverMenu(Drovetta& game, int n, bool endless, int car) {
    auto made = endless ? createEndlessLevel(n, car) : createLevel(n, car);
    if (made) game.addChild(made);
    return made;
}
