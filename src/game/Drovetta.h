#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"

#include "Avto.h"
#include "other/CarPreview.h"
#include "other/FotoLevels.h"
#include "other/MenuCars.h"
#include "other/MenuForLevels2.h"

namespace pf {
class App;
}
class About;
class GameExit;
class MenuMusic;

// The main menu and the game's start-up: the purse, the 20 ordinary level buttons, START, the
// mode tabs, the photo button, the credits and car-choice buttons and the car preview. It owns
// every screen opened from it and learns that one is done only from its close signal (alpha
// below 1), which its 700 ms poll looks for.
class Drovetta : public pf::Sprite {
public:
    Drovetta();
    ~Drovetta() override;

    static constexpr int STAGE_W = 800, STAGE_H = 450;
    static constexpr int COUNT_L = 20;
    static constexpr double MENU_TIMER_MS = 2000, POLL_MS = 700;

    // Level button alphas: greyed, selectable, selected.
    static constexpr double ALPHA_LOCKED = 0.2, ALPHA_OPEN = 0.6, ALPHA_CHOSEN = 1;

    // Title of level n (1..20) as its button shows it, blanks and line break included.
    static std::string levelTitle(int n);
    static std::string moneyText(int money);

    // Where START gets its level from: the level factory unless replaced (tests put a stand-in
    // screen here). Null restores the factory.
    using LevelMaker = std::function<std::shared_ptr<pf::Sprite>(int levelNumber, int carNumber)>;
    static void setLevelMaker(LevelMaker maker);

private:
    void createLevelButton();
    void showLevelButtons();
    void removeLevelButtons();
    void addColorLevels();
    void sozdLevelsBtns(int active);
    void addCarImg();
    void delCarImg();
    void addUnderScreens(const pf::DisplayObjectPtr& obj);
    bool endlessOpen() const { return _clsLevels2 != nullptr; }

    void numLevelBtnHandler(pf::DisplayObject* btn, pf::Event& e);
    void touchMoveHandler(pf::Event& e);
    void levelBtnHandler();
    void levelBtnUpHandler();
    void btLevels1Handler();
    void btLevels2Handler();
    void btCarsClickH();
    void fotoLClickHandler();
    void onKeyDown(pf::Event& e);
    void timerHandler();
    void timer2Handler();

    int _numAvto = 1;
    int _numLevel = 1;
    int _countProid = 0;
    std::vector<pf::SimpleButtonPtr> _massLevelBtn;
    std::shared_ptr<pf::Sprite> _level;
    std::shared_ptr<MenuCars> _carsMenu;
    std::shared_ptr<MenuForLevels2> _clsLevels2;
    std::shared_ptr<FotoLevels> _fotoLevels;
    std::shared_ptr<GameExit> _gExit;
    std::shared_ptr<MenuMusic> _menuMusic;
    std::shared_ptr<pf::Sprite> _btnLevels1, _btnLevels2;
    int _oldMoneyGame = 0;
    double _sButPositionX = 0;
    std::shared_ptr<Avto> _avto2;
    CarPreviewPictures _preview;  // carcase, wheels and driver figure of the preview
    double _coefBW = 0.8;

    pf::TextFieldPtr _moneyInf, _carInfo;
    pf::SimpleButtonPtr _levelBtn, _btnCars;
    std::shared_ptr<pf::Sprite> _btnFotoL;
    std::shared_ptr<About> _about;
    bool _startPressed = false;

    std::unique_ptr<pf::Timer> _menuTimer, _menuTimer2;
    pf::Subscriptions _subs;
    pf::Subscriptions _levelSubs;  // listeners of the level buttons shown now
    pf::Subscriptions _tabSubs;    // listeners of the tab pair shown now
    pf::Subscription _keySub;
};

// Builds the game on an app exactly as the executable starts it: the main menu on its stage.
std::shared_ptr<Drovetta> startDrovetta(pf::App& app);
// Ordinary level n (endless level n when `endless`) with car `car`, started at once over the main
// menu as START would: for the headless runner and for measuring a level in a window. The car is
// not bought; null when there is no such level.
std::shared_ptr<pf::Sprite> startLevelOverMenu(Drovetta& game, int n, bool endless, int car);
