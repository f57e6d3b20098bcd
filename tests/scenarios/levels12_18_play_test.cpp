// Levels 12 to 18 played: the boulder's timer over restarts, the menu and the finish; stones
// that never speed up without end; a long drive under the rockfall keeps the world flat.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "level_fixture.h"
#include "levels/Level12.h"
#include "levels/Level13.h"
#include "levels/Level18.h"
#include "levels/Rockfall.h"
#include "platform/app/Random.h"
#include "platform/physics/Space.h"
#include "platform/sound/Sound.h"

namespace {

using level_testing::LevelTest;
using level_testing::MENU_X;
using level_testing::MENU_Y;
using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Shape;

int soundsPlayed() {
    int n = 0;
    for (const char* s : {"SoundKamen", "SoundKamDes", "SoundCrush1", "SoundCrush2", "SoundCrush4", "SoundStuk",
                          "SoundCoin1", "SoundCoin2", "SoundDying", "SoundBoxDes", "CarDoorMP3"})
        n += pf::sound::playCount(s);
    return n;
}

TEST_F(LevelTest, BoulderTimerKeepsItsPhaseOverARestartAndStopsWithTheMenu) {
    auto l = std::dynamic_pointer_cast<Level13>(start(13, 10));
    ASSERT_NE(l, nullptr);
    advanceMs(1450);
    EXPECT_EQ(l->steerTicks(), 1);
    advanceMs(1000);
    EXPECT_EQ(l->steerTicks(), 2);

    key(82);  // R: a new attempt half-way between two ticks
    frames(1);
    EXPECT_NEAR(l->bigKam()->x(), 450, 1);
    EXPECT_EQ(l->steerTicks(), 2);
    advanceMs(400);
    EXPECT_EQ(l->steerTicks(), 2);  // the old phase: no tick 1000 ms after the restart...
    advanceMs(200);
    EXPECT_EQ(l->steerTicks(), 3);  // ...but 500 ms after it

    // Menu: the timer stops with the level; two more seconds of clock touch nothing.
    click(MENU_X, MENU_Y);
    frames(1);
    EXPECT_EQ(l->alpha(), 0);
    EXPECT_EQ(l->parent(), nullptr);
    EXPECT_EQ(l->steerTicks(), -1);
    const auto boulder = l->bigKam();
    const double spin = boulder->angularVelocity(), x = boulder->x();
    const int sounds = soundsPlayed();
    advanceMs(2000);
    EXPECT_EQ(boulder->angularVelocity(), spin);
    EXPECT_EQ(boulder->x(), x);
    EXPECT_EQ(soundsPlayed(), sounds);
}

TEST_F(LevelTest, AfterTheFinishTheBoulderTicksPayNothing) {
    auto l = std::dynamic_pointer_cast<Level13>(start(13, 10));
    ASSERT_NE(l, nullptr);
    holdGas();
    driveToFinish(60);
    ASSERT_TRUE(l->finishedAttempt());
    frames(2);
    const int purse = SaveCarGame::moneyGame();
    const int ticks = l->steerTicks();
    advanceMs(3000);
    EXPECT_GE(l->steerTicks(), ticks + 2);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse);
    liftFinger();
}

// Stones recycled as the level recycles them, with the car standing 100 px before the road's
// end (a wreck at the end of level 12): most stones come down past the road.
double highestRockfallSpeed(bool keepVelocity, int fromSecond, int toSecond) {
    pf::Random::instance().seed(7);
    auto space = pf::phys::Space::create();
    auto ground = Body::create(BodyType::Static);
    ground->addShape(Shape::rect(0, 390, 1100, 80));
    space->add(ground);
    RockfallValues v = Level12::rockfall();
    v.keepVelocity = keepVelocity;
    std::vector<pf::phys::BodyPtr> bodies;
    std::vector<pf::DisplayObjectPtr> imgs;
    std::vector<char> broken;
    pf::Sprite world;
    makeRockfall(v, [&](const auto& b, const auto& img) {
        space->add(b);
        bodies.push_back(b);
        imgs.push_back(img);
        world.addChild(img);
    });
    BoxWorld bw{[&](const pf::DisplayObjectPtr& o) { world.addChild(o); },
                [&](const pf::DisplayObjectPtr& o) { world.removeChild(o.get()); }, 1000};
    // The stones start around the car.
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->setPosition(bodies[i]->x() + 400, bodies[i]->y());
    double top = 0;
    for (int frame = 0; frame < toSecond * 60; ++frame) {
        space->step();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            imgs[i]->setPosition(bodies[i]->x(), bodies[i]->y());
            const auto vel = bodies[i]->velocity();
            if (frame >= fromSecond * 60) top = std::max(top, std::hypot(vel.x, vel.y));
        }
        // No breaks here: only the landing and the recycling.
        runRockfall(v, {bodies, imgs, broken}, bw, [](std::size_t) { return 0.0; });
        world.removeChildren();
        for (auto& img : imgs) world.addChild(img);
    }
    return top;
}

