/*
 * Shows a row of level tiles with records and locks, starts the chosen level and lets the player
 * change cars. Reaching the stage for the first time builds the screen and starts a poll, which
 * notices a level or car shop whose alpha has dropped below 1 and makes the chosen tile glow while
 * no level is open. Starting a level deletes the tiles; its end recreates them from the saved
 * scores, so new records and unlocks show. A tile's name carries its locked state from creation to
 * START. Leaving the stage drops the tiles, level, shop and poll.
 */
#include "other/MenuForLevels2.h"

#include <array>
#include <cmath>
#include <limits>

#include "AvtoCatalogue.h"
#include "Data/SaveCarGame.h"
#include "NewLevels/EndlessFactory.h"
#include "other/TextLabel.h"
#include "platform/display/Stage.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

namespace {

struct Tile {
    const char* picture;
    const char* name;
    int blanks;
    const char* locked;  // null: never locked
    int lockedBlanks;
    int needs;           // the slot before this one must be above it
};

constexpr std::array<Tile, MenuForLevels2::COUNT_NL> TILES{{
    {"NewL1Btn", "Простые препятствия", 1, nullptr, 0, 0},
    {"NewL2Btn", "Ракетный удар", 7, "РАКЕТНЫЙ УДАР\n\nПройдите более 500м\nв предыдущем уровне", 7, 500},
    {"NewL3Btn", "Механизмы", 12, "МЕХАНИЗМЫ\n\nПройдите более 500м\nв предыдущем уровне", 12, 500},
    {"NewL4Btn", "В городе", 13, "В ГОРОДЕ\n\nПройдите более 1000м\nв предыдущем уровне", 12, 1000},
    {"NewL5Btn", "Минное поле", 9, "МИННОЕ ПОЛЕ\n\nПройдите более 1000м\nв предыдущем уровне", 9, 1000},
    {"NewL6Btn", "Зимний", 12, "ЗИМНИЙ\n\nПройдите более 1000м\nв предыдущем уровне", 9, 1000},
    {"NewL7Btn", "Горный хребет", 9, "ГОРНЫЙ ХРЕБЕТ\n\nПройдите более 1000м\nв предыдущем уровне", 8, 1000},
}};

constexpr const char* LOCK_NAME = "Lock";
constexpr std::uint32_t TEXT_DARK = 0x090B29, TEXT_LIGHT = 0xFAFAFA;
constexpr int LIGHT_TILE = 4;  // its picture is dark

constexpr double START_X = 670, START_Y = 285, START_W = 180, START_H = 70;
constexpr double START_PRESSED_W = 150, START_PRESSED_H = 54;
constexpr double CARS_X = 140, CARS_Y = 285;
constexpr double PREVIEW_X = 400, PREVIEW_Y = 280;
constexpr double ROW_Y = 100, ROW_X0 = -60, ROW_GAP = 30;
constexpr double TEXT_X = -80, TEXT_Y = -40, TEXT_W = 180, TEXT_H = 96;
constexpr double DRAG_BAND_Y = 160, DRAG_FIRST_MAX_X = 200, DRAG_LAST_MIN_X = 500;

int slot(const std::vector<int>& scores, int i) {
    // Scores are indexed by level number. A list too short for the level reads as 0, so an
    // unplayed level has no record and opens nothing.
    return i >= 0 && static_cast<std::size_t>(i) < scores.size() ? scores[static_cast<std::size_t>(i)] : 0;
}

MenuForLevels2::LevelMaker& levelMaker() {
    // One maker is shared by all menus. While it is empty, START falls back to createEndlessLevel.
    static MenuForLevels2::LevelMaker m;
    return m;
}

}  // namespace

void MenuForLevels2::setLevelMaker(LevelMaker maker) { levelMaker() = std::move(maker); }

