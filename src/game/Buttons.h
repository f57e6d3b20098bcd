#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"

// The level HUD: gas and brake pedals, Menu and Restart, the pause button (levels 4 and 80),
// the music toggle, speed and time readouts, the level music and the race clock. At the finish
// it becomes the result panel and pays the award.
//
// It never calls the level: the level polls getGazMov / getIsRestart / getIsMenu / getPause
// every frame and feeds setSpeedInfo. Level numbers: 1 to 20 ordinary, 80 endless and photo.
class Buttons : public pf::Sprite {
public:
    // Level number that pays the photo award and marks nothing passed.
    static constexpr int FREE_LEVEL = 80;
    static constexpr const char* MUSIC_FILE = "assets/muz1.mp3";

    explicit Buttons(int numLevel);
    ~Buttons() override;

    int getGazMov() const { return _gazMov; }  // 1 gas, -1 brake, 0 none
    bool getIsRestart() const { return _restart; }
    void setIsRestart(bool value) { _restart = value; }
    bool getIsMenu() const { return _isMenu; }
    void setIsMenu(bool value) { _isMenu = value; }
    bool getPause() const { return _isPause; }

    // Shows the HUD speed (unsigned) and keeps the maximum; nothing once finished.
    void setSpeedInfo(int speed);
    // Turns the HUD into the result panel and pays the award, once.
    void finish();

private:
    void gazBtnTouchHandler(pf::Event& e);
    void gazBtnTouchOutHandler(pf::Event& e);
    void tormBtnTouchHandler(pf::Event& e);
    void tormBtnTouchOutHandler(pf::Event& e);
    void menuBtnDownHandler(pf::Event& e);
    void menuBtnUpHandler(pf::Event& e);
    void restBtnDownHandler(pf::Event& e);
    void restBtnUpHandler(pf::Event& e);
    void pauseBtDowhH(pf::Event& e);
    void soundBtHandler(pf::Event& e);
    void keyDownHandler(pf::Event& e);
    void timerHandler();

    void showTime(int seconds);
    bool hasPauseButton() const { return _numLevel == FREE_LEVEL || _numLevel == 4; }

    int _gazMov = 0;
    bool _restart = false;
    bool _isMenu = false;
    bool _isPause = false;
    bool _isFinish = false;
    bool _menuDone = false;  // Menu pressed: the HUD is being dropped
    int _numLevel;
    int _maxSpeed = 0;
    pf::Timer _clockTimer{1000};
    std::string _fonmusic = MUSIC_FILE;
    bool _channel = false;  // our music stream is alive (not dropped by Menu)
    int _pausePosition = 0;

    std::shared_ptr<pf::Bitmap> _gazBtn;
    std::shared_ptr<pf::Bitmap> _tormozBtn;
    std::shared_ptr<pf::SimpleButton> _menuBtn;
    std::shared_ptr<pf::Bitmap> _restartBtn;
    std::shared_ptr<pf::Bitmap> _pauseBtn;  // null where the level has no pause
    std::shared_ptr<pf::Bitmap> _fin;
    std::shared_ptr<pf::Bitmap> _infoBlock;
    std::shared_ptr<pf::TextField> _textInfo;
    std::shared_ptr<pf::TextField> _timeInf;
    std::shared_ptr<pf::Bitmap> _soundBtn;

    pf::Subscriptions _subs;
    pf::Subscription _stageSub;
    pf::Subscription _keySub;
};
