// Levels 12, 13, 14, 16 and 18 started from the main menu with a car that can do them, as a
// player would: choose the car in the shop, pick the level, START, hold the gas to the finish.
// The award and the first-pass bonus land on disk and the next level opens.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "level_fixture.h"
#include "menu_fixture.h"
#include "other/MenuCars.h"

namespace {

using level_testing::GAS_X;
using level_testing::GAS_Y;

class HardLevelsFromMenu : public menu_testing::RealLevelsTest {
protected:
    // A returning player who has passed levels 1 to n - 3 (so level n is the last one open) and
    // owns car `car`.
    void seedPlayer(int level, int car) {
        std::vector<int> passed;
        for (int i = 1; i <= level - 3; ++i) passed.push_back(i);
        seedPassed(passed, 5000);
        SaveCarGame::setUpCars();
        std::string cars = SaveCarGame::haveCars();
        cars[static_cast<std::size_t>(car)] = '1';
        SaveCarGame::haveCars(cars);
    }
    // Drags a row of buttons with the finger at height y until `centre` is on the screen.
    void dragIntoView(const std::function<pf::Point()>& centre, double y) {
        for (int i = 0; i < 12; ++i) {
            const pf::Point c = centre();
            if (c.x > 80 && c.x < 720) return;
            const double shift = std::clamp(c.x - 400, -300.0, 300.0);
            press(400, y);
            input().pointerMove(1, 400 - shift / 2, y);
            input().pointerMove(1, 400 - shift, y);
            release(400 - shift, y);
            advanceMs(1100);
        }
    }
    void pickLevel(int n) {
        dragIntoView([&] { return levelBtnCentre(n); }, levelBtnCentre(n).y);
        clickLevel(n);
    }
    // The shop: pick the car and choose it; the menu's poll takes the shop down.
    void chooseCar(int car) {
        click(140, 285);
        std::shared_ptr<MenuCars> shop;
        for (auto& c : menu->children())
            if (auto s = std::dynamic_pointer_cast<MenuCars>(c)) shop = s;
        ASSERT_NE(shop, nullptr);
        pf::DisplayObjectPtr btn;
        for (auto& b : shop->children())
            if (b->name == MenuCars::carButtonName(car)) btn = b;
        ASSERT_NE(btn, nullptr);
        auto centre = [&] {
            auto r = btn->getBounds(nullptr);
            return pf::Point{r.x + r.w / 2, r.y + r.h / 2};
        };
        dragIntoView(centre, centre().y);
        click(centre().x, centre().y);
        click(690, 380);
        advanceMs(750);
    }
};

struct LevelRun {
    int level;
    int car;
    double seconds;
};
void PrintTo(const LevelRun& r, std::ostream* os) {
    *os << "level " << r.level << ", car " << r.car << ", " << r.seconds << " s";
}

class LevelDrivenFromMenu : public HardLevelsFromMenu, public testing::WithParamInterface<LevelRun> {};

// Cars a player can own when the level opens, and that the car table shows finishing it.
INSTANTIATE_TEST_SUITE_P(Levels12To18, LevelDrivenFromMenu,
                         testing::Values(LevelRun{12, 10, 60}, LevelRun{13, 19, 60}, LevelRun{14, 3, 60},
                                         LevelRun{16, 10, 60}, LevelRun{18, 16, 90}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_P(LevelDrivenFromMenu, ToItsFinishPaysAndOpensTheNext) {
    {
        const LevelRun& r = GetParam();
        SCOPED_TRACE("level " + std::to_string(r.level) + ", car " + std::to_string(r.car));
        seedPlayer(r.level, r.car);
        startMenu();
        chooseCar(r.car);
        EXPECT_EQ(levelBtn(r.level)->alpha(), Drovetta::ALPHA_OPEN);
        EXPECT_EQ(levelBtn(r.level + 1)->alpha(), Drovetta::ALPHA_LOCKED);
        const int purse = SaveCarGame::moneyGame();
        pickLevel(r.level);
        clickStart();
        frames(1);
        auto level = runningLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->params().hudLevel, r.level);
        EXPECT_EQ(level->numAvto(), r.car);

        press(GAS_X, GAS_Y);
        for (int i = 0; i < r.seconds * 60 && !level->finishedAttempt(); ++i) frames(1);
        ASSERT_TRUE(level->finishedAttempt()) << "front wheel at " << level->wheel1Img()->x() << " filter "
                                              << level->damageState().carFilter << " driver "
                                              << level->damageState().driverDown;
        EXPECT_FALSE(level->driveEnded());
        frames(2);
        release(GAS_X, GAS_Y);
        const std::string text = level_testing::allText(level);
        EXPECT_NE(text.find("Уровень " + std::to_string(r.level) + ", РЕЗУЛЬТАТЫ:"), std::string::npos) << text;
        const long award = level_testing::numberAfter(text, "Выигрыш составил: ");
        const long bonus = level_testing::numberAfter(text, "Первое прохождение! +");
        EXPECT_GT(award, 0);
        EXPECT_EQ(bonus, 500 * r.level);

        // The purse (with whatever the stones and chests paid on the way) and the pass flag are on disk.
        EXPECT_GE(SaveCarGame::moneyGame(), purse + award + bonus);
        const std::string file = savedFile();
        EXPECT_NE(file.find("<moneyGame>" + std::to_string(SaveCarGame::moneyGame()) + "</moneyGame>"), std::string::npos);
        EXPECT_TRUE(SaveCarGame::isLevelPassed(r.level));
        const auto levels = file.substr(file.find("<levels>") + 8, SaveCarGame::LEVELS_LENGTH);
        EXPECT_EQ(levels[static_cast<std::size_t>(r.level)], '1') << levels;

        // Menu from the result panel: the level closes and the next one is open.
        click(400, 410);
        frames(1);
        EXPECT_EQ(level->parent(), nullptr);
        advanceMs(800);
        ASSERT_NE(levelBtn(r.level + 1), nullptr);
        EXPECT_EQ(levelBtn(r.level + 1)->alpha(), Drovetta::ALPHA_OPEN);

    }
}

}  // namespace
