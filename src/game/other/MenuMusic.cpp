/*
 * Starts one track when the sprite joins the stage and keeps the start count as its receipt;
 * leaving the stage or destruction clears the receipt and ends the playing.
 */
#include "other/MenuMusic.h"

#include "platform/sound/Sound.h"

MenuMusic::MenuMusic() {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event&) { addedHandler(); });
    _subs += addEventListener(pf::EventType::RemovedFromStage, [this](pf::Event&) { removedHandler(); });
}

MenuMusic::~MenuMusic() { removedHandler(); }

void MenuMusic::addedHandler() {
    // A nonzero receipt means our start still stands, so the track is not begun again.
    if (_channel) return;
    pf::sound::music::play(_fonmusic);
    _channel = pf::sound::music::startCount();
}

void MenuMusic::removedHandler() {
    // Stop only our own playing: a level may have started its music since.
    if (_channel && _channel == pf::sound::music::startCount() && pf::sound::music::current() == _fonmusic)
        pf::sound::music::stop();
    _channel = 0;
}
