// Endless level 1 played: from the main menu's endless tab with the gas held, records and distance
// money on disk, a new run HUD per attempt, pause; and the template's ground, counts and clean-up.
#include <pugixml.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "NewLevels/NewL1.h"
#include "other/MenuForLevels2.h"
#include "platform/app/Random.h"
#include "platform/physics/Space.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "scenarios/menu_fixture.h"

namespace {

constexpr double GAS_X = 720, GAS_Y = 424;
constexpr double PAUSE_X = 760, PAUSE_Y = 100;
constexpr double RESTART_X = 175, RESTART_Y = 426;
constexpr double MENU_X = 70, MENU_Y = 426;
constexpr int KEY_R = 82;

// What the save file on disk says.
struct Disk {
    explicit Disk(const std::filesystem::path& dir) {
        SaveCarGame::flush();
        doc.load_file((dir / "gameSettings.xml").c_str());
    }
    int money() const { return doc.child("xml").child("moneyGame").text().as_int(); }
    int score(int slot) const {
        int i = 0;
        for (auto s : doc.child("xml").child("scores").children("score"))
            if (i++ == slot) return s.text().as_int();
        return -1;
    }
    pugi::xml_document doc;
};

class EndlessRun : public menu_testing::MenuTest {
protected:
    Disk disk() const { return Disk(dataDir); }
    std::shared_ptr<MenuForLevels2> endlessMenu() const { return child<MenuForLevels2>("clsLevels2"); }

    // From the main menu: the endless tab, its car shop for car 2 (car 1 stalls pushing boxes up
    // the ramp), tile 1 and START.
    std::shared_ptr<NewL1> startRun() {
        startMenu();
        SaveCarGame::moneyGame(5000);
        click(300, 410);  // "Бесконечные уровни"
        auto m = endlessMenu();
        click(140, 285);  // its car-choice button
        click(290, 99);   // car 2
        click(690, 380);  // buy
        click(690, 380);  // choose
        advanceMs(MenuForLevels2::POLL_MS + 20);
        EXPECT_EQ(m->carNumber(), 2);
        pf::Rect r = m->tiles().at(0)->getBounds(nullptr);
        click(r.x + r.w / 2, 100);
        click(670, 285);  // START
        auto run = std::dynamic_pointer_cast<NewL1>(m->level());
        EXPECT_TRUE(run);
        return run;
    }
    // Frames until the run HUD's best distance reaches `metres`, at most `seconds` of game time.
    bool driveTo(const std::shared_ptr<NewL1>& run, int metres, double seconds = 90) {
        for (int f = 0; f < seconds * 60; ++f) {
            if (run->levelInfo() && run->levelInfo()->distance() >= metres) return true;
            frames(1);
        }
        return false;
    }
};

TEST_F(EndlessRun, HoldingTheGasSavesBeatenRecordsAndPaysTheFirstMilestoneOnce) {
    seedPassed({}, 5000);
    SaveCarGame::setNewScore(300, 1);
    auto run = startRun();
    ASSERT_TRUE(run);
    auto hud = run->levelInfo();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->recordText()->text(), "Record 300 m");
    const int purse = SaveCarGame::moneyGame();
    press(GAS_X, GAS_Y);

    ASSERT_TRUE(driveTo(run, 200));
    EXPECT_EQ(hud->distanceText()->text(), std::to_string(hud->distance()) + " m");
    EXPECT_EQ(disk().score(1), 300) << "a shorter run does not touch the record";
    ASSERT_TRUE(driveTo(run, 320));
    EXPECT_EQ(disk().score(1), hud->distance()) << "a beaten record is on disk at once";

