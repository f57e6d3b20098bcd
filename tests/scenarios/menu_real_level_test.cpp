// The main menu with the real level factory: START builds the level, the back key's dialog
// goes over it, and the level HUD's Menu button brings the level choice back.
#include "scenarios/menu_fixture.h"

#include "levels/Level2.h"
#include "levels/LevelTemplate.h"

namespace {

using MenuRealLevel = menu_testing::RealLevelsTest;

TEST_F(MenuRealLevel, LevelRunsOverTheMenuAndItsMenuButtonComesBack) {
    startMenu();
    clickLevel(2);
    int engine = pf::sound::playCount("EngRevMP3");
    clickStart();
    auto level = runningLevel();
    EXPECT_NE(std::dynamic_pointer_cast<Level2>(level), nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(menu->getChildAt(menu->numChildren() - 1), level);
    EXPECT_EQ(pf::sound::playCount("EngRevMP3"), engine + 1);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_EQ(countOf<MenuMusic>(), 0);
    advanceMs(1500);
    EXPECT_EQ(level->alpha(), 1);

    // The back key's dialog covers the running level; its return hands the screen back.
    key(pf::Input::BACK_KEY);
    ASSERT_NE(exitDialog(), nullptr);
    EXPECT_EQ(menu->getChildAt(menu->numChildren() - 1), exitDialog());
    click(260, 300);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(exitDialog(), nullptr);
    EXPECT_EQ(runningLevel(), level);
    EXPECT_EQ(levelButtonCount(), 0);

    // The level HUD's Menu button: the level leaves by itself, the poll rebuilds the choice.
    ASSERT_NE(level->buttons(), nullptr);
    pf::DisplayObjectPtr menuBtn;
    for (auto& c : level->buttons()->children())
        if (c->name == "_menuBtn") menuBtn = c;
    ASSERT_NE(menuBtn, nullptr);
    pf::Rect r = menuBtn->getBounds(nullptr);
    int starts = pf::sound::music::startCount();
    click(r.x + r.w / 2, r.y + r.h / 2);
    frames(1);
    EXPECT_EQ(runningLevel(), nullptr);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    EXPECT_EQ(countOf<MenuMusic>(), 1);
    EXPECT_EQ(pf::sound::music::current(), MenuMusic::FILE);
    EXPECT_TRUE(pf::sound::music::playing());
    EXPECT_GE(pf::sound::music::startCount(), starts + 1);
    // The choice is the level just played.
    clickStart();
    EXPECT_NE(std::dynamic_pointer_cast<Level2>(runningLevel()), nullptr);
}

}  // namespace
