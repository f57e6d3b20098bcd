/*
 * Runs the screen where the player picks a photo, a car and block options and starts a level made
 * from them. A photo comes from the media browser, or from the library's test picture where
 * browsing is not supported, and passes through startFotoLevel(), which checks its width, shows it
 * as the thumbnail and brings up the start button. Starting hands the photo itself to the level.
 * The level and the car menu lie over this screen as children and report that they are done by an
 * alpha below 1, which timerFLHandler() polls for before removing them.
 */
#include "other/FotoLevels.h"

#include <cmath>
#include <cstdio>

#include "NewLevels/FotoBlocks.h"
#include "NewLevels/FotoLevel2.h"
#include "other/CarPreview.h"
#include "other/MenuCars.h"
#include "other/TextLabel.h"
#include "platform/library/Library.h"
#include "platform/picker/ImageDecode.h"
#include "platform/sound/Sound.h"

namespace {

// Texts of the info line.
const char* const MSG_OPEN = "Нажмите на кнопку для загрузки своей фотографии";
const char* const MSG_BROWSING = "Browsing for image...";
const char* const MSG_NO_BROWSING =
    "Browsing in camera roll is not supported. \n Не получается загрузить Ваше фото, не поддерживается устройством...";
const char* const MSG_CANCELED = "Image browse canceled.\nОтменено пользователем";
const char* const MSG_ASYNC = "Asynchronous media promise.";
const char* const MSG_LOADED = "Image loaded asynchronously.\nФото загружено, теперь запустите игру";
const char* const MSG_LOAD_FAILED = "Image load failed.\nОшибка загрузки";
const char* const MSG_SYNC = "Synchronous media promise.\nФото загружено, теперь запустите игру";
const char* const MSG_TOO_SMALL = "Слишком маленькое фото! \nШирина картинки должна быть больше 1000 пикселей";
const char* const MSG_LOADING_LEVEL = "Загрузка уровня, ждите...";
const char* const MSG_NEED_PHOTO = "Надо выбрать фото.";
const char* const MSG_STARTED = "Фото загружено. \nМожно выбрать другую картинку или начать игру снова.";
const char* const HINT_BLOCKS_DOWN = "Чем меньше размер блоков, тем медленее будет обрабатываться графика";
const char* const HINT_DIFF_UP = "Чем больше разница цвета, тем реже будут попадаться блоки";
const char* const HINT_DIFF_DOWN = "Чем меньше разница цвета, тем больше будет препятствий";
const char* const HINT_SHOW = "Показ блоков замедляет производительность";

struct Range {
    // Both ends are allowed values.
    double lo, hi, step;
};
constexpr Range SIZE_RANGE{1, 3, 0.5};
// Gives seven sizes, 10, 15 and so on to 40; levelSamples() walks the same range, so a change here
// changes the samples as well.
constexpr Range BLOCK_RANGE{10, 40, 5};
constexpr Range DIFF_RANGE{1.5, 8, 0.5};

// Layout: thumbnail top left, option columns top right with the check box under them, the
// photo / choose-car / start row across the middle, menu and info line at the bottom.
constexpr double COL_X[3] = {440, 585, 730};
constexpr double LABEL_Y = 22, UP_Y = 52, VALUE_Y = 76, DOWN_Y = 124;
constexpr double CHECK_X = 378, CHECK_Y = 158;
constexpr double ROW_Y = 250, PHOTO_BTN_X = 130, CARS_BTN_X = 400, START_X = 670;
constexpr double MENU_X = 80, MENU_Y = 407;
constexpr double PREVIEW_X = 400, PREVIEW_Y = 330;
const pf::TextFormat OPTION_FONT{.font = "Arial", .size = 14, .color = 0x5A2A00, .bold = true, .align = pf::TextAlign::Center};
const pf::TextFormat INFO_FONT{.font = "Arial", .size = 14, .color = 0x3A1A00, .bold = true};
const pf::TextFormat CHECK_FONT{.font = "Arial", .size = 14, .color = 0x5A2A00, .bold = true};

// A static inside a function, shared by all pickers. It starts empty, and fotoLClickHandler() then
// builds a FotoLevel2.
FotoLevels::LevelMaker& levelMaker() {
    static FotoLevels::LevelMaker maker;
    return maker;
}

// The test picture of the library, decoded once; each use gets a new picture over its pixels.
pf::picker::PhotoPtr testFoto() {
    // A failed decode is kept as well and is not tried again; callers then get null, which
    // startFotoLevel() ignores.
    static pf::picker::PhotoPtr decoded = [] {
        pf::picker::initDecoders();
        auto img = pf::picker::decodeImageFile(pf::library::assetsDir() / "images" / "FotoLevels__testFoto.png");
        return pf::picker::Photo::fromDecoded(std::move(img));
    }();
    return decoded ? decoded->copy() : nullptr;
}

pf::SimpleButtonPtr libraryButton(const std::string& name, double x, double y) {
    auto b = pf::SimpleButton::fromLibrary(name);
    b->setPosition(x, y);
    b->name = name;
    return b;
}

}  // namespace

