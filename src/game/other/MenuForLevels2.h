#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Avto.h"
#include "other/CarPreview.h"
#include "other/MenuCars.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"

// The endless-level menu behind the main menu's tab "Бесконечные уровни": seven tiles with
// their records and locks, START, a car shop of its own and a car preview. It owns the
// endless level it starts until that level's close signal, which its 900 ms poll looks for.
// It gives no close signal itself: the main menu removes it, and whatever it has open
// (a level, its car shop) goes with it.
class MenuForLevels2 : public pf::Sprite {
public:
    explicit MenuForLevels2(int carNumber);
    ~MenuForLevels2() override;

    static constexpr int WIDTH = 800, HEIGHT = 450;
    static constexpr int COUNT_NL = 7;
    static constexpr double POLL_MS = 900;
    static constexpr double ALPHA_TILE = 0.6, ALPHA_CHOSEN = 1;
    // The main menu's bottom strip (tabs, photo button, purse) stays uncovered below this.
    static constexpr double STRIP_Y = 390;

    // What tile n shows and whether it is open, from the record slots as they are now.
    static bool isOpen(int n, const std::vector<int>& scores);
    static std::string tileText(int n, const std::vector<int>& scores);

    // Where START gets its endless level from: the endless factory unless replaced (tests put
    // a stand-in here). Null restores the factory.
    using LevelMaker = std::function<std::shared_ptr<pf::Sprite>(int level, int carNumber)>;
    static void setLevelMaker(LevelMaker maker);

    // Read-only views for tests.
    int carNumber() const { return _numAvto; }
    int chosenLevel() const { return _numLevel; }
    const std::vector<std::shared_ptr<pf::Sprite>>& tiles() const { return _massNLevels; }
    const std::shared_ptr<pf::Sprite>& level() const { return _level; }
    const std::shared_ptr<MenuCars>& carShop() const { return _carsMenu; }
    const pf::DisplayObjectPtr& previewCarcase() const { return _preview.carcase; }
    bool polling() const { return _timerSlow && _timerSlow->running(); }

private:
    void init();
    void createNewLevels();
    void DeleteMenuLevels();
    void addCarImg();
    void delCarImg();
    void remove();

    void selectLDownHandler(pf::DisplayObject* tile);
    void MMHandler(pf::Event& e);
    void TOutHandler();
    void levelBtnHandler();
    void levelBtnUpHandler();
    void btCarsClickH();
    void timerSlHandler();

    int _numAvto = 1;
    int _numLevel = 1;
    bool _built = false;
    double _oldX;
    std::vector<std::shared_ptr<pf::Sprite>> _massNLevels;
    std::shared_ptr<pf::Sprite> _level;
    std::shared_ptr<MenuCars> _carsMenu;
    pf::BitmapPtr _backImg;
    pf::SimpleButtonPtr _levelBtn, _btnCars;
    std::unique_ptr<pf::Timer> _timerSlow;
    pf::TextFormat _tFormat;

    std::shared_ptr<Avto> _avto2;
    CarPreviewPictures _preview;  // carcase, wheels and driver figure of the preview
    double _coefBW = 0.8;

    pf::Subscriptions _subs;
    pf::Subscriptions _stageSubs;  // START's spring-back while the menu is on the stage
    pf::Subscriptions _tileSubs;   // tile presses and the row drag while tiles are shown
};
