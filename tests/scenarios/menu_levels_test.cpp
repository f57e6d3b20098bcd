// The level choice: which levels are selectable, pressing and dragging the buttons, START and
// the return from a level through its close signal.
#include "scenarios/menu_fixture.h"

#include "other/MenuMusic.h"
#include "platform/sound/Sound.h"

using menu_testing::MenuTest;

namespace {

// One row of the table: the levels already passed, the purse, and how many buttons should then be
// open. The expected number is the count of passed levels plus three, capped at 20: {1, 2, 5}
// gives 3 + 3 = 6, and seventeen passed give 20.
struct PassedCase {
    const char* label;
    std::vector<int> passed;
    int money;
    int selectable;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PassedCase. A failing row then reads like "one_two_five: passed {1,2,5}, purse 1500, 6
// selectable" instead of a byte dump.
void PrintTo(const PassedCase& c, std::ostream* os) {
    *os << c.label << ": passed {";
    for (std::size_t i = 0; i < c.passed.size(); ++i) *os << (i ? "," : "") << c.passed[i];
    *os << "}, purse " << c.money << ", " << c.selectable << " selectable";
}

class MenuSelectable : public MenuTest, public ::testing::WithParamInterface<PassedCase> {};

// The save is seeded before startMenu because the buttons are checked as the menu first builds
// them, with no time advanced for a later refresh to correct them.
TEST_P(MenuSelectable, PassedLevelsAreTintedAndOpenTheNextOnes) {
    const PassedCase& c = GetParam();
    seedPassed(c.passed, c.money);
    startMenu();
    // Right at start-up, before any timer tick (a purse of 0 too).
    for (int n = 1; n <= Drovetta::COUNT_L; ++n) {
        bool passed = std::find(c.passed.begin(), c.passed.end(), n) != c.passed.end();
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(tinted(levelBtn(n)), passed);
        // What opens is the first so many buttons, counted from level 1, whichever levels were
        // passed. With {4, 9, 20} the open ones are 1 to 6, so 9 and 20 are tinted yet still
        // locked: tint and alpha are independent.
        EXPECT_EQ(levelBtn(n)->alpha(), n <= c.selectable ? Drovetta::ALPHA_OPEN : Drovetta::ALPHA_LOCKED);
    }
    // Pressing the last selectable one selects it; the first locked one selects nothing.
    int sounds = pf::sound::playCount("SoundLevCl");
    clickLevel(c.selectable);
    EXPECT_EQ(levelBtn(c.selectable)->alpha(), Drovetta::ALPHA_CHOSEN);
    EXPECT_EQ(pf::sound::playCount("SoundLevCl"), sounds + 1);
    // With all 20 open there is no locked button to press, and clickLevel would dereference the
    // null that levelBtn returns for level 21.
    if (c.selectable < Drovetta::COUNT_L) {
        clickLevel(c.selectable + 1);
        EXPECT_EQ(levelBtn(c.selectable + 1)->alpha(), Drovetta::ALPHA_LOCKED);
        EXPECT_EQ(levelBtn(c.selectable)->alpha(), Drovetta::ALPHA_CHOSEN);
    }
}

// The label becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores. The purses of 0 show that money plays no part in which levels open.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuSelectable,
    ::testing::Values(PassedCase{"none", {}, 1500, 3}, PassedCase{"one_two_five", {1, 2, 5}, 1500, 6},
                      PassedCase{"not_consecutive", {4, 9, 20}, 0, 6},
                      PassedCase{"seventeen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 700, 20},
                      PassedCase{"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0, 20}),
    [](const ::testing::TestParamInfo<PassedCase>& i) { return std::string(i.param.label); });

TEST_F(MenuTest, NewPlayerGetsDefaultLevelsTextAndPurse) {
    startMenu();
    // The text is 80 characters and its leading 1 is not a pass of level 1, as no button is tinted
    // below. Level n is read at index n, counting from 0.
    EXPECT_EQ(SaveCarGame::saveLevel(), "1" + std::string(79, '0'));
    EXPECT_EQ(child<pf::TextField>("moneyInf")->text(), "Количество денег:\n" + std::string(13, ' ') + "1500");
    for (int n = 1; n <= Drovetta::COUNT_L; ++n) {
        EXPECT_FALSE(tinted(levelBtn(n))) << n;
        // Plain numbers here, unlike in the table test, so a changed alpha constant fails this
        // test.
        EXPECT_EQ(levelBtn(n)->alpha(), n <= 3 ? 0.6 : 0.2) << n;
    }
}

TEST_F(MenuTest, ShortOrDamagedLevelsTextReadsAsNotPassed) {
    SaveCarGame::init();
    // Index 1 holds the pass of level 1 and the text ends there, so levels 2 to 20 have no
    // character of their own. One pass opens 1 + 3 = 4 levels, hence 4 is open and 5 locked.
    SaveCarGame::saveLevel("11");  // level 1 passed; nothing known past the end
    startMenu();
    EXPECT_TRUE(tinted(levelBtn(1)));
    for (int n = 2; n <= Drovetta::COUNT_L; ++n) EXPECT_FALSE(tinted(levelBtn(n))) << n;
    EXPECT_EQ(levelBtn(4)->alpha(), 0.6);
    EXPECT_EQ(levelBtn(5)->alpha(), 0.2);
}

// With nothing passed only levels 1 to 3 are open, so the press on 5 is the refused one. It must
// neither play the sound nor take the choice from 3, which START then hands to the level maker.
TEST_F(MenuTest, PressOnGreyedButtonResetsAlphasAndKeepsTheChoice) {
    startMenu();
    clickLevel(2);
    int sounds = pf::sound::playCount("SoundLevCl");
    clickLevel(3);
    clickLevel(5);
    EXPECT_EQ(pf::sound::playCount("SoundLevCl"), sounds + 1);  // only the press on 3
    EXPECT_EQ(levelBtn(1)->alpha(), 0.6);
    EXPECT_EQ(levelBtn(2)->alpha(), 0.6);
    EXPECT_EQ(levelBtn(3)->alpha(), 1.0);
    EXPECT_EQ(levelBtn(5)->alpha(), 0.2);
    clickStart();
    ASSERT_NE(lastLevel(), nullptr);
    EXPECT_EQ(lastLevel()->level, 3);
    EXPECT_EQ(lastLevel()->car, 1);
}

TEST_F(MenuTest, DraggingTheRowScrollsItWithinItsBounds) {
    startMenu();
    // Right drag at the start of the row: the first button is not far enough left.
    press(150, 110);
    input().pointerMove(1, 250, 110);
    release(250, 110);
    advanceMs(1100);
    // A button's x is the scroll offset of the row, not its place in it: all buttons start at 0
    // and move by the same amount. Their places come from getBounds, as in levelBtnCentre.
    EXPECT_EQ(levelBtn(1)->x(), 0);
    // Left drag of 100: every button goes 100 to the left over a second.
    press(300, 110);
    input().pointerMove(1, 200, 110);
    release(200, 110);
    advanceMs(500);
    // Halfway through the second the row must be strictly between its ends, which shows that it
    // glides and does not jump.
    EXPECT_LT(levelBtn(1)->x(), 0);
    EXPECT_GT(levelBtn(1)->x(), -100);
    advanceMs(600);
    for (int n = 1; n <= Drovetta::COUNT_L; ++n) EXPECT_DOUBLE_EQ(levelBtn(n)->x(), -100) << n;
    // Mouse movement without a press drags nothing.
    input().hover(100, 110);
    input().hover(10, 110);
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(levelBtn(20)->x(), -100);
    // Long drags to the end: the row stops once the last button is past its bound.
    for (int i = 0; i < 4; ++i) {
        // Each drag is 600 to the left, so four of them take the row from -100 through -700, -1300
        // and -1900 to -2500. The 1100 ms wait lets one glide end before the next drag begins.
        press(750, 110);
        input().pointerMove(1, 150, 110);
        release(150, 110);
        advanceMs(1100);
    }
    EXPECT_DOUBLE_EQ(levelBtn(20)->x(), -2500);
    // A fifth identical drag from -2500 must leave the row where it is.
    press(750, 110);
    input().pointerMove(1, 150, 110);
    release(150, 110);
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(levelBtn(20)->x(), -2500);
}

TEST_F(MenuTest, StartRunsTheLevelAndItsCloseBringsTheChoiceBack) {
    startMenu();
    clickLevel(2);
    int engine = pf::sound::playCount("EngRevMP3");
    clickStart();
    auto level = lastLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, 2);
    // The level has to be the last child, which draws it above the rest of the menu.
    EXPECT_EQ(menu->getChildAt(menu->numChildren() - 1), level);
    EXPECT_EQ(pf::sound::playCount("EngRevMP3"), engine + 1);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_EQ(countOf<MenuMusic>(), 0);
    EXPECT_FALSE(pf::sound::music::playing());

    advanceMs(5000);  // the level runs; the poll leaves it alone
    EXPECT_EQ(levelButtonCount(), 0);

    // Counted only now, while the level runs in silence, so the one extra start below belongs to
    // the rebuilt choice.
    int starts = pf::sound::music::startCount();
    level->close();
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_EQ(countOf<MenuMusic>(), 1);
    EXPECT_EQ(countNamed("btnLevels1"), 1);
    EXPECT_EQ(countNamed("btnLevels2"), 1);
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);
    EXPECT_TRUE(pf::sound::music::playing());
    // The position can't exceed the time since the close, so the track began again from its start
    // and was not resumed.
    EXPECT_LT(pf::sound::music::position(), Drovetta::POLL_MS + 20);
    // The choice survives the rebuild.
    clickStart();
    EXPECT_EQ(lastLevel()->level, 2);
}

TEST_F(MenuTest, StartReleasedOffTheButtonLeavesTheMenuWhole) {
    startMenu();
    clickStart();
    auto first = lastLevel();
    first->close();
    // Between the close and the poll: a press on START that slides off.
    press(670, 285);
    // "levelBtn" without a number is the START button. It shrinks to 150 while held and must
    // return to 180 by 70 even when the release lands elsewhere, with no second level made.
    EXPECT_DOUBLE_EQ(child("levelBtn")->width(), 150);
    input().pointerMove(1, 400, 200);
    release(400, 200);
    EXPECT_DOUBLE_EQ(child("levelBtn")->width(), 180);
    EXPECT_DOUBLE_EQ(child("levelBtn")->height(), 70);
    EXPECT_EQ(levels.size(), 1u);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_EQ(countOf<MenuMusic>(), 1);
}

// The second START comes before the poll has noticed the first close, so the poll must follow the
// new level. If it still acted on the old one, the choice and its music would come up over a
// running level.
TEST_F(MenuTest, StartBetweenCloseAndPollStartsAgainAndWaitsForThatLevel) {
    startMenu();
    clickStart();
    lastLevel()->close();
    clickStart();
    ASSERT_EQ(levels.size(), 2u);
    advanceMs(3 * Drovetta::POLL_MS);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_FALSE(pf::sound::music::playing());
    levels[1]->close();
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
}

// Both the return to the ordinary tab and the pending poll could rebuild the choice. The tab does
// it at once, and the poll must then find nothing left to do, or buttons, tabs and music would be
// doubled.
TEST_F(MenuTest, OtherTabOpenedRightAfterACloseNeverDoublesTheChoice) {
    startMenu();
    clickStart();
    lastLevel()->close();
    int starts = pf::sound::music::startCount();
    // Tab "Бесконечные уровни", then back, all before the poll sees the closed level.
    press(300, 410);
    release(300, 410);
    EXPECT_EQ(child("btnLevels2")->alpha(), 1);
    EXPECT_EQ(levelButtonCount(), 0);
    press(100, 410);
    release(100, 410);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    advanceMs(3 * Drovetta::POLL_MS);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_EQ(countOf<MenuMusic>(), 1);
    EXPECT_EQ(countNamed("btnLevels1"), 1);
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);
    EXPECT_TRUE(pf::sound::music::playing());
}

// The poll may notice the closed level here, but must not put level buttons or music on the
// endless tab. The rebuild is left to the press on the ordinary tab.
TEST_F(MenuTest, ClosedLevelUnderTheEndlessTabWaitsForTheOrdinaryTab) {
    startMenu();
    clickStart();
    lastLevel()->close();
    press(300, 410);
    release(300, 410);
    advanceMs(3 * Drovetta::POLL_MS);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_FALSE(pf::sound::music::playing());
    press(100, 410);
    release(100, 410);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
}

TEST_F(MenuTest, ModeTabsSwapAndTheActiveOneIgnoresPresses) {
    seedPassed({1});
    startMenu();
    EXPECT_EQ(child("btnLevels1")->alpha(), 1);
    EXPECT_EQ(child("btnLevels2")->alpha(), 0.9);
    // The object itself is kept, because a rebuilt tab would have the same name and alpha and only
    // its identity would differ.
    auto tab1 = child("btnLevels1");
    press(100, 410);
    release(100, 410);
    EXPECT_EQ(child("btnLevels1"), tab1);  // nothing rebuilt
    int starts = pf::sound::music::startCount();
    press(300, 410);
    release(300, 410);
    EXPECT_EQ(child("btnLevels1")->alpha(), 0.9);
    EXPECT_EQ(child("btnLevels2")->alpha(), 1);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_FALSE(pf::sound::music::playing());
    auto tab2 = child("btnLevels2");
    press(300, 410);
    release(300, 410);
    EXPECT_EQ(child("btnLevels2"), tab2);
    press(100, 410);
    release(100, 410);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_TRUE(tinted(levelBtn(1)));
    EXPECT_EQ(levelBtn(4)->alpha(), 0.6);
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);
    EXPECT_EQ(countNamed("btnLevels1"), 1);
    EXPECT_EQ(countNamed("btnLevels2"), 1);
}

