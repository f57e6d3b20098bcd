// The roadside tuning zone with level 4's values (and level 11's mass rule): the button lit
// inside, a tap opening one panel, the panel's Menu with and without a purchase, leaving the
// zone with the panel open, the frozen band on the roof, and no panel ever left on screen.
#include <gtest/gtest.h>

#include <memory>

#include "Avto.h"
#include "Data/SaveCarGame.h"
#include "levels/TuningZone.h"
#include "platform/display/Stage.h"
#include "support/SavedGame.h"

namespace {

const TuningZoneParams LEVEL4_ZONE{.start = 1400, .end = 1700, .rearLine = 250, .massAtMost = 80};
const TuningZoneParams LEVEL11_ZONE{.start = 2100, .end = 3200, .rearLine = 250, .massAbove = 80};

using Outcome = TuningZone::Outcome;

class Zone : public testing_support::HeadlessWithSave {
protected:
    void SetUp() override {
        HeadlessWithSave::SetUp();
        SaveCarGame::setUpCars();
        level = stage().addChild(std::make_shared<pf::Sprite>());
    }
    void TearDown() override {
        zone.reset();
        avto.reset();
        level.reset();
        HeadlessWithSave::TearDown();
    }
    // The car with its tuning button on the level, as a level's set-up leaves it.
    void makeCar(int car, const TuningZoneParams& p = LEVEL4_ZONE) {
        avto = std::make_shared<Avto>(car);
        ASSERT_TRUE(avto->getCarOpt3());
        level->addChild(avto->getCarOpt3());
        zone = std::make_unique<TuningZone>(p, *level);
    }
    pf::Point button() const { return {avto->getCarOpt3()->x(), avto->getCarOpt3()->y()}; }
    bool at(double x, double y) const { return button().x == x && button().y == y; }
    void tapButton() { click(button().x, button().y); }
    Outcome inside() { return zone->test(*avto, 1500, 320); }
    static void clickOn(const pf::DisplayObjectPtr& b, double dx = 0) {
        pf::Rect r = b->getBounds(nullptr);
        pf::App::instance()->input().pointerDown(1, r.x + r.w / 2 + dx, r.y + r.h / 2);
        pf::App::instance()->input().pointerUp(1, r.x + r.w / 2 + dx, r.y + r.h / 2);
    }

    std::shared_ptr<pf::Sprite> level;
    std::shared_ptr<Avto> avto;
    std::unique_ptr<TuningZone> zone;
};

struct Place {
    const char* label;
    double frontX, rearY;
    bool lit;
};

TEST_F(Zone, TheButtonLightsOnlyStrictlyInsideAndOffTheRoof) {
    const Place places[] = {
        {"zone start", 1400, 320, false}, {"just inside", 1400.5, 320, true}, {"just before the end", 1699.5, 320, true},
        {"zone end", 1700, 320, false},   {"far left", 200, 320, false},
    };
    makeCar(1);
    for (const Place& p : places) {
        SCOPED_TRACE(p.label);
        zone->test(*avto, p.frontX, p.rearY);
        EXPECT_EQ(avto->getCarOpt3()->alpha(), p.lit ? 1 : 0.4);
        EXPECT_TRUE(p.lit ? at(400, 220) : at(50, 70));
    }
    // On the garage roof (rear wheel at y 250 or higher) nothing changes, lit or dim.
    zone->test(*avto, 200, 320);
    zone->test(*avto, 1500, 250);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 0.4);
    EXPECT_TRUE(at(50, 70));
    inside();
    zone->test(*avto, 1500, 200);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 1);
    EXPECT_TRUE(at(400, 220));
}

TEST_F(Zone, TheMassRuleOfEachLevel) {
    SaveCarGame::setCarStage(7, 1);
    makeCar(7);  // 180: too heavy for level 4's garage
    tapButton();
    EXPECT_EQ(inside(), Outcome::None);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 0.4);
    EXPECT_TRUE(at(50, 70));
    click(400, 220);
    EXPECT_EQ(inside(), Outcome::None);
    EXPECT_FALSE(zone->panel());
    // Level 11 serves only the heavy ones.
    zone = std::make_unique<TuningZone>(LEVEL11_ZONE, *level);
    EXPECT_EQ(zone->test(*avto, 2500, 320), Outcome::None);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 1);
    avto->getCarOpt3()->removeFromParent();
    makeCar(1, LEVEL11_ZONE);
    zone->test(*avto, 2500, 320);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 0.4);
}

