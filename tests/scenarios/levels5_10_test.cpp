// Levels 5 to 10: each played from the main menu to its finish, restarts, the snow, the advert
// stretch of the race track, chests and boxes at their thresholds, and the truck.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "level_fixture.h"
#include "levels/Level10.h"
#include "levels/Level5.h"
#include "levels/Level6.h"
#include "levels/Level7.h"
#include "levels/Level8.h"
#include "levels/Level9.h"
#include "menu_fixture.h"
#include "other/Reklama.h"
#include "platform/app/Random.h"
#include "platform/physics/Body.h"

namespace {

using level_testing::GAS_X;
using level_testing::GAS_Y;
using level_testing::LevelTest;

constexpr int KEY_R = 82;

// A car a player can own when the level opens (car 2 costs the new player's purse) that gets
// there on the gas alone.
struct Pass {
    int level;
    int car;
};
void PrintTo(const Pass& p, std::ostream* os) { *os << "level " << p.level << ", car " << p.car; }
const Pass PASSES[] = {{5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 2}, {10, 1}};

class LevelsFromMenu : public menu_testing::RealLevelsTest {
protected:
    void buyAndChooseCar2() {
        click(140, 285);  // the car-choice button
        click(290, 99);   // car 2
        click(690, 380);  // buy
        click(690, 380);  // choose
        advanceMs(750);
    }
};

class EachLevelFromMenu : public LevelsFromMenu, public testing::WithParamInterface<Pass> {};

TEST_P(EachLevelFromMenu, FinishedWithAnOwnableCarPaysAndOpensTheNext) {
    const Pass p = GetParam();
    std::vector<int> passed;
    for (int n = 1; n < p.level; ++n) passed.push_back(n);
    seedPassed(passed, SaveCarGame::NEW_MONEY);
    startMenu();
    if (p.car == 2) buyAndChooseCar2();
    ASSERT_EQ(levelBtn(p.level)->alpha(), Drovetta::ALPHA_OPEN);
    EXPECT_FALSE(SaveCarGame::isLevelPassed(p.level));
    const int purse = SaveCarGame::moneyGame();
    clickLevel(p.level);
    clickStart();
    frames(1);
    auto level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->params().hudLevel, p.level);
    EXPECT_EQ(level->numAvto(), p.car);

    press(GAS_X, GAS_Y);
    for (int i = 0; i < 120 * 60 && !level->finishedAttempt(); ++i) frames(1);
    ASSERT_TRUE(level->finishedAttempt());
    frames(2);
    release(GAS_X, GAS_Y);
    const std::string text = level_testing::allText(level);
    EXPECT_NE(text.find("Уровень " + std::to_string(p.level) + ", РЕЗУЛЬТАТЫ:"), std::string::npos) << text;
    const long award = level_testing::numberAfter(text, "Выигрыш составил: ");
    EXPECT_GT(award, 0);
    EXPECT_EQ(level_testing::numberAfter(text, "Первое прохождение! +"), 500 * p.level);
    // Coins from chests on the way pay too: the purse holds at least the award and the bonus.
    EXPECT_GE(SaveCarGame::moneyGame(), purse + award + 500 * p.level);
    const std::string file = savedFile();
    EXPECT_NE(file.find(std::string(p.level + 1, '1') + std::string(79 - p.level, '0')), std::string::npos) << file;
    EXPECT_NE(file.find("<moneyGame>" + std::to_string(SaveCarGame::moneyGame())), std::string::npos) << file;

    click(400, 410);  // Menu, at the panel's foot
    frames(1);
    EXPECT_EQ(level->parent(), nullptr);
    advanceMs(800);
    ASSERT_NE(levelBtn(p.level + 1), nullptr);
    EXPECT_EQ(levelBtn(p.level + 1)->alpha(), Drovetta::ALPHA_OPEN);
}

INSTANTIATE_TEST_SUITE_P(Levels5To10, EachLevelFromMenu, testing::ValuesIn(PASSES),
                         [](const testing::TestParamInfo<Pass>& i) { return "level" + std::to_string(i.param.level); });

class Levels5To10 : public LevelTest {
protected:
    void TearDown() override {
        plank::CourseRandom::forceDraws(std::nullopt);
        LevelTest::TearDown();
    }
};

