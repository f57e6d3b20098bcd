/*
 * Drives a Buttons HUD through simulated touches, keys and advancing time, then checks its flags,
 * its named child objects, the saved purse and level flags, the music and the ad banner. A test
 * normally calls make() first, which builds the HUD for a level and puts it on the stage; the
 * helpers then find children by name and read their text. The purse, level flags, music and banner
 * are reached through static or free functions rather than through the HUD, so tests compare
 * against values taken beforehand or reset them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "Buttons.h"
#include "Data/SaveCarGame.h"
#include "platform/ads/BannerAd.h"
#include "platform/display/TextField.h"
#include "platform/sound/Sound.h"
#include "support/SavedGame.h"
#if __has_include("other/Reklama.h")
#include "other/Reklama.h"
#endif

namespace {

// Where a player's finger lands on the HUD.
constexpr double GAS_X = 720, PEDAL_Y = 424;
constexpr double BRAKE_X = 560;
constexpr double MENU_X = 70, MENU_Y = 426;
constexpr double RESTART_X = 175, RESTART_Y = 426;
constexpr double PAUSE_X = 760, PAUSE_Y = 100;
constexpr double SOUND_X = 750, SOUND_Y = 40;
constexpr double EMPTY_X = 400, EMPTY_Y = 250;

class HudTest : public testing_support::HeadlessWithSave {
protected:
    void SetUp() override {
        HeadlessWithSave::SetUp();
        // The banner state lives outside the fixture, so a banner shown by an earlier test would
        // otherwise still count as shown here.
        pf::ads::reset();
#if __has_include("other/Reklama.h")
        Reklama::init();
#endif
    }
    void TearDown() override {
        // Lets go of the HUD before the base fixture shuts down; as a member it would otherwise
        // outlive that teardown.
        hud.reset();
        HeadlessWithSave::TearDown();
    }

    // Replaces the held HUD but does not take the previous one off the stage, so tests that call
    // this in a loop end each pass with removeFromParent(). The returned reference is meant for
    // use until the next make().
    Buttons& make(int level) {
        hud = std::make_shared<Buttons>(level);
        stage().addChild(hud);
        return *hud;
    }
    // Searches direct children only and returns a non-owning pointer. nullptr means the HUD
    // currently has no such child, which is how tests detect removed buttons. hud must already be
    // set.
    pf::DisplayObject* part(const std::string& name) const {
        for (auto& c : hud->children())
            if (c->name == name) return c.get();
        return nullptr;
    }
    // A dynamic_cast of nullptr yields nullptr, so a missing child and a child that is not a text
    // field both give the placeholder, and a comparison fails with a readable name instead of
    // crashing.
    std::string text(const std::string& name) const {
        auto* t = dynamic_cast<pf::TextField*>(part(name));
        return t ? t->text() : "<missing " + name + ">";
    }
    std::string timeText() const { return text("_timeInf"); }
    // Holds gas for the given whole seconds of race clock, then lets go.
    void driveSeconds(int s) {
        press(GAS_X, PEDAL_Y);
        // The extra 200 ms carries the clock clearly past the whole second: for s = 2 it advances
        // 2200 ms and the readout is expected to show 2.
        advanceMs(s * 1000.0 + 200);
        release(GAS_X, PEDAL_Y);
    }

    std::shared_ptr<Buttons> hud;
};

TEST_F(HudTest, PedalsFollowTheFingerOverAndOffThem) {
    Buttons& b = make(2);
    EXPECT_EQ(b.getGazMov(), 0);
    press(GAS_X, PEDAL_Y);
    EXPECT_EQ(b.getGazMov(), 1);
    EXPECT_NEAR(part("_gazBtn")->width(), 120, 0.01);
    EXPECT_NEAR(part("_gazBtn")->height(), 48, 0.01);

    // Sliding from gas to brake: out of gas, then over brake.
    input().pointerMove(1, BRAKE_X, PEDAL_Y);
    EXPECT_EQ(b.getGazMov(), -1);
    EXPECT_NEAR(part("_gazBtn")->width(), 150, 0.01);
    EXPECT_NEAR(part("_tormozBtn")->width(), 120, 0.01);

    // Sliding off the pedals releases them.
    input().pointerMove(1, EMPTY_X, EMPTY_Y);
    EXPECT_EQ(b.getGazMov(), 0);
    EXPECT_NEAR(part("_tormozBtn")->width(), 150, 0.01);
    release(EMPTY_X, EMPTY_Y);

    // Lifting the finger releases gas.
    press(GAS_X, PEDAL_Y);
    frames(3);
    EXPECT_EQ(b.getGazMov(), 1);
    release(GAS_X, PEDAL_Y);
    EXPECT_EQ(b.getGazMov(), 0);
    EXPECT_NEAR(part("_gazBtn")->width(), 150, 0.01);

    // A second finger on the brake while the first holds gas.
    press(GAS_X, PEDAL_Y);
    input().pointerDown(2, BRAKE_X, PEDAL_Y);
    // The pedal touched last wins: with both held the result is -1, neither 1 nor a cancelled 0.
    EXPECT_EQ(b.getGazMov(), -1);
    input().pointerUp(2, BRAKE_X, PEDAL_Y);
    release(GAS_X, PEDAL_Y);
    EXPECT_EQ(b.getGazMov(), 0);
}

TEST_F(HudTest, RaceClockStartsAtTheFirstGasAndNotAtTheBrake) {
    make(1);
    EXPECT_EQ(timeText(), "Время: 0с.");
    press(BRAKE_X, PEDAL_Y);
    // Long enough to show 2 seconds if the brake had started the clock.
    advanceMs(2500);
    release(BRAKE_X, PEDAL_Y);
    EXPECT_EQ(timeText(), "Время: 0с.");

    press(GAS_X, PEDAL_Y);
    release(GAS_X, PEDAL_Y);
    // Gas is already released here, so reaching 3 seconds shows that the clock runs on without the
    // pedal.
    advanceMs(3100);
    EXPECT_EQ(timeText(), "Время: 3с.");

    // Sliding from gas to brake leaves the clock running.
    press(GAS_X, PEDAL_Y);
    input().pointerMove(1, BRAKE_X, PEDAL_Y);
    // The clock adds up across presses: 3100 + 1000 = 4100 ms, shown as 4.
    advanceMs(1000);
    release(BRAKE_X, PEDAL_Y);
    EXPECT_EQ(timeText(), "Время: 4с.");
}

TEST_F(HudTest, RestartButtonResetsTheClockButTheRKeyOnlyRaisesTheFlag) {
    Buttons& b = make(2);
    driveSeconds(2);
    EXPECT_EQ(timeText(), "Время: 2с.");

    key(pf::Input::R_KEY);
    EXPECT_TRUE(b.getIsRestart());
    advanceMs(1000);
    EXPECT_EQ(timeText(), "Время: 3с.");  // the R key leaves the clock alone
    // The flag stays raised until the owner lowers it; clearing it here makes the next check prove
    // the button's own effect.
    b.setIsRestart(false);

    press(RESTART_X, RESTART_Y);
    // The flag rises on touch down, before the finger is lifted.
    EXPECT_TRUE(b.getIsRestart());
    EXPECT_NEAR(part("_restartBtn")->width(), 40, 0.01);
    release(RESTART_X, RESTART_Y);
    EXPECT_NEAR(part("_restartBtn")->width(), 44, 0.01);
    EXPECT_EQ(timeText(), "Время: 0с.");
    advanceMs(3000);
    EXPECT_EQ(timeText(), "Время: 0с.");  // stopped until the next gas
    b.setIsRestart(false);
    EXPECT_FALSE(b.getIsRestart());
}

TEST_F(HudTest, MenuTakesTheControlsAwayAndStopsMusicClockAndKeys) {
    Buttons& b = make(3);
    EXPECT_TRUE(pf::sound::music::playing());
    driveSeconds(1);
    click(MENU_X, MENU_Y);
    EXPECT_TRUE(b.getIsMenu());
    EXPECT_FALSE(pf::sound::music::playing());
    EXPECT_EQ(part("_gazBtn"), nullptr);
    EXPECT_EQ(part("_menuBtn"), nullptr);
    EXPECT_EQ(part("_soundBtn"), nullptr);
    // The controls are removed as children, not just hidden, so their absence is checked through
    // the child count.
    EXPECT_EQ(hud->numChildren(), 0);  // level 3 has no pause button

    key(pf::Input::R_KEY);
    EXPECT_FALSE(b.getIsRestart());
    b.setIsMenu(false);
    EXPECT_FALSE(b.getIsMenu());
}

TEST_F(HudTest, PauseButtonAndBackKeyOnTheLevelsThatHaveThem) {
    for (int level : {4, 80}) {
        SCOPED_TRACE(level);
        Buttons& b = make(level);
        auto* pause = part("_pauseBtn");
        ASSERT_NE(pause, nullptr);
        EXPECT_DOUBLE_EQ(pause->alpha(), 0.3);

        // Paused before any gas: the gas does not start the clock...
        click(PAUSE_X, PAUSE_Y);
        EXPECT_TRUE(b.getPause());
        EXPECT_DOUBLE_EQ(pause->alpha(), 1);
        press(GAS_X, PEDAL_Y);
        EXPECT_EQ(b.getGazMov(), 1);
        advanceMs(2000);
        release(GAS_X, PEDAL_Y);
        EXPECT_EQ(timeText(), "Время: 0с.");
        // ...but ending the pause starts it, gas or not.
        click(PAUSE_X, PAUSE_Y);
        EXPECT_FALSE(b.getPause());
        EXPECT_DOUBLE_EQ(pause->alpha(), 0.3);
        // Time spent paused before the start does not count: only these 2100 ms do, giving 2.
        advanceMs(2100);
        EXPECT_EQ(timeText(), "Время: 2с.");

        // The back key pauses too, while the clock keeps counting.
        key(pf::Input::BACK_KEY);
        EXPECT_TRUE(b.getPause());
        EXPECT_DOUBLE_EQ(pause->alpha(), 1);
        // Running total 2100 + 1000 = 3100 ms; the next second, after resuming, brings it to 4100.
        advanceMs(1000);
        EXPECT_EQ(timeText(), "Время: 3с.");
        click(PAUSE_X, PAUSE_Y);
        EXPECT_FALSE(b.getPause());
        advanceMs(1000);
        EXPECT_EQ(timeText(), "Время: 4с.");

        // Restart during a pause ends it.
        click(PAUSE_X, PAUSE_Y);
        click(RESTART_X, RESTART_Y);
        EXPECT_FALSE(b.getPause());
        EXPECT_DOUBLE_EQ(pause->alpha(), 0.3);
        // Takes this HUD off the stage so that the next level's HUD does not share touches and
        // keys with it.
        hud->removeFromParent();
    }
}

TEST_F(HudTest, KeysReachAHudInsideALevelAddedLater) {
    // A level makes its HUD first and is put on the stage afterwards.
    auto level = std::make_shared<pf::Sprite>();
    hud = level->addChild(std::make_shared<Buttons>(4));
    key(pf::Input::R_KEY);
    // Keys do not reach the HUD while its parent is off the stage; the same key works once the
    // parent is added.
    EXPECT_FALSE(hud->getIsRestart());
    stage().addChild(level);
    key(pf::Input::R_KEY);
    EXPECT_TRUE(hud->getIsRestart());
    key(pf::Input::BACK_KEY);
    EXPECT_TRUE(hud->getPause());
}

TEST_F(HudTest, LevelsWithoutPauseIgnoreTheBackKey) {
    Buttons& b = make(2);
    EXPECT_EQ(part("_pauseBtn"), nullptr);
    key(pf::Input::BACK_KEY);
    EXPECT_FALSE(b.getPause());
}

TEST_F(HudTest, SpeedReadoutIsUnsignedAndKeepsTheMaximum) {
    Buttons& b = make(5);
    b.setSpeedInfo(-70);
    EXPECT_EQ(text("_textInfo"), "Скорость: 70");
    b.setSpeedInfo(30);
    EXPECT_EQ(text("_textInfo"), "Скорость: 30");
    // INT_MIN has no positive counterpart in int, so the readout is expected to stop at INT_MAX.
    b.setSpeedInfo(INT_MIN);  // a broken speed does not overflow
    EXPECT_EQ(text("_textInfo"), "Скорость: " + std::to_string(INT_MAX));
}

// One finish and its expected payout. The awards fit 1000 * level / (seconds + 1) + 5 * maxSpeed
// in whole numbers: level 3, 9 seconds and speed 60 give 300 + 300 = 600. The first-pass bonus is
// 500 * level, here 1500.
struct AwardCase {
    int level;
    int maxSpeed;
    int seconds;
    int paid;        // award plus first-pass bonus
    std::string awardLine;
};

TEST_F(HudTest, FinishPaysTheAwardAndTheFirstPassBonusOnce) {
    const AwardCase cases[] = {
        {3, 60, 9, 600 + 1500, "Выигрыш составил: 600"},
        {1, 0, 0, 1000 + 500, "Выигрыш составил: 1000"},
        {20, 10, 3, 50 + 5000 + 10000, "Выигрыш составил: 5050"},
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.level);
        // Clears the flags left by the previous case, so that each one counts as a first pass.
        SaveCarGame::saveLevel(SaveCarGame::NOT_SET);
        // The purse carries over between cases, so payouts are measured as a difference.
        const int before = SaveCarGame::moneyGame();
        Buttons& b = make(c.level);
        if (c.seconds > 0) driveSeconds(c.seconds);
        b.setSpeedInfo(c.maxSpeed);
        // A lower speed follows the peak, so an award based on the last speed instead of the
        // maximum would fail.
        b.setSpeedInfo(c.maxSpeed / 2);
        b.finish();
        EXPECT_EQ(SaveCarGame::moneyGame(), before + c.paid);
        std::string levels = SaveCarGame::saveLevel();
        ASSERT_EQ(levels.size(), 80u);
        // The character at index level is that level's flag; index 0 is expected to be set as
        // well.
        for (int i = 0; i < 80; ++i) EXPECT_EQ(levels[i], i == 0 || i == c.level ? '1' : '0') << i;
        EXPECT_EQ(text("_textInfo"), "Уровень " + std::to_string(c.level) + ", РЕЗУЛЬТАТЫ:");
        EXPECT_EQ(timeText(), "Время: " + std::to_string(c.seconds) + "с.\nМаксимальная скорость: " +
                                  std::to_string(c.maxSpeed) + "\n" + c.awardLine + "\nПервое прохождение! +" +
                                  std::to_string(500 * c.level) + "\n Стало денег: " +
                                  std::to_string(before + c.paid));
        EXPECT_TRUE(pf::ads::isShown());

        // Nothing moves after the finish.
        b.finish();
        b.setSpeedInfo(999);
        EXPECT_EQ(SaveCarGame::moneyGame(), before + c.paid);
        hud->removeFromParent();
    }
}

TEST_F(HudTest, SecondPassPaysNoBonusAndKeepsOtherFlags) {
    // 1 + 2 + 1 + 76 = 80 characters, with the second '1' at index 3.
    SaveCarGame::saveLevel("1" + std::string(2, '0') + "1" + std::string(76, '0'));  // level 3 passed
    const int before = SaveCarGame::moneyGame();
    Buttons& b = make(3);
    driveSeconds(45);
    b.setSpeedInfo(60);
    b.finish();
    // 3000 / 46 gives 65 in whole numbers, plus 5 * 60 = 300, makes 365; the 1500 bonus is absent.
    EXPECT_EQ(SaveCarGame::moneyGame(), before + 365);
    EXPECT_EQ(timeText().find("Первое"), std::string::npos);

    // The save file holds the new purse at once.
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::moneyGame(), before + 365);
    EXPECT_TRUE(SaveCarGame::isLevelPassed(3));
}

TEST_F(HudTest, PhotoAwardIsCappedAndMarksNothing) {
    const int before = SaveCarGame::moneyGame();
    Buttons& b = make(Buttons::FREE_LEVEL);
    // Five times 450 is 2250, already above the cap of 2000.
    b.setSpeedInfo(450);
    b.finish();
    EXPECT_EQ(SaveCarGame::moneyGame(), before + 2000);
    EXPECT_EQ(SaveCarGame::saveLevel(), SaveCarGame::NOT_SET);
    EXPECT_EQ(text("_textInfo"), "Изображение пройдено!");
    // The purse line directly follows the award line, so no first-pass line stands between them.
    EXPECT_NE(timeText().find("\nВыигрыш составил: 2000\n Стало денег: "), std::string::npos);
}

TEST_F(HudTest, ResultPanelLayout) {
    Buttons& b = make(2);
    b.finish();
    EXPECT_DOUBLE_EQ(part("_gazBtn")->alpha(), 0);
    EXPECT_DOUBLE_EQ(part("_gazBtn")->y(), 600);
    EXPECT_DOUBLE_EQ(part("_restartBtn")->y(), 600);
    EXPECT_DOUBLE_EQ(part("_tormozBtn")->alpha(), 0);
    EXPECT_DOUBLE_EQ(part("_fin")->alpha(), 1);
    EXPECT_DOUBLE_EQ(part("_menuBtn")->x(), 400);
    EXPECT_DOUBLE_EQ(part("_menuBtn")->y(), 410);
    EXPECT_NEAR(part("_infoBlock")->width(), 320, 0.01);
    EXPECT_NEAR(part("_infoBlock")->height(), 210, 0.01);
    // Menu still leads on, from its new place; Restart is gone from reach.
    click(RESTART_X, RESTART_Y);
    EXPECT_FALSE(b.getIsRestart());
    // The menu button's new centre, as checked above, not MENU_X and MENU_Y.
    click(400, 410);
    EXPECT_TRUE(b.getIsMenu());
    EXPECT_FALSE(pf::ads::isShown());
}

TEST_F(HudTest, RestartHidesTheBanner) {
    Buttons& b = make(2);
    // Shown directly rather than through finish(), which would move the restart button out of
    // reach.
    pf::ads::showBanner();
    click(RESTART_X, RESTART_Y);
    EXPECT_TRUE(b.getIsRestart());
    EXPECT_FALSE(pf::ads::isShown());
}

TEST_F(HudTest, LevelMusicPlaysOnceAndTheToggleResumesIt) {
    // The count runs on across tests, so only the increase matters.
    const int starts = pf::sound::music::startCount();
    Buttons& b = make(2);
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);
    EXPECT_EQ(pf::sound::music::current(), "assets/muz1.mp3");
    for (int i = 0; i < 3; ++i) {
        click(RESTART_X, RESTART_Y);
        b.setIsRestart(false);
        key(pf::Input::R_KEY);
        b.setIsRestart(false);
    }
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);

    advanceMs(2000);
    const double at = pf::sound::music::position();
    click(SOUND_X, SOUND_Y);
    EXPECT_FALSE(pf::sound::music::playing());
    EXPECT_DOUBLE_EQ(part("_soundBtn")->alpha(), 0.3);
    advanceMs(3000);
    click(SOUND_X, SOUND_Y);
    EXPECT_TRUE(pf::sound::music::playing());
    EXPECT_DOUBLE_EQ(part("_soundBtn")->alpha(), 0.8);
    // Music resumes near where it was switched off, neither from the beginning nor as if it had
    // played through the 3000 ms of silence.
    EXPECT_NEAR(pf::sound::music::position(), at, 40);
}

TEST_F(HudTest, ShortLevelsTextIsGrownRatherThanLosingTheFlag) {
    SaveCarGame::saveLevel("10");
    Buttons& b = make(5);
    b.finish();
    std::string levels = SaveCarGame::saveLevel();
    ASSERT_GE(levels.size(), 6u);
    // Index 5 lies beyond the two stored characters, so the gap at 2 to 4 is filled with '0'
    // before the flag is set.
    EXPECT_EQ(levels.substr(0, 6), "100001");
    EXPECT_TRUE(SaveCarGame::isLevelPassed(5));
}

}  // namespace
