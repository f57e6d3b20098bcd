// The rocket, mechanism and city runs (endless levels 2 to 4): started from the endless menu's
// tiles with the gas held, each reaches its hazard and the hazard does its job; with a faster car
// the run's record and distance money land in the save file and open the next tile.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "NewLevels/NewL2.h"
#include "NewLevels/NewL3.h"
#include "NewLevels/NewL4.h"
#include "NewLevels/NewL5.h"
#include "other/MenuForLevels2.h"
#include "platform/sound/Sound.h"
#include "scenarios/menu_fixture.h"

namespace {

constexpr double GAS_X = 720, GAS_Y = 424;

class HazardRun : public menu_testing::MenuTest {
protected:
    void TearDown() override {
        release(GAS_X, GAS_Y);
        run.reset();
        MenuTest::TearDown();
    }

    // From the main menu: the endless tab, tile n, START; the run is then the menu's level.
    template <class L>
    std::shared_ptr<L> startFromMenu(int n, std::vector<std::pair<unsigned, int>> records) {
        SaveCarGame::init();
        for (auto [slot, value] : records) SaveCarGame::setNewScore(value, slot);
        startMenu();
        click(300, 410);
        auto m = child<MenuForLevels2>("clsLevels2");
        if (!m || m->tiles().size() < static_cast<std::size_t>(n)) return nullptr;
        pf::Rect r = m->tiles()[static_cast<std::size_t>(n - 1)]->getBounds(nullptr);
        click(r.x + r.w / 2, 100);
        click(670, 285);
        frames(1);
        return std::dynamic_pointer_cast<L>(m->level());
    }
    // A run of a bought car, on the stage by itself.
    template <class L>
    std::shared_ptr<L> startDirect(int car) {
        SaveCarGame::init();
        SaveCarGame::setCarStage(car, 1);
        auto l = std::make_shared<L>(car);
        stage().addChild(l);
        frames(1);
        return l;
    }
    // The record slots as the file holds them.
    std::vector<int> savedScores() const {
        std::vector<int> out;
        const std::string s = savedFile();
        for (std::size_t at = s.find("<score>"); at != std::string::npos; at = s.find("<score>", at + 1))
            out.push_back(std::stoi(s.substr(at + 7)));
        return out;
    }
    int savedMoney() const {
        const std::string s = savedFile();
        const auto at = s.find("<moneyGame>");
        return at == std::string::npos ? -1 : std::stoi(s.substr(at + 11));
    }
    // Holds the gas for a number of seconds, or until done() says so.
    template <class F>
    void drive(double seconds, F done) {
        press(GAS_X, GAS_Y);
        for (int i = 0; i < seconds * 60 && !done(); ++i) frames(1);
    }
    static int plays(const char* s) { return pf::sound::playCount(s); }

    std::shared_ptr<EndlessTemplate> run;
};

TEST_F(HazardRun, RocketDivesAtTheCarExplodesAndIsReArmedAheadHeavier) {
    auto l2 = startFromMenu<NewL2>(2, {{1, 501}});
    ASSERT_NE(l2, nullptr) << "tile 2 opens above 500 m in level 1";
    run = l2;
    EXPECT_EQ(l2->levelInfo()->slot(), 2);
    ASSERT_EQ(l2->smoke().size(), 6u);
    EXPECT_EQ(l2->massBody().size(), 1u) << "one debris piece at the start";
    EXPECT_DOUBLE_EQ(l2->rocket()->x(), 2000);

    const int booms = plays("SoundDamage5");
    double lowest = -1e9;
    bool smoked = false;
    drive(12, [&] {
        lowest = std::max(lowest, l2->rocket()->y());
        smoked = smoked || l2->smoke()[0]->x() > 0;
        return l2->explosions() > 0;
    });
    ASSERT_EQ(l2->explosions(), 1);
    EXPECT_EQ(plays("SoundDamage5"), booms + 1);
    EXPECT_GT(lowest, 200) << "it dived down to the car and the road";
    EXPECT_TRUE(smoked) << "a smoke trail behind the dive";
    // Re-armed ahead, 1.1 times heavier, waiting with a full counter.
    const double cx = l2->car()->carcase()->x();
    EXPECT_NEAR(l2->rocket()->y(), -1200 + cx / 20, 20);
    EXPECT_NEAR(l2->rocket()->x(), cx + 3000 + (-1200 + cx / 20), 60);
    EXPECT_NEAR(l2->rocket()->mass(), 2.2, 1e-9);
    EXPECT_EQ(l2->rocketCounter(), NewL2::ARMED);
    // Its debris flew out of the blast; the explosion faded out of the world.
    frames(40);
    int blasts = 0;
    for (auto& c : l2->world()->children())
        if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName() == "ExplosionImg1") ++blasts;
    EXPECT_EQ(blasts, 0);

