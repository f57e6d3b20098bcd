// Levels 11, 15, 17, 19 and 20: each played from the main menu to its finish, the tuning zone of
// levels 11 and 17, the police chase, the plane, the cannon and the monster truck at their
// boundaries, the chests of levels 11 to 20 at their thresholds, their timers at the return to
// the menu, and knocks that do not pile up.
#include <cmath>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>

#include "AvtoCatalogue.h"
#include "level_fixture.h"
#include "levels/Level11.h"
#include "levels/Level15.h"
#include "levels/Level17.h"
#include "levels/Level19.h"
#include "levels/Level20.h"
#include "menu_fixture.h"
#include "other/CarTuning.h"
#include "other/MenuCars.h"
#include "platform/physics/Body.h"
#include "platform/sound/Sound.h"

namespace {

using level_testing::GAS_X;
using level_testing::GAS_Y;
using level_testing::LevelTest;

constexpr int KEY_R = 82;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- each level from the main menu ----

// A car a player can own when the level opens (car 2 costs the new player's purse, the lorry
// what the bonuses of the levels before paid) that gets there on the gas alone; level 20 as
// playLevel20 drives it.
struct Pass {
    int level;
    int car;
};
void PrintTo(const Pass& p, std::ostream* os) { *os << "level " << p.level << ", car " << p.car; }
const Pass PASSES[] = {{11, 2}, {15, 2}, {17, 1}, {19, 2}, {20, 7}};

using level_testing::BRAKE_X;
using level_testing::BRAKE_Y;

// Level 20 as a player gets through it: draw the monster truck to its stop line, staying less
// than 900 px behind it, roll back under the cannon, whose ball passes over the truck and is
// slammed down onto it until it is a wreck, then drive on. Gas held throughout elsewhere.
class Pedals {
public:
    ~Pedals() { set(0); }
    void set(int g) {
        if (g == _g) return;
        auto& in = pf::App::instance()->input();
        if (_g == 1) in.pointerUp(1, GAS_X, GAS_Y);
        if (_g == -1) in.pointerUp(1, BRAKE_X, BRAKE_Y);
        if (g == 1) in.pointerDown(1, GAS_X, GAS_Y);
        if (g == -1) in.pointerDown(1, BRAKE_X, BRAKE_Y);
        _g = g;
    }

private:
    int _g = 0;
};

// One frame's pedal toward a carcase x: gas below it, brake (which reverses) above it.
int toward(double x, double want, double slack) { return x < want - slack ? 1 : x > want + slack ? -1 : 0; }

// Drives level 20 to its finish; false if the time runs out.
bool playLevel20(Level20& l, const std::function<void(int)>& frames, int maxFrames) {
    Pedals pedals;
    for (int f = 0; f < maxFrames && !l.finishedAttempt(); ++f) {
        const double cx = l.carcase()->x(), tx = l.truck()->x();
        if (l.truckWrecked()) pedals.set(1);
        else if (tx > Level20::TRUCK_STOP_X + 20) pedals.set(toward(cx, tx - 800, 80));
        else pedals.set(toward(cx, Level20::CANNON_X, 40));
        frames(1);
    }
    return l.finishedAttempt();
}

class EachLateLevelFromMenu : public menu_testing::RealLevelsTest, public testing::WithParamInterface<Pass> {
protected:
    std::shared_ptr<MenuCars> shop() const {
        for (auto& c : menu->children())
            if (auto s = std::dynamic_pointer_cast<MenuCars>(c)) return s;
        return nullptr;
    }
    void tap(const pf::DisplayObjectPtr& b) {
        pf::Rect r = b->getBounds(nullptr);
        click(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Buys the car in the shop and drives it from then on.
    void buyAndChoose(int car) {
        click(140, 285);  // the car-choice button
        auto s = shop();
        ASSERT_TRUE(s);
        tap(s->carButton(car));
        tap(s->buyButton());
        tap(s->chooseButton());
        advanceMs(750);
    }
};

TEST_P(EachLateLevelFromMenu, FinishedWithAnOwnableCarPaysAndOpensTheNext) {
    const Pass p = GetParam();
    std::vector<int> passed;
    for (int n = 1; n < p.level; ++n) passed.push_back(n);
    // What the bonuses of the levels before paid is enough for the car.
    int bonuses = 0;
    for (int n : passed) bonuses += 500 * n;
    ASSERT_LE(MenuCars::carPrice(p.car), p.car == 2 ? SaveCarGame::NEW_MONEY : bonuses);
    seedPassed(passed, p.car == 2 ? SaveCarGame::NEW_MONEY : MenuCars::carPrice(p.car));
    startMenu();
    if (p.car != 1) buyAndChoose(p.car);
    // The row is scrolled to the level as a player drags it.
    while (levelBtnCentre(p.level).x > 700) {
        press(700, 110);
        input().pointerMove(1, 300, 110);
        release(300, 110);
        advanceMs(1100);
    }
    ASSERT_EQ(levelBtn(p.level)->alpha(), Drovetta::ALPHA_OPEN);
    const int purse = SaveCarGame::moneyGame();
    clickLevel(p.level);
    clickStart();
    frames(1);
    auto level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->params().hudLevel, p.level);
    EXPECT_EQ(level->numAvto(), p.car);

    if (auto l20 = std::dynamic_pointer_cast<Level20>(level)) {
        playLevel20(*l20, [this](int n) { frames(n); }, 180 * 60);
    } else {
        press(GAS_X, GAS_Y);
        for (int i = 0; i < 120 * 60 && !level->finishedAttempt(); ++i) frames(1);
    }
    ASSERT_TRUE(level->finishedAttempt()) << "front wheel at " << level->wheel1Img()->x();
    frames(2);
    release(GAS_X, GAS_Y);
    const std::string text = level_testing::allText(level);
    EXPECT_NE(text.find("Уровень " + std::to_string(p.level) + ", РЕЗУЛЬТАТЫ:"), std::string::npos) << text;
    const long award = level_testing::numberAfter(text, "Выигрыш составил: ");
    EXPECT_GT(award, 0);
    EXPECT_EQ(level_testing::numberAfter(text, "Первое прохождение! +"), 500 * p.level);
    EXPECT_GE(SaveCarGame::moneyGame(), purse + award + 500 * p.level);
    const std::string file = fileText(dataDir / "gameSettings.xml");
    EXPECT_NE(file.find(std::string(p.level + 1, '1') + std::string(79 - p.level, '0')), std::string::npos) << file;
    EXPECT_NE(file.find("<moneyGame>" + std::to_string(SaveCarGame::moneyGame())), std::string::npos) << file;

    click(400, 410);  // Menu, at the panel's foot
    frames(1);
    EXPECT_EQ(level->parent(), nullptr);
    advanceMs(800);
    if (p.level < Drovetta::COUNT_L) {
        ASSERT_NE(levelBtn(p.level + 1), nullptr);
        EXPECT_EQ(levelBtn(p.level + 1)->alpha(), Drovetta::ALPHA_OPEN);
    } else {
        EXPECT_TRUE(SaveCarGame::isLevelPassed(Drovetta::COUNT_L)) << "the last flag";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels11To20, EachLateLevelFromMenu, testing::ValuesIn(PASSES),
                         [](const testing::TestParamInfo<Pass>& i) { return "level" + std::to_string(i.param.level); });

// ---- the levels' own rules ----

class Levels11To20 : public LevelTest {
protected:
    template <class L> std::shared_ptr<L> play(int n, int car) { return std::dynamic_pointer_cast<L>(start(n, car)); }
    // Puts the front wheel at about x, standing.
    void carTo(double x) {
        moveCar(x - level->wheel1()->x());
        frames(1);
    }
    std::vector<std::shared_ptr<CarTuning>> panelsOnScreen() {
        std::vector<std::shared_ptr<CarTuning>> v;
        for (const auto& c : stage().children())
            level_testing::forEach(c, [&](const pf::DisplayObjectPtr& o) {
                if (auto t = std::dynamic_pointer_cast<CarTuning>(o)) v.push_back(t);
            });
        return v;
    }
    static void clickOn(const pf::DisplayObjectPtr& b) {
        pf::Rect r = b->getBounds(nullptr);
        pf::App::instance()->input().pointerDown(1, r.x + r.w / 2, r.y + r.h / 2);
        pf::App::instance()->input().pointerUp(1, r.x + r.w / 2, r.y + r.h / 2);
    }
    int raceSeconds() const { return static_cast<int>(level_testing::numberAfter(level_testing::allText(level->buttons()), "Время: ")); }
    static int plays(const char* s) { return pf::sound::playCount(s); }
};

// ---- chests: readings into a level's chest and what they pay ----

TEST_F(Levels11To20, ChestsPayAtTheirThresholds) {
    // How many chests each level lays; level 19 has none.
    const std::pair<int, std::size_t> counts[] = {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 5},
                                                  {16, 1}, {17, 2}, {18, 1}, {19, 0}, {20, 1}};
    for (auto [n, count] : counts) {
        start(n, 3);
        EXPECT_EQ(level->chests().chests().size(), count) << "level " << n;
        stage().removeChildren();
    }
    struct Case {
        int level;
        std::size_t chest;
        std::vector<double> readings;
        int paid;  // coins paid in all
        bool broken;
    };
    const Case cases[] = {
        // Kind 3, a coin of 300 at the break.
        {11, 0, {2500}, 0, false},                  // knocks from above 2500
        {11, 0, {2501}, 10, false},
        {11, 0, {320000, 100}, 10, false},          // the trigger itself is not passed on
        {11, 0, {320000, 101}, 310, true},
        // Kind 2, two coins of 100.
        {12, 0, {5000}, 0, false},
        {12, 0, {5001, 5001}, 20, false},
        {12, 0, {64000, 100}, 10, false},
        {12, 0, {64000, 101}, 210, true},
        {12, 0, {64001}, 200, true},                // one reading past the sum breaks it: no 10 with it
        // Kind 3, coins of 300 and 100.
        {13, 0, {2501}, 10, false},
        {13, 0, {320001}, 400, true},
        // Kind 2, two coins of 100.
        {14, 0, {5001}, 10, false},
        {14, 0, {64000, 101}, 210, true},
        // Five chests of kind 2 with the trigger 200, each one coin of 100 and broken on its own.
        {15, 0, {64000, 200}, 10, false},
        {15, 0, {64000, 201}, 110, true},
        {15, 4, {64001}, 100, true},
        // Kind 2, one coin of 100.
        {16, 0, {5001}, 10, false},
        {16, 0, {64000, 101}, 110, true},
        // Two chests of kind 2 with the trigger 200, one coin of 100.
        {17, 0, {64000, 200}, 10, false},
        {17, 1, {5001, 64000}, 110, true},
        // Kind 2, one coin of 100.
        {18, 0, {64000, 100}, 10, false},
        {18, 0, {64001}, 100, true},
        // Kind 3, one coin of 300.
        {20, 0, {2500}, 0, false},
        {20, 0, {2501, 2501}, 20, false},
        {20, 0, {320001}, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", chest " + std::to_string(c.chest) + ", first reading " +
                     std::to_string(c.readings[0]));
        start(c.level, 3);
        auto& chests = level->chests();
        ASSERT_GT(chests.chests().size(), c.chest);
        auto& chest = chests.chests()[c.chest];
        readChest(chest, c.readings, c.paid, c.broken);
        if (c.broken) {
            const bool big = c.level == 11 || c.level == 13 || c.level == 20;
            EXPECT_NE(level_testing::findPicture(level->world(), big ? "Chest3DesImg" : "ChestDesImg"), nullptr);
        }
        for (std::size_t i = 0; i < chests.chests().size(); ++i)
            if (i != c.chest) {
                EXPECT_FALSE(chests.chests()[i].broken) << "chest " << i;
            }
        stage().removeChildren();
    }
}

// ---- tuning zone, one table for levels 11 and 17 ----

struct ZoneCase {
    int level;
    int car;
};
const ZoneCase ZONES[] = {{11, 7}, {17, 1}};

TEST_F(Levels11To20, TuningZoneEdgesCountAsOutside) {
    for (const TuningZoneParams& p : {Level11::ZONE, Level17::ZONE}) {
        SaveCarGame::setCarStage(7, 1);
        auto avto = std::make_shared<Avto>(7);
        ASSERT_TRUE(avto->getCarOpt3());
        auto layer = stage().addChild(std::make_shared<pf::Sprite>());
        layer->addChild(avto->getCarOpt3());
        TuningZone zone(p, *layer);
        const struct {
            double x;
            bool lit;
        } table[] = {{p.start, false}, {p.start + 0.5, true}, {p.end - 0.5, true}, {p.end, false}};
        for (const auto& row : table) {
            zone.test(*avto, row.x, 320);
            EXPECT_EQ(avto->getCarOpt3()->alpha(), row.lit ? 1 : 0.4) << row.x;
        }
        layer->removeFromParent();
    }
}

TEST_F(Levels11To20, TuningZoneOfLevels11And17) {
    for (const ZoneCase& z : ZONES) {
        SCOPED_TRACE("level " + std::to_string(z.level));
        SaveCarGame::moneyGame(1000000);
        SaveCarGame::setCarStage(z.car, 1);
        start(z.level, z.car);
        holdGas();  // the race clock starts with the car
        frames(30);
        liftFinger();
        auto panel = [&] { return panelsOnScreen().empty() ? nullptr : panelsOnScreen().front(); };
        auto button = [&] { return level->avto()->getCarOpt3(); };
        ASSERT_TRUE(button());

        // A tap on the dim button outside the zone opens nothing, then or later.
        click(50, 70);
        frames(1);
        carTo(2600);
        frames(2);
        EXPECT_EQ(button()->alpha(), 1);
        EXPECT_EQ(button()->x(), 400);
        EXPECT_FALSE(panel());

        // Closing without a purchase: gone, the button dimmed, then lit again.
        click(400, 220);
        frames(1);
        ASSERT_TRUE(panel());
        clickOn(panel()->menuButton());
        frames(1);
        EXPECT_FALSE(panel());
        frames(1);
        EXPECT_EQ(button()->alpha(), 1);

        // A purchase, then closing: a restart at the new stage; the race clock runs on.
        advanceMs(3000);
        const int clock = raceSeconds();
        EXPECT_GE(clock, 3);
        const int doors = plays("CarDoorMP3");
        click(400, 220);
        frames(1);
        ASSERT_TRUE(panel());
        clickOn(panel()->buyButton());
        EXPECT_EQ(SaveCarGame::carStage(z.car), 2);
        clickOn(panel()->menuButton());
        frames(1);
        EXPECT_FALSE(panel());
        EXPECT_EQ(plays("CarDoorMP3"), doors + 1);
        EXPECT_LT(level->carcase()->x(), 400) << "a new car at the start";
        EXPECT_GE(raceSeconds(), clock);

        // Rolling out after a purchase: the panel goes without a restart, the purchase is saved.
        if (level->avto()->getCarOpt3()) {
            carTo(2600);
            frames(2);
            click(400, 220);
            frames(1);
            ASSERT_TRUE(panel());
            clickOn(panel()->buyButton());
            const int stage = SaveCarGame::carStage(z.car);
            const int restarts = plays("CarDoorMP3");
            carTo(3300);
            EXPECT_FALSE(panel());
            EXPECT_EQ(plays("CarDoorMP3"), restarts);
            EXPECT_GT(level->carcase()->x(), 3000);
            EXPECT_NE(fileText(dataDir / "gameSettings.xml").find(SaveCarGame::haveCars()), std::string::npos);
            EXPECT_EQ(SaveCarGame::carStage(z.car), stage);
            restart();
        }

        // R with the panel open leaves no panel, also after buying the final stage.
        SaveCarGame::setCarStage(z.car, 1);
        restart();
        for (bool buyAll : {false, true}) {
            carTo(2600);
            frames(2);
            click(400, 220);
            frames(1);
            ASSERT_TRUE(panel());
            if (buyAll)
                while (SaveCarGame::carStage(z.car) < avto_catalogue::finalStage(z.car)) clickOn(panel()->buyButton());
            restart();
            frames(1);
            EXPECT_TRUE(panelsOnScreen().empty()) << (buyAll ? "after the final stage" : "");
        }
        EXPECT_FALSE(level->avto()->getCarOpt3()) << "the final stage has no button";
        stage().removeChildren();
    }
}

// ---- level 17: the police ----

TEST_F(Levels11To20, PoliceChaseStartsAboveTheLimitAndTheSirenKeepsItsBeat) {
    auto l = play<Level17>(17, 1);
    ASSERT_TRUE(l);
    const int sirens = plays("SoundPolice1");
    l->carcase()->setVelocity(1400, 0);  // HUD speed exactly 100
    l->timerHandler();
    EXPECT_FALSE(l->chase());
    EXPECT_EQ(l->policeWheel(1)->angularVelocity(), 0);
    l->carcase()->setVelocity(1400.5, 0);
    l->timerHandler();
    ASSERT_TRUE(l->chase());
    EXPECT_EQ(plays("SoundPolice1"), sirens + 1);
    // Far ahead: hurled at the car.
    EXPECT_EQ(l->police()->velocity().x, -8000);
    EXPECT_EQ(l->policeWheel(2)->angularVelocity(), -400);
    // The siren: the start tick, 7 ticks later, then every 8.
    std::vector<int> at;
    for (int t = 1; t <= 20; ++t) {
        const int before = plays("SoundPolice1");
        l->timerHandler();
        if (plays("SoundPolice1") > before) at.push_back(t);
    }
    EXPECT_EQ(at, (std::vector<int>{7, 15}));
    // Slowing down never ends a chase.
    l->carcase()->setVelocity(0, 0);
    l->timerHandler();
    EXPECT_TRUE(l->chase());
}

TEST_F(Levels11To20, PoliceNearAndBehindTheCar) {
    auto l = play<Level17>(17, 1);
    l->carcase()->setVelocity(2000, 0);
    l->timerHandler();
    ASSERT_TRUE(l->chase());
    // Within 4000 px ahead: comes on slowly, its speed kept within bounds.
    l->police()->setPosition(l->carcaseImg()->x() + 3000, l->police()->y());
    frames(1);
    l->police()->setVelocity(500, 0);
    l->timerHandler();
    EXPECT_EQ(l->police()->velocity().x, -80);
    EXPECT_EQ(l->policeWheel(1)->angularVelocity(), -100);
    l->police()->setVelocity(-1300, 0);
    l->timerHandler();
    EXPECT_EQ(l->police()->velocity().x, -20);
    // Passed: it turns and follows.
    l->police()->setPosition(l->carcaseImg()->x() - 500, l->police()->y());
    frames(1);
    l->police()->setVelocity(100, 0);
    l->timerHandler();
    EXPECT_NEAR(l->police()->velocity().x, 130, 1e-9);
    EXPECT_EQ(l->policeWheel(2)->angularVelocity(), 90);
}

TEST_F(Levels11To20, PoliceWrecksOnePointPastItsSumAndNeverChasesAgain) {
    auto l = play<Level17>(17, 1);
    auto chase = [&] {
        l->carcase()->setVelocity(2000, 0);
        l->timerHandler();
        ASSERT_TRUE(l->chase());
    };
    chase();
    l->rPoliceDamage(149299.9);
    l->rPoliceDamage(700);  // not above 700: nothing
    l->rPoliceDamage(NaN);
    l->rPoliceDamage(701);
    EXPECT_EQ(l->policeDamage(), 150000);
    EXPECT_TRUE(l->chase()) << "exactly the sum goes on chasing";
    restart();
    l = std::dynamic_pointer_cast<Level17>(level);
    EXPECT_FALSE(l->chase()) << "a restart parks a new police car";
    EXPECT_EQ(l->policeDamage(), 0);
    chase();
    l->rPoliceDamage(149299);
    l->rPoliceDamage(702);
    EXPECT_FALSE(l->chase());
    EXPECT_TRUE(l->policeWrecked());
    l->timerHandler();
    EXPECT_FALSE(l->chase()) << "a wrecked police car stays out";
    // A reading that no sum could hold is clamped, not wrapped round.
    l->rPoliceDamage(1e300);
    EXPECT_GE(l->policeDamage(), 150001);
}

TEST_F(Levels11To20, FarChaseAtEightThousandStaysFinite) {
    auto l = play<Level17>(17, 2);
    holdGas();
    int maxSub = 0;
    for (int f = 0; f < 20 * 60 && !l->finishedAttempt(); ++f) {
        frames(1);
        maxSub = std::max(maxSub, l->space()->lastSubSteps());
        if (f == 60) {
            l->carcase()->setVelocity(2000, 0);  // caught speeding far from the police car
            l->timerHandler();
            ASSERT_EQ(l->police()->velocity().x, Level17::FAR_SPEED);
        }
        for (const auto& b : l->space()->bodies()) {
            ASSERT_TRUE(std::isfinite(b->x()) && std::isfinite(b->y()) && std::isfinite(b->velocity().x) &&
                        std::isfinite(b->velocity().y))
                << "frame " << f;
        }
    }
    EXPECT_TRUE(l->chase() || l->policeWrecked());
    EXPECT_GT(maxSub, 4) << "the fast police car raises the sub-steps";
    liftFinger();
}

// The police car lands on its wheels, and a chase with the gas held ends in one of its outcomes: the
// car gets past to the finish, or is wrecked (car 3 meets it head-on and is thrown back; car 17 is too
// weak to push the wreck aside, which must not stand in its way).
TEST_F(Levels11To20, PoliceChaseWithTheGasHeldComesToAnEnd) {
    for (int car : {3, 17}) {
        SCOPED_TRACE("car " + std::to_string(car));
        auto l = play<Level17>(17, car);
        frames(120);
        EXPECT_LT(std::abs(l->policeImg()->rotation()), 20) << "the police car stands on its wheels";
        EXPECT_GT(l->policeWheel(1)->y(), l->police()->y());
        holdGas();
        int f = 0;
        for (; f < 70 * 60 && !l->finishedAttempt() && !l->car()->driveEnded(); ++f) frames(1);
        EXPECT_TRUE(l->finishedAttempt() || l->car()->driveEnded())
            << "after " << f / 60 << " s the car stands at " << l->carcaseImg()->x() << ", the police car at "
            << l->policeImg()->x() << (l->policeWrecked() ? ", wrecked" : ", chasing");
        EXPECT_TRUE(l->chase() || l->policeWrecked()) << "it was a chase";
        if (l->policeWrecked() && car == 17) {
            const auto& w = *l->world();
            EXPECT_LT(w.getChildIndex(l->policeImg().get()), w.getChildIndex(l->carcaseImg().get()))
                << "the wreck is drawn behind the car that passes it";
        }
        liftFinger();
        frames(1);
        stage().removeChildren();
    }
}

// ---- level 19: the plane ----

TEST_F(Levels11To20, PlaneWaitsTakesOffLiftsAndComesBack) {
    auto l = play<Level19>(19, 1);
    ASSERT_TRUE(l);
    // Carcase left of 400: nothing at all.
    l->plane()->setVelocity(0, 0);
    l->timerHandler();
    EXPECT_EQ(l->plane()->velocity().x, 0);
    EXPECT_EQ(l->planeFlyImg()->alpha(), 1);
    // Past 400, the plane more than 800 px ahead: the take-off push alone.
    moveCar(500 - l->carcase()->x());
    l->plane()->setVelocity(0, 0);
    l->timerHandler();
    EXPECT_EQ(l->plane()->velocity().x, 25);
    EXPECT_EQ(l->planeFlyImg()->alpha(), 0.5);
    moveCar(700 - l->carcase()->x());
    l->plane()->setVelocity(0, 0);
    l->timerHandler();
    EXPECT_EQ(l->plane()->velocity().x, 50) << "near the car it is pushed twice";
    // Lift: only above 130 * 14 px/s (after this tick's pushes).
    moveCar(-300);
    l->plane()->setVelocity(130 * 14 - 25, 0);
    l->timerHandler();
    EXPECT_EQ(l->plane()->gravMass(), 18);
    for (int t = 0; t < 25; ++t) {
        l->plane()->setVelocity(2000, 0);
        l->timerHandler();
    }
    EXPECT_EQ(l->plane()->gravMass(), -2);
    EXPECT_EQ(l->planeWheel(1)->gravMass(), -20);
    EXPECT_EQ(l->planeWheel(2)->gravMass(), 1);
    // The return: above y -100 only.
    l->plane()->setPosition(3000, -100);
    l->timerHandler();
    EXPECT_FALSE(l->posadka());
    l->plane()->setPosition(3000, -100.5);
    l->plane()->setVelocity(1900, -300);
    l->timerHandler();
    EXPECT_TRUE(l->posadka());
    EXPECT_EQ(l->plane()->x(), 600);
    EXPECT_EQ(l->plane()->y(), -70);
    EXPECT_EQ(l->plane()->velocity().y, 0);
    EXPECT_EQ(l->plane()->velocity().x, 1925) << "keeps its speed, with this tick's take-off push";
    EXPECT_EQ(l->planeWheel(1)->x(), 600);
    EXPECT_EQ(l->plane()->gravMass(), 14);
    EXPECT_EQ(l->planeWheel(1)->gravMass(), 16);
    EXPECT_EQ(l->planeWheel(2)->gravMass(), 16);
    // A restart rebuilds it unflown and keeps the sound counter.
    const int soundTime = l->planeSoundTime();
    restart();
    l = std::dynamic_pointer_cast<Level19>(level);
    EXPECT_FALSE(l->posadka());
    EXPECT_NEAR(l->plane()->x(), 1400, 5);
    EXPECT_GE(l->planeSoundTime(), soundTime);
}

TEST_F(Levels11To20, PlaneSoundOnceInElevenTicksAndItsWreckEndsAllDamage) {
    auto l = play<Level19>(19, 1);
    moveCar(1000 - l->carcase()->x());
    // Counted from 0 at the level's making, it plays once the count is past 10 and counts again
    // from 0: on the 12th tick, then every 11th. A count of plays alone would also pass with a
    // period of 10 or 12, so the ticks themselves are checked.
    std::vector<int> at;
    for (int t = 1; t <= 45; ++t) {
        const int before = plays("SoundPlaner");
        l->timerHandler();
        if (plays("SoundPlaner") > before) at.push_back(t);
    }
    EXPECT_EQ(at, (std::vector<int>{12, 23, 34, 45}));

    l->rPlaneDamage(2000);
    EXPECT_EQ(l->planeDamage(), 0);
    l->rPlaneDamage(NaN);
    EXPECT_EQ(l->planeDamage(), 0);
    l->rPlaneDamage(300000);
    EXPECT_FALSE(l->planeWrecked());
    l->rPlaneDamage(2001);
    EXPECT_TRUE(l->planeWrecked());
    const int total = l->planeDamage();
    l->rPlaneDamage(50000);
    EXPECT_EQ(l->planeDamage(), total) << "nothing more after the wreck";
    // With the gate closed the car takes no hits: drop it hard onto the runway.
    l->carcase()->setPosition(l->carcase()->x(), 100);
    l->carcase()->setVelocity(0, 3000);
    frames(30);
    EXPECT_EQ(l->damageState().carDamage, 0);
    const int sounds2 = plays("SoundPlaner");
    for (int t = 0; t < 30; ++t) l->timerHandler();
    EXPECT_EQ(plays("SoundPlaner"), sounds2) << "no plane sound after its wreck";
}

// ---- level 20: the cannon and the monster truck ----

TEST_F(Levels11To20, CannonFiresInItsWindowReloadsAndTheBallComesBack) {
    auto l = play<Level20>(20, 1);
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->loaded());
    const int shots = plays("SoundCanon1");
    moveCar(1100 - l->carcase()->x());
    l->timerHandler();
    EXPECT_EQ(plays("SoundCanon1"), shots) << "x 1100 is outside the window";
    moveCar(1100.5 - l->carcase()->x());
    l->timerHandler();
    EXPECT_EQ(plays("SoundCanon1"), shots + 1);
    EXPECT_FALSE(l->loaded());
    EXPECT_EQ(l->ball()->x(), 1216);
    EXPECT_EQ(l->ball()->velocity().x, 2100);
    EXPECT_EQ(l->ball()->velocity().y, -800);
    EXPECT_EQ(l->zaradTimer(), 1);
    moveCar(2000 - l->carcase()->x());  // out of the window, far from the truck
    for (int t = 0; t < 34; ++t) l->timerHandler();
    EXPECT_EQ(l->zaradTimer(), 35);
    EXPECT_FALSE(l->loaded());
    l->timerHandler();
    EXPECT_TRUE(l->loaded()) << "35 ticks after the shot";
    l->ball()->setVelocity(300, 100);
    for (int t = 0; t < 13; ++t) l->timerHandler();
    EXPECT_EQ(l->zaradTimer(), 49);
    EXPECT_NE(l->ball()->velocity().x, 0);
    l->timerHandler();
    EXPECT_EQ(l->ball()->x(), 1216);
    EXPECT_EQ(l->ball()->y(), 80);
    EXPECT_EQ(l->ball()->velocity().x, 0);
    // A restart loads the cannon at once and keeps the counter.
    moveCar(1150 - l->carcase()->x());
    l->timerHandler();
    ASSERT_FALSE(l->loaded());
    const int counter = l->zaradTimer();
    restart();
    l = std::dynamic_pointer_cast<Level20>(level);
    EXPECT_TRUE(l->loaded());
    EXPECT_GE(l->zaradTimer(), counter);
}

TEST_F(Levels11To20, TruckWaitsApproachesStopsAndChases) {
    auto l = play<Level20>(20, 1);
    auto vx = [&] { return l->truck()->velocity().x; };
    moveCar(6000 - 100 - l->carcase()->x());  // more than 900 behind the truck at 7000
    l->truck()->setVelocity(50, 0);
    l->timerHandler();
    EXPECT_EQ(vx(), 0);
    moveCar(6200 - l->carcase()->x());
    l->timerHandler();
    EXPECT_EQ(vx(), -210);
    EXPECT_EQ(l->truckWheel(1)->angularVelocity(), -25);
    // Passed beyond its stop line: drawn toward 900 px/s.
    moveCar(8000 - l->carcase()->x());
    l->truck()->setVelocity(400, 0);
    l->timerHandler();
    EXPECT_NEAR(vx(), 400 + 180 - 80, 1e-9);
    EXPECT_EQ(l->truckWheel(2)->angularVelocity(), 30);
    // Passed at its stop line: parked, then pushed by 180 on the same tick.
    l->truck()->setPosition(4400, l->truck()->y());
    l->truck()->setVelocity(600, 0);
    l->timerHandler();
    EXPECT_NEAR(vx(), 180, 1e-9);
}

// The chase as it plays: passed beyond its stop line, the truck is drawn toward 900 px/s, not
// run off with by its spinning wheels.
TEST_F(Levels11To20, ChasingTruckKeepsNearNineHundred) {
    auto l = play<Level20>(20, 1);
    frames(60);  // the truck settles on its wheels
    moveCar(20000 - l->carcase()->x());  // far ahead: the truck chases all the way
    frames(3 * 60);
    const double x0 = l->truck()->x();
    double fastest = 0;
    for (int f = 0; f < 5 * 60; ++f) {
        frames(1);
        fastest = std::max(fastest, l->truck()->velocity().x);
    }
    const double mean = (l->truck()->x() - x0) / 5;
    EXPECT_NEAR(mean, 900, 90);
    EXPECT_LT(fastest, 1100);
}

TEST_F(Levels11To20, TruckWearPaysNineCoinsAndItsWreckOnDiskAfterRestarts) {
    auto l = play<Level20>(20, 1);
    for (int i = 0; i < 3; ++i) restart();
    l = std::dynamic_pointer_cast<Level20>(level);
    const int purse = SaveCarGame::moneyGame();
    l->truckDamage(12000);  // not above 12000
    l->truckDamage(NaN);
    EXPECT_EQ(l->truckDamage(), 0);
    l->truckDamage(400000);
    EXPECT_EQ(l->truckSteps(), 0) << "steps only once the sum exceeds 400000";
    for (int s = 1; s <= 8; ++s) {
        l->truckDamage(12001);
        EXPECT_EQ(l->truckSteps(), s);
        EXPECT_FALSE(l->truckWrecked()) << s;
    }
    l->truckDamage(12001);
    EXPECT_EQ(l->truckSteps(), 9);
    EXPECT_TRUE(l->truckWrecked()) << "the 9th step: 1 - 9 x 0.08 by repeated subtraction";
    EXPECT_EQ(SaveCarGame::moneyGame(), purse + 9 * 100 + 300);
    EXPECT_NE(fileText(dataDir / "gameSettings.xml").find("<moneyGame>" + std::to_string(purse + 1200)), std::string::npos);
    EXPECT_EQ(l->truck()->x(), Level20::WIDTH);
    l->truckDamage(1e9);
    EXPECT_EQ(SaveCarGame::moneyGame(), purse + 1200) << "a wreck pays once";
}

TEST_F(Levels11To20, TruckWearCountsEachPhysicsStepOnceAfterRestarts) {
    auto l = play<Level20>(20, 1);
    for (int i = 0; i < 3; ++i) restart();
    l = std::dynamic_pointer_cast<Level20>(level);
    frames(60);  // the truck settles on its wheels
    int counted = 0;
    // The ball slammed onto the truck's roof, as its drop does: the truck's reading counts once
    // a frame, whatever came before.
    l->ball()->setPosition(l->truck()->x(), l->truck()->y() - 120);
    l->ball()->setMass(100);
    l->ball()->setGravMass(140);
    l->ball()->setVelocity(0, 2000);
    for (int f = 0; f < 30; ++f) {
        const int before = l->truckDamage();
        frames(1);
        const double c = l->truck()->crush();
        if (c > Level20::TRUCK_HIT_ABOVE) {
            ++counted;
            EXPECT_EQ(l->truckDamage(), damage::addClamped(before, c));
        } else {
            EXPECT_EQ(l->truckDamage(), before);
        }
    }
    EXPECT_GT(counted, 0) << "the drop was felt";
}

// ---- every level: its timers stop on return, knocks do not pile up ----

TEST_F(Levels11To20, TimersStopOnTheReturnToTheMenu) {
    for (int n : {17, 19, 20}) {
        SCOPED_TRACE("level " + std::to_string(n));
        start(n, 2);
        holdGas();
        frames(240);
        liftFinger();
        const int s[] = {plays("SoundPolice1"), plays("SoundPlaner"), plays("SoundCanon1"), plays("SoundMonsCar")};
        click(level_testing::MENU_X, level_testing::MENU_Y);
        frames(1);
        EXPECT_EQ(level->parent(), nullptr);
        frames(60 * 20);
        const int after[] = {plays("SoundPolice1"), plays("SoundPlaner"), plays("SoundCanon1"), plays("SoundMonsCar")};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], s[i]) << i;
        stage().removeChildren();
    }
}

TEST_F(Levels11To20, KnocksHeldInTheirBandPlayOneVoiceAtATime) {
    auto l = play<Level17>(17, 1);
    l->carcase()->setVelocity(2000, 0);
    l->timerHandler();
    const int knocks = plays("SoundStuk");
    for (int f = 0; f < 60; ++f) {
        l->rPoliceDamage(800);
        frames(1);
    }
    const int most = static_cast<int>(std::ceil(1000.0 / pf::sound::lengthMs("SoundStuk")));
    EXPECT_GE(plays("SoundStuk") - knocks, 1);
    EXPECT_LE(plays("SoundStuk") - knocks, most + 1);
}

TEST(Level15, NinePlankJumpsNoneAtSix) {
    EXPECT_EQ(Level15::jumps(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
}

}  // namespace