    // The milestone: exactly one payment of int(500 + 0.1 * 500); chest coins pay their own.
    int milestones = 0, last = SaveCarGame::moneyGame();
    for (int f = 0; f < 90 * 60 && hud->distance() < 900; ++f) {
        frames(1);
        const int now = SaveCarGame::moneyGame();
        milestones += now - last == 550;
        last = now;
    }
    ASSERT_GE(hud->distance(), 900);
    EXPECT_EQ(milestones, 1);
    EXPECT_EQ(hud->nextMilestone(), 1000);
    EXPECT_GE(disk().money(), purse + 550);
    EXPECT_EQ(disk().money(), SaveCarGame::moneyGame());
    EXPECT_EQ(disk().score(1), hud->distance());
    EXPECT_EQ(hud->recordText()->text(), "Record 300 m") << "the HUD shows the record as it was made";

    // Menu: back to the endless menu, whose tile shows the new record.
    release(GAS_X, GAS_Y);
    click(MENU_X, MENU_Y);
    frames(1);
    EXPECT_DOUBLE_EQ(run->alpha(), 0);
    EXPECT_FALSE(run->parent());
    advanceMs(MenuForLevels2::POLL_MS + 20);
    ASSERT_EQ(endlessMenu()->tiles().size(), 7u);
    EXPECT_EQ(endlessMenu()->tiles()[1]->name, "tile2") << "above 500 the next tile opens";
}

TEST_F(EndlessRun, ARestartMakesANewRunHudThatPaysTheMilestoneAgain) {
    seedPassed({}, 5000);
    auto run = startRun();
    ASSERT_TRUE(run);
    press(GAS_X, GAS_Y);
    ASSERT_TRUE(driveTo(run, 500));
    const int record = disk().score(1);
    EXPECT_GE(record, 500);
    std::weak_ptr<NewLevelsInfo> first = run->levelInfo();

    release(GAS_X, GAS_Y);
    click(RESTART_X, RESTART_Y);
    frames(1);
    auto hud = run->levelInfo();
    ASSERT_TRUE(hud);
    EXPECT_FALSE(first.lock()) << "the old run HUD is gone";
    EXPECT_EQ(hud->distanceText()->text(), "Distance");
    EXPECT_EQ(hud->recordText()->text(), "Record " + std::to_string(record) + " m");
    EXPECT_EQ(hud->health(), NewLevelsInfo::FULL_HEALTH);
    EXPECT_EQ(hud->nextMilestone(), 500);
    int huds = 0;
    for (auto& c : run->children()) huds += std::dynamic_pointer_cast<NewLevelsInfo>(c) != nullptr;
    EXPECT_EQ(huds, 1);

    const int before = SaveCarGame::moneyGame();
    press(GAS_X, GAS_Y);
    ASSERT_TRUE(driveTo(run, 500));
    EXPECT_GE(SaveCarGame::moneyGame() - before, 550);
    EXPECT_EQ(hud->nextMilestone(), 1000);
}

TEST_F(EndlessRun, PauseStopsPhysicsCameraAndBothTicksAndTheRKeyWaitsForItsEnd) {
    seedPassed({}, 5000);
    auto run = startRun();
    ASSERT_TRUE(run);
    press(GAS_X, GAS_Y);
    ASSERT_TRUE(driveTo(run, 60));

    click(PAUSE_X, PAUSE_Y);
    frames(1);
    ASSERT_TRUE(run->paused());
    const auto steps = run->space()->stepCount();
    const double carX = run->car()->carcase()->x(), worldX = run->world()->x();
    const double spin = run->car()->wheel1()->angularVelocity();
    const int distance = run->levelInfo()->distance();
    const int ticks = run->slowTick()->currentCount();
    const auto hud = run->levelInfo();
    key(KEY_R);
    advanceMs(3000);
    EXPECT_EQ(run->space()->stepCount(), steps);
    EXPECT_EQ(run->car()->carcase()->x(), carX);
    EXPECT_EQ(run->world()->x(), worldX);
    EXPECT_EQ(run->car()->wheel1()->angularVelocity(), spin) << "the drive tick did nothing";
    EXPECT_EQ(run->levelInfo()->distance(), distance) << "the slow tick did nothing";
    EXPECT_GE(run->slowTick()->currentCount(), ticks + 11) << "its count runs on";
    EXPECT_EQ(run->levelInfo(), hud) << "R waits for the pause to end";

    click(PAUSE_X, PAUSE_Y);
    frames(1);
    EXPECT_FALSE(run->paused());
    EXPECT_NE(run->levelInfo(), hud) << "the restart came with the first frame after the pause";
    EXPECT_EQ(run->levelInfo()->distanceText()->text(), "Distance");
}