TEST_F(Zone, ATapOpensOnePanelOnTopAndMenuWithoutPurchaseRelightsTheButton) {
    makeCar(1);
    tapButton();  // dim: nothing
    EXPECT_EQ(inside(), Outcome::None);
    EXPECT_FALSE(zone->panel());
    tapButton();  // lit now
    EXPECT_EQ(inside(), Outcome::Opened);
    ASSERT_TRUE(zone->panel());
    EXPECT_EQ(level->getChildAt(level->numChildren() - 1).get(), zone->panel());
    EXPECT_EQ(inside(), Outcome::None) << "one panel";
    EXPECT_EQ(level->numChildren(), 2);

    clickOn(zone->panel()->menuButton());
    EXPECT_EQ(inside(), Outcome::Closed);
    EXPECT_FALSE(zone->panel());
    EXPECT_EQ(level->numChildren(), 1);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 0.4) << "dimmed when the panel closes";
    EXPECT_EQ(inside(), Outcome::None);
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 1) << "and lit again at the next test";
    EXPECT_EQ(inside(), Outcome::None) << "only a new tap opens a new panel";
    tapButton();
    EXPECT_EQ(inside(), Outcome::Opened);
}

TEST_F(Zone, MenuAfterAPurchaseAsksForARestartAndThePurchaseIsSaved) {
    makeCar(1);
    inside();
    tapButton();
    inside();
    ASSERT_TRUE(zone->panel());
    clickOn(zone->panel()->buyButton());
    EXPECT_EQ(SaveCarGame::carStage(1), 2);
    EXPECT_EQ(SaveCarGame::moneyGame(), 1500 - 300);
    clickOn(zone->panel()->menuButton());
    EXPECT_EQ(inside(), Outcome::Restart);
    EXPECT_FALSE(zone->panel());
}

TEST_F(Zone, LeavingWithThePanelOpenClosesItWithoutARestart) {
    makeCar(1);
    inside();
    tapButton();
    inside();
    clickOn(zone->panel()->buyButton());
    EXPECT_EQ(zone->test(*avto, 1750, 320), Outcome::None);
    EXPECT_FALSE(zone->panel());
    EXPECT_EQ(level->numChildren(), 1);
    EXPECT_TRUE(at(50, 70));
    EXPECT_EQ(avto->getCarOpt3()->alpha(), 0.4);
    SaveCarGame::init();  // read back from disk
    EXPECT_EQ(SaveCarGame::carStage(1), 2);
}

TEST_F(Zone, APanelNeverStaysOnScreen) {
    makeCar(1);
    inside();
    tapButton();
    inside();
    // Menu pressed while the car stands on the roof: the panel still goes at the next poll.
    clickOn(zone->panel()->menuButton());
    EXPECT_EQ(zone->pollPanel(avto.get()), Outcome::Closed);
    EXPECT_FALSE(zone->panel());
    // A restart or the return closes an open panel; so does dropping the zone.
    inside();
    tapButton();
    inside();
    ASSERT_TRUE(zone->panel());
    zone->close();
    EXPECT_EQ(level->numChildren(), 1);
    inside();
    tapButton();
    inside();
    ASSERT_TRUE(zone->panel());
    zone.reset();
    EXPECT_EQ(level->numChildren(), 1);
}

TEST_F(Zone, ACarAtItsLastStagePassesUntouched) {
    SaveCarGame::setCarStage(1, 2);  // car 1's last stage: no tuning button
    auto a = std::make_shared<Avto>(1);
    ASSERT_FALSE(a->getCarOpt3());
    TuningZone z(LEVEL4_ZONE, *level);
    EXPECT_EQ(z.test(*a, 1500, 320), Outcome::None);
    EXPECT_EQ(level->numChildren(), 0);
}

}  // namespace