bool MenuForLevels2::isOpen(int n, const std::vector<int>& scores) {
    if (n < 1 || n > COUNT_NL) return false;
    const Tile& t = TILES[static_cast<std::size_t>(n - 1)];
    // The comparison is strict: level 2 needs 500, so a record of 500 in level 1 keeps it locked
    // and 501 opens it.
    return !t.locked || slot(scores, n - 1) > t.needs;
}

std::string MenuForLevels2::tileText(int n, const std::vector<int>& scores) {
    if (n < 1 || n > COUNT_NL) return {};
    const Tile& t = TILES[static_cast<std::size_t>(n - 1)];
    std::string s = isOpen(n, scores) ? std::string(static_cast<std::size_t>(t.blanks), ' ') + t.name
                                       : std::string(static_cast<std::size_t>(t.lockedBlanks), ' ') + t.locked;
    // The record shown is the tile's own, while the lock depends on the level before: with 350 in
    // slot 1 and nothing in slot 2, tile 2 shows its locked text and a record of 0.
    return s + "\n\n Рекорд: " + std::to_string(slot(scores, n)) + " m";
}

// _oldX starts as NaN, meaning that no earlier pointer position is known, so the first move only
// records where the pointer is.
MenuForLevels2::MenuForLevels2(int carNumber)
    : _numAvto(carNumber), _oldX(std::numeric_limits<double>::quiet_NaN()) {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event& e) {
        if (e.target != this) return;
        if (!_built) init();
        auto* st = stage();
        if (!st) return;
        _stageSubs.clear();
        // START springs back however the press ends, also when the finger slid off it.
        _stageSubs += st->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) {
            if (_levelBtn) {
                _levelBtn->setWidth(START_W);
                _levelBtn->setHeight(START_H);
            }
        });
    });
    _subs += addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event& e) {
        if (e.target == this) remove();
    });
}

MenuForLevels2::~MenuForLevels2() {
    // Tiles and START are tween targets known by address, so their tweens are ended before the
    // pointers go.
    for (auto& t : _massNLevels) pf::tween::killTweensOf(t.get());
    if (_levelBtn) pf::tween::killTweensOf(_levelBtn.get());
}

void MenuForLevels2::init() {
    _built = true;
    _backImg = addChild(std::make_shared<pf::Bitmap>("MenuForLevels2__Background"));
    _backImg->name = "background";

    _btnCars = addChild(pf::SimpleButton::fromLibrary("Btn2ViborAvto"));
    _btnCars->setPosition(CARS_X, CARS_Y);
    _btnCars->name = "btnCars";
    _subs += _btnCars->addEventListener(pf::EventType::Click, [this](pf::Event&) { btCarsClickH(); });

    _levelBtn = addChild(pf::SimpleButton::fromLibrary("StartBtn4"));
    _levelBtn->setPosition(START_X, START_Y);
    _levelBtn->name = "levelBtn";
    _subs += _levelBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { levelBtnHandler(); });
    _subs += _levelBtn->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) { levelBtnUpHandler(); });

    _tFormat = {.font = "Arial", .size = 14, .color = TEXT_DARK, .bold = true};
    // The background must be in place by now, because each tile is inserted directly above it.
    createNewLevels();

    _coefBW = 0.8;
    addCarImg();

    _timerSlow = std::make_unique<pf::Timer>(POLL_MS);
    _timerSlow->onTimer = [this] { timerSlHandler(); };
    _timerSlow->start();
}

// ---- tiles ----