// Every block size the picker offers, with the grid and the reference point of each.
pf::picker::SamplePlan FotoLevels::levelSamples(int w, int h) {
    pf::picker::SamplePlan plan;
    // The loader gets this plan before the player has settled on a block size, so it covers each
    // size from 10 to 40. Columns and rows are appended size by size, without merging repeats.
    for (int k = static_cast<int>(BLOCK_RANGE.lo); k <= BLOCK_RANGE.hi; k += static_cast<int>(BLOCK_RANGE.step)) {
        auto c = foto_blocks::sampleColumns(w, k), r = foto_blocks::sampleRows(h, k);
        plan.columns.insert(plan.columns.end(), c.begin(), c.end());
        plan.rows.insert(plan.rows.end(), r.begin(), r.end());
    }
    // The reference point does not depend on the block size, so it is added once, outside the
    // loop.
    plan.points.emplace_back(foto_blocks::REF_X, foto_blocks::referenceY(h));
    return plan;
}

// An empty maker brings back the built-in level.
void FotoLevels::setLevelMaker(LevelMaker maker) { levelMaker() = std::move(maker); }

std::string FotoLevels::valueString(double v) {
    char buf[32];
    // Whole values lose their decimals: 2 gives "2" and 1.5 gives "1.5". One decimal is enough
    // because the fractional options move in steps of 0.5.
    if (v == std::floor(v)) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

FotoLevels::FotoLevels(int carNumber) : _nAvto(carNumber) {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event& e) {
        // The target test ignores events that concern another object, and _built keeps a second
        // adding from building everything twice.
        if (e.target == this && !_built) init();
    });
}

FotoLevels::~FotoLevels() = default;

void FotoLevels::init() {
    _built = true;
    _background = addChild(std::make_shared<pf::Bitmap>("FotoLevels__Background"));
    _btnCars = addChild(libraryButton("Btn2ViborAvto", CARS_BTN_X, ROW_Y));
    _subs += _btnCars->addEventListener(pf::EventType::Click, [this](pf::Event&) { btCarsClickH(); });
    _btnMenu = addChild(libraryButton("MenuBt", MENU_X, MENU_Y));
    _subs += _btnMenu->addEventListener(pf::EventType::Click, [this](pf::Event&) { btMenuClickH(); });
    _btnFoto = addChild(libraryButton("BtnFotoOpen_1", PHOTO_BTN_X, ROW_Y));
    _subs += _btnFoto->addEventListener(pf::EventType::Click, [this](pf::Event&) { btLevelClickH(); });

    _tInfo = addChild(textLabel(172, 380, 606, 56, INFO_FONT));
    _tInfo->setWordWrap(true);
    _tInfo->name = "tInfo";
    info(MSG_OPEN);

    const char* labels[3] = {"Размер автомобиля", "Размер блоков", "Разница цвета"};
    for (int i = 0; i < 3; ++i) {
        auto l = addChild(textLabel(COL_X[i] - 72, LABEL_Y, 144, 22, OPTION_FONT));
        l->setText(labels[i]);
    }
    // The value labels must exist before refreshValues(), which returns without effect while the
    // first is null.
    for (int i = 0; i < 3; ++i) _values[i] = addChild(textLabel(COL_X[i] - 40, VALUE_Y, 80, 24, OPTION_FONT));
    refreshValues();

    _chekBlocks = addChild(libraryButton("ChekOut", CHECK_X, CHECK_Y));
    _subs += _chekBlocks->addEventListener(pf::EventType::Click, [this](pf::Event&) { chekBlocksClick(); });
    auto cl = addChild(textLabel(CHECK_X + 34, CHECK_Y + 5, 370, 22, CHECK_FONT));
    cl->setText("- Показывать препятствия (блоки)");

    addCarImg();

    // Created idle; it is started when the car menu or a level opens and stopped when one closes.
    _timerFL = std::make_unique<pf::Timer>(POLL_MS);
    _timerFL->onTimer = [this] { timerFLHandler(); };

    createButtons();

    mediaSource = std::make_unique<pf::picker::MediaSource>();
    // One listener each, however often the photo button is pressed.
    mediaSource->onSelect = [this](const pf::picker::MediaPromise& p) { imageSelected(p); };
    mediaSource->onCancel = [this] { browseCanceled(); };
}

