// The endless-level menu behind the main menu's tab: tiles with records and locks, START on
// a chosen tile, the return through the level's close signal, its own car shop, and the
// tab back to the ordinary levels.
#include "scenarios/menu_fixture.h"

#include "NewLevels/NewL1.h"
#include "other/MenuCars.h"
#include "other/MenuForLevels2.h"
#include "platform/display/Bitmap.h"
#include "platform/input/Input.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using menu_testing::StandInLevel;

namespace {

class EndlessMenu : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        MenuForLevels2::setLevelMaker([this](int level, int car) {
            auto l = std::make_shared<StandInLevel>(level, car);
            endless.push_back(l);
            return l;
        });
    }
    void TearDown() override {
        MenuForLevels2::setLevelMaker(nullptr);
        endless.clear();
        MenuTest::TearDown();
    }

    void openEndlessTab() { click(300, 410); }
    void openOrdinaryTab() { click(100, 410); }
    std::shared_ptr<MenuForLevels2> endlessMenu() const { return child<MenuForLevels2>("clsLevels2"); }
    std::shared_ptr<pf::Sprite> tile(int n) const {
        auto m = endlessMenu();
        return m && m->tiles().size() == MenuForLevels2::COUNT_NL ? m->tiles()[static_cast<std::size_t>(n - 1)]
                                                                  : nullptr;
    }
    std::string tileText(int n) const {
        auto t = tile(n);
        if (!t) return {};
        for (auto& c : t->children())
            if (auto tf = std::dynamic_pointer_cast<pf::TextField>(c)) return tf->text();
        return {};
    }
    void clickTile(int n) {
        pf::Rect r = tile(n)->getBounds(nullptr);
        click(r.x + r.w / 2, 100);
    }
    static bool shows(const std::shared_ptr<pf::Sprite>& root, const std::string& picture) {
        for (auto& c : root->children())
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName() == picture) return true;
        return false;
    }
    static pf::DisplayObjectPtr named(const std::shared_ptr<pf::Sprite>& root, const std::string& name) {
        for (auto& c : root->children())
            if (c->name == name) return c;
        return nullptr;
    }
    static void seedRecords(const std::vector<std::pair<unsigned, int>>& slots) {
        SaveCarGame::init();
        for (auto [slot, value] : slots) SaveCarGame::setNewScore(value, slot);
    }

    std::vector<std::shared_ptr<StandInLevel>> endless;
};

TEST_F(EndlessMenu, TabShowsSevenTilesWithRecordsAndLocksOverTheMenu) {
    startMenu();
    openEndlessTab();
    auto m = endlessMenu();
    ASSERT_TRUE(m);
    EXPECT_EQ(menu->getChildAt(menu->numChildren() - 1), m) << "over everything, the tabs too";
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_EQ(countOf<MenuMusic>(), 0);
    EXPECT_EQ(child("btnLevels2")->alpha(), 1);

    // A new player: 52 zero slots on disk, only tile 1 open.
    EXPECT_EQ(SaveCarGame::lastScores(), std::vector<int>(52, 0));
    EXPECT_EQ(tileText(1), " Простые препятствия\n\n Рекорд: 0 m");
    EXPECT_EQ(tileText(2), "       РАКЕТНЫЙ УДАР\n\nПройдите более 500м\nв предыдущем уровне\n\n Рекорд: 0 m");
    EXPECT_EQ(tileText(4), "            В ГОРОДЕ\n\nПройдите более 1000м\nв предыдущем уровне\n\n Рекорд: 0 m");
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(tile(n)->name, "Lock") << n;
    EXPECT_EQ(tile(1)->alpha(), 1);
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(tile(n)->alpha(), 0.6) << n;
    // The row: x = -60 + n (w + 30), w the tile's width with its text box laid on it.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_DOUBLE_EQ(tile(n)->x(), -60 + n * (tile(n)->width() + 30)) << n;
        EXPECT_DOUBLE_EQ(tile(n)->y(), 100) << n;
    }
    // The bottom strip stays the main menu's: its tabs take presses under the endless menu.
    EXPECT_TRUE(child<pf::Sprite>("btnLevels1")->contains(stage().hitTarget(100, 410)));
    EXPECT_TRUE(child<pf::Sprite>("btnFotoL")->contains(stage().hitTarget(504, 410)));
    EXPECT_TRUE(m->contains(stage().hitTarget(400, 200)));
    const char* dir = std::getenv("DROVETTA_SHOTS");
    if (dir) {
        advanceMs(1000);
        app->saveScreenshot(std::string(dir) + "/endless-menu.png");
    }
}