    // The rockets wear the car down: hits reach the run HUD's bar.
    drive(30, [&] { return l2->levelInfo()->health() < NewLevelsInfo::FULL_HEALTH; });
    EXPECT_LT(l2->levelInfo()->health(), NewLevelsInfo::FULL_HEALTH);
}

TEST_F(HazardRun, FastCarOutrunsTheRocketsSavesTheRecordAndOpensLevel3) {
    auto l2 = startDirect<NewL2>(7);
    run = l2;
    const int purse = SaveCarGame::moneyGame();
    drive(40, [&] { return l2->levelInfo()->distance() > 1000; });
    ASSERT_GT(l2->levelInfo()->distance(), 1000);
    const auto scores = savedScores();
    ASSERT_GT(scores.size(), 3u);
    EXPECT_EQ(scores[2], l2->levelInfo()->distance()) << "the record lands in slot 2 at once";
    // Milestones at 500 and 1000 m: int(500 + 0.2 x 500) and int(500 + 0.2 x 1000), both paid.
    EXPECT_GE(savedMoney(), purse + 600 + 700);
    EXPECT_TRUE(MenuForLevels2::isOpen(3, scores));
    EXPECT_FALSE(MenuForLevels2::isOpen(4, scores));
    EXPECT_GE(l2->explosions(), 3) << "rockets came down all the way";
}

TEST_F(HazardRun, TurningBeamThrowsTheCarAndThePendulumSwingsThroughTheRoad) {
    auto l3 = startFromMenu<NewL3>(3, {{1, 900}, {2, 501}});
    ASSERT_NE(l3, nullptr) << "tile 3 opens above 500 m in level 2";
    run = l3;
    EXPECT_EQ(l3->beam()->getX(), 1400);
    EXPECT_NEAR(l3->pendulum()->getX(), 4000, 1);
    EXPECT_DOUBLE_EQ(l3->gear()->gravMass(), 0) << "the gear floats";
    // The starter car runs onto the turning beam and is thrown about by it.
    double turned = 0;
    drive(12, [&] {
        turned = std::max(turned, std::abs(l3->car()->carcase()->rotation()));
        return false;
    });
    EXPECT_GT(turned, 0.5) << "the beam tipped the car";
    EXPECT_LT(l3->car()->carcase()->x(), 2500) << "the starter car does not get past the beam";

    // The pendulum's weight swings through the height the cars drive at.
    double lowest = -1e9;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest = std::max(lowest, l3->pendulum()->weight()->y());
    }
    EXPECT_GT(lowest, 260);

    // A restart ends both mechanisms of the attempt and makes them anew at their starts.
    auto oldBeam = l3->beam(), oldPendulum = l3->pendulum();
    key(82);
    frames(1);
    EXPECT_FALSE(oldBeam->running());
    EXPECT_FALSE(oldPendulum->running());
    EXPECT_TRUE(l3->beam()->running());
    EXPECT_EQ(l3->beam()->getX(), 1400);
    EXPECT_EQ(l3->timeCount(), 0);
    EXPECT_DOUBLE_EQ(l3->gear()->gravMass(), 0);
}