// ---- the template, on endless level 1 built directly ----

class EndlessLevel : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        SaveCarGame::resetForTests();
        pf::ads::reset();
        SaveCarGame::init();
    }
    void TearDown() override {
        level.reset();
        stage().removeChildren();
        Headless::TearDown();
        SaveCarGame::resetForTests();
    }
    std::shared_ptr<NewL1> start(int car) {
        if (SaveCarGame::carStage(car) == 0) SaveCarGame::setCarStage(car, 1);
        level = std::make_shared<NewL1>(car);
        stage().addChild(level);
        frames(1);
        return level;
    }
    std::shared_ptr<NewL1> level;
};

// Left and right ends of a kinematic slab's box in the world.
std::pair<double, double> slabSpan(const pf::phys::Body& slab) {
    const auto shape = slab.shapes().at(0);
    double lo = 1e18, hi = -1e18;
    for (auto v : shape.vertices) {
        lo = std::min(lo, v.x + slab.x());
        hi = std::max(hi, v.x + slab.x());
    }
    return {lo, hi};
}

TEST_F(EndlessLevel, GroundLeapfrogsWithNoHoleUnderVisibleGroundAndTheBarrierAtTheSlabsLeftEnd) {
    start(2);
    EXPECT_EQ(slabSpan(*level->ground1()), std::make_pair(0.0, 1600.0));
    EXPECT_EQ(slabSpan(*level->ground2()), std::make_pair(1600.0, 3200.0));
    EXPECT_DOUBLE_EQ(level->land1Img()->x(), -200);
    EXPECT_DOUBLE_EQ(level->land2Img()->x(), 1400);
    EXPECT_DOUBLE_EQ(level->barrierImg()->x(), 0);

    press(720, 424);
    int leaps = 0;
    double lastLand1 = level->land1Img()->x(), lastLand2 = level->land2Img()->x();
    for (int f = 0; f < 60 * 60 && leaps < 6; ++f) {
        frames(1);
        if (level->land1Img()->x() == lastLand1 && level->land2Img()->x() == lastLand2) continue;
        ++leaps;
        lastLand1 = level->land1Img()->x();
        lastLand2 = level->land2Img()->x();
        SCOPED_TRACE("leap " + std::to_string(leaps));
        // Each slab lies under its picture; together they run on without a gap.
        for (auto [slab, img] : {std::pair{level->ground1(), level->land1Img()}, std::pair{level->ground2(), level->land2Img()}}) {
            EXPECT_DOUBLE_EQ(slabSpan(*slab).first, img->x());
            EXPECT_DOUBLE_EQ(slabSpan(*slab).second, img->x() + 1600);
        }
        const double left = std::min(lastLand1, lastLand2);
        EXPECT_DOUBLE_EQ(std::abs(lastLand1 - lastLand2), 1600);
        EXPECT_DOUBLE_EQ(level->startBarrier()->x(), left);
        EXPECT_DOUBLE_EQ(level->barrierImg()->x(), left);
        if (leaps == 1) {
            EXPECT_DOUBLE_EQ(left, 1400);
            EXPECT_DOUBLE_EQ(std::max(lastLand1, lastLand2), 3000);
        }
    }
    EXPECT_EQ(leaps, 6);
}