struct Threshold {
    unsigned slot;
    int record;
    int tile;
    bool open;
};

TEST_F(EndlessMenu, EachTileOpensOnlyAboveItsThreshold) {
    const Threshold cases[] = {
        {1, 500, 2, false},  {1, 501, 2, true},  {2, 500, 3, false},  {2, 501, 3, true},
        {3, 1000, 4, false}, {3, 1001, 4, true}, {4, 1000, 5, false}, {4, 1001, 5, true},
        {5, 1000, 6, false}, {5, 1001, 6, true}, {6, 1000, 7, false}, {6, 1001, 7, true},
    };
    startMenu();
    for (const Threshold& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " at " + std::to_string(c.record));
        SaveCarGame::setNewScore(c.record, c.slot);
        openOrdinaryTab();
        openEndlessTab();  // a new menu reads the slots afresh
        EXPECT_EQ(tile(c.tile)->name != "Lock", c.open);
        // The record line is the slot of the tile's own number.
        EXPECT_NE(tileText(c.tile - 1).find("Рекорд: " + std::to_string(c.record) + " m"), std::string::npos);
    }
}

TEST_F(EndlessMenu, StartRunsTheChosenOpenTileAndTheTilesComeBackWithTheNewRecord) {
    seedRecords({{1, 480}});
    startMenu();
    openEndlessTab();
    auto m = endlessMenu();

    // A locked tile can be chosen, but START starts nothing on it.
    int clicks = pf::sound::playCount("SoundLevCl");
    clickTile(2);
    EXPECT_EQ(pf::sound::playCount("SoundLevCl"), clicks + 1);
    EXPECT_EQ(tile(2)->alpha(), 1);
    EXPECT_EQ(tile(1)->alpha(), 0.6);
    int engines = pf::sound::playCount("EngRevMP3");
    press(670, 285);
    EXPECT_EQ(named(m, "levelBtn")->width(), 150);
    release(670, 285);
    EXPECT_EQ(named(m, "levelBtn")->width(), 180);
    EXPECT_TRUE(endless.empty());
    EXPECT_EQ(pf::sound::playCount("EngRevMP3"), engines);

    clickTile(1);
    clickStart();
    ASSERT_EQ(endless.size(), 1u);
    auto run = endless.back();
    EXPECT_EQ(run->level, 1);
    EXPECT_EQ(run->car, 1);
    EXPECT_EQ(pf::sound::playCount("EngRevMP3"), engines + 1);
    EXPECT_EQ(m->getChildAt(m->numChildren() - 1), run);
    EXPECT_TRUE(m->tiles().empty());
    clickStart();  // on the level now: nothing more starts
    EXPECT_EQ(endless.size(), 1u);

    // The run beats the record; its close signal brings the tiles back within 900 ms.
    SaveCarGame::setNewScore(620, 1);
    run->close();
    clickStart();  // after the close, before the poll: nothing starts
    EXPECT_EQ(endless.size(), 1u);
    advanceMs(MenuForLevels2::POLL_MS + 20);
    ASSERT_EQ(m->tiles().size(), 7u);
    EXPECT_EQ(m->level(), nullptr);
    EXPECT_NE(tileText(1).find("Рекорд: 620 m"), std::string::npos);
    EXPECT_EQ(tile(2)->name, "tile2") << "above 500: the next tile opens";
    EXPECT_EQ(tile(1)->alpha(), 1) << "the choice survives the rebuild";
    // The main menu does not take the endless level for one of its own.
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_TRUE(levels.empty());
}

