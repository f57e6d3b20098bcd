// Playing the first levels to their finish line with the gas held down, through the main menu.
#include <fstream>
#include <sstream>

#include "NewLevels/EndlessTemplate.h"
#include "level_fixture.h"
#include "levels/Level1.h"
#include "menu_fixture.h"
#include "shop_support.h"

namespace {

using level_testing::GAS_X;
using level_testing::GAS_Y;
using level_testing::LevelTest;

class LevelFromMenu : public menu_testing::RealLevelsTest {
protected:
    // Holds the gas until the finish; returns the award shown and the first-pass bonus (0: none).
    std::pair<long, long> driveLevel1() {
        auto level = runningLevel();
        EXPECT_NE(level, nullptr);
        if (!level) return {-1, -1};
        EXPECT_NE(std::dynamic_pointer_cast<Level1>(level), nullptr);
        press(GAS_X, GAS_Y);
        for (int i = 0; i < 60 * 60 && !level->finishedAttempt(); ++i) frames(1);
        EXPECT_TRUE(level->finishedAttempt());
        frames(2);
        release(GAS_X, GAS_Y);
        const std::string text = level_testing::allText(level);
        EXPECT_NE(text.find("Уровень 1, РЕЗУЛЬТАТЫ:"), std::string::npos) << text;
        return {level_testing::numberAfter(text, "Выигрыш составил: "),
                level_testing::numberAfter(text, "Первое прохождение! +")};
    }
};

TEST_F(LevelFromMenu, StarterCarFinishesLevel1AndOpensLevel4) {
    startMenu();
    const int purse = SaveCarGame::moneyGame();
    EXPECT_EQ(levelBtn(4)->alpha(), Drovetta::ALPHA_LOCKED);
    clickLevel(1);
    clickStart();
    frames(1);

    shop_test::watchSaveFile((dataDir / "gameSettings.xml").string());
    auto [award, bonus] = driveLevel1();
    auto level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_GT(award, 0);
    EXPECT_EQ(bonus, 500);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse + award + 500);
    const auto writes = shop_test::takeWrites();
    shop_test::stopWatching();
    ASSERT_EQ(writes.size(), 1u) << "the flag, the award and the bonus in one rewrite";
    EXPECT_EQ(writes[0].money, std::to_string(purse + award + 500));
    auto fin = level_testing::findPicture(level, "FinMesImg2");
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->alpha(), 1.0);  // the result panel's banner
    EXPECT_TRUE(pf::ads::isShown());

    // Both the purse and the pass flag are on disk.
    const std::string file = savedFile();
    EXPECT_NE(file.find("11" + std::string(78, '0')), std::string::npos) << file;
    EXPECT_NE(file.find(std::to_string(purse + award + 500)), std::string::npos);

    // Menu (moved to the panel's foot): the level closes itself, and the menu's poll brings
    // the level row back with level 4 open.
    click(400, 410);
    frames(1);
    EXPECT_EQ(level->alpha(), 0.0);
    EXPECT_EQ(level->parent(), nullptr);
    EXPECT_EQ(level->world(), nullptr);
    EXPECT_EQ(level->space()->bodies().size(), 0u);
    advanceMs(800);
    ASSERT_NE(levelBtn(4), nullptr);
    EXPECT_EQ(levelBtn(4)->alpha(), Drovetta::ALPHA_OPEN);
    EXPECT_EQ(levelBtn(5)->alpha(), Drovetta::ALPHA_LOCKED);

    // A second pass pays the award alone.
    const int before = SaveCarGame::moneyGame();
    clickLevel(1);
    clickStart();
    frames(1);
    auto [award2, bonus2] = driveLevel1();
    EXPECT_GT(award2, 0);
    EXPECT_EQ(bonus2, -1);
    EXPECT_EQ(SaveCarGame::moneyGame(), before + award2);
    EXPECT_EQ(SaveCarGame::saveLevel(), "11" + std::string(78, '0'));
}

// A save whose level-1 flag was edited to another character than "0" has level 1 passed: the
// menu counts the pass, and finishing it pays the award without the first-pass bonus again.
TEST_F(LevelFromMenu, AnOddPassFlagInTheSaveIsAPassAndTheBonusIsNotPaidAgain) {
    std::ofstream(dataDir / "gameSettings.xml") << "<xml>\n  <moneyGame>1000</moneyGame>\n  <cars>N</cars>\n  <levels>1x"
                                                << std::string(78, '0') << "</levels>\n  <scores />\n</xml>\n";
    startMenu();
    EXPECT_TRUE(tinted(levelBtn(1)));
    EXPECT_EQ(levelBtn(4)->alpha(), Drovetta::ALPHA_OPEN);
    clickLevel(1);
    clickStart();
    frames(1);
    auto [award, bonus] = driveLevel1();
    EXPECT_EQ(bonus, -1) << "no first-pass line on the panel";
    // Level 1's award alone: int(maximum speed x 5 + 1000 / (seconds + 1)).
    const std::string panel = level_testing::allText(runningLevel());
    const long speed = level_testing::numberAfter(panel, "Максимальная скорость: ");
    const long seconds = level_testing::numberAfter(panel, "Время: ");
    ASSERT_GT(speed, 0) << panel;
    EXPECT_EQ(award, static_cast<long>(speed * 5 + 1000.0 / (seconds + 1))) << panel;
    EXPECT_EQ(SaveCarGame::moneyGame(), 1000 + award);
    const std::string file = savedFile();
    EXPECT_NE(file.find("<moneyGame>" + std::to_string(1000 + award) + "</moneyGame>"), std::string::npos) << file;
    EXPECT_NE(file.find("<levels>11" + std::string(78, '0') + "</levels>"), std::string::npos) << file;
}