// The distance counts whole metres of 20 px from the carcase's start at x 200: standing at the
// start is 0 m and no record; the carcase held at 200 + 10015 is 500 m, the first milestone and
// the record, and at 200 + 10759 it is 537 m.
TEST_F(EndlessLevel, DistanceCountsFromTheStartInWholeMetres) {
    start(2);
    auto hud = level->levelInfo();
    ASSERT_TRUE(hud);
    const int purse = SaveCarGame::moneyGame();
    advanceMs(5000);  // five distance reports standing at the start
    EXPECT_EQ(hud->distance(), 0);
    const std::string shown = hud->distanceText()->text();
    EXPECT_TRUE(shown == "Distance" || shown == "0 m") << shown;
    EXPECT_EQ(hud->nextMilestone(), 500);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse);
    EXPECT_EQ(Disk(dataDir).score(1), 0) << "standing at the start stores no record";

    CarRig* car = level->car();
    const double y0 = car->carcase()->y();
    // The car held in the air with its carcase at x until the next distance report.
    const auto holdCarcaseAt = [&](double x) {
        const int before = hud->distance();
        for (int f = 0; f < 90 && hud->distance() == before; ++f) {
            const double dx = x - car->carcase()->x(), dy = y0 - car->carcase()->y();
            for (const auto& b : {car->carcase(), car->wheel1(), car->wheel2(), car->driver()}) {
                if (!b) continue;
                b->setPosition(b->x() + dx, b->y() + dy);
                b->setVelocity(0, 0);
                b->setAngularVelocity(0);
            }
            frames(1);
        }
    };
    holdCarcaseAt(200 + 10015);
    EXPECT_EQ(hud->distance(), 500);
    EXPECT_EQ(hud->distanceText()->text(), "500 m");
    EXPECT_EQ(hud->nextMilestone(), 1000);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse + 550) << "int(500 + 0.1 x 500)";
    EXPECT_EQ(Disk(dataDir).money(), purse + 550);
    EXPECT_EQ(Disk(dataDir).score(1), 500);
    holdCarcaseAt(200 + 10759);
    EXPECT_EQ(hud->distance(), 537);
    EXPECT_EQ(Disk(dataDir).score(1), 537);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse + 550) << "the next milestone is 1000 m";
}

TEST_F(EndlessLevel, TwoTicksBetweenFramesCountAStepsKnockOnce) {
    start(2);
    // A box squeezed on the road under a block: one reading in one step that knocks it but does
    // not break it (a broken box is never read again, which would hide a second reading).
    advanceMs(300);  // the first wave brings a box
    ASSERT_FALSE(level->massBody().empty());
    const auto box = level->massBody().front();
    box->setPosition(600, 390 - 30);
    box->setVelocity(0, 0);
    auto block = pf::phys::Body::create(pf::phys::BodyType::Dynamic, 600, 390 - 60 - 28);
    block->addShape(pf::phys::Shape::box(60, 60));
    block->setMass(12);
    level->space()->add(block);
    const int throws = pf::sound::playCount("SoundStuk");
    // Run frames until the squeeze reads hard, then let two drive ticks read that same step.
    for (int f = 0; f < 30 && box->crush() < 16000; ++f) {
        pf::Timer::stopAll();  // no tick may read it inside the frame
        frames(1);
    }
    ASSERT_GE(box->crush(), 16000);
    ASSERT_LT(box->crush(), 60000);
    const_cast<pf::Timer*>(level->driveTick())->start();
    pf::Timer::advanceAll(pf::nowMs() + 170);  // two drive ticks, no physics step between
    EXPECT_EQ(pf::sound::playCount("SoundStuk"), throws + 1);
    EXPECT_DOUBLE_EQ(box->x(), level->car()->carcase()->x() + 1400) << "thrown ahead once";
    EXPECT_NE(box->mass(), 0.2) << "knocked, not broken";
}