TEST_F(EndlessMenu, ItsCarShopChoosesTheCarForEndlessLevelsOnly) {
    startMenu();
    SaveCarGame::moneyGame(5000);
    openEndlessTab();
    auto m = endlessMenu();
    EXPECT_TRUE(shows(m, "carcase01_3"));
    click(140, 285);  // its car-choice button, over the main menu's
    auto shop = m->carShop();
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shows(m, "carcase01_3"));
    click(290, 99);   // car 2
    click(690, 380);  // buy
    click(690, 380);  // choose
    advanceMs(MenuForLevels2::POLL_MS + 20);
    EXPECT_FALSE(m->carShop());
    EXPECT_EQ(m->carNumber(), 2);
    EXPECT_TRUE(shows(m, "carcase02"));
    clickTile(1);
    clickStart();
    ASSERT_EQ(endless.size(), 1u);
    EXPECT_EQ(endless.back()->car, 2);
    endless.back()->close();
    advanceMs(MenuForLevels2::POLL_MS + 20);

    // Back to the ordinary levels: the buttons, the music and the main menu's own car.
    openOrdinaryTab();
    EXPECT_FALSE(endlessMenu());
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_EQ(countOf<MenuMusic>(), 1);
    EXPECT_TRUE(shows(menu, "carcase01_3"));
    EXPECT_FALSE(shows(menu, "carcase02"));
    clickLevel(2);
    clickStart();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(lastLevel()->car, 1);
}

TEST_F(EndlessMenu, RemovingTheMenuTakesDownWhatItHasOpen) {
    startMenu();
    openEndlessTab();
    std::weak_ptr<MenuForLevels2> m = endlessMenu();
    clickTile(1);
    clickStart();
    ASSERT_EQ(endless.size(), 1u);
    std::weak_ptr<StandInLevel> run = endless.back();
    endless.clear();
    // The main menu takes the endless menu away (its tab "Обычные уровни") with the level up.
    m.lock()->removeFromParent();
    EXPECT_FALSE(run.lock()) << "no endless level may run on unseen";
    EXPECT_FALSE(m.lock()->polling());

    openOrdinaryTab();
    EXPECT_FALSE(m.lock()) << "the main menu let the endless menu go";
    openEndlessTab();
    auto m2 = endlessMenu();
    click(140, 285);
    std::weak_ptr<MenuCars> shop = m2->carShop();
    ASSERT_TRUE(shop.lock());
    m2->removeFromParent();
    EXPECT_FALSE(shop.lock()) << "nor its car shop";
}

TEST_F(EndlessMenu, TheRowDragsOnlyInTheTopBandAndWithinItsBounds) {
    startMenu();
    openEndlessTab();
    auto first = [&] { return tile(1)->x(); };
    auto last = [&] { return tile(7)->x(); };
    const int M = pf::Input::MOUSE_ID;
    double x0 = first();
    // Below y 160 nothing moves.
    input().pointerDown(M, 400, 200);
    input().pointerMove(M, 300, 200);
    input().pointerUp(M, 300, 200);
    EXPECT_DOUBLE_EQ(first(), x0);
    // The first move in the band only records the pointer; then the row follows it.
    input().pointerDown(M, 400, 120);
    input().pointerMove(M, 400, 120);
    input().pointerMove(M, 300, 120);
    EXPECT_DOUBLE_EQ(first(), x0 - 100);
    // To the right only while the first tile is left of 200.
    for (double x = 350; x <= 800; x += 50) input().pointerMove(M, x, 120);
    input().pointerUp(M, 800, 120);
    EXPECT_GE(first(), 200);
    EXPECT_LT(first(), 250);
    // To the left only while the last tile is right of 500: finger sweeps, each lift a touch-out
    // that forgets the pointer, so the next sweep starts afresh.
    for (int sweep = 0; sweep < 6; ++sweep) {
        input().pointerDown(1, 790, 150);
        for (double x = 740; x >= 40; x -= 50) input().pointerMove(1, x, 150);
        input().pointerUp(1, 40, 150);
    }
    EXPECT_LE(last(), 500);
    EXPECT_GT(last(), 450);
    EXPECT_DOUBLE_EQ(first() - last(), tile(1)->x() - tile(7)->x());
}

