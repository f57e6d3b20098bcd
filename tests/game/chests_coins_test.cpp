#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Data/SaveCarGame.h"
#include "other/Chests.h"
#include "platform/display/TextField.h"
#include "platform/physics/Space.h"
#include "support/SavedGame.h"

namespace {

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

class ChestsTest : public testing_support::HeadlessWithSave {
protected:
    void SetUp() override {
        HeadlessWithSave::SetUp();
        world = stage().addChild(std::make_shared<pf::Sprite>());
    }
    int coinsInWorld() const {
        int n = 0;
        for (auto& c : world->children()) n += c->name == "coin";
        return n;
    }
    std::shared_ptr<pf::Sprite> world;
};

struct ReadingCase {
    int kind;
    std::vector<double> readings;
    std::vector<int> answers;
};

TEST_F(ChestsTest, ReadingsSumUpToABreakAndKnockAlongTheWay) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const ReadingCase cases[] = {
        // Exactly at the limit is not over it; the next reading breaks.
        {1, {8000, 8000, 1}, {9, 9, 10}},
        {1, {5000, 5000.5, 6000}, {0, 9, 10}},
        // A reading of 3000 knocks only the big chest.
        {3, {3000}, {9}},
        {1, {3000}, {0}},
        {2, {3000, 2500}, {0, 0}},
        // One big reading breaks rather than knocks.
        {2, {70000}, {10}},
        // After a break every reading answers a break again.
        {2, {70000, 1, 0}, {10, 10, 10}},
        {3, {319999, 1, 2600}, {9, 0, 10}},
        // A reading that is not a number neither counts nor spoils the sum.
        {1, {NaN, std::numeric_limits<double>::infinity(), 16001}, {0, 0, 10}},
        // Unknown kinds only knock.
        {7, {5001, 1e9, 100}, {9, 9, 0}},
    };
    for (const ReadingCase& c : cases) {
        Chests chest(c.kind);
        for (std::size_t i = 0; i < c.readings.size(); ++i)
            EXPECT_EQ(chest.setChestMov(c.readings[i]), c.answers[i]) << "kind " << c.kind << " reading " << i;
    }
}

TEST_F(ChestsTest, KindsGiveTheirPictureBodyAndMass) {
    struct KindCase {
        int kind;
        const char* picture;
        double w, h, mass;
    };
    // Chest1Img is 64 x 48, Chest3Img 100 x 72.
    for (KindCase k : {KindCase{1, "Chest1Img", 64 * 0.8 - 8, 48 * 0.8 - 4, 2},
                       KindCase{2, "Chest1Img", 54, 43, 3}, KindCase{3, "Chest3Img", 82, 64, 12}}) {
        SCOPED_TRACE(k.kind);
        Chests chest(k.kind);
        ASSERT_NE(chest.getChestImg(), nullptr);
        EXPECT_EQ(chest.getChestImg()->pictureName(), k.picture);
        EXPECT_NEAR(chest.getChestWidth(), k.w, 1e-9);
        EXPECT_NEAR(chest.getChestHeight(), k.h, 1e-9);
        EXPECT_DOUBLE_EQ(chest.getChestGMass(), k.mass);
    }
    Chests none(0);
    EXPECT_EQ(none.getChestImg(), nullptr);
    EXPECT_EQ(none.getChestWidth(), 0);
}

TEST_F(ChestsTest, CoinsPayTheMomentTheyAreMade) {
    struct CoinCase {
        int kind;
        int value;
        double alpha;
    };
    Chests chest(1);
    for (CoinCase c : {CoinCase{1, 10, 1}, CoinCase{2, 100, 0.8}, CoinCase{3, 300, 0.8}, CoinCase{0, 0, 1},
                       CoinCase{4, 0, 1}}) {
        SCOPED_TRACE(c.kind);
        const int before = SaveCarGame::moneyGame();
        auto coin = chest.getCoins(c.kind);
        EXPECT_EQ(SaveCarGame::moneyGame(), before + c.value);
        // Written through to the save file at once.
        SaveCarGame::init();
        EXPECT_EQ(SaveCarGame::moneyGame(), before + c.value);
        EXPECT_DOUBLE_EQ(coin->alpha(), c.alpha);
        pf::TextField* label = nullptr;
        for (auto& ch : coin->children())
            if (auto* t = dynamic_cast<pf::TextField*>(ch.get())) label = t;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "+" + std::to_string(c.value));
        EXPECT_DOUBLE_EQ(label->x(), -28);
        EXPECT_DOUBLE_EQ(label->y(), -40);
    }
}

TEST_F(ChestsTest, CoinFlightReturnsToTheCarTrailsAndLeavesTheWorld) {
    auto car = world->addChild(std::make_shared<pf::Sprite>());
    car->setPosition(500, 300);
    Chests chest(1);
    auto coin = world->addChild(chest.getCoins(1));
    coin->setPosition(580, 250);  // ahead of the car and above it
    Chests::startCoinFlight(coin, car);

    frames(1);
    EXPECT_DOUBLE_EQ(coin->x(), 572);
    EXPECT_DOUBLE_EQ(coin->y(), 252);
    EXPECT_DOUBLE_EQ(coin->alpha(), 1);
    frames(10);  // now level with the car: it trails and fades
    EXPECT_DOUBLE_EQ(coin->x(), 500 + 2);
    EXPECT_NEAR(coin->alpha(), 1 - 0.06, 1e-9);
    frames(40);
    // Faded out and gone from the world, not left lying about.
    EXPECT_EQ(coin->parent(), nullptr);
    EXPECT_EQ(coinsInWorld(), 0);
}