TEST_F(HazardRun, MechanismRunWithAFastCarRecyclesBeamAndPendulumAndOpensLevel4) {
    auto l3 = startDirect<NewL3>(7);
    run = l3;
    const int quiet0 = l3->pendulum()->quietTicks();
    drive(40, [&] { return l3->levelInfo()->distance() > 1000; });
    ASSERT_GT(l3->levelInfo()->distance(), 1000);
    const double x = l3->carX();
    EXPECT_GT(l3->beam()->getX(), x - 1000) << "the beam was put back ahead";
    EXPECT_GT(l3->gearHealth(), NewL3::GEAR_WORN - 1);
    EXPECT_GT(l3->gear()->x(), x - 1500) << "the gear floats ahead again once left behind";
    EXPECT_NE(l3->pendulum()->quietTicks(), quiet0 + 40 * 10) << "the weight was knocked on the way";
    const auto scores = savedScores();
    EXPECT_EQ(scores[3], l3->levelInfo()->distance());
    EXPECT_TRUE(MenuForLevels2::isOpen(4, scores)) << "above 1000 m in level 3";
}

TEST_F(HazardRun, SmashingTheGearPays100AtOnceAndFloatsItAheadAgain) {
    auto l3 = startDirect<NewL3>(16);
    run = l3;
    const int smashes = plays("SoundStuk");
    int purse = SaveCarGame::moneyGame(), paid = -1;
    double gearX = 0, carcaseX = 0;
    drive(150, [&] {
        if (plays("SoundStuk") > smashes) {
            paid = SaveCarGame::moneyGame() - purse;
            gearX = l3->gear()->x();
            carcaseX = l3->car()->carcase()->x();
            return true;
        }
        purse = SaveCarGame::moneyGame();
        return false;
    });
    ASSERT_GE(paid, 0) << "no smash";
    EXPECT_EQ(paid, 100);
    EXPECT_EQ(savedMoney(), SaveCarGame::moneyGame());
    EXPECT_NEAR(gearX, carcaseX + 2000, 60) << "put 2000 ahead (one physics step ago)";
    EXPECT_DOUBLE_EQ(l3->gear()->gravMass(), 0);
    EXPECT_EQ(l3->gearHealth(), NewL3::GEAR_HEALTH);
}

TEST_F(HazardRun, RivalCarDrivesAheadTakesDamageAndBlowsUp) {
    auto l4 = startFromMenu<NewL4>(4, {{1, 900}, {2, 700}, {3, 1001}});
    ASSERT_NE(l4, nullptr) << "tile 4 opens above 1000 m in level 3";
    run = l4;
    auto rival = l4->enemyCar();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->getPositionx(), 2000);
    EXPECT_EQ(l4->tramp()->getTrampX(), 3000);
    const int blasts = plays("SoundCrush4"), bands = plays("SoundMboom") + plays("SoundMetalB");
    const int purse = SaveCarGame::moneyGame();
    drive(60, [&] { return plays("SoundCrush4") > blasts && l4->levelInfo()->distance() > 1000; });
    EXPECT_GT(plays("SoundMboom") + plays("SoundMetalB"), bands) << "it was darkened by its bands";
    EXPECT_GT(plays("SoundCrush4"), blasts) << "and blew up";
    EXPECT_GT(l4->levelInfo()->distance(), 1000);
    EXPECT_EQ(savedScores()[4], l4->levelInfo()->distance());
    EXPECT_GE(savedMoney(), purse + 600 + 700);
    // Whatever happened, the rival car is never left behind.
    EXPECT_GT(rival->getPositionx() + 2100 + 400, l4->car()->carcase()->x());

    // Menu: the run leaves, and the rival car stops with it.
    click(70, 426);
    frames(2);
    EXPECT_FALSE(rival->running());
    EXPECT_EQ(l4->alpha(), 0);
}

}  // namespace

