// Restarts rebuild the course, the car and the props from scratch, leaving one copy of every
// picture, while the drive tick keeps its phase.
#include <cmath>

#include "level_fixture.h"
#include "levels/Level1.h"

namespace {

using level_testing::LevelTest;

// The baseline is taken after a first restart, so each later state is compared with another
// freshly rebuilt one, not with a course already driven on. The census catches a lost or doubled
// picture by name, the child counts catch objects that are no bitmaps, and the live count catches
// old objects that left the tree but are still held somewhere.
TEST_F(LevelTest, TenRestartsLeaveExactlyOneCopyOfEveryPicture) {
    for (int n : {1, 2, 3}) {
        start(n, 1);
        holdGas();
        frames(30);
        key(pf::Input::R_KEY);
        frames(1);
        const auto census = level_testing::worldCensus(*level);
        const int children = level->world()->numChildren();
        const int hudChildren = level->numChildren();
        const auto live = pf::DisplayObject::liveCount();
        EXPECT_EQ(census.at("FinImg"), 1);
        EXPECT_EQ(census.at(level->params().background), 1);
        for (int i = 0; i < 10; ++i) {
            frames(7 + i);  // restarts at every phase of the drive tick, some while airborne
            key(pf::Input::R_KEY);
            frames(1);
        }
        EXPECT_EQ(level_testing::worldCensus(*level), census) << "level " << n;
        EXPECT_EQ(level->world()->numChildren(), children) << "level " << n;
        EXPECT_EQ(level->numChildren(), hudChildren) << "level " << n;
        EXPECT_EQ(pf::DisplayObject::liveCount(), live) << "level " << n;
        // The gas is lifted and both references to the level, the stage's and the fixture's, are
        // dropped before the next level starts.
        liftFinger();
        stage().removeChildren();
        level.reset();
    }
}

TEST_F(LevelTest, RestartRebuildsTheCarAtItsStartAndTheDriveTickKeepsItsPhase) {
    start(1, 1);
    auto l1 = std::dynamic_pointer_cast<Level1>(level);
    ASSERT_NE(l1, nullptr);
    const double startMs = pf::nowMs();
    const int startTicks = level->driveTick()->currentCount();
    holdGas();
    frames(20);  // falling, wheels spinning
    ASSERT_GT(std::abs(level->wheel2()->angularVelocity()), 0);
    // Taken before the restart, because afterwards level->carcase() gives the new body.
    const auto oldCarcase = level->carcase();
    key(pf::Input::R_KEY);
    frames(1);
    EXPECT_NE(level->carcase(), oldCarcase);
    // The new car has already lived through one frame with the gas held, hence a margin instead of
    // exact start values.
    EXPECT_NEAR(level->carcase()->x(), 200, 3);
    EXPECT_LT(level->carcase()->y(), 260);
    EXPECT_LT(std::abs(level->wheel1()->angularVelocity()), 5);
    EXPECT_FALSE(oldCarcase->inSpace());
    // Each R is acted on by the first frame of the next round, and the ninth by the frames after
    // the loop.
    for (int i = 0; i < 9; ++i) {
        frames(13);
        key(pf::Input::R_KEY);
    }
    frames(5);
    // The tick count runs on with the clock, untouched by the restarts.
    const double elapsed = pf::nowMs() - startMs;
    // Both counts are whole ticks read at an unknown phase, so their difference may be off by just
    // under one: 2.5 periods give 2 or 3 ticks. The extra 0.01 allows for rounding. A tick that
    // began anew at each restart would fall behind.
    EXPECT_NEAR(level->driveTick()->currentCount() - startTicks, elapsed / LevelTemplate::DRIVE_TICK_MS, 1.01);
    liftFinger();
    // And the next attempt still drives to the finish.
    holdGas();
    driveToFinish(60);
    EXPECT_TRUE(level->finishedAttempt());
    liftFinger();
}

TEST_F(LevelTest, MenuReturnStopsEverythingAndSignalsClose) {
    start(1, 1);
    holdGas();
    frames(60);
    liftFinger();
    click(level_testing::MENU_X, level_testing::MENU_Y);
    frames(1);
    EXPECT_EQ(level->alpha(), 0.0);
    EXPECT_EQ(level->parent(), nullptr);
    EXPECT_EQ(level->world(), nullptr);
    EXPECT_EQ(level->buttons(), nullptr);
    EXPECT_EQ(level->avto(), nullptr);
    EXPECT_EQ(level->driveTick(), nullptr);
    // The fixture still holds the level, so it can be questioned after leaving the stage.
    EXPECT_TRUE(level->space()->bodies().empty());
    EXPECT_EQ(level->numChildren(), 0);
    frames(30);  // nothing runs any more
    EXPECT_EQ(level->numChildren(), 0);
}

TEST_F(LevelTest, CameraKeepsTheCarAtScreenX200AndBackgroundsFollowTheParallax) {
    for (int n : {1, 2, 3}) {
        start(n, 1);
        holdGas();
        frames(240);
        const auto& p = level->params();
        const double cx = level->carcaseImg()->x();
        // With the carcase picture at x 1000 the world sits at -800, which puts the car at 200 on
        // screen.
        EXPECT_DOUBLE_EQ(level->world()->x(), -(cx - 200));
        EXPECT_NEAR(level->carcaseImg()->localToGlobal({0, 0}).x, 200, 1e-6);
        auto back = level_testing::findPicture(level->world(), p.background);
        ASSERT_NE(back, nullptr);
        // The background is a child of the world, so this x is in world coordinates and the
        // camera's shift comes on top of it.
        EXPECT_DOUBLE_EQ(back->x(), (cx - p.parallaxA) * p.parallaxK);
        // The background covers the whole screen.
        const auto r = back->getBounds(nullptr);
        EXPECT_LE(r.x, 0);
        EXPECT_GE(r.x + r.w, 800);
        liftFinger();
        stage().removeChildren();
    }
}

}  // namespace
