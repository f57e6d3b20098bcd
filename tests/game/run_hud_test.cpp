// The run HUD of an endless attempt: distance, record, distance money and the health bar, with
// the save file read back from disk.
#include <pugixml.hpp>

#include "Data/SaveCarGame.h"
#include "other/NewLevelsInfo.h"
#include "platform/ads/BannerAd.h"
#include "platform/sound/Sound.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "support/SavedGame.h"

namespace {

class RunHud : public testing_support::HeadlessWithSave {
protected:
    void SetUp() override {
        HeadlessWithSave::SetUp();
        pf::ads::reset();
    }
    std::shared_ptr<NewLevelsInfo> make(int slot, double coef = 0.1, double carMass = 20) {
        auto hud = std::make_shared<NewLevelsInfo>(slot);
        stage().addChild(hud);
        hud->setMaxHealth(80000 + 10 * carMass);
        hud->setMoneyCoef(coef);
        return hud;
    }
    // What the file on disk says, not the store in memory.
    pugi::xml_node disk() {
        SaveCarGame::flush();
        doc.load_file((dataDir / "gameSettings.xml").c_str());
        return doc.child("xml");
    }
    int diskMoney() { return disk().child("moneyGame").text().as_int(); }
    int diskScore(int slot) {
        int i = 0;
        for (auto s : disk().child("scores").children("score"))
            if (i++ == slot) return s.text().as_int();
        return -1;
    }
    pugi::xml_document doc;
};

TEST_F(RunHud, ShowsDistanceRecordAndPurseAsItIsMade) {
    SaveCarGame::setNewScore(777, 3);
    auto hud = make(3);
    EXPECT_EQ(hud->distanceText()->text(), "Distance");
    EXPECT_EQ(hud->recordText()->text(), "Record 777 m");
    EXPECT_DOUBLE_EQ(hud->recordText()->alpha(), 0.3);
    EXPECT_EQ(hud->purseText()->text(), "1500");
    EXPECT_DOUBLE_EQ(hud->bar()->x(), 150);
    EXPECT_DOUBLE_EQ(hud->bar()->width(), 500);
    EXPECT_DOUBLE_EQ(hud->bar()->height(), 20);
    EXPECT_DOUBLE_EQ(hud->coin()->x(), 32);
    // Laid a little lower than on the phone, so the record line no longer touches the others.
    EXPECT_DOUBLE_EQ(hud->recordText()->y(), 26);
    EXPECT_DOUBLE_EQ(hud->coin()->y(), 54);
    EXPECT_DOUBLE_EQ(hud->purseText()->x(), 42);
    EXPECT_DOUBLE_EQ(hud->purseText()->y(), 44);
}

TEST_F(RunHud, BeatenRecordsOnlyGoToDiskAndEachMilestonePaysOnce) {
    SaveCarGame::setNewScore(20, 1);
    auto hud = make(1, 0.1);
    hud->setDistance(30);  // 1.5 m: below the record
    EXPECT_EQ(hud->distance(), 1);
    EXPECT_EQ(hud->distanceText()->text(), "1 m");
    EXPECT_EQ(diskScore(1), 20);
    hud->setDistance(39);  // 1.95 m: still 1
    EXPECT_EQ(hud->distance(), 1);
    hud->setDistance(420);  // 21 m: one above the record
    EXPECT_EQ(diskScore(1), 21);
    hud->setDistance(-400);  // rolled back past the start: nothing
    EXPECT_EQ(hud->distance(), 21);

    // 500 m pays int(500 + 0.1 * 500) once; the purse text shows the old purse with "+550".
    hud->setDistance(10000);
    EXPECT_EQ(diskScore(1), 500);
    EXPECT_EQ(diskMoney(), 1500 + 550);
    EXPECT_EQ(hud->purseText()->text(), "1500+550");
    EXPECT_EQ(hud->nextMilestone(), 1000);
    EXPECT_TRUE(pf::tween::isTweening(hud->coin().get()));
    hud->setDistance(10000);
    hud->setDistance(10010);
    EXPECT_EQ(diskMoney(), 2050);
    EXPECT_EQ(hud->purseText()->text(), "2050");

    // Two milestones in one jump: the second waits for the next call that raises the distance.
    hud->setDistance(30000);  // 1500 m
    EXPECT_EQ(diskMoney(), 2050 + 600);
    hud->setDistance(30000);
    EXPECT_EQ(diskMoney(), 2650);
    hud->setDistance(30020);
    EXPECT_EQ(diskMoney(), 2650 + 650);
    EXPECT_EQ(hud->nextMilestone(), 2000);
}

TEST_F(RunHud, AnEqualRecordIsNotWrittenAgain) {
    SaveCarGame::setNewScore(500, 1);
    auto hud = make(1);
    const auto before = std::filesystem::last_write_time(dataDir / "gameSettings.xml");
    std::filesystem::last_write_time(dataDir / "gameSettings.xml", before - std::chrono::hours(1));
    const auto aged = std::filesystem::last_write_time(dataDir / "gameSettings.xml");
    hud->setDistance(9980);  // 499 m
    hud->setDistance(9990);  // 499.5 m: 499 again
    SaveCarGame::flush();
    EXPECT_EQ(std::filesystem::last_write_time(dataDir / "gameSettings.xml"), aged) << "nothing to save";
    hud->setDistance(10020);  // 501 m: beaten, and the first milestone
    EXPECT_EQ(diskScore(1), 501);
}

TEST_F(RunHud, MoneyCoefficientsSetTheMilestonePay) {
    struct Case {
        double coef;
        int pays[3];
    };
    for (const Case c : {Case{0.8, {900, 1300, 1700}}, Case{0.6, {800, 1100, 1400}}, Case{0.2, {600, 700, 800}}}) {
        SaveCarGame::moneyGame(0);
        auto hud = make(2, c.coef);
        for (int k = 0; k < 3; ++k) {
            const int before = SaveCarGame::moneyGame();
            hud->setDistance(10000 * (k + 1));
            EXPECT_EQ(SaveCarGame::moneyGame() - before, c.pays[k]) << c.coef << " milestone " << k;
        }
        hud->removeFromParent();
    }
}

TEST_F(RunHud, HitsEmptyTheBarThenTheDangerSoundThenTheBanner) {
    auto hud = make(1, 0.1, 20);  // maximum damage 80200
    hud->setDamage(5600);         // 34.91 points: 465 left
    EXPECT_EQ(hud->health(), 465);
    EXPECT_DOUBLE_EQ(hud->bar()->width(), 465);
    hud->setDamage(34500);  // 215.09 points: 249 left, the loss raised to a whole point
    EXPECT_EQ(hud->health(), 249);
    hud->setDamage(std::nan(""));  // a broken reading costs nothing
    EXPECT_EQ(hud->health(), 249);

    const int danger = pf::sound::playCount("SoundDanger1");
    hud->setDamage(80200);
    EXPECT_LE(hud->health(), 0);
    EXPECT_TRUE(hud->barEmpty());
    EXPECT_DOUBLE_EQ(hud->bar()->width(), 1);
    EXPECT_EQ(pf::sound::playCount("SoundDanger1"), danger + 1);
    EXPECT_FALSE(pf::ads::isShown());
    hud->setDamage(2000);
    EXPECT_EQ(pf::sound::playCount("SoundDanger1"), danger + 1);
    EXPECT_TRUE(pf::ads::isShown());
    EXPECT_TRUE(hud->barEmpty());

    hud->driverDown();
    bool dead = false;
    for (auto& c : hud->children())
        if (auto t = std::dynamic_pointer_cast<pf::TextField>(c); t && t->text() == "Водитель мертв!") dead = true;
    EXPECT_TRUE(dead);
}

TEST_F(RunHud, AHudPerAttemptLeavesNoTimerOrTweenBehind) {
    const std::size_t timers = pf::Timer::liveCount();
    for (int i = 0; i < 5; ++i) {
        auto hud = make(1);
        hud->setDamage(30000);
        hud->setDistance(10000 * (i + 1));
        EXPECT_EQ(pf::Timer::liveCount(), timers);
        hud->removeFromParent();
    }
    frames(1);
    EXPECT_EQ(pf::Timer::liveCount(), timers);
    EXPECT_EQ(pf::tween::count(), 0u) << "the dropped HUDs' bar and coin tweens ended with them";
}

}  // namespace

namespace {

TEST_F(RunHud, RecordsSavedBehindTheFrameNeverLandOverANewerSave) {
    for (int i = 1; i <= 20; ++i) {
        SaveCarGame::setRecord(100 * i, 1);
        SaveCarGame::addMoney(1);  // a write of its own right behind it
    }
    EXPECT_EQ(diskScore(1), 2000);
    EXPECT_EQ(diskMoney(), 1520);
    SaveCarGame::setRecord(2100, 2);
    SaveCarGame::resetForTests();  // as at exit: the pending record is written first
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::record(2), 2100);
    EXPECT_EQ(SaveCarGame::record(1), 2000);
}

}  // namespace
