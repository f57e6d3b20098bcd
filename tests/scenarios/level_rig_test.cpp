// The template's car rig and level timers: one damage reading per physics step, level timers that
// keep their phase over restarts and are silent after the return to the menu.
#include "level_fixture.h"
#include "platform/time/Timer.h"

namespace {

using level_testing::LevelTest;

// A plain course with a level timer, as a level with a moving object has.
class TimedLevel : public LevelTemplate {
public:
    explicit TimedLevel(int car)
        : LevelTemplate(car, {.car = {.damage = damage::DamageParams{}}, .background = "Level1__Background1"}) {
        build();
        timer = &levelTimer(200, [this] { ++ticks; });
    }
    int ticks = 0;
    pf::Timer* timer = nullptr;

protected:
    void createWalls() override {
        groundBody();
        wallBody();
    }
    bool damageGateOpen() const override { return true; }
};

TEST_F(LevelTest, LevelTimerKeepsItsCountOverRestartsAndStopsAtTheReturn) {
    ownCar(1);
    auto l = std::make_shared<TimedLevel>(1);
    stage().addChild(l);
    frames(30);  // 500 ms: two ticks
    EXPECT_EQ(l->ticks, 2);
    key(pf::Input::R_KEY);
    frames(36);  // 1100 ms in all
    EXPECT_EQ(l->ticks, 5);
    EXPECT_EQ(l->timer->currentCount(), 5);  // counted on through the restart

    press(level_testing::MENU_X, level_testing::MENU_Y);
    release(level_testing::MENU_X, level_testing::MENU_Y);
    frames(1);
    const int atReturn = l->ticks;
    EXPECT_EQ(l->alpha(), 0);
    frames(120);  // two more seconds of clock
    EXPECT_EQ(l->ticks, atReturn);
}

TEST_F(LevelTest, CarDamageCountsEachPhysicsStepOnce) {
    ownCar(1);
    auto l = std::make_shared<TimedLevel>(1);
    stage().addChild(l);
    frames(30);
    CarRig* car = l->car();
    ASSERT_NE(car, nullptr);
    // A hard knock read by the frame.
    car->carcase()->setVelocity(-4000, 0);  // into the left wall
    int frame = 0;
    while (car->damageState().carDamage == 0 && ++frame < 30) frames(1);
    const int afterFrame = car->damageState().carDamage;
    ASSERT_GT(afterFrame, 0);
    // A second reading of the same step (a late tick, a paused frame) counts nothing new.
    const damage::Outcome again = car->refreshDamage();
    EXPECT_FALSE(again.hit);
    EXPECT_EQ(car->damageState().carDamage, afterFrame);
}

}  // namespace