// A mouse is a finger only while its button is down: hovering over the row moves nothing,
// and the tile chosen is the one under the press.
TEST_F(EndlessMenu, AHoveringMouseLeavesTheRowAndTheChoiceAlone) {
    seedRecords({{1, 501}});
    startMenu();
    openEndlessTab();
    std::vector<double> xs;
    for (int n = 1; n <= 7; ++n) xs.push_back(tile(n)->x());
    const int M = pf::Input::MOUSE_ID;
    for (double x = 100; x <= 760; x += 20) input().hover(x, 100);
    for (double x = 760; x >= 40; x -= 35) input().hover(x, 130);
    for (int n = 1; n <= 7; ++n) EXPECT_DOUBLE_EQ(tile(n)->x(), xs[static_cast<std::size_t>(n - 1)]) << n;
    pf::Rect r = tile(2)->getBounds(nullptr);
    input().hover(r.x + r.w / 2, 100);
    input().pointerDown(M, r.x + r.w / 2, 100);
    input().pointerUp(M, r.x + r.w / 2, 100);
    EXPECT_EQ(endlessMenu()->chosenLevel(), 2);
    input().hover(670, 285);
    input().pointerDown(M, 670, 285);
    input().pointerUp(M, 670, 285);
    ASSERT_EQ(endless.size(), 1u);
    EXPECT_EQ(endless.back()->level, 2) << "the level of the tile pressed";
}

// A press that chooses a tile and slides onto START starts that level on release; a press
// that slides off START does not.
TEST_F(EndlessMenu, ASlideFromATileOntoStartStartsTheLevel) {
    seedRecords({{1, 501}});
    startMenu();
    openEndlessTab();
    for (int id : {1, pf::Input::MOUSE_ID}) {
        SCOPED_TRACE(id == 1 ? "finger" : "mouse");
        endless.clear();
        pf::Rect r = tile(2)->getBounds(nullptr);
        const double tx = r.x + r.w / 2;
        input().pointerDown(id, tx, 100);
        for (double t = 0; t <= 1; t += 0.1) input().pointerMove(id, tx + (670 - tx) * t, 100 + 185 * t);
        EXPECT_TRUE(endless.empty());
        input().pointerUp(id, 670, 285);
        ASSERT_EQ(endless.size(), 1u);
        EXPECT_EQ(endless.back()->level, 2);
        endless.back()->close();
        advanceMs(MenuForLevels2::POLL_MS + 20);
        ASSERT_EQ(endlessMenu()->tiles().size(), 7u);
    }
    // Pressed on START and let go beside it: nothing starts, START springs back.
    endless.clear();
    press(670, 285);
    input().pointerMove(1, 670, 200);
    release(670, 200);
    EXPECT_TRUE(endless.empty());
}

TEST_F(EndlessMenu, ARealRunOfTile1AndItsMenuButtonBringTheTilesBackWithTheRecord) {
    MenuForLevels2::setLevelMaker(nullptr);  // the endless factory
    startMenu();
    openEndlessTab();
    auto m = endlessMenu();
    clickTile(1);
    clickStart();
    auto run = std::dynamic_pointer_cast<NewL1>(m->level());
    ASSERT_TRUE(run) << "tile 1 builds endless level 1";
    EXPECT_EQ(run->numAvto(), 1);
    input().pointerDown(2, 720, 424);  // gas, held
    advanceMs(20000);
    input().pointerUp(2, 720, 424);
    const int record = SaveCarGame::record(1);
    EXPECT_GT(record, 0);
    click(70, 426);  // the level HUD's Menu
    frames(2);
    EXPECT_FALSE(run->parent()) << "the level left by itself";
    EXPECT_LT(run->alpha(), 1);
    advanceMs(MenuForLevels2::POLL_MS + 20);
    ASSERT_EQ(m->tiles().size(), 7u);
    EXPECT_FALSE(m->level());
    EXPECT_NE(tileText(1).find("Рекорд: " + std::to_string(record) + " m"), std::string::npos) << tileText(1);
    EXPECT_EQ(levelButtonCount(), 0) << "still the endless menu";
}

}  // namespace