// What a level shows of each kind; the census after three restarts must equal the first.
TEST_F(Levels5To10, ThreeRestartsLeaveOneOfEverything) {
    struct Want {
        int level;
        int planks;
        int barrels;
        int boxes;
    };
    const Want wants[] = {{5, 104, 5, 0}, {6, 74, 2, 0}, {7, 0, 0, 0}, {8, 124, 0, 0}, {9, 3, 0, 15}, {10, 246, 0, 8}};
    for (const Want& w : wants) {
        SCOPED_TRACE("level " + std::to_string(w.level));
        start(w.level, 3);
        holdGas();
        frames(240);
        auto first = level_testing::worldCensus(*level);
        const int worldKids = level->world()->numChildren();
        const std::size_t bodies = level->space()->bodies().size();
        for (int r = 0; r < 3; ++r) {
            frames(30);
            restart();
        }
        auto after = level_testing::worldCensus(*level);
        EXPECT_EQ(after["DskImg"] + after["DskSnowImg"], w.planks);
        EXPECT_EQ(after["BochkaImg"], w.barrels);
        EXPECT_EQ(after["KorobkaImg"], w.boxes);
        EXPECT_EQ(after["BarierImg"], first["BarierImg"]);
        EXPECT_EQ(after["FinImg"], 1);
        EXPECT_EQ(after["TruckCarcase"], w.level == 10 ? 1 : 0);
        EXPECT_EQ(after["Level7__road"], w.level == 7 ? Level7::ROAD_COUNT : 0);
        EXPECT_EQ(after["Level7__Land"], w.level == 7 ? Level7::LAND_COUNT : 0);
        EXPECT_EQ(after["Coin1Img"] + after["ChestDesImg"] + after["BoxDesImg2"], 0);
        EXPECT_EQ(level->world()->numChildren(), worldKids - (first["Coin1Img"] + first["Coin3Img"]));
        EXPECT_LE(level->space()->bodies().size(), bodies);
        EXPECT_EQ(level->parallaxLayers().size(), w.level == 5 || w.level == 10 ? 0u : w.level == 9 ? 2u : 1u);
        liftFinger();
        stage().removeChildren();
    }
}

TEST_F(Levels5To10, SnowOpensEveryAttemptAlreadyFallingOnOneLayer) {
    for (int n : {6, 8}) {
        SCOPED_TRACE("level " + std::to_string(n));
        start(n, 3);
        const SnowLayer& snow = n == 6 ? std::dynamic_pointer_cast<Level6>(level)->snow()
                                       : std::dynamic_pointer_cast<Level8>(level)->snow();
        const auto layers = [&] {
            int c = 0;
            for (auto& k : level->world()->children()) c += k == snow.layer();
            return c;
        };
        EXPECT_TRUE(snow.emitter()->running());
        const auto atStart = snow.emitter()->particles().size();
        EXPECT_GT(atStart, 40u);  // five seconds of flakes
        for (int r = 0; r < 3; ++r) {
            frames(60);
            restart();
            EXPECT_EQ(layers(), 1);
            EXPECT_TRUE(snow.emitter()->running());
            EXPECT_GT(snow.emitter()->particles().size(), 40u);
            EXPECT_LE(snow.emitter()->particles().size(), atStart + 40);
        }
        // Back to the menu: the snow stops.
        click(level_testing::MENU_X, level_testing::MENU_Y);
        frames(1);
        EXPECT_FALSE(snow.emitter()->running());
        stage().removeChildren();
    }
}

TEST_F(Levels5To10, AdvertStretchShowsTheBannerOncePerEntryWhileHidden) {
    start(7, 3);
    frames(30);
    Reklama::hideB();
    const int shows = pf::ads::showCount();
    // Up to the stretch's start: nothing.
    moveCar(15000 - 2 - level->wheel1()->x());
    frames(2);
    EXPECT_LT(level->wheel1Img()->x(), 15000);
    EXPECT_EQ(pf::ads::showCount(), shows);
    // Inside: one call, and none while it stays shown.
    moveCar(4);
    frames(30);
    EXPECT_GT(level->wheel1Img()->x(), 15000);
    EXPECT_EQ(pf::ads::showCount(), shows + 1);
    EXPECT_TRUE(Reklama::isShowB());
    // The HUD's Restart hides it; the new car starts at x 250: hidden until it comes back.
    click(175, 426);
    frames(30);
    EXPECT_FALSE(Reklama::isShowB());
    EXPECT_EQ(pf::ads::showCount(), shows + 1);
    moveCar(17000 - level->wheel1()->x());
    frames(2);
    EXPECT_EQ(pf::ads::showCount(), shows + 2);
    // Past the stretch the banner stays shown; hidden there, nothing shows it again.
    moveCar(20010 - level->wheel1()->x());
    frames(2);
    EXPECT_TRUE(Reklama::isShowB());
    Reklama::hideB();
    frames(30);
    EXPECT_EQ(pf::ads::showCount(), shows + 2);
    // The edges themselves are outside.
    EXPECT_FALSE(Level7::inAdvertStretch(15000));
    EXPECT_TRUE(Level7::inAdvertStretch(15000.01));
    EXPECT_TRUE(Level7::inAdvertStretch(19999.99));
    EXPECT_FALSE(Level7::inAdvertStretch(20000));
}