TEST_F(EndlessLevel, ASmashedBallComesBackAheadBiggerHeavierRoundAndRollingAtTheCar) {
    start(2);
    advanceMs(300);  // the first box opens the obstacle tests
    ASSERT_FALSE(level->massBody().empty());
    const auto ball = level->ball();
    auto block = pf::phys::Body::create(pf::phys::BodyType::Dynamic, 0, 0);
    block->addShape(pf::phys::Shape::box(60, 60));
    block->setMass(800);
    level->space()->add(block);
    for (int smash = 1; smash <= 3; ++smash) {
        SCOPED_TRACE("smash " + std::to_string(smash));
        // Squeezed on the road under a heavy block, turned a little: one hard reading.
        ball->setPosition(900, 390 - ball->shapes()[0].radius);
        ball->setRotation(0.7);
        ball->setVelocity(0, 0);
        ball->setAngularVelocity(0);
        block->setPosition(900, 390 - 2 * ball->shapes()[0].radius - 29);
        block->setVelocity(0, 0);
        pf::Timer::stopAll();
        int f = 0;
        do frames(1);
        while (++f < 30 && !(ball->crush() > NewL1::BALL_HEALTH));
        ASSERT_GT(ball->crush(), NewL1::BALL_HEALTH);
        const_cast<pf::Timer*>(level->driveTick())->start();
        pf::Timer::advanceAll(pf::nowMs() + 90);
        EXPECT_DOUBLE_EQ(ball->x(), level->car()->carcase()->x() + 2000);
        EXPECT_DOUBLE_EQ(ball->y(), 280);
        EXPECT_EQ(level->ballHealth(), NewL1::BALL_HEALTH);
    }
    EXPECT_NEAR(level->ballImg()->width(), 57, 1e-9);
    EXPECT_NEAR(level->ballImg()->height(), 57, 1e-9) << "round, though it was smashed while turned";
    EXPECT_DOUBLE_EQ(ball->shapes()[0].radius, 28.5);
    EXPECT_NEAR(ball->mass(), 3.456, 1e-9);
    EXPECT_NEAR(ball->gravMass(), 6.912, 1e-9);
    EXPECT_NEAR(ball->angularVelocity(), -126.912, 1e-9);
}

TEST_F(EndlessLevel, RestartsAndTheReturnLeaveNoTimerTweenOrFrameHandlerBehind) {
    frames(2);  // what earlier tests left on its way out is gone
    const std::size_t timers = pf::Timer::liveCount(), handlers = pf::DisplayObject::frameHandlerCount();
    start(2);
    press(720, 424);
    advanceMs(20000);
    const std::size_t running = pf::Timer::liveCount();
    for (int i = 0; i < 4; ++i) {
        key(KEY_R);
        advanceMs(3000);
        EXPECT_EQ(pf::Timer::liveCount(), running) << "restart " << i;
    }
    release(720, 424);
    std::weak_ptr<NewL1> gone = level;
    std::weak_ptr<NewLevelsInfo> hud = level->levelInfo();
    click(MENU_X, MENU_Y);
    frames(1);
    EXPECT_DOUBLE_EQ(level->alpha(), 0);
    EXPECT_FALSE(level->parent());
    EXPECT_FALSE(level->world());
    EXPECT_FALSE(level->driveTick());
    EXPECT_FALSE(level->slowTick());
    level.reset();
    frames(2);
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(hud.lock());
    EXPECT_EQ(pf::Timer::liveCount(), timers);
    EXPECT_EQ(pf::DisplayObject::frameHandlerCount(), handlers);
    EXPECT_EQ(pf::tween::count(), 0u);
}