TEST_F(MenuTest, PurseChangeShowsWithinTwoSecondsAlsoUnderALevel) {
    startMenu();
    // Moves just past a timer tick, so that the purse changes between two ticks and the old 1500
    // can still be seen after the write.
    advanceMs(2100);
    clickStart();
    SaveCarGame::moneyGame(1800);  // e.g. coins in the level
    auto text = child<pf::TextField>("moneyInf");
    EXPECT_EQ(text->text(), Drovetta::moneyText(1500));
    advanceMs(Drovetta::MENU_TIMER_MS + 20);
    EXPECT_EQ(text->text(), "Количество денег:\n" + std::string(13, ' ') + "1800");
    // A pass at the finish: the returning choice shows it.
    SaveCarGame::setLevelPassed(1);
    SaveCarGame::moneyGame(2300);
    // The pass and the purse are written before the close, since the returning choice reads the
    // save when it is built. The text field is the same object throughout, so the pointer taken
    // earlier stays valid.
    lastLevel()->close();
    advanceMs(Drovetta::MENU_TIMER_MS + 20);
    EXPECT_EQ(text->text(), Drovetta::moneyText(2300));
    EXPECT_TRUE(tinted(levelBtn(1)));
    EXPECT_EQ(levelBtn(4)->alpha(), 0.6);
}

TEST_F(MenuTest, ChoiceAndStartPulseEveryTwoSeconds) {
    startMenu();
    clickLevel(2);
    advanceMs(Drovetta::MENU_TIMER_MS + 100);
    EXPECT_NE(levelBtn(2)->filter<pf::GlowFilter>(), nullptr);
    EXPECT_EQ(levelBtn(1)->filter<pf::GlowFilter>(), nullptr);
    EXPECT_NE(child("levelBtn")->filter<pf::GlowFilter>(), nullptr);
    // This ends 1700 ms after the first pulse, before the next one is due, so a glow found here
    // would be one that was not removed.
    advanceMs(1600);  // both glows end and are taken off
    EXPECT_EQ(levelBtn(2)->filter<pf::GlowFilter>(), nullptr);
    EXPECT_EQ(child("levelBtn")->filter<pf::GlowFilter>(), nullptr);
}

}  // namespace
