/*
 * Builds the credits button once it reaches a stage and toggles a panel of credits from it. The
 * panel hangs on the stage, not on this sprite, so it is tracked in _autors and taken down
 * explicitly. A press on the button, a click on the panel and the back key all end in
 * closeAutors(), while only a press on the button in its closed look builds a new panel.
 */
#include "other/About.h"

#include "platform/display/Stage.h"
#include "platform/input/Input.h"

const char* const About::CREDITS =
    "Студия «Дроветта», г. Нижний Новгород\n"
    "Автор: Егор Валентинович Дроздов\n"
    "Автор: Вероника Сергеевна Ветлугина\n"
    "Музыка: «Пыльный серпантин», композитор Тимур Осокин, osokin-music.example.org; "
    "veter-zvuk.example.org, Лада Ветрова, «Окраина»\n"
    " Рисунки, фоны: kartinki-arhiv.example.org, fony-i-tekstury.example.org\n"
    " Звуки: zvuki-dlya-igr.example.org";

namespace {
constexpr double PANEL_X = 10, PANEL_Y = 50, PANEL_W = 780, PANEL_H = 380;
constexpr std::uint32_t PANEL_COLOR = 0xFFFEB6;
}  // namespace

About::About() {
    _subs += addEventListener(pf::EventType::AddedToStage, [this](pf::Event&) { addedHandler(); });
}

About::~About() {
    // The stage holds the panel as its child, so it would stay on screen after this sprite is
    // gone.
    if (_autors) _autors->removeFromParent();
}

void About::addedHandler() {
    // AddedToStage comes again on a later re-adding; without the flag a second button and second
    // listeners would pile up.
    if (_built) return;
    _built = true;
    _aboutSozdBtn = addChild(pf::SimpleButton::fromLibrary("SozdBtn"));
    _aboutSozdBtn->setPosition(BTN_X, BTN_Y);
    setClosedLook();
    _subs += _aboutSozdBtn->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { aboutDownH(); });
    if (auto st = pf::Stage::current()) {
        _keySub = st->addEventListener(pf::EventType::KeyDown, [this](pf::Event& e) {
            if (e.keyCode != pf::Input::BACK_KEY) return;
            setClosedLook();
            closeAutors();
        });
    }
}

void About::setClosedLook() {
    _aboutSozdBtn->setWidth(110);
    _aboutSozdBtn->setHeight(30);
    _aboutSozdBtn->setAlpha(0.5);
}

void About::setOpenLook() {
    _aboutSozdBtn->setWidth(100);
    _aboutSozdBtn->setHeight(28);
    _aboutSozdBtn->setAlpha(1);
}

void About::aboutDownH() {
    // At 110 wide the test passes and setOpenLook() makes it exactly 100, so the next call fails
    // the test and closes.
    if (_aboutSozdBtn->width() > 100) {
        setOpenLook();
        closeAutors();
        auto st = pf::Stage::current();
        if (!st) return;
        _autors = std::make_shared<pf::Sprite>();
        _autors->setPosition(PANEL_X, PANEL_Y);
        _autors->graphics().beginFill(PANEL_COLOR, 1);
        _autors->graphics().drawRect(0, 0, PANEL_W, PANEL_H);
        _autors->graphics().endFill();
        auto text = _autors->addChild(std::make_shared<pf::TextField>(PANEL_W, PANEL_H));
        text->setFormat(pf::TextFormat{.font = "Arial", .size = 18, .color = 0x000000, .bold = true});
        text->setWordWrap(true);
        text->setText(CREDITS);
        text->mouseEnabled = false;
        _autors->name = "autors";
        _autors->setAlpha(0.9);
        st->addChild(_autors);
        // With the button at width 100, this call takes the closing branch.
        _autorsClick = _autors->addEventListener(pf::EventType::Click, [this](pf::Event&) { aboutDownH(); });
    } else {
        setClosedLook();
        closeAutors();
    }
}

void About::closeAutors() {
    // Also runs with no panel open, as on every opening, hence the null test below.
    _autorsClick.cancel();
    if (_autors) _autors->removeFromParent();
    _autors.reset();
}
