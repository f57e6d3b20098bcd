// The car options on a HUD layer, pressed with pointer events at their positions, and
// the car option clock: engine-sound spacing, jump cool-down, flight, tuning button,
// and no tick once the car model is dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Avto.h"
#include "Data/SaveCarGame.h"
#include "platform/display/Stage.h"
#include "support/SavedGame.h"

namespace {

class CarOptions : public testing_support::HeadlessWithSave {
protected:
    void SetUp() override {
        HeadlessWithSave::SetUp();
        SaveCarGame::haveCars(SaveCarGame::DEFAULT_CARS);
    }
    void TearDown() override {
        hud.reset();
        HeadlessWithSave::TearDown();
    }
    static void setStage(int car, char d) {
        std::string cars = SaveCarGame::haveCars();
        cars[static_cast<size_t>(car)] = d;
        SaveCarGame::haveCars(cars);
    }
    // Puts the buttons on a HUD layer, as a level does.
    std::shared_ptr<Avto> make(int car) {
        auto a = std::make_shared<Avto>(car);
        t0 = pf::nowMs();
        hud = stage().addChild(std::make_shared<pf::Sprite>());
        for (const auto& o : {a->getCarOpt1(), a->getCarOpt2(), a->getCarOpt3()})
            if (o && !(o == a->getCarOpt1() && o->alpha() == 1)) hud->addChild(o);
        return a;
    }
    // Just past the next k ticks of the clock of the car model made last.
    void ticks(int k) {
        const int done = static_cast<int>((pf::nowMs() - t0) / 1000.0);
        const double target = t0 + 1000.0 * (done + k) + 1;
        while (pf::nowMs() < target) frames(1);
    }
    void slide(double x, double y) {  // a finger moving across a point
        input().pointerDown(1, x - 30, y);
        input().pointerMove(1, x, y);
        input().pointerUp(1, x + 300, y + 100);
    }
    std::shared_ptr<pf::Sprite> hud;
    double t0 = 0;
};

}  // namespace

TEST_F(CarOptions, EngineSoundReplaySpacingFollowsThePeriod) {
    // Replay period -> ticks between plays when the gas is held all the time.
    const std::vector<std::pair<int, int>> spacing = {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {8, 5}};
    // A car of each period: 12 (2), 6 (3), 3 (4), 14 (5), 2 (6), 1 (8).
    const std::vector<std::pair<int, int>> carOfPeriod = {{2, 12}, {3, 6}, {4, 3}, {5, 14}, {6, 2}, {8, 1}};
    for (size_t i = 0; i < spacing.size(); ++i) {
        const auto [period, want] = spacing[i];
        SCOPED_TRACE("period " + std::to_string(period));
        Avto a(carOfPeriod[i].second);
        ASSERT_EQ(a.maxPlayTime(), period);
        a.playSoundGaz();
        EXPECT_EQ(a.soundCount(), period) << "nothing plays before the first tick";
        // Rev every few frames, as a drive tick does, and note after how many clock ticks each play came.
        std::vector<int> plays;
        const double t0 = pf::nowMs();
        while (plays.size() < 4) {
            frames(5);
            const int before = a.soundCount();
            a.playSoundGaz();
            if (a.soundCount() == 0 && before != 0)
                plays.push_back(static_cast<int>((pf::nowMs() - t0) / 1000.0));
            ASSERT_LT(pf::nowMs() - t0, 60000.0);
        }
        ASSERT_GE(plays.size(), 3u);
        EXPECT_EQ(plays[0], 1) << "the first tick after construction allows a play";
        for (size_t k = 1; k < plays.size(); ++k) EXPECT_EQ(plays[k] - plays[k - 1], want);
    }
}

TEST_F(CarOptions, ClockEndsWithTheCarModel) {
    setStage(6, '5');  // nitro
    auto a = make(5);  // jump and fly
    auto jump = a->getCarOpt1();
    auto fly = a->getCarOpt2();
    ticks(2);
    click(50, 240);  // fly: mass 0, button 0.8
    ASSERT_EQ(fly->alpha(), 0.8);
    a.reset();  // dropped mid-flight and mid cool-down
    ticks(20);
    EXPECT_EQ(jump->alpha(), 0.5) << "no tick after the car model is gone";
    EXPECT_EQ(fly->alpha(), 0.8);
    click(50, 330);  // the buttons' handlers ended too
    click(50, 240);
    EXPECT_EQ(jump->alpha(), 0.5);

    auto n = make(6);
    auto nitro = n->getCarOpt2();
    click(50, 240);
    ticks(2);
    const double burning = nitro->alpha();
    EXPECT_LT(burning, 1);
    n.reset();
    ticks(5);
    EXPECT_EQ(nitro->alpha(), burning);
}

