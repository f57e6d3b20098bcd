// Ordinary level 4 from the main menu: the garage's tuning zone lights the button, a purchase
// restarts the level with the new stage while the race clock runs on, leaving the zone closes
// the panel without a restart, no panel outlives a restart or the return, and the finish pays
// once and flags the level on disk.
#include <pugixml.hpp>

#include "levels/Level4_2.h"
#include "scenarios/level_fixture.h"
#include "scenarios/menu_fixture.h"

using level_testing::allText;
using level_testing::numberAfter;

namespace {

constexpr int GAS_FINGER = 2;  // a second finger keeps the gas while the first taps

class Level4FromMenu : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Drovetta::setLevelMaker(nullptr);
    }
    void TearDown() override {
        level.reset();
        MenuTest::TearDown();
    }

    // Level 1 passed, level 4 chosen, START: the real level 4 runs over the menu.
    void startLevel4(int car = 1, int money = SaveCarGame::NEW_MONEY, bool shopOpened = true) {
        seedPassed({1}, money);
        if (shopOpened) SaveCarGame::setUpCars();
        if (car != 1) SaveCarGame::buyCar(car, 0);
        startMenu();
        if (car != 1) chooseCar(car);
        clickLevel(4);
        clickStart();
        for (auto& c : menu->children())
            if (auto l = std::dynamic_pointer_cast<Level4_2>(c)) level = l;
        ASSERT_TRUE(level);
        frames(1);
    }
    // The car shop's choice of an owned car.
    void chooseCar(int car) {
        click(140, 285);
        std::shared_ptr<MenuCars> shop;
        for (auto& c : menu->children())
            if (auto s = std::dynamic_pointer_cast<MenuCars>(c)) shop = s;
        ASSERT_TRUE(shop);
        pf::Rect r = shop->carButton(car)->getBounds(nullptr);
        click(r.x + r.w / 2, r.y + r.h / 2);
        click(690, 380);
        advanceMs(Drovetta::POLL_MS + 20);
    }
    void gasDown() { input().pointerDown(GAS_FINGER, level_testing::GAS_X, level_testing::GAS_Y); }
    void gasUp() { input().pointerUp(GAS_FINGER, level_testing::GAS_X, level_testing::GAS_Y); }
    double frontX() const { return level->car()->wheel1Img()->x(); }
    pf::BitmapPtr tuneButton() const { return level->car()->avto()->getCarOpt3(); }
    // Frames until cond holds; false when max frames pass first.
    bool until(const std::function<bool()>& cond, int max) {
        for (int i = 0; i < max; ++i) {
            if (cond()) return true;
            frames(1);
        }
        return cond();
    }
    // Drives gently into the garage until the tuning button is lit.
    bool intoTheZone() {
        gasDown();
        if (!until([&] { return frontX() > 1420; }, 60 * 40)) return false;
        gasUp();
        return until([&] { return tuneButton()->alpha() == 1; }, 40);
    }
    int raceClock() const { return static_cast<int>(numberAfter(allText(level->buttons()), "Время: ")); }
    std::string onDisk(const char* element) const {
        SaveCarGame::flush();  // a record is saved behind the frame
        pugi::xml_document d;
        d.load_file((dataDir / "gameSettings.xml").c_str());
        return d.child("xml").child(element).child_value();
    }

    std::shared_ptr<Level4_2> level;
};

TEST_F(Level4FromMenu, OnASaveThatNeverSawTheCarShopTheGarageSellsCar1sFirstUpgrade) {
    startLevel4(1, SaveCarGame::NEW_MONEY, false);
    ASSERT_EQ(onDisk("cars"), "N");
    ASSERT_TRUE(tuneButton()) << "car 1 is owned at stage 1";
    ASSERT_TRUE(intoTheZone());
    click(400, 220);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    CarTuning* panel = level->tuningPanel();
    EXPECT_EQ(panel->infoText()->text(),
              "Текущий уровень автомобиля: 1\nМожно улучшить двигаетель автомобиля.\nЦена: 300");
    EXPECT_EQ(panel->buyButton()->alpha(), 1);
    EXPECT_EQ(onDisk("cars"), "N") << "showing the offer writes nothing";
    click(400, 300);
    EXPECT_EQ(onDisk("cars"), "02" + std::string(39, '0'));
    EXPECT_EQ(onDisk("moneyGame"), "1200");
}