TEST_F(EndlessLevel, PicturesBodiesAndCameraLineUpMillionsFromTheOrigin) {
    start(2);
    // Half an hour of driving in one move: every body and every world picture 3 million ahead.
    constexpr double FAR = 3e6;
    for (const auto& b : level->space()->bodies()) b->setPosition(b->x() + FAR, b->y());
    for (const auto& c : level->world()->children())
        if (c != level->strip1Img() && c != level->strip2Img()) c->setX(c->x() + FAR);
    press(720, 424);
    double worst = 0;
    for (int f = 0; f < 20 * 60; ++f) {
        frames(1);
        CarRig* rig = level->car();
        ASSERT_NEAR(rig->carcaseImg()->localToGlobal({0, 0}).x, 200, 1e-6) << "frame " << f;
        for (auto [img, body] : {std::pair{rig->carcaseImg().get(), rig->carcase().get()},
                                 std::pair{rig->wheel1Img().get(), rig->wheel1().get()},
                                 std::pair{rig->wheel2Img().get(), rig->wheel2().get()},
                                 std::pair{level->ballImg().get(), level->ball().get()}}) {
            const pf::Point drawn = img->localToGlobal({0, 0});
            const pf::Point want = level->world()->localToGlobal({body->x(), body->y()});
            worst = std::max({worst, std::abs(drawn.x - want.x), std::abs(drawn.y - want.y)});
        }
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_GT(level->car()->carcase()->x(), FAR + 5000) << "still driving on the leapfrogging ground";
    EXPECT_LT(level->car()->carcase()->y(), 390);
    for (auto [slab, img] : {std::pair{level->ground1(), level->land1Img()}, std::pair{level->ground2(), level->land2Img()}})
        EXPECT_DOUBLE_EQ(slabSpan(*slab).first, img->x());
}

TEST_F(EndlessLevel, TheSpeedPadDoublesTheGasForFourteenSlowTicksAndJumpsAhead) {
    start(2);
    advanceMs(1000);
    CarRig* rig = level->car();
    const double g1 = rig->wheel1()->gravMass(), g2 = rig->wheel2()->gravMass();
    const auto& pad = level->speedPad();
    const auto& car = rig->carcaseImg();
    // Outside its reach (120 ahead, 80 above or below, the car settling a little): no pick-up.
    pad->setPosition(car->x() + 123, car->y());
    advanceMs(100);
    pad->setPosition(car->x(), car->y() - 83);
    advanceMs(100);
    EXPECT_EQ(level->gasStep(), 2);

    pad->setPosition(car->x() + 50, car->y() + 30);
    const int sounds = pf::sound::playCount("SoundUpSpd");
    advanceMs(90);
    EXPECT_EQ(pf::sound::playCount("SoundUpSpd"), sounds + 1);
    EXPECT_EQ(level->gasStep(), 4);
    EXPECT_EQ(rig->params().driveLaw.gasStep, 4);
    EXPECT_DOUBLE_EQ(rig->wheel1()->gravMass(), g1 * 5);
    EXPECT_DOUBLE_EQ(rig->wheel2()->gravMass(), g2 * 5);
    EXPECT_GT(pad->x(), car->x() + 9000) << "10000 + x / 10 further on";
    advanceMs(14 * 250);
    EXPECT_EQ(level->gasStep(), 4) << "still on after 14 slow ticks";
    advanceMs(2 * 250);
    EXPECT_EQ(level->gasStep(), 2);
    EXPECT_DOUBLE_EQ(rig->wheel1()->gravMass(), g1);
    EXPECT_DOUBLE_EQ(rig->wheel2()->gravMass(), g2);
}

TEST_F(EndlessLevel, AChestLeftMoreThan800BehindIsPutBack2100Ahead) {
    start(2);
    frames(5);
    const double cx = level->car()->carcaseImg()->x();
    level->chestBody()->setPosition(cx - 800, 300);
    level->chestBody()->setVelocity(0, 0);
    frames(1);
    EXPECT_LT(level->chestBody()->x(), cx) << "exactly 800 behind stays";
    level->chestBody()->setPosition(level->car()->carcaseImg()->x() - 850, 300);
    level->chestBody()->setVelocity(50, 30);
    frames(1);
    const double now = level->car()->carcaseImg()->x();
    EXPECT_NEAR(level->chestBody()->x(), now + 2100, 20);
    EXPECT_NEAR(level->chestBody()->y(), 320, 2);
}

TEST_F(EndlessLevel, WavesBringTenBoxesAnAttemptInRowsOfOneToFour) {
    start(2);
    EXPECT_EQ(level->boxCount(), 1);
    EXPECT_TRUE(level->massBody().empty());
    std::vector<std::size_t> sizes;
    for (int wave = 0; wave < 6; ++wave) {
        advanceMs(EndlessTemplate::SLOW_TICK_MS * EndlessTemplate::WAVE_EVERY);
        sizes.push_back(level->massBody().size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 3, 6, 10, 10, 10}));
    EXPECT_EQ(level->boxCount(), NewL1::BOX_COUNT);
    EXPECT_TRUE(level->ball());
    EXPECT_TRUE(level->speedPad());
}