// Readings into a level's chests and boxes: what each pays and what becomes of it.
TEST_F(Levels5To10, ChestsAndBoxesAtTheirThresholds) {
    struct Case {
        int level;
        std::vector<double> readings;
        int paid;        // coins paid in all
        bool broken;
    };
    const Case cases[] = {
        {6, {100}, 0, false},                      // exactly the trigger: not passed on
        {6, {5000, 5000, 5000}, 0, false},         // up to 5000: the sum grows, nothing pays
        {6, {5001, 5001}, 20, false},              // knocks pay 10 each
        {6, {5001, 5001, 6000}, 120, true},        // the sum passes 16000: 100 and the remains
        {8, {16001, 64000}, 210, true},            // kind 2: a knock, then past 64000: 200 more
        {9, {16001}, 100, true},                   // level 9's first chest
        {10, {2500}, 0, false},                    // kind 3: knocks from above 2500
        {10, {2501}, 10, false},                   // frees it from the truck
        {10, {320001}, 300, true},                 // straight from the truck: no 10 with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", first reading " + std::to_string(c.readings[0]));
        start(c.level, 3);
        auto& chests = level->chests();
        ASSERT_FALSE(chests.chests().empty());
        auto& chest = chests.chests().front();
        const bool joined = chest.joint != nullptr;
        readChest(chest, c.readings, c.paid, c.broken);
        if (joined) {
            EXPECT_EQ(chest.joint == nullptr, c.paid > 0);
        }
        stage().removeChildren();
    }
    // The boxes of levels 9 and 10: knock band, break, and a broken box never tested again.
    for (const BoxRule* rule : {&Level9::BOXES, &Level10::BOXES}) {
        EXPECT_EQ(judgeBox(*rule, 25000, false, 0, 0), BoxVerdict{});
        EXPECT_EQ(judgeBox(*rule, 30000, false, 0, 0), BoxVerdict{.knock = true});
        EXPECT_EQ(judgeBox(*rule, 40000, false, 0, 0), BoxVerdict{.breaks = true});
        EXPECT_EQ(judgeBox(*rule, 1e9, true, 0, 0), BoxVerdict{});
    }
}

// The finish flag stands on its plank, the chest of level 8 drops from above whatever the
// hills, the course never depends on what else drew random numbers.
TEST_F(Levels5To10, CourseFromItsOwnDice) {
    // The steepest hills: plank 59 of level 8 tops out at y -420, under the chest's x.
    plank::CourseRandom::forceDraws(0.999999);
    start(8, 3);
    auto& chest = level->chests().chests().front();
    const double top = level->track().topBetween(plank::rows::LEVEL8, 11900, 12100);
    EXPECT_LE(top, -420);
    EXPECT_LT(chest.body->y() + chest.chests->getChestHeight() / 2, top);
    frames(240);
    // It landed on the planks, not through them (and may have slid down the hill since).
    const int i = static_cast<int>(chest.body->x() / 200);
    const int k = level->track().steps[static_cast<std::size_t>(i)];
    const double surface = 380 - 2.0 * k * k + (chest.body->x() - (200 * i + 104)) * std::tan(-0.02 * k);
    EXPECT_LT(chest.body->y(), surface);
    stage().removeChildren();
    plank::CourseRandom::forceDraws(std::nullopt);

    for (int n : {5, 6, 8, 10}) {
        pf::Random::instance().seed(4242);
        start(n, 3);
        const auto steps = level->track().steps;
        const double flag = level_testing::findPicture(level->world(), "FinImg")->y();
        stage().removeChildren();
        pf::Random::instance().seed(4242);
        for (int i = 0; i < 5000; ++i) pf::random();  // snow, sparks, clouds
        start(n, 3);
        EXPECT_EQ(level->track().steps, steps) << "level " << n;
        EXPECT_EQ(level_testing::findPicture(level->world(), "FinImg")->y(), flag);
        // A restart draws new hills after the fixed first one.
        restart();
        const auto& again = level->track().steps;
        EXPECT_NE(again, steps) << "level " << n;
        const int firstHill = 2 * (n == 6 ? 5 : n == 8 ? 20 : 6) - 1;
        EXPECT_TRUE(std::equal(steps.begin(), steps.begin() + firstHill + 1, again.begin())) << "level " << n;
        stage().removeChildren();
    }
}

