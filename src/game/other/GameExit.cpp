/*
 * Builds an exit dialog the first time it is put on a stage. One button quits the application; the
 * other only lowers the dialog's alpha to CLOSE_ALPHA and leaves its removal to whoever polls that
 * value.
 */
#include "other/GameExit.h"

#include "other/Reklama.h"
#include "platform/app/App.h"
#include "platform/display/Bitmap.h"

GameExit::GameExit() {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event&) { addedHandler(); });
}

void GameExit::addedHandler() {
    // Putting the same dialog on a stage again must not create a second background and a second
    // pair of buttons.
    if (_built) return;
    _built = true;
    auto bg = addChild(std::make_shared<pf::Bitmap>("GameExit__Background"));
    bg->setAlpha(0.95);
    Reklama::showB();

    _btExit = addChild(pf::SimpleButton::fromLibrary("BtExit1"));
    _btExit->setPosition(540, 300);
    _btExit->setScale(1.2);
    _subs += _btExit->addEventListener(pf::EventType::Click, [this](pf::Event&) { exitClickH(); });

    _btMenu = addChild(pf::SimpleButton::fromLibrary("BtMenu1"));
    _btMenu->setPosition(260, 300);
    _btMenu->setScale(1.2);
    _subs += _btMenu->addEventListener(pf::EventType::Click, [this](pf::Event&) { menuClickH(); });
}

void GameExit::exitClickH() {
    // Nothing to save: the save file is rewritten at every change.
    if (auto* app = pf::App::instance()) app->quit();
}

void GameExit::menuClickH() {
    _btMenu->setScale(1);
    Reklama::hideB();
    setAlpha(CLOSE_ALPHA);
}