// The soak tool itself, for a few game minutes: everything it counts stays flat, across the
// restarts after wrecks too.
TEST(EndlessSoak, AFewGameMinutesOfLevel1StayFlat) {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "soak";
    ASSERT_TRUE(std::filesystem::exists(exe));
    const std::string cmd = exe.string() + " --endless 1 --car 14 --minutes 3 --every 30 2>/dev/null";
#if defined(DROVETTA_SANITIZE_ADDRESS) || defined(DROVETTA_SANITIZE_THREAD)
    // A sanitizer's resident size grows with what it keeps for itself: there the heap in use is
    // held to the same bounds.
    const std::string memory = "heapKB";
#else
    const std::string memory = "rssKB";
#endif
    std::vector<std::string> samples;
    int status = 0;
    // Once more if something outside stopped it by a signal (seen once under a loaded parallel run).
    for (int attempt = 0; attempt < 2; ++attempt) {
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        samples.clear();
        char buf[1024];
        while (std::fgets(buf, sizeof buf, p))
            if (std::string(buf).rfind("at ", 0) == 0) samples.push_back(buf);
        status = pclose(p);
        if (!WIFSIGNALED(status)) break;
    }
    ASSERT_EQ(status, 0);
    ASSERT_EQ(samples.size(), 6u);
    auto field = [](const std::string& line, const std::string& name) {
        const auto at = line.find(" " + name + "=");
        return at == std::string::npos ? -1.0 : std::strtod(line.c_str() + at + name.size() + 2, nullptr);
    };
    const std::string& first = samples.front();
    ASSERT_GT(field(first, memory), 0) << memory;
    for (const std::string& s : samples) {
        SCOPED_TRACE(s);
        // One attempt's set: two slabs, the barrier, the car, ramps, chest, ball and ten boxes,
        // and a coin or burst on its way.
        EXPECT_LE(field(s, "bodies"), 24);
        EXPECT_LE(field(s, "joints"), 4);
        EXPECT_LE(field(s, "world"), 34);
        EXPECT_LE(field(s, "tweens"), 5);
        EXPECT_EQ(field(s, "timers"), field(first, "timers"));
        EXPECT_LE(field(s, "handlers"), 6);
        // The first minutes warm caches (baked pictures, sounds); after that memory stays put.
        EXPECT_LT(field(s, memory), field(first, memory) + 16000);
        EXPECT_NEAR(field(s, "screenX"), 200, 1e-6);
        EXPECT_LT(field(s, "drift"), 1e-6);
    }
    // The first wreck warms the fire, smoke and blast pictures; from the sample after it (or the
    // third, whichever is later) memory stays put.
    std::size_t warm = 2;
    while (warm + 1 < samples.size() && field(samples[warm], "restarts") < 1) ++warm;
    EXPECT_LT(field(samples.back(), memory), field(samples[warm], memory) + 4000) << "flat once warm";
    EXPECT_GT(field(samples.back(), "maxX"), 60000);
}

}  // namespace