TEST_F(ChestsTest, CoinFlightEndsWhenTheWorldOrTheCarGoes) {
    auto car = world->addChild(std::make_shared<pf::Sprite>());
    Chests chest(1);
    auto cleared = world->addChild(chest.getCoins(1));
    Chests::startCoinFlight(cleared, car);
    auto orphan = world->addChild(chest.getCoins(1));
    orphan->setX(1000);
    Chests::startCoinFlight(orphan, car);
    frames(2);
    cleared->removeFromParent();  // the level cleared its world
    frames(1);
    const double x = cleared->x();
    world->removeChild(car);  // a restart took the car away
    car.reset();
    frames(3);
    EXPECT_DOUBLE_EQ(cleared->x(), x);  // no longer moved
    EXPECT_EQ(orphan->parent(), nullptr);
    // A coin dropped altogether is no trouble either.
    auto dropped = world->addChild(chest.getCoins(1));
    auto car2 = world->addChild(std::make_shared<pf::Sprite>());
    Chests::startCoinFlight(dropped, car2);
    world->removeChild(dropped);
    dropped.reset();
    frames(3);
}

TEST_F(ChestsTest, BurstsFadeAndLeaveTheWorld) {
    auto burst = world->addChild(std::make_shared<pf::Bitmap>("ChestDesImg"));
    Chests::startBurstFade(burst);
    frames(10);
    EXPECT_NEAR(burst->alpha(), 0.5, 1e-9);
    frames(8);
    EXPECT_EQ(burst->parent(), world.get());  // 0.1 left
    frames(1);
    EXPECT_EQ(burst->alpha(), 0);
    EXPECT_EQ(burst->parent(), nullptr);
}

// A chest on the road, rammed by a heavy block again and again, as a level runs it: readings over
// the level's threshold go to the chest, knocks shake out small coins, the break big ones.
TEST_F(ChestsTest, RammedChestPaysEveryCoinAndLeavesNoCoinsBehind) {
    auto space = pf::phys::Space::create();
    auto ground = Body::create(BodyType::Static);
    ground->addShape(Shape::rect(0, 390, 3000, 80));
    space->add(ground);

    auto chest = std::make_unique<Chests>(3);
    auto chestImg = world->addChild(chest->getChestImg());
    auto chestBody = Body::create(BodyType::Dynamic, 600, 390 - chest->getChestHeight() / 2);
    chestBody->addShape(Shape::box(chest->getChestWidth(), chest->getChestHeight(), Material::wood()));
    chestBody->setMass(chest->getChestGMass());
    chestBody->setGravMass(chest->getChestGMass());
    space->add(chestBody);

    auto carImg = world->addChild(std::make_shared<pf::Sprite>());
    auto ram = Body::create(BodyType::Dynamic, 600, 200);
    ram->addShape(Shape::box(60, 40, Material::steel()));
    ram->setMass(20);
    space->add(ram);

    const int start = SaveCarGame::moneyGame();
    int expected = 0, knocks = 0, frame = 0;
    bool broken = false;
    for (; frame < 60 * 30 && !broken; ++frame) {
        // Lift the ram and drop it again every second.
        if (frame % 60 == 0) {
            ram->setPosition(chestBody->x(), chestBody->y() - 120);
            ram->setVelocity(0, 300);
            ram->setAngularVelocity(0);
        }
        space->step();
        chestImg->setPosition(chestBody->x(), chestBody->y());
        carImg->setPosition(ram->x(), ram->y());
        const double c = chestBody->crush();
        if (c > 100) {
            int answer = chest->setChestMov(c);
            if (answer == Chests::KNOCKED) {
                auto coin = world->addChild(chest->getCoins(1));
                coin->setPosition(chestImg->x(), chestImg->y() + 10);
                Chests::startCoinFlight(coin, carImg);
                expected += 10;
                ++knocks;
            } else if (answer == Chests::BROKEN) {
                for (int side : {-1, 1}) {
                    auto coin = world->addChild(chest->getCoins(2));
                    coin->setPosition(chestImg->x() + 15 * side, chestImg->y() + 10);
                    Chests::startCoinFlight(coin, carImg);
                    expected += 100;
                }
                auto des = world->addChild(std::make_shared<pf::Bitmap>("ChestDesImg"));
                des->setPosition(chestImg->x(), chestImg->y() + 20);
                chestImg->setAlpha(0);
                space->remove(chestBody);
                chest.reset();
                broken = true;
            }
            EXPECT_EQ(SaveCarGame::moneyGame(), start + expected);  // paid at once
        }
        frames(1);
    }
    ASSERT_TRUE(broken) << "the ram never broke the chest";
    EXPECT_GT(knocks, 0);
    EXPECT_EQ(expected, 10 * knocks + 200);
    EXPECT_GT(coinsInWorld(), 0);
    frames(200);
    EXPECT_EQ(coinsInWorld(), 0);  // every flown coin has left the world
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::moneyGame(), start + expected);
}

}  // namespace