TEST_F(Levels5To10, TruckComesTogetherAndDrivesItselfOnceAFrameCapped) {
    start(10, 3);
    auto l10 = std::dynamic_pointer_cast<Level10>(level);
    ASSERT_NE(l10, nullptr);
    // The wheels start sunk into the planks and the chest low on the flatbed: in the first frames,
    // before the truck lands on the track, the joints draw all three to their anchors, and nothing
    // throws the truck: it only falls.
    const auto& truck = l10->truck();
    auto& chest = level->chests().chests().front();
    auto fromAnchor = [&](const pf::phys::BodyPtr& b, pf::phys::Vec2 a) {
        const double c = std::cos(truck->rotation()), s = std::sin(truck->rotation());
        return std::hypot(truck->x() + a.x * c - a.y * s - b->x(), truck->y() + a.x * s + a.y * c - b->y());
    };
    double fastest = 0;
    for (int f = 2; f <= 30; ++f) {
        frames(1);
        fastest = std::max(fastest, std::hypot(truck->velocity().x, truck->velocity().y));
        if (f != 10) continue;
        EXPECT_LT(fromAnchor(l10->truckWhl1(), {126, 40}), 1);
        EXPECT_LT(fromAnchor(l10->truckWhl2(), {-55, 48}), 1);
        ASSERT_NE(chest.body, nullptr) << "the chest broke";
        EXPECT_LT(fromAnchor(chest.body, {-165, -48}), 1);
    }
    EXPECT_LT(fastest, 400) << "px/s in the first half second; a fall of 60 px gives 330";
    // Left alone the truck neither frees the chest nor pays anything.
    const int purse = SaveCarGame::moneyGame();
    frames(600);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse);
    EXPECT_NE(chest.joint, nullptr);
    // Of the 246 planks only those in the view are drawn.
    EXPECT_GE(level->track().layer->lastDrawn(), 4);
    EXPECT_LE(level->track().layer->lastDrawn(), 7);
    // Three restarts later the rule still adds once a frame: the rear wheel gains 6.
    for (int r = 0; r < 3; ++r) restart();
    const double w0 = l10->truckWhl2()->angularVelocity();
    frames(1);
    EXPECT_NEAR(l10->truckWhl2()->angularVelocity() - w0, 6, 1.5);
    // It never spins past its top spin, and it races on once the car has passed it.
    frames(300);
    EXPECT_LE(l10->truckWhl2()->angularVelocity(), l10->topSpin(l10->truckWhl2()) + 1e-9);
    moveCar(l10->truck()->x() + 400 - level->carcase()->x());
    frames(180);
    EXPECT_EQ(l10->truckStop(), Level10::TruckStop::None);
    const double x = l10->truck()->x();
    frames(60);
    EXPECT_GT(l10->truck()->x() - x, 900) << "px in the fourth second after the pass";
    EXPECT_LE(l10->truckWhl2()->angularVelocity(), l10->topSpin(l10->truckWhl2()) + 1e-9);
}

TEST_F(Levels5To10, TruckRuleStopsWhenFlipped) {
    start(10, 3);
    auto l10 = std::dynamic_pointer_cast<Level10>(level);
    frames(60);
    l10->truck()->setRotation(3.0);
    frames(2);
    EXPECT_EQ(l10->truckStop(), Level10::TruckStop::Flipped);
}