void FotoLevels::createButtons() {
    // Rows are the options in the order of the labels, column 0 is up and column 1 is down. _steps
    // uses the same layout, and stepButton() relies on it.
    void (FotoLevels::*handlers[3][2])() = {{&FotoLevels::bt1DecSizeClick, &FotoLevels::bt2DecSizeClick},
                                            {&FotoLevels::bt1BlockSizeClick, &FotoLevels::bt2BlockSizeClick},
                                            {&FotoLevels::bt1DifferenceClick, &FotoLevels::bt2DifferenceClick}};
    for (int i = 0; i < 3; ++i) {
        for (int d = 0; d < 2; ++d) {
            auto b = addChild(libraryButton(d == 0 ? "BtUp" : "BtDown", COL_X[i], d == 0 ? UP_Y : DOWN_Y));
            // Copied so that the listener can hold it by value; the handlers array is gone once
            // this method returns.
            auto h = handlers[i][d];
            _subs += b->addEventListener(pf::EventType::Click, [this, h](pf::Event&) { (this->*h)(); });
            _steps[i][d] = b;
        }
    }
}

const pf::SimpleButtonPtr& FotoLevels::stepButton(int option, bool up) const { return _steps[option][up ? 0 : 1]; }
const pf::TextFieldPtr& FotoLevels::valueText(int option) const { return _values[option]; }

void FotoLevels::info(const std::string& text) {
    if (_tInfo) _tInfo->setText(text);
}

void FotoLevels::refreshValues() {
    if (!_values[0]) return;
    _values[0]->setText(valueString(_sizeDecrease));
    _values[1]->setText(valueString(_blockSize));
    _values[2]->setText(valueString(_difference));
}

// Parts of the picker that are rebuilt go under the screens open over it.
void FotoLevels::addUnderScreens(const pf::DisplayObjectPtr& obj) {
    // Starts at the top and drops to the lowest open screen. With 12 children and the car menu at
    // index 11, the new object goes in at 11 and the menu moves up to 12.
    int index = numChildren();
    for (const pf::DisplayObject* s : {static_cast<pf::DisplayObject*>(_level.get()),
                                       static_cast<pf::DisplayObject*>(_carsMenu.get())}) {
        if (!s) continue;
        int i = getChildIndex(s);
        if (i >= 0 && i < index) index = i;
    }
    addChildAt(obj, index);
}

// ---- options ----

namespace {
// One step of an option: acts only inside its range; plays the click and answers whether it did.
bool step(double& v, const Range& r, bool up) {
    // At a limit nothing changes and no click sounds: a size of 2.5 steps up to 3, and the next
    // press is refused.
    if (up ? v >= r.hi : v <= r.lo) return false;
    v += up ? r.step : -r.step;
    pf::sound::play("SoundLevCl");
    return true;
}
}  // namespace

void FotoLevels::bt1DecSizeClick() {
    if (step(_sizeDecrease, SIZE_RANGE, true)) refreshValues();
}

void FotoLevels::bt2DecSizeClick() {
    if (step(_sizeDecrease, SIZE_RANGE, false)) refreshValues();
}

void FotoLevels::bt1BlockSizeClick() {
    // step() works on a double, so the whole number goes through a copy. Steps of 5 keep it whole,
    // and the cast back loses nothing.
    double v = _blockSize;
    if (step(v, BLOCK_RANGE, true)) {
        _blockSize = static_cast<int>(v);
        refreshValues();
    }
}

void FotoLevels::bt2BlockSizeClick() {
    double v = _blockSize;
    if (!step(v, BLOCK_RANGE, false)) return;
    _blockSize = static_cast<int>(v);
    info(HINT_BLOCKS_DOWN);
    // Every shown block is a picture too: small ones are not offered while blocks are shown.
    if (_visibleBlocks && _blockSize < MIN_SHOWN_BLOCKS) _blockSize = MIN_SHOWN_BLOCKS;
    refreshValues();
}

