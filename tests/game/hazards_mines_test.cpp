// Mines: the boulder mine's sum and the land mine's single press at their limits, blasts in play
// with their shrapnel, explosion and jump ahead, growth over repeated blasts, and a mine that
// counts nothing while the level is paused or after it left the display.
#include <cmath>

#include "other/hazards/Mines.h"
#include "platform/physics/Body.h"
#include "platform/sound/Sound.h"
#include "support/Headless.h"

namespace {

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

struct SumCase {
    std::vector<double> readings;
    int sum;
    bool blastsOnLast;
};

TEST(MineRules, BoulderMineSumsFirmKnocksAndBlastsOnlyPastItsLimit) {
    const SumCase cases[] = {
        {{199, 199, 199, 199, 199, 199, 199, 199, 199, 199, 199}, 0, false},  // never count
        {{1000, 1000}, 2000, false},                                          // exactly the limit
        {{1000, 1000, 200}, 2200, true},
        {{200.9, 1799.9}, 1999, false},                                       // truncated as added
        {{2001}, 2001, true},                                                 // one knock is enough
        {{NAN, INFINITY}, 0, false},
        {{1e300}, 1000000000, true},                                          // clamped, never wraps
    };
    for (const auto& c : cases) {
        int sum = 0;
        bool blast = false;
        for (double r : c.readings) blast = Mines::boulderAdds(sum, r);
        EXPECT_EQ(sum, c.sum) << c.readings.front();
        EXPECT_EQ(blast, c.blastsOnLast) << c.readings.front();
    }
}

TEST(MineRules, LandMineBlastsOnOnePressOfTwelveHundred) {
    EXPECT_TRUE(Mines::landMineBlasts(1200));
    EXPECT_FALSE(Mines::landMineBlasts(1199.99));
    EXPECT_FALSE(Mines::landMineBlasts(NAN));
    EXPECT_TRUE(Mines::landMineBlasts(1e9));
}

class MineTest : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        space = pf::phys::Space::create({0, 900});
        world = stage().addChild(std::make_shared<pf::Sprite>());
        auto ground = Body::create(BodyType::Static);
        ground->addShape(Shape::rect(-1000, 390, 400000, 80));
        space->add(ground);
        stepper = world->addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) {
            if (!paused) space->step();
        });
    }
    void TearDown() override {
        stepper.cancel();
        stage().removeChildren();
        Headless::TearDown();
    }
    std::shared_ptr<Mines> addMine(unsigned kind) { return world->addChild(std::make_shared<Mines>(space, kind)); }
    // Drops a heavy steel block onto the mine from just above.
    pf::phys::BodyPtr dropOn(const Mines& mine, double mass, double speed) {
        auto block = Body::create(BodyType::Dynamic, mine.body()->x(), mine.body()->y() - 60);
        block->addShape(Shape::box(40, 40, Material::steel()));
        block->setMass(mass);
        block->setVelocity(0, speed);
        space->add(block);
        return block;
    }

    pf::phys::SpacePtr space;
    std::shared_ptr<pf::Sprite> world;
    pf::Subscription stepper;
    bool paused = false;
};

TEST_F(MineTest, LandMineBlastsUnderAHeavyPressAndJumpsAhead) {
    auto mine = addMine(2);
    frames(60);  // settles on the road
    const double x = mine->body()->x();
    EXPECT_EQ(mine->blasts(), 0);
    const int booms = pf::sound::playCount("SoundBoom1");
    dropOn(*mine, 400, 0);  // a load that comes to rest on it (a knock between two ticks is not seen)
    frames(40);
    ASSERT_EQ(mine->blasts(), 1);
    EXPECT_EQ(pf::sound::playCount("SoundBoom1"), booms + 1);
    EXPECT_NEAR(mine->body()->x(), x + 2800, 40);  // it lands and rolls a little
    ASSERT_EQ(mine->shrapnel().size(), 5u);
    for (auto& piece : mine->shrapnel()) EXPECT_DOUBLE_EQ(piece->mass(), 12);
    ASSERT_NE(mine->lastExplosion(), nullptr);
    EXPECT_DOUBLE_EQ(mine->lastExplosion()->scaleX(), 0.8);
    // The explosion fades and leaves the world; the shrapnel is parked far away on the third tick.
    frames(60);
    EXPECT_EQ(mine->lastExplosion()->parent(), nullptr);
    for (auto& piece : mine->shrapnel()) EXPECT_LT(piece->y(), -3000);
}

TEST_F(MineTest, BoulderMineGrowsItsShrapnelExplosionAndTintWithEachBlast) {
    auto mine = addMine(1);
    mine->setPositionx(300);
    frames(30);
    const double masses[] = {8, 10, 12};
    const double scales[] = {0.7, 0.75, 0.8};
    const double tints[] = {0.02, 0.06, 0.10};
    for (int n = 0; n < 3; ++n) {
        const int before = mine->blasts();
        for (int tries = 0; tries < 10 && mine->blasts() == before; ++tries) {
            dropOn(*mine, 300, 2500);
            frames(20);
        }
        ASSERT_EQ(mine->blasts(), before + 1) << "blast " << n + 1;
        ASSERT_EQ(mine->shrapnel().size(), 8u);
        EXPECT_DOUBLE_EQ(mine->shrapnel().front()->mass(), masses[n]);
        EXPECT_NEAR(mine->lastExplosion()->scaleX(), scales[n], 1e-9);
        EXPECT_NEAR(mine->redTint(), tints[n], 1e-9);
        EXPECT_EQ(mine->damageSum(), 0);
        mine->setPositionx(300);  // the level brings it back before the car
        frames(40);
    }
    EXPECT_DOUBLE_EQ(Mines::explosionScale(1, 1000), Mines::MAX_EXPLOSION_SCALE);
}

TEST_F(MineTest, NothingCountsWhilePausedOrAfterTheMineLeftTheDisplay) {
    auto mine = addMine(2);
    frames(60);
    dropOn(*mine, 400, 1500);
    for (int i = 0; i < 10 && mine->body()->crush() < Mines::LAND_MINE_PRESS; ++i) frames(1);
    ASSERT_GE(mine->body()->crush(), Mines::LAND_MINE_PRESS);
    // Paused with the mine pressed: the last step's reading counts once, not at every tick.
    paused = true;
    const int before = mine->blasts();
    frames(120);
    EXPECT_LE(mine->blasts(), before + 1);
    paused = false;

    auto mine2 = addMine(2);
    frames(60);
    mine2->removeFromParent();
    EXPECT_FALSE(mine2->active());
    dropOn(*mine2, 400, 1500);
    frames(60);
    EXPECT_EQ(mine2->blasts(), 0);
}

}  // namespace