// With the car left standing the truck soon leads it by 1000 px, and from there it only coasts:
// its rear wheel no longer spins ahead of the ground it rolls on, and it goes no faster than its
// speed then and a fall down the whole height of these hills (50 px) can make it.
TEST_F(Levels5To10, TruckCoastsOnceAThousandAheadOfTheCar) {
    start(10, 1);
    auto l10 = std::dynamic_pointer_cast<Level10>(level);
    ASSERT_NE(l10, nullptr);
    const auto& rear = l10->truckWhl2();
    const double r = rear->shapes().front().radius;
    auto lead = [&] { return l10->truckImg()->x() - level->carcaseImg()->x(); };
    auto speed = [](const pf::phys::BodyPtr& b) { return std::hypot(b->velocity().x, b->velocity().y); };
    double top = -1, fastest = 0, spinAhead = -1e9;
    int coasting = 0, firstFrame = -1;
    for (int f = 0; f < 600; ++f) {
        const bool ahead = lead() > 1000;
        frames(1);
        if (!ahead || lead() <= 1000) continue;  // a frame either way is of no account
        if (top < 0) {
            top = std::sqrt(std::pow(speed(l10->truck()), 2) + 2 * 900 * 50);
            firstFrame = f;
        }
        ++coasting;
        fastest = std::max(fastest, speed(l10->truck()));
        spinAhead = std::max(spinAhead, rear->angularVelocity() * r - speed(rear));
    }
    EXPECT_GE(coasting, 480) << "1000 px ahead from frame " << firstFrame;
    // One frame of the rule would put the rear wheel's rim 6 r px/s ahead of its ground.
    EXPECT_LT(spinAhead, 3 * r) << "px/s the rear wheel's rim ran ahead of its ground";
    // Allowing a little for the spin the wheels had and the chest's swing.
    EXPECT_LT(fastest, 1.1 * top) << "px/s; lead after 10 s: " << static_cast<int>(lead()) << " px";
}

// Under the result panel R starts nothing: on every level, the first ones too.
TEST_F(Levels5To10, RAfterTheFinishStartsNoNewAttempt) {
    for (int n : {1, 2, 5, 7}) {
        SCOPED_TRACE("level " + std::to_string(n));
        start(n, 10);
        holdGas();
        driveToFinish(120);
        ASSERT_TRUE(level->finishedAttempt());
        liftFinger();
        CarRig* car = level->car();
        const int purse = SaveCarGame::moneyGame();
        restart();
        frames(10);
        EXPECT_EQ(level->car(), car);
        EXPECT_TRUE(level->finishedAttempt());
        EXPECT_EQ(SaveCarGame::moneyGame(), purse);
        EXPECT_NE(level_testing::findPicture(level, "FinMesImg2"), nullptr);
        stage().removeChildren();
    }
}

}  // namespace

// The driver figure's body starts where the template puts it, x 180 with a box of the figure's
// width / 1.4 by its height / 1.2; only level 1 has its own, x 200 and height / 1.4.
TEST_F(Levels5To10, DriverBodyStartsAtEachLevelsPlaceWithItsBox) {
    struct Want {
        int level;
        double x, y, heightDivisor;
    };
    const double Y = 450 / 1.4 - 80;
    std::vector<Want> wants{{1, 200, Y, 1.4}, {2, 180, 450 / 4.4 - 80, 1.2}, {3, 180, Y, 1.2}};
    for (int n = 5; n <= 20; ++n) wants.push_back({n, 180, Y, 1.2});
    ownCar(1);
    for (const Want& w : wants) {
        SCOPED_TRACE("level " + std::to_string(w.level));
        // Read as built, before the first step moves anything.
        auto l = std::dynamic_pointer_cast<LevelTemplate>(createLevel(w.level, 1));
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->driver(), nullptr);
        EXPECT_NEAR(l->driver()->x(), w.x, 1e-9);
        EXPECT_NEAR(l->driver()->y(), w.y, 1e-9);
        double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
        const auto box = l->driver()->shapes().at(0);
        for (const auto& v : box.vertices) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        EXPECT_NEAR(x1 - x0, l->driverImg()->width() / 1.4, 1e-9);
        EXPECT_NEAR(y1 - y0, l->driverImg()->height() / w.heightDivisor, 1e-9);
    }
}

// Every visit of a level draws new hills, and the same seed lays the same ones again; a start-up
// seeds from the system's entropy, so launches differ too.
TEST_F(Levels5To10, EachVisitDrawsNewHillsAndASeedDrawsTheSameAgain) {
    auto visit = [this] {
        start(5, 3);
        auto steps = level->track().steps;
        stage().removeChildren();
        return steps;
    };
    pf::Random::instance().seed(4242);
    const auto first = visit();
    EXPECT_NE(visit(), first) << "a second visit";
    pf::Random::instance().seed(4242);
    EXPECT_EQ(visit(), first) << "the same seed";
    pf::Random::instance().seedFromEntropy();
    const auto launch = visit();
    pf::Random::instance().seedFromEntropy();
    EXPECT_NE(visit(), launch) << "another launch";
}