void FotoLevels::bt1DifferenceClick() {
    if (!step(_difference, DIFF_RANGE, true)) return;
    info(HINT_DIFF_UP);
    refreshValues();
}

void FotoLevels::bt2DifferenceClick() {
    if (!step(_difference, DIFF_RANGE, false)) return;
    info(HINT_DIFF_DOWN);
    refreshValues();
}

void FotoLevels::chekBlocksClick() {
    pf::sound::play("SoundChekClick");
    _visibleBlocks = !_visibleBlocks;
    auto pic = std::make_shared<pf::Bitmap>(_visibleBlocks ? "ChekIn" : "ChekOut");
    // All four states get the new picture; one left out would show the old mark while hovering or
    // pressing.
    _chekBlocks->upState = pic;
    _chekBlocks->overState = pic;
    _chekBlocks->downState = pic;
    _chekBlocks->hitTestState = pic;
    if (_visibleBlocks) {
        info(HINT_SHOW);
        // The size is raised to the smallest one allowed with blocks shown, and it is not put back
        // when they are hidden again.
        if (_blockSize < MIN_SHOWN_BLOCKS) _blockSize = MIN_SHOWN_BLOCKS;
        refreshValues();
    }
}

// ---- car preview and car shop ----

void FotoLevels::addCarImg() {
    // The old pictures go first, or a second car would be drawn over the first.
    delCarImg();
    _avto = std::make_shared<Avto>(_nAvto);
    _preview = showCarPreview(*_avto, _coefBW, PREVIEW_X, PREVIEW_Y, [this](const pf::DisplayObjectPtr& pic) {
        pic->mouseEnabled = false;
        // Each picture goes in above the one before it, so the drawing order chosen by
        // showCarPreview() is kept.
        addUnderScreens(pic);
    });
}

void FotoLevels::delCarImg() { _preview.remove(); }

void FotoLevels::btCarsClickH() {
    // One menu at a time; a further click while it is open does nothing.
    if (_carsMenu) return;
    _carsMenu = std::make_shared<MenuCars>(_nAvto);
    addChild(_carsMenu);
    _timerFL->start();
    // timerFLHandler() builds the preview again, with the chosen car, when the menu closes.
    delCarImg();
}

// ---- photo ----

void FotoLevels::btLevelClickH() {
    if (pf::picker::MediaSource::isSupported()) {
        info(MSG_BROWSING);
        // With a browse already running only the message is renewed. A browse that cannot be
        // started is reported like a cancelled one.
        if (!mediaSource->browsing() && !mediaSource->browseForImage()) browseCanceled();
        return;
    }
    info(MSG_NO_BROWSING);
    _foto = testFoto();
    startFotoLevel();
}

void FotoLevels::imageSelected(const pf::picker::MediaPromise& promise) {
    // A new loader drops whatever an earlier one still had to deliver.
    imageLoader.reset();
    imageLoader = std::make_unique<pf::picker::ImageLoader>();
    // Set before load() so that the plan is there when the picture is processed.
    imageLoader->samples = levelSamples;
    if (promise.isAsync) {
        info(MSG_ASYNC);
        // Both handlers are in place before load(), so that no result can arrive unheard.
        imageLoader->onComplete = [this] { imageLoaded(); };
        imageLoader->onError = [this] { imageLoadFailed(); };
        imageLoader->load(promise);
        return;
    }
    info(MSG_SYNC);
    imageLoader->load(promise);
    // Without callbacks the content is read straight after load(); if there is none,
    // startFotoLevel() returns without effect.
    _foto = imageLoader->content();
    startFotoLevel();
}

void FotoLevels::imageLoaded() {
    info(MSG_LOADED);
    _foto = imageLoader ? imageLoader->content() : nullptr;
    startFotoLevel();
}

void FotoLevels::imageLoadFailed() { info(MSG_LOAD_FAILED); }

void FotoLevels::browseCanceled() { info(MSG_CANCELED); }

void FotoLevels::showThumbnail(const pf::picker::PhotoPtr& photo) {
    // The parent test spares a picture that has since moved into another container, such as a
    // level.
    if (_thumb && _thumb != photo && _thumb->parent() == this) _thumb->removeFromParent();
    _thumb = photo;
    photo->removeFromParent();
    photo->setPosition(THUMB_X, THUMB_Y);
    // Stretches the photo itself, not a copy; fotoLClickHandler() undoes this before a level gets
    // it.
    photo->setWidth(THUMB_W);
    photo->setHeight(THUMB_H);
    photo->mouseEnabled = false;
    addUnderScreens(photo);
}