// The finish line acts once: staying past it neither clears again nor pays again.
TEST_F(LevelTest, FinishLineActsOncePerAttempt) {
    start(1, 1);
    holdGas();
    driveToFinish(60);
    ASSERT_TRUE(level->finishedAttempt());
    const int purse = SaveCarGame::moneyGame();
    EXPECT_TRUE(level->space()->bodies().empty());
    const double wheelX = level->wheel1Img()->x();
    frames(120);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse);
    EXPECT_EQ(level->wheel1Img()->x(), wheelX);  // the space is empty: nothing moves on
    EXPECT_EQ(level->world()->x(), -(level->carcaseImg()->x() - 200));
    liftFinger();
}

// The starter car gets through the first two levels on the gas alone.
TEST_F(LevelTest, StarterCarFinishesLevels1And2OnGasAlone) {
    for (int n : {1, 2}) {
        start(n, 1);
        holdGas();
        const double t = driveToFinish(60);
        EXPECT_TRUE(level->finishedAttempt()) << "level " << n << " after " << t << " s";
        EXPECT_GE(level->wheel1Img()->x(), level->finishLineX());
        liftFinger();
        stage().removeChildren();
    }
}

// Where each level's finish line stands, written as the course's length less its offset: the
// level must report it, put its flag there and end the attempt once the front wheel reaches
// it, not before.
TEST_F(LevelTest, EveryLevelFinishesAtItsOwnLine) {
    struct Line {
        int level;
        double x;
    };
    const Line lines[] = {
        {1, 3050},          {2, 3800},          {3, 5850},           {4, 28000 - 450},    {5, 20000 - 150},
        {6, 21000 - 150},   {7, 50000 - 150},   {8, 24100 - 150},    {9, 16000 - 450},    {10, 48000 - 150},
        {11, 18000 - 150},  {12, 25000 - 150},  {13, 24000 - 150},   {14, 32000 - 150},   {15, 64000 - 450},
        {16, 20000 - 450},  {17, 29200 - 1450}, {18, 45500 - 450},   {19, 85000 - 1450},  {20, 27000 - 450},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        ownCar(3);
        auto built = createLevel(l.level, 3);
        ASSERT_NE(built, nullptr);
        stage().addChild(built);
        frames(1);
        // Level 4 stands on the endless template and tests its line on the slow tick.
        auto endless = std::dynamic_pointer_cast<EndlessTemplate>(built);
        auto ordinary = std::dynamic_pointer_cast<LevelTemplate>(built);
        ASSERT_TRUE(endless || ordinary);
        CarRig* car = endless ? endless->car() : ordinary->car();
        ASSERT_NE(car, nullptr);
        const auto& world = endless ? endless->world() : ordinary->world();
        if (ordinary) EXPECT_EQ(ordinary->finishLineX(), l.x);
        else EXPECT_EQ(endless->params().finishLineX, std::optional<double>(l.x));
        auto flag = level_testing::findPicture(world, "FinImg");
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->x(), l.x);
        const auto finished = [&] { return endless ? endless->finishedAttempt() : ordinary->finishedAttempt(); };
        // The whole car set down with its front wheel picture at x, at rest, and the line tested:
        // on the next frame, or on the next slow tick with the car held there until it comes.
        const auto frontWheelTo = [&](double x) {
            const auto place = [&] {
                const double dx = x - car->wheel1Img()->x();
                for (const auto& b : {car->carcase(), car->wheel1(), car->wheel2(), car->driver()}) {
                    if (!b) continue;
                    b->setPosition(b->x() + dx, b->y());
                    b->setVelocity(0, 0);
                    b->setAngularVelocity(0);
                }
            };
            place();
            frames(1);
            if (!endless) return;
            place();
            const int ticks = endless->slowTick()->currentCount();
            for (int f = 0; f < 30 && endless->slowTick()->currentCount() == ticks; ++f) {
                place();
                frames(1);
            }
        };
        frames(60);  // settled on its wheels: set down again it stays within a few px
        frontWheelTo(l.x - 10);
        EXPECT_LT(car->wheel1Img()->x(), l.x);
        EXPECT_FALSE(finished()) << "front wheel at " << car->wheel1Img()->x();
        frontWheelTo(l.x + 10);
        EXPECT_GE(car->wheel1Img()->x(), l.x);
        EXPECT_TRUE(finished()) << "front wheel at " << car->wheel1Img()->x();
        stage().removeChildren();
        frames(1);
    }
}

TEST_F(LevelTest, FactoryBuildsTheOrdinaryLevels) {
    for (int n : {1, 2, 3, 5}) {
        auto l = std::dynamic_pointer_cast<LevelTemplate>(createLevel(n, 1));
        ASSERT_NE(l, nullptr) << n;
        EXPECT_EQ(l->params().hudLevel, n);
        EXPECT_EQ(l->numAvto(), 1);
    }
    EXPECT_EQ(createLevel(0, 1), nullptr);
    EXPECT_EQ(createLevel(21, 1), nullptr);
}

}  // namespace