void MenuForLevels2::createNewLevels() {
    // The poll calls this again after a level ends, so old tiles and their listeners go first;
    // otherwise _massNLevels would no longer match the level numbers.
    DeleteMenuLevels();
    const std::vector<int> scores = SaveCarGame::lastScores();
    for (int n = 1; n <= COUNT_NL; ++n) {
        const Tile& t = TILES[static_cast<std::size_t>(n - 1)];
        auto tile = std::make_shared<pf::Sprite>();
        tile->addChild(std::make_shared<pf::Bitmap>(t.picture))->name = "picture";
        pf::TextFormat f = _tFormat;
        if (n == LIGHT_TILE) f.color = TEXT_LIGHT;
        auto text = tile->addChild(textLabel(TEXT_X, TEXT_Y, TEXT_W, TEXT_H, f));
        text->setText(tileText(n, scores));
        text->name = "text";
        // levelBtnUpHandler compares this name with LOCK_NAME to refuse a locked level, so the
        // name is more than a label.
        tile->name = isOpen(n, scores) ? "tile" + std::to_string(n) : LOCK_NAME;
        if (n == 1) pf::tween::colorMatrix(tile, 0.5, {.brightness = 1.6});
        double w = tile->width();
        // With a width of 150 and the gap of 30, tile 1 stands at -60 + 180 = 120 and tile 2 at
        // 300.
        tile->setPosition(ROW_X0 + n * (w + ROW_GAP), ROW_Y);
        tile->setAlpha(ALPHA_TILE);
        pf::Sprite* raw = tile.get();
        // The handler holds a plain pointer: a shared one, kept by the tile's own listener, could
        // make the tile keep itself alive. It serves to find the tile in _massNLevels.
        _tileSubs += tile->addEventListener(pf::EventType::MouseDown, [this, raw](pf::Event&) { selectLDownHandler(raw); });
        // Tiles go under START, the car-choice button and the preview.
        addChildAt(tile, _backImg ? getChildIndex(_backImg.get()) + 1 : 0);
        _massNLevels.push_back(tile);
    }
    // Brings the earlier choice back after a rebuild. A number outside 1..COUNT_NL leaves all
    // tiles unmarked.
    if (_numLevel >= 1 && _numLevel <= COUNT_NL) _massNLevels[static_cast<std::size_t>(_numLevel - 1)]->setAlpha(ALPHA_CHOSEN);
    // The drag listeners belong to _tileSubs, so they end with the tiles and do nothing while a
    // level is open.
    _tileSubs += addEventListener(pf::EventType::MouseMove, [this](pf::Event& e) { MMHandler(e); });
    _tileSubs += addEventListener(pf::EventType::TouchOut, [this](pf::Event&) { TOutHandler(); });
}

void MenuForLevels2::DeleteMenuLevels() {
    _tileSubs.clear();
    for (auto& t : _massNLevels) {
        pf::tween::killTweensOf(t.get());
        t->removeFromParent();
    }
    _massNLevels.clear();
}

void MenuForLevels2::selectLDownHandler(pf::DisplayObject* tile) {
    // Dims the whole row and finds the level from the tile's place in it: index 2 is level 3.
    for (std::size_t i = 0; i < _massNLevels.size(); ++i) {
        _massNLevels[i]->setAlpha(ALPHA_TILE);
        if (_massNLevels[i].get() == tile) _numLevel = static_cast<int>(i) + 1;
    }
    pf::sound::play("SoundLevCl");
    if (tile) tile->setAlpha(ALPHA_CHOSEN);
}

void MenuForLevels2::MMHandler(pf::Event& e) {
    if (e.stageY > DRAG_BAND_Y || _massNLevels.empty()) return;
    double px = e.stageX;
    if (!std::isnan(_oldX)) {
        double d = px - _oldX;
        // The limit is checked before the move, so one step may pass it: a first tile at 190
        // dragged by 30 ends at 220, and further moves to the right are ignored. The last tile
        // limits the left side in the same way.
        if (d > 0 && _massNLevels.front()->x() < DRAG_FIRST_MAX_X) {
            for (auto& t : _massNLevels) t->setX(t->x() + d);
        } else if (d < 0 && _massNLevels.back()->x() > DRAG_LAST_MIN_X) {
            for (auto& t : _massNLevels) t->setX(t->x() + d);
        }
    }
    _oldX = px;
}

// Forgetting the position when the touch ends keeps the next touch from jumping the row: lifting
// at 600 and touching at 100 would otherwise give a step of -500.
void MenuForLevels2::TOutHandler() { _oldX = std::numeric_limits<double>::quiet_NaN(); }

// ---- START and the endless factory ----

