// Every text a screen shows stays inside the frame drawn for it, at the longest it can get:
// the level names on the main menu's buttons, the endless tiles, the level HUD's time and speed,
// the run HUD's lines and the car shop's descriptions.
#include <climits>

#include "Buttons.h"
#include "other/MenuCars.h"
#include "other/MenuForLevels2.h"
#include "other/NewLevelsInfo.h"
#include "scenarios/menu_fixture.h"

using menu_testing::MenuTest;

namespace {

// Where line i's glyphs lie on the stage.
pf::Rect lineOnStage(pf::TextField& t, std::size_t i) {
    pf::Rect r = t.lineBounds(i);
    pf::Point a = t.localToGlobal({r.x, r.y}), b = t.localToGlobal({r.x + r.w, r.y + r.h});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

struct Fit {
    std::string what;
    pf::TextFieldPtr field;
    pf::Rect frame;     // stage units; every line keeps `margin` inside it
    double margin = 3;
    bool centred = false;  // each line's middle on the frame's
};

void expectFits(const Fit& f) {
    SCOPED_TRACE(f.what);
    ASSERT_TRUE(f.field);
    const auto lines = f.field->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), f.field->lines().size());
    EXPECT_LE(f.field->lineBounds(lines.size() - 1).y, f.field->boxHeight()) << "the box drops the last line";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
        pf::Rect r = lineOnStage(*f.field, i);
        SCOPED_TRACE("line \"" + lines[i] + "\" at x " + std::to_string(r.x) + " w " + std::to_string(r.w) + ", y " +
                     std::to_string(r.y) + " h " + std::to_string(r.h) + " in frame x " + std::to_string(f.frame.x) +
                     " w " + std::to_string(f.frame.w) + ", y " + std::to_string(f.frame.y) + " h " +
                     std::to_string(f.frame.h));
        EXPECT_LE(r.w, f.field->boxWidth()) << "wider than its box";
        EXPECT_GE(r.x, f.frame.x + f.margin);
        EXPECT_LE(r.x + r.w, f.frame.x + f.frame.w - f.margin);
        EXPECT_GE(r.y, f.frame.y + f.margin);
        EXPECT_LE(r.y + r.h, f.frame.y + f.frame.h - f.margin);
        if (f.centred) {
            EXPECT_NEAR(r.x + r.w / 2, f.frame.x + f.frame.w / 2, 1);
        }
    }
}

testing::AssertionResult apart(const pf::Rect& a, const pf::Rect& b, double gap) {
    if (a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y || b.y + b.h + gap <= a.y)
        return testing::AssertionSuccess();
    auto str = [](const pf::Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
               std::to_string(r.h) + ")";
    };
    return testing::AssertionFailure() << str(a) << " and " << str(b) << " closer than " << gap;
}

class TextFit : public MenuTest {};