void FotoLevels::startFotoLevel() {
    if (!_foto) return;
    _fWidth = _foto->naturalWidth();
    _fHeight = _foto->naturalHeight();
    // A photo exactly MIN_WIDTH wide passes. A narrower one still stays in _foto, and a start
    // button from an earlier photo may be on screen, so fotoLClickHandler() tests the width again.
    if (_fWidth < MIN_WIDTH) {
        info(MSG_TOO_SMALL);
        return;
    }
    // The open level keeps its own photo; the new one waits as the thumbnail.
    if (_foto != _levelFoto || !_level) showThumbnail(_foto);
    // Made when the first photo is accepted, then reused for later ones.
    if (!_btnFotoL) {
        _btnFotoL = libraryButton("StartBtn3", START_X, ROW_Y);
        _btnFotoL->name = "StartBtn3";
        addUnderScreens(_btnFotoL);
        _startSubs += _btnFotoL->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { fotoLDownHandler(); });
        _startSubs += _btnFotoL->addEventListener(pf::EventType::Click, [this](pf::Event&) {
            // The start runs first and the size is restored after it, so the button keeps its
            // pressed look while the level is built, and it also recovers when the start is
            // refused.
            fotoLClickHandler();
            fotoLUpHandler();
        });
    }
    _btnFotoL->setWidth(START_W);
    _btnFotoL->setHeight(START_H);
}

void FotoLevels::fotoLDownHandler() {
    _btnFotoL->setWidth(START_PRESSED_W);
    _btnFotoL->setHeight(START_PRESSED_H);
    info(MSG_LOADING_LEVEL);
}

void FotoLevels::fotoLClickHandler() {
    if (!_foto || _fWidth < MIN_WIDTH) {
        info(MSG_NEED_PHOTO);
        return;
    }
    // A level still open is taken down before its successor is built.
    if (_level) {
        _level->removeFromParent();
        _level.reset();
    }
    // The photo now belongs to the level. An empty _thumb later tells timerFLHandler() that no
    // newer photo has taken its place.
    if (_thumb == _foto) _thumb.reset();
    _foto->removeFromParent();
    // Takes off the thumbnail's stretch and offset so that the level gets the photo at natural
    // size from (0, 0).
    _foto->setScaleX(1);
    _foto->setScaleY(1);
    _foto->setPosition(0, 0);
    _levelFoto = _foto;
    if (levelMaker())
        _level = levelMaker()(_foto, _nAvto, _sizeDecrease, _blockSize, _difference, _visibleBlocks);
    else
        _level = std::make_shared<FotoLevel2>(_foto, _nAvto, _sizeDecrease, _blockSize, _difference, _visibleBlocks);
    if (!_level) return;
    addChild(_level);
    info(MSG_STARTED);
    _timerFL->start();
}

void FotoLevels::fotoLUpHandler() {
    _btnFotoL->setWidth(START_W);
    _btnFotoL->setHeight(START_H);
}

void FotoLevels::timerFLHandler() {
    if (_level && _level->alpha() < 1) {
        _level->removeFromParent();
        _level.reset();
        // The same photo can be started again, with other options; a photo accepted while the
        // level ran is the thumbnail already.
        auto back = _levelFoto;
        // The local copy keeps the photo alive past this reset. If photo B was accepted while A
        // was being played, _thumb holds B and A is not shown again.
        _levelFoto.reset();
        if (back && (!_thumb || _thumb == back)) showThumbnail(back);
        _timerFL->stop();
    }
    if (_carsMenu && _carsMenu->alpha() < 1) {
        // Read before the menu is released. A number outside 1 to COUNT_CARS keeps the car chosen
        // earlier.
        int car = _carsMenu->getCarNum();
        if (car >= 1 && car <= MenuCars::COUNT_CARS) _nAvto = car;
        _carsMenu->removeFromParent();
        _carsMenu.reset();
        // Comes after _nAvto is updated, since the preview is built from it.
        addCarImg();
        _timerFL->stop();
    }
}

// Removes nothing itself; an alpha below 1 is the same signal that timerFLHandler() reads from the
// screens opened here.
void FotoLevels::btMenuClickH() { setAlpha(0.3); }