TEST_F(CarOptions, JumpCoolsDownFiveTicksAfterConstructionAndEachJump) {
    auto a = make(5);
    auto jump = a->getCarOpt1();
    ASSERT_EQ(jump->pictureName(), "JumpImg");
    for (int k = 0; k < 5; ++k) {
        click(50, 330);
        EXPECT_EQ(a->getJump(true), 0) << "tick " << k;
        ticks(1);
    }
    // The fifth tick makes it ready.
    EXPECT_EQ(jump->alpha(), 0.8);
    slide(50, 330);  // a finger moving over it jumps too
    EXPECT_EQ(jump->alpha(), 0.5);
    EXPECT_EQ(a->getJump(true), 380);
    EXPECT_EQ(a->getJump(true), 380) << "peeking leaves it pending";
    EXPECT_EQ(a->getJump(false), 380);
    EXPECT_EQ(a->getJump(true), 0) << "taken by the drive law";
    click(50, 330);
    EXPECT_EQ(a->getJump(true), 0) << "cooling down again";
    ticks(4);
    click(50, 330);
    EXPECT_EQ(a->getJump(true), 0);
    ticks(1);
    click(50, 330);
    EXPECT_EQ(a->getJump(false), 380);
}

TEST_F(CarOptions, FlightLastsTenTicksAndGivesTheMassBack) {
    auto a = make(9);  // driver figure at 1 in slot 1 stays untouched by the clock
    auto fly = a->getCarOpt2();
    ASSERT_EQ(fly->pictureName(), "FlyImg");
    ASSERT_EQ(fly->y(), 330);
    ticks(1);
    click(50, 330);
    EXPECT_EQ(a->getCarMass(), 0);
    EXPECT_EQ(fly->alpha(), 0.8);
    click(50, 330);  // a press while flying does nothing
    ticks(9);
    EXPECT_EQ(a->getCarMass(), 0);
    ticks(1);
    EXPECT_EQ(a->getCarMass(), 12);
    EXPECT_EQ(fly->alpha(), 0.5);
    EXPECT_EQ(a->getCarOpt1()->alpha(), 1) << "the driver figure is not a jump button";
    click(50, 330);
    EXPECT_EQ(a->getCarMass(), 0) << "ready again at once";
}

TEST_F(CarOptions, TuningButtonTakesOnlyAClickWhileLit) {
    setStage(2, '1');
    auto a = make(2);
    auto tune = a->getCarOpt3();
    ASSERT_TRUE(tune);
    click(50, 70);  // dim: inert
    EXPECT_FALSE(a->setTun(true));
    EXPECT_EQ(tune->alpha(), 1);
    slide(50, 70);  // a touch moving over it is not a tap
    EXPECT_FALSE(a->setTun(true));
    tune->setPosition(400, 220);  // as a tuning zone moves it
    click(400, 220);
    EXPECT_TRUE(a->setTun(true));
    EXPECT_TRUE(a->setTun(true)) << "stays tapped until setTun(false)";
    EXPECT_FALSE(a->setTun(false));
    EXPECT_EQ(tune->alpha(), 0.4);
    EXPECT_FALSE(a->setTun(true)) << "setTun(false) forgot the tap";
    click(400, 220);
    a->setTun(false);
    EXPECT_FALSE(a->setTun(true));
}

TEST_F(CarOptions, SecondNitroPressBeforeTheFirstTickChangesNothingButTheLook) {
    setStage(19, '4');  // charge 34, s2 16
    auto a = make(19);
    auto nitro = a->getCarOpt2();
    click(50, 240);
    const double fired = a->getSpeed(2);
    EXPECT_EQ(fired, 16 + (4 * 34 + 16) / 10);
    click(50, 240);
    EXPECT_EQ(a->getSpeed(2), fired);
    ticks(1);
    EXPECT_EQ(a->getSpeed(2), 16 + (4 * 33 + 16) / 10);
    click(50, 240);  // burning: alpha below 1, ignored
    EXPECT_EQ(a->getSpeed(2), 16 + (4 * 33 + 16) / 10);
}