void MenuForLevels2::levelBtnHandler() {
    _levelBtn->setWidth(START_PRESSED_W);
    _levelBtn->setHeight(START_PRESSED_H);
}

// Any release over START counts, also of a press that began on a tile and slid here.
void MenuForLevels2::levelBtnUpHandler() {
    _levelBtn->setWidth(START_W);
    _levelBtn->setHeight(START_H);
    // No tiles means a level is already open or the menu has been taken down, so START does
    // nothing.
    if (_massNLevels.empty()) return;
    if (_numLevel < 1 || _numLevel > COUNT_NL) return;
    if (_massNLevels[static_cast<std::size_t>(_numLevel - 1)]->name == LOCK_NAME) return;
    std::shared_ptr<pf::Sprite> level =
        levelMaker() ? levelMaker()(_numLevel, _numAvto) : createEndlessLevel(_numLevel, _numAvto);
    if (!level) return;  // no class for this level yet: the menu stays as it is
    pf::sound::play("EngRevMP3");
    addChild(level);
    _level = level;
    // Comes only after a level was really made, so a refused start keeps its tiles. The poll
    // rebuilds them when the level's alpha drops.
    DeleteMenuLevels();
}

// ---- car shop and preview ----

void MenuForLevels2::btCarsClickH() {
    if (_carsMenu) return;
    _carsMenu = std::make_shared<MenuCars>(_numAvto);
    _carsMenu->name = "carsMenu";
    addChild(_carsMenu);
    delCarImg();
}

void MenuForLevels2::addCarImg() {
    delCarImg();
    // Releases the old car before the new one is built; plain assignment would construct the
    // second while the first still existed.
    _avto2.reset();
    _avto2 = std::make_shared<Avto>(_numAvto);
    _preview = showCarPreview(*_avto2, _coefBW, PREVIEW_X, PREVIEW_Y, [this](const pf::DisplayObjectPtr& pic) {
        // Under a level or the car shop when one is open.
        int index = numChildren();
        for (const pf::DisplayObject* s : {static_cast<pf::DisplayObject*>(_level.get()),
                                           static_cast<pf::DisplayObject*>(_carsMenu.get())}) {
            int i = s ? getChildIndex(s) : -1;
            if (i >= 0 && i < index) index = i;
        }
        addChildAt(pic, index);
    });
}

void MenuForLevels2::delCarImg() { _preview.remove(); }

// ---- poll and removal ----

void MenuForLevels2::timerSlHandler() {
    if (_level) {
        if (_level->alpha() < 1 && !_carsMenu) {
            createNewLevels();
            _level.reset();
        }
    } else if (!_massNLevels.empty() && _numLevel >= 1 && _numLevel <= COUNT_NL) {
        pf::tween::glow(_massNLevels[static_cast<std::size_t>(_numLevel - 1)], 0.8,
                        {.color = 0xFFFF99, .alpha = 1, .blurX = 20, .blurY = 20, .remove = true});
    }
    if (_carsMenu && _carsMenu->alpha() < 1) {
        // The choice must be read before the shop is released. A number outside the catalogue
        // keeps the current car.
        int car = _carsMenu->getCarNum();
        if (car >= 1 && car <= avto_catalogue::COUNT_CARS) _numAvto = car;
        _carsMenu->removeFromParent();
        _carsMenu.reset();
        // Runs after the shop is gone, so the new preview is not placed under it; btCarsClickH had
        // removed the old one.
        addCarImg();
    }
}

// Leaving the stage ends the menu: nothing it opened may go on unseen, so a running level
// and the car shop are taken down with it, and the poll stops.
void MenuForLevels2::remove() {
    // Afterwards _built is still true, so init() does not run again and another visit needs a new
    // menu.
    DeleteMenuLevels();
    if (_level) _level->removeFromParent();
    _level.reset();
    if (_carsMenu) _carsMenu->removeFromParent();
    _carsMenu.reset();
    if (_timerSlow) _timerSlow->stop();
    _timerSlow.reset();
}
