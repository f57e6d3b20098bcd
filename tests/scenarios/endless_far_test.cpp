// Endless levels 5 to 7 played: opened in turn by records above 1000 m and started from the
// endless menu; the minefield's mines and guard, the winter icicle, and the mountain ridge's plank
// track coming back ahead of the car mile after mile.
#include <pugixml.hpp>

#include <cmath>
#include <memory>

#include "NewLevels/NewL5.h"
#include "NewLevels/NewL6.h"
#include "NewLevels/NewL7.h"
#include "other/MenuForLevels2.h"
#include "scenarios/level_fixture.h"
#include "scenarios/menu_fixture.h"

namespace {

// Plays the far endless levels through simulated taps, keys and frames, then compares the live
// level objects with the menu text and the save file. One fixture goes in through the menu, where
// the records in SaveCarGame decide which tiles are open; the other puts a level straight on the
// stage and lets a test reach its hazards directly. Time passes only when a test advances it, so
// state is read between frames. Loops that wait for an event have a frame limit, and the assertion
// after them tells an event from a timeout.
constexpr double GAS_X = 720, GAS_Y = 424;
constexpr double MENU_X = 70, MENU_Y = 426;

// Slot is the zero-based position among the score elements. A file that fails to load leaves the
// document empty, so it gives -1 just as a slot past the end does.
int scoreOnDisk(const std::filesystem::path& dir, int slot) {
    SaveCarGame::flush();  // a record is saved behind the frame
    pugi::xml_document doc;
    doc.load_file((dir / "gameSettings.xml").c_str());
    int i = 0;
    for (auto s : doc.child("xml").child("scores").children("score"))
        if (i++ == slot) return s.text().as_int();
    return -1;
}

class FarEndless : public menu_testing::MenuTest {
protected:
    std::shared_ptr<MenuForLevels2> endlessMenu() const { return child<MenuForLevels2>("clsLevels2"); }
    // Tile numbers start at 1 and the vector at 0. The first text field among the tile's children
    // supplies the text; a tile without one gives an empty string.
    std::string tileText(int n) const {
        for (auto& c : endlessMenu()->tiles().at(static_cast<std::size_t>(n - 1))->children())
            if (auto tf = std::dynamic_pointer_cast<pf::TextField>(c)) return tf->text();
        return {};
    }
    // Drags the row of tiles left until tile n is on the screen, then taps it.
    void chooseTile(int n) {
        // Looked up anew on each call, so the loop tests where the tile is after the last drag.
        auto tile = [&] { return endlessMenu()->tiles().at(static_cast<std::size_t>(n - 1)); };
        for (int i = 0; i < 40 && tile()->getBounds(nullptr).x > 600; ++i) {
            input().pointerDown(1, 700, 120);
            input().pointerMove(1, 600, 120);
            input().pointerUp(1, 600, 120);
        }
        // Bounds are taken after the dragging, since the tap must hit the tile's final place.
        pf::Rect r = tile()->getBounds(nullptr);
        click(r.x + r.w / 2, 100);
    }
};

TEST_F(FarEndless, RecordsAboveAThousandOpenLevelsFiveToSevenInTurnAndEachRunSavesItsRecord) {
    seedPassed({});
    // These records open tiles 2 to 4, as tile n depends on slot n - 1. The loop then sets slots
    // 4, 5 and 6 itself.
    for (int slot = 1; slot <= 3; ++slot) SaveCarGame::setNewScore(1500, slot);
    startMenu();
    for (int n = 5; n <= 7; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        SaveCarGame::setNewScore(1000, n - 1);  // exactly the threshold: still locked
        // Leaving for the ordinary tab and returning builds a new endless menu, which is what
        // makes it read the changed record.
        click(100, 410);
        click(300, 410);
        ASSERT_EQ(endlessMenu()->tiles().at(static_cast<std::size_t>(n - 1))->name, "Lock");
        SaveCarGame::setNewScore(1001, n - 1);
        click(100, 410);
        click(300, 410);
        auto m = endlessMenu();
        // The menu shows all seven records.
        for (int t = 1; t <= 7; ++t)
            EXPECT_NE(tileText(t).find("Рекорд: " + std::to_string(SaveCarGame::record(t)) + " m"),
                      std::string::npos);
        chooseTile(n);
        EXPECT_EQ(m->chosenLevel(), n);
        click(670, 285);  // START
        auto run = std::dynamic_pointer_cast<EndlessTemplate>(m->level());
        ASSERT_TRUE(run);
        EXPECT_EQ(run->params().recordSlot, n);
        press(GAS_X, GAS_Y);
        advanceMs(20000);
        release(GAS_X, GAS_Y);
        ASSERT_TRUE(run->levelInfo());
        const int best = run->levelInfo()->distance();
        EXPECT_GT(best, 100) << "car 1 drives the course";
        EXPECT_EQ(scoreOnDisk(dataDir, n), best);
        click(MENU_X, MENU_Y);
        // The menu notices a closed level by polling, so the wait is slightly longer than one
        // period before the rebuilt tile is read.
        advanceMs(MenuForLevels2::POLL_MS + 20);
        EXPECT_NE(tileText(n).find("Рекорд: " + std::to_string(best) + " m"), std::string::npos);
    }
}

class FarLevel : public level_testing::LevelTest {
protected:
    // The car is made owned before the level is constructed with it, and one frame runs before the
    // test looks at anything.
    template <class L> std::shared_ptr<L> run(int car) {
        ownCar(car);
        auto l = std::make_shared<L>(car);
        stage().addChild(l);
        frames(1);
        return l;
    }
};

TEST_F(FarLevel, MinefieldGuardShieldsTheCarFromTheLandMineThenMinesBlastAndMoveAhead) {
    auto l = run<NewL5>(1);
    CarRig* car = l->car();
    const double ownGrav = car->wheel1()->gravMass();
    holdGas();
    // The guard at (1200, 350) is taken on the road, the land mine at 1800 just after it.
    int frame = 0;
    while (l->guard()->counter() >= 0 && ++frame < 20 * 60) frames(1);
    // A negative counter means the boost is running. The frame count carries on through the next
    // two waits, so their limits of 30 and 40 seconds run from the start of the drive.
    ASSERT_LT(l->guard()->counter(), 0) << "guard taken";
    EXPECT_DOUBLE_EQ(l->car()->wheel1()->gravMass(), ownGrav * GuardPowerUp::GRAVITY_FACTOR);
    const int health = l->levelInfo()->health();
    auto mine = l->landMine();
    // Kept before the blast, because the blast itself moves the mine.
    const double mineX = mine->body()->x();
    while (mine->blasts() == 0 && l->guard()->counter() <= 2 && ++frame < 30 * 60) frames(1);
    ASSERT_EQ(mine->blasts(), 1) << "the car set the land mine off";
    EXPECT_GE(mine->body()->x(), mineX + 2000) << "it jumped ahead";
    ASSERT_NE(mine->lastExplosion(), nullptr);
    while (l->guard()->counter() <= 2 && ++frame < 40 * 60) frames(1);
    // Health is compared once the counter has passed 2, so the whole boost is covered, the mine's
    // blast included.
    EXPECT_EQ(l->levelInfo()->health(), health) << "no hit counts during the boost";
    frames(2);
    EXPECT_DOUBLE_EQ(l->car()->wheel1()->gravMass(), ownGrav) << "the boost ends";

    // The boulder mine, put before the car as its recycling does, adds up the knocks and blasts.
    auto boulder = l->boulderMine();
    boulder->setPositionx(static_cast<int>(car->carcase()->x() + 600));
    // Read back from the body, since the position was cut to a whole number when set.
    const double atX = boulder->body()->x();
    for (int f = 0; f < 30 * 60 && boulder->blasts() == 0; ++f) {
        // An ended drive can't reach the mine any more; leaving early makes the blast count below
        // fail at once.
        if (l->car()->driveEnded()) break;
        frames(1);
    }
    ASSERT_EQ(boulder->blasts(), 1);
    EXPECT_GE(boulder->body()->x(), atX + 10000);
}

TEST_F(FarLevel, GuardPickedUpAgainDuringItsBoostPressesTheWheelsDownOnlyUpToItsCap) {
    auto l = run<NewL5>(1);
    const double own = l->car()->wheel1()->gravMass();
    for (int pickup = 1; pickup <= 3; ++pickup) {
        const auto& c = l->car()->carcaseImg();
        // Laying the guard's picture on the car's makes the next drive tick find a pick-up without
        // any driving.
        l->guard()->picture()->setPosition(c->x(), c->y());
        advanceMs(100);  // a drive tick
        // Each pick-up must start the countdown again, so shortly afterwards it is still near its
        // lowest value.
        EXPECT_LE(l->guard()->counter(), -24) << "pick-up " << pickup;
        // Pick-ups multiply: with a factor g the wheels get g, then g squared, then g cubed times
        // their own gravity, each cut off at the cap.
        const double expected = own * std::min(std::pow(GuardPowerUp::GRAVITY_FACTOR, pickup),
                                               GuardPowerUp::MAX_GRAVITY_FACTOR);
        EXPECT_DOUBLE_EQ(l->car()->wheel1()->gravMass(), expected) << "pick-up " << pickup;
    }
    frames(120);
    EXPECT_TRUE(std::isfinite(l->car()->wheel1()->y()));
    EXPECT_LT(l->car()->wheel1()->y(), 400) << "the wheels stay on the road";
}

TEST_F(FarLevel, WinterIcicleFallsOnAStandingCarAndIsDroppedAgainHeavierOverTheCar) {
    auto l = run<NewL6>(1);
    const auto icicle = l->icicle();
    ASSERT_TRUE(icicle);
    EXPECT_NEAR(icicle->x(), 200, 1);
    EXPECT_LT(icicle->y(), -300);
    bool struck = false;
    for (int f = 0; f < 120 && !struck; ++f) {
        frames(1);
        // Y grows downwards, so this means no higher than 80 above the carcase. With the carcase
        // at y 300, the icicle counts from just past y 220, if it is also within 120 of x 200.
        struck = icicle->y() > l->car()->carcase()->y() - 80 && std::abs(icicle->x() - 200) < 120;
    }
    EXPECT_TRUE(struck) << "it comes down on the car at the start";

    // Driving on, the icicle is left behind and a wave drops it again over the car.
    holdGas();
    const double mass = icicle->mass();
    bool dropped = false;
    for (int f = 0; f < 90 * 60 && !dropped; ++f) {
        frames(1);
        // A rise in mass marks the new drop. The loop stops in that same frame, so the position
        // checks below see the icicle before it has fallen far.
        dropped = icicle->mass() > mass;
        if (l->car()->driveEnded()) key(pf::Input::R_KEY);
    }
    ASSERT_TRUE(dropped);
    EXPECT_DOUBLE_EQ(l->icicle()->mass(), 4);
    EXPECT_DOUBLE_EQ(l->icicle()->gravMass(), 7);
    EXPECT_LT(l->icicle()->y(), 0) << "from the sky";
    EXPECT_NEAR(l->icicle()->x(), l->car()->carcase()->x() + 80, 40);
}

TEST_F(FarLevel, RidgeTrackComesBackAheadOfTheCarAsAWholeMileAfterMile) {
    auto l = run<NewL7>(19);
    const auto& track = l->track();
    ASSERT_EQ(track.bodies.size(), 64u);
    EXPECT_DOUBLE_EQ(track.bodies.front()->x(), 103);
    holdGas();
    int moves = 0;
    double first = track.bodies.front()->x();
    for (int f = 0; f < 150 * 60 && moves < 2; ++f) {
        frames(1);
        if (l->car()->driveEnded()) {
            key(pf::Input::R_KEY);
            frames(1);
            // A restart also shifts the track, so the baseline is taken again; otherwise that
            // shift could count as a move.
            first = l->track().bodies.front()->x();
            continue;
        }
        const auto& t = l->track();
        // Shifts under 500 are not counted as the track being moved ahead.
        if (std::abs(t.bodies.front()->x() - first) < 500) continue;
        ++moves;
        first = t.bodies.front()->x();
        SCOPED_TRACE("move " + std::to_string(moves));
        EXPECT_NEAR(first - l->car()->carcase()->x(), 2103, 60) << "the track starts just ahead of the car";
        // Planks keep a spacing of 200, so plank 3 must stand 600 past the first and plank 63
        // 12600 past it.
        for (std::size_t i = 1; i < t.bodies.size(); ++i)
            ASSERT_NEAR(t.bodies[i]->x() - first, 200.0 * i, 1e-6) << "plank " << i;
        // A picture's x is relative to its layer, so both are added to compare with the plank's
        // world position.
        EXPECT_NEAR(t.layer->x() + t.pictures.front()->x(), first, 1e-6) << "pictures move with their planks";
    }
    // Without this, a run that timed out before any move would pass with none of the checks above
    // made.
    EXPECT_EQ(moves, 2);
}

}  // namespace
