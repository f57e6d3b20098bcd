#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"

// The credits button at the top right of the main menu and the credits panel it opens over
// every screen. The button's width tells the state: wider than 100 is closed.
class About : public pf::Sprite {
public:
    About();
    ~About() override;

    static constexpr double BTN_X = 740, BTN_Y = 18;
    static const char* const CREDITS;

private:
    void addedHandler();
    void aboutDownH();
    void closeAutors();
    void setClosedLook();
    void setOpenLook();

    bool _built = false;
    pf::SimpleButtonPtr _aboutSozdBtn;
    pf::SpritePtr _autors;
    pf::Subscription _autorsClick;
    pf::Subscription _keySub;
    pf::Subscriptions _subs;
};