TEST_F(Level4FromMenu, TheGarageLightsTheButtonAndAPurchaseRestartsWithTheNewStage) {
    startLevel4();
    EXPECT_EQ(level->numAvto(), 1);
    // World order: far strip, strips, ground, finish post, car, the garage over the car.
    const auto& w = level->world();
    auto at = [&](const std::string& pic) {
        for (int i = 0; i < w->numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(w->getChildAt(i)); b && b->pictureName() == pic) return i;
        return -1;
    };
    EXPECT_EQ(at("Level4_2__BackgroundSmall"), 0);
    EXPECT_LT(at("Level4_2__BackgroundSmall"), at("Level4_2__Background1"));
    EXPECT_LT(at("Level4_2__Land"), at("FinImg"));
    EXPECT_LT(at("FinImg"), w->getChildIndex(level->car()->carcaseImg().get()));
    EXPECT_LT(w->getChildIndex(level->car()->carcaseImg().get()), w->getChildIndex(level->garage().get()));
    ASSERT_TRUE(tuneButton());
    EXPECT_EQ(tuneButton()->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(tuneButton()->x(), 50);
    EXPECT_DOUBLE_EQ(tuneButton()->y(), 70);
    ASSERT_TRUE(intoTheZone());
    EXPECT_DOUBLE_EQ(tuneButton()->x(), 400);
    EXPECT_DOUBLE_EQ(tuneButton()->y(), 220);
    const std::string shot = std::getenv("DROVETTA_SHOTS") ? std::getenv("DROVETTA_SHOTS") : "";
    if (!shot.empty()) app->saveScreenshot(shot + "/level4-garage.png");

    click(400, 220);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    EXPECT_EQ(level->getChildAt(level->numChildren() - 1).get(), level->tuningPanel());
    if (!shot.empty()) app->saveScreenshot(shot + "/level4-garage-panel.png");

    click(400, 300);  // buy: car 1's engine, 300
    EXPECT_EQ(SaveCarGame::carStage(1), 2);
    EXPECT_EQ(onDisk("moneyGame"), "1200");
    EXPECT_EQ(onDisk("cars").substr(0, 2), "02");
    advanceMs(1500);
    const int clock = raceClock();
    EXPECT_GT(clock, 0);
    int doors = pf::sound::playCount("CarDoorMP3");
    click(104, 410);  // the panel's Menu
    frames(2);
    EXPECT_FALSE(level->tuningPanel());
    EXPECT_EQ(pf::sound::playCount("CarDoorMP3"), doors + 1) << "the level restarted";
    ASSERT_TRUE(level->car());
    EXPECT_NEAR(level->car()->carcase()->x(), 200, 5);
    EXPECT_FALSE(tuneButton()) << "the new car model is at car 1's last stage";
    advanceMs(2000);
    EXPECT_GE(raceClock(), clock + 2) << "the race clock runs on";
}

TEST_F(Level4FromMenu, LeavingTheZoneWithThePanelOpenClosesItWithoutARestart) {
    startLevel4();
    ASSERT_TRUE(intoTheZone());
    click(400, 220);
    // The gas held by a second finger, under the panel too; the first finger stays free to tap.
    press(300, 150);
    gasDown();
    release(300, 150);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    const auto sameCar = level->car();
    click(400, 300);  // buy
    EXPECT_EQ(onDisk("cars").substr(0, 2), "02");
    int doors = pf::sound::playCount("CarDoorMP3");
    ASSERT_TRUE(until([&] { return frontX() >= 1700; }, 60 * 20));
    ASSERT_TRUE(until([&] { return level->tuningPanel() == nullptr; }, 20));
    EXPECT_EQ(pf::sound::playCount("CarDoorMP3"), doors) << "no restart";
    EXPECT_EQ(level->car(), sameCar);
    EXPECT_TRUE(tuneButton()) << "the old stage until the next attempt";
    EXPECT_EQ(tuneButton()->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(tuneButton()->x(), 50);
    EXPECT_EQ(onDisk("cars").substr(0, 2), "02") << "the purchase stays saved";
}

TEST_F(Level4FromMenu, NoPanelOutlivesARestartOrTheReturn) {
    startLevel4();
    ASSERT_TRUE(intoTheZone());
    click(400, 220);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    key(pf::Input::R_KEY);
    frames(1);
    EXPECT_FALSE(level->tuningPanel());
    for (auto& c : level->children()) EXPECT_FALSE(std::dynamic_pointer_cast<CarTuning>(c));

    ASSERT_TRUE(intoTheZone());
    click(400, 220);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    std::weak_ptr<pf::DisplayObject> panel = level->tuningPanel()->shared_from_this();
    // The HUD's Menu button lies under the panel: the level is left by its menu flag.
    level->buttons()->setIsMenu(true);
    frames(1);
    EXPECT_FALSE(level->tuningPanel());
    EXPECT_FALSE(panel.lock());
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
}

TEST_F(Level4FromMenu, APanelClosedDuringAPauseGoesAtOnceAndItsRestartWaitsForThePauseEnd) {
    startLevel4();
    ASSERT_TRUE(intoTheZone());
    click(400, 220);
    ASSERT_TRUE(until([&] { return level->tuningPanel() != nullptr; }, 20));
    // The back key pauses the level under its dialog; the pause button lies under the panel.
    key(pf::Input::BACK_KEY);
    click(260, 300);  // the dialog's return
    advanceMs(Drovetta::POLL_MS + 20);
    ASSERT_TRUE(level->paused());
    click(400, 300);  // buy
    int doors = pf::sound::playCount("CarDoorMP3");
    click(104, 410);  // the panel's Menu
    frames(1);
    EXPECT_FALSE(level->tuningPanel()) << "no slow tick runs in a pause, the panel goes all the same";
    frames(30);
    EXPECT_EQ(pf::sound::playCount("CarDoorMP3"), doors) << "the restart waits for the pause to end";
    pf::DisplayObjectPtr pause;
    for (auto& c : level->buttons()->children())
        if (c->name == "_pauseBtn") pause = c;
    ASSERT_TRUE(pause);
    pf::Rect r = pause->getBounds(nullptr);
    click(r.x + r.w / 2, r.y + r.h / 2);
    frames(2);
    EXPECT_FALSE(level->paused());
    EXPECT_EQ(pf::sound::playCount("CarDoorMP3"), doors + 1);
    EXPECT_NEAR(level->car()->carcase()->x(), 200, 5);
}

TEST_F(Level4FromMenu, TheFinishPaysOnceAndFlagsTheLevelOnDisk) {
    startLevel4(8, 0);
    ASSERT_EQ(level->numAvto(), 8);
    gasDown();
    ASSERT_TRUE(until([&] { return frontX() > 27000; }, 60 * 60));
    const std::string shots = std::getenv("DROVETTA_SHOTS") ? std::getenv("DROVETTA_SHOTS") : "";
    if (!shots.empty()) app->saveScreenshot(shots + "/level4-finish-line.png");
    ASSERT_TRUE(until([&] { return level->finishedAttempt(); }, 60 * 60));
    EXPECT_GE(frontX(), Level4_2::WIDTH - 450);
    EXPECT_EQ(onDisk("levels").substr(0, 5), "11001");
    const std::string paid = onDisk("moneyGame");
    EXPECT_GE(std::stoi(paid), 500 * 4) << "award and first-pass bonus";
    EXPECT_EQ(std::stoi(paid), SaveCarGame::moneyGame());
    EXPECT_TRUE(level->massBody().empty());
    EXPECT_EQ(level->massBody().size(), level->massImg().size());
    EXPECT_FALSE(level->chests());
    const int waves = level->boxCount();
    const double x = frontX();
    // Later slow ticks of the attempt do nothing: no wave, no zone, no second award.
    advanceMs(15000);
    EXPECT_EQ(onDisk("moneyGame"), paid);
    EXPECT_EQ(level->boxCount(), waves);
    EXPECT_TRUE(level->massBody().empty());
    EXPECT_DOUBLE_EQ(frontX(), x) << "the world stands still";
    // R under the result panel starts no attempt that could never pay: only Menu leads on.
    key(82);
    frames(2);
    EXPECT_TRUE(level->finishedAttempt());
    EXPECT_DOUBLE_EQ(frontX(), x);
    const std::string shot = std::getenv("DROVETTA_SHOTS") ? std::getenv("DROVETTA_SHOTS") : "";
    if (!shot.empty()) app->saveScreenshot(shot + "/level4-finish.png");
}

}  // namespace