TEST(RockfallStones, RecycledInMidFallTheyWouldSpeedUpWithoutEnd) {
    // Past the road's end a stone crosses the landing line in mid-fall and is put back into the
    // air still falling. Kept, that speed grows at every round.
    const double keptEarly = highestRockfallSpeed(true, 0, 4), keptLate = highestRockfallSpeed(true, 50, 60);
    const double clearedEarly = highestRockfallSpeed(false, 0, 4), clearedLate = highestRockfallSpeed(false, 50, 60);
    std::printf("rockfall stone top speed, velocity kept: %.0f px/s in 0-4 s, %.0f in 50-60 s; cleared: %.0f, %.0f\n",
                keptEarly, keptLate, clearedEarly, clearedLate);
    // Cleared at recycling, a stone falls at most from 740 px above the view at 2.25 g.
    const double bound = std::sqrt(2 * 900 * 18.0 / 8 * (740 + 364));
    EXPECT_GT(keptLate, keptEarly);
    EXPECT_GT(keptLate, 2.5 * bound);
    EXPECT_LT(clearedLate, bound * 1.05);
    EXPECT_LT(clearedEarly, bound * 1.05);
}

// Level 18 with the car held still on plank n of a flight: the highest stone speed in each
// ten seconds of a minute.
std::vector<double> climbStoneSpeeds(LevelTest& t, const std::shared_ptr<LevelTemplate>& l, int flight, int plank,
                                     const std::function<void(int)>& frames) {
    const auto c = Level18::plankCentre(flight, plank);
    const double a = Level18::flight(flight).angle;
    // Standing on the plank, held there.
    const double nx = std::sin(a), ny = -std::cos(a);  // the plank's upward normal
    for (const auto& [b, d] : {std::pair{l->carcase(), 70.0}, {l->wheel1(), 25.0}, {l->wheel2(), 25.0}}) {
        const double along = b == l->wheel1() ? 50 : b == l->wheel2() ? -50 : 0;
        b->setPosition(c.x + along * std::cos(a) + d * nx, c.y + along * std::sin(a) + d * ny);
        b->setType(BodyType::Static);
    }
    if (l->driver()) l->driver()->setType(BodyType::Static);
    std::vector<double> tops(6, 0.0);
    for (int f = 0; f < 3600; ++f) {
        frames(1);
        for (const auto& s : l->massBody()) {
            const auto v = s->velocity();
            tops[static_cast<std::size_t>(f / 600)] = std::max(tops[static_cast<std::size_t>(f / 600)], std::hypot(v.x, v.y));
        }
    }
    (void)t;
    return tops;
}

TEST_F(LevelTest, ClimbStonesStayBoundedOnEveryFlight) {
    // Put back up to 5000 px ahead but only 300 px above the car, most stones land under the
    // steepest flight and fall past the car again: kept, their speed piles up round after round.
    auto runs = [&](int flight, bool keep) {
        Level18::stoneValues.keepVelocity = keep;
        auto l = start(18, 7);
        frames(30);
        auto tops = climbStoneSpeeds(*this, l, flight, Level18::flight(flight).planks / 2, [this](int n) { frames(n); });
        std::printf("flight %d, velocity %s: top stone speed per 10 s:", flight + 1, keep ? "kept" : "cleared");
        for (double v : tops) std::printf(" %.0f", v);
        std::printf(" px/s; sub-steps %d\n", l->space()->lastSubSteps());
        stage().removeChildren();
        level.reset();
        Level18::stoneValues.keepVelocity = false;
        return *std::max_element(tops.begin(), tops.end());
    };
    // Cleared, no stone is ever faster than a fall from the car's height to the ground.
    const double fall = std::sqrt(2 * 900 * 15.0 / 5 * (450 + 300 + 12000));
    double cleared3 = 0;
    for (int flight = 0; flight < 3; ++flight) {
        const double top = runs(flight, false);
        EXPECT_LT(top, fall) << "flight " << flight + 1;
        if (flight == 2) cleared3 = top;
    }
    EXPECT_GT(runs(2, true), 3 * cleared3);
}

// A level whose stone hook runs twice a frame: the second run reads nothing new.
class Level12Twice : public Level12 {
public:
    using Level12::Level12;

protected:
    void refreshBox() override {
        Level12::refreshBox();
        Level12::refreshBox();
    }
};

TEST_F(LevelTest, StoneReadingsCountOncePerPhysicsStep) {
    auto run = [&](bool twice) {
        pf::Random::instance().seed(99);
        const int kamen = pf::sound::playCount("SoundKamen"), des = pf::sound::playCount("SoundKamDes");
        std::shared_ptr<LevelTemplate> l = twice ? std::make_shared<Level12Twice>(1) : std::make_shared<Level12>(1);
        stage().addChild(l);
        frames(600);
        std::vector<double> xs;
        for (const auto& b : l->massBody()) xs.push_back(b->x());
        stage().removeChildren();
        return std::tuple{pf::sound::playCount("SoundKamen") - kamen, pf::sound::playCount("SoundKamDes") - des, xs};
    };
    const auto once = run(false);
    const auto twice = run(true);
    EXPECT_GT(std::get<0>(once), 0);
    EXPECT_EQ(once, twice);
}

TEST_F(LevelTest, ALongWaitUnderTheRockfallKeepsTheWorldFlat) {
    auto l = start(12, 7);
    ASSERT_NE(l, nullptr);
    frames(600);
    const std::size_t at10 = l->world()->numChildren();
    frames(3000);
    EXPECT_LE(l->world()->numChildren(), at10 + 40);  // bursts under way at most
    EXPECT_EQ(l->massBody().size(), 12u);
}

}  // namespace