// A blast puts the rival car back upright with its wheels beside their anchors: it never blows up
// again by itself straight after (a blast while it lay on its roof used to start chains of them).
TEST_F(HazardRun, RivalCarNeverBlowsUpAgainRightAfterABlast) {
    auto l4 = startDirect<NewL4>(7);
    run = l4;
    auto rival = l4->enemyCar();
    ASSERT_NE(rival, nullptr);
    int blasts = 0, lastFrame = -1000;
    press(GAS_X, GAS_Y);
    for (int f = 0; f < 180 * 60; ++f) {
        frames(1);
        if (rival->blasts() == blasts) continue;
        EXPECT_EQ(rival->blasts(), blasts + 1) << "at frame " << f;
        EXPECT_GT(f - lastFrame, 10) << "blast " << rival->blasts() << " at frame " << f;
        blasts = rival->blasts();
        lastFrame = f;
    }
    EXPECT_GE(blasts, 3) << "the run rammed it enough to tell";
}

// Hazard pictures stand on their bodies as the step left them, in the first attempt as after a
// restart: the hazard's own frame work runs after the level's step in either.
TEST_F(HazardRun, HazardPicturesStandOnTheirBodiesInTheFirstAttempt) {
    struct OnBody {
        std::string name;
        pf::DisplayObjectPtr pic;
        pf::phys::BodyPtr body;
        double dx, dy;  // where the picture stands from its body
    };
    // Frames with the gas held: every picture at its body plus its offset, turned with it.
    auto follow = [&](const std::vector<OnBody>& on, int n) {
        double moved = 0;
        press(GAS_X, GAS_Y);
        for (int f = 0; f < n; ++f) {
            std::vector<pf::phys::Vec2> before;
            for (auto& p : on) before.push_back(p.body->position());
            frames(1);
            for (std::size_t i = 0; i < on.size(); ++i) {
                const auto& p = on[i];
                moved = std::max(moved, std::hypot(p.body->x() - before[i].x, p.body->y() - before[i].y));
                ASSERT_NEAR(p.pic->x(), p.body->x() + p.dx, 1e-6) << p.name << ", frame " << f;
                ASSERT_NEAR(p.pic->y(), p.body->y() + p.dy, 1e-6) << p.name << ", frame " << f;
                const double turn = std::remainder(p.pic->rotation() - p.body->rotation() * 180 / std::numbers::pi, 360);
                ASSERT_NEAR(turn, 0, 1e-6) << p.name << ", frame " << f;
            }
        }
        release(GAS_X, GAS_Y);
        EXPECT_GT(moved, 1) << "bodies moved between frames";
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first attempt" : "after a restart");
        auto l3 = startDirect<NewL3>(7);
        run = l3;
        if (attempt) key(82), frames(1);
        std::vector<OnBody> mechanisms{{"beam", l3->beam()->beamImg(), l3->beam()->beam(), 0, 0},
                                       {"weight", l3->pendulum()->weightImg(), l3->pendulum()->weight(), 0, 0}};
        for (std::size_t i = 0; i < l3->pendulum()->links().size(); ++i)
            mechanisms.push_back({"link " + std::to_string(i), l3->pendulum()->linkImgs()[i], l3->pendulum()->links()[i], 0, 0});
        follow(mechanisms, 120);
        stage().removeChildren();

        auto l4 = startDirect<NewL4>(7);
        run = l4;
        if (attempt) key(82), frames(1);
        const auto& rival = l4->enemyCar();
        follow({{"rival car", rival->carcaseImg(), rival->carcase(), Enemy::PICTURE_DX, 0}}, 120);
        stage().removeChildren();

        auto l5 = startDirect<NewL5>(7);
        run = l5;
        if (attempt) key(82), frames(1);
        follow({{"boulder mine", l5->boulderMine()->picture(), l5->boulderMine()->body(), 12, 0},
                {"land mine", l5->landMine()->picture(), l5->landMine()->body(), 10, 8}},
               120);
        stage().removeChildren();
        run.reset();
    }
}