TEST_F(TextFit, EveryTextFitsItsFrameAtItsLongest) {
    std::vector<Fit> fits;

    // Main menu: the two lines of every level button inside its picture.
    startMenu();
    for (int n = 1; n <= Drovetta::COUNT_L; ++n) {
        auto face = std::dynamic_pointer_cast<pf::Sprite>(levelBtn(n)->upState);
        ASSERT_TRUE(face);
        auto title = std::dynamic_pointer_cast<pf::TextField>(face->getChildAt(1));
        fits.push_back({"level button " + std::to_string(n), title, face->getChildAt(0)->getBounds(nullptr), 3, true});
    }

    // Endless tiles, open and locked, with records as long as an int.
    click(300, 410);
    auto endless = child<MenuForLevels2>("clsLevels2");
    ASSERT_TRUE(endless);
    for (bool open : {true, false}) {
        std::vector<int> scores(SaveCarGame::SCORES_COUNT, open ? INT_MAX : 0);
        for (int n = 1; n <= MenuForLevels2::COUNT_NL; ++n) {
            scores[static_cast<std::size_t>(n)] = INT_MAX;
            auto tile = endless->tiles()[static_cast<std::size_t>(n - 1)];
            pf::TextFieldPtr text;
            pf::DisplayObjectPtr picture;
            for (auto& c : tile->children()) {
                if (c->name == "text") text = std::dynamic_pointer_cast<pf::TextField>(c);
                if (c->name == "picture") picture = c;
            }
            ASSERT_TRUE(text && picture);
            text->setText(MenuForLevels2::tileText(n, scores));
            fits.push_back({"tile " + std::to_string(n) + (open ? " open" : " locked"), text,
                            picture->getBounds(nullptr)});
            scores[static_cast<std::size_t>(n)] = open ? INT_MAX : 0;
        }
        for (auto& f : fits)
            if (f.what.starts_with("tile")) expectFits(f);
        std::erase_if(fits, [](const Fit& f) { return f.what.starts_with("tile"); });
    }

    // Car shop: every description centred on the board, clear of its rim.
    click(140, 285);
    auto shop = endless->carShop();
    ASSERT_TRUE(shop);
    const pf::Rect board{66, 250, 668, 84};
    for (int car = 1; car <= MenuCars::COUNT_CARS; ++car) {
        // The shelf scrolls; a click on a button off screen is what a scroll and a tap give.
        pf::Event e{pf::EventType::Click};
        e.target = shop->carButton(car).get();
        shop->carButton(car)->dispatchBubbling(e);
        // Only the description line, not the price below it.
        Fit f{"shop car " + std::to_string(car), shop->descriptionLine(), {board.x, board.y, board.w, 40}, 3, true};
        expectFits(f);
    }
    for (auto& f : fits) expectFits(f);
}

TEST_F(TextFit, LevelHudTimeAndSpeedStayApartInsideTheirPanel) {
    auto hud = std::make_shared<Buttons>(7);
    stage().addChild(hud);
    auto named = [&](const std::string& n) {
        for (auto& c : hud->children())
            if (c->name == n) return c;
        return pf::DisplayObjectPtr();
    };
    auto time = std::dynamic_pointer_cast<pf::TextField>(named("_timeInf"));
    auto speed = std::dynamic_pointer_cast<pf::TextField>(named("_textInfo"));
    ASSERT_TRUE(time && speed);
    const pf::Rect panel = named("_infoBlock")->getBounds(nullptr);
    // An hour and a half on the clock, a three-figure speed.
    time->setText("Время: 9999с.");
    hud->setSpeedInfo(999);
    expectFits({"time", time, panel, 4});
    expectFits({"speed", speed, panel, 4});
    EXPECT_TRUE(apart(lineOnStage(*time, 0), lineOnStage(*speed, 0), 8));
}

TEST_F(TextFit, RunHudLinesStayApart) {
    SaveCarGame::init();
    SaveCarGame::setNewScore(9999999, 1);
    SaveCarGame::moneyGame(99999999);
    auto hud = std::make_shared<NewLevelsInfo>(1);
    stage().addChild(hud);
    hud->setMoneyCoef(100);
    hud->setDistance(static_cast<int>(9999999 * NewLevelsInfo::PX_PER_METRE));
    auto d = hud->distanceText(), r = hud->recordText(), p = hud->purseText();
    for (auto& t : {d, r, p}) {
        SCOPED_TRACE(t->text());
        EXPECT_LE(t->textWidth(), t->boxWidth());
        EXPECT_LE(t->lineBounds(0).y + t->lineBounds(0).h, t->boxHeight() + 2);
        EXPECT_TRUE(t->format().outline) << "readable over clouds and over dark ground";
    }
    EXPECT_TRUE(apart(lineOnStage(*d, 0), lineOnStage(*r, 0), 1)) << "distance and record";
    EXPECT_TRUE(apart(lineOnStage(*r, 0), lineOnStage(*p, 0), 1)) << "record and purse";
    EXPECT_TRUE(apart(hud->coin()->getBounds(nullptr), lineOnStage(*r, 0), 1)) << "coin and record";
}

}  // namespace
