#pragma once

#include <string>

#include "platform/display/DisplayObject.h"

// The music of the level choice: plays "assets/muz3.mp3" once from its start while it is on
// the stage, and stops it when it leaves.
class MenuMusic : public pf::Sprite {
public:
    MenuMusic();
    ~MenuMusic() override;

    static constexpr const char* FILE = "assets/muz3.mp3";

private:
    void addedHandler();
    void removedHandler();

    std::string _fonmusic = FILE;
    int _channel = 0;  // the music start that is ours; 0 while we are not playing
    pf::Subscriptions _subs;
};
