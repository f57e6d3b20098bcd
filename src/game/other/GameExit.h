#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"

// The exit dialog over whatever is shown: exit ends the application, return closes the dialog
// (alpha 0.8, and the main menu's poll takes it away).
class GameExit : public pf::Sprite {
public:
    GameExit();

    static constexpr double CLOSE_ALPHA = 0.8;

private:
    void addedHandler();
    void exitClickH();
    void menuClickH();

    bool _built = false;
    pf::SimpleButtonPtr _btExit, _btMenu;
    pf::Subscriptions _subs;
};
