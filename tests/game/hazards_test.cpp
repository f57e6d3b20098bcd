// Hazard objects of the endless runs: the turning beam and the pendulum, and the rival car. Each
// stands in a world sprite with its own physics space, stepped once a frame as a level steps it.
#include <cmath>
#include <limits>

#include "other/hazards/Enemy.h"
#include "other/hazards/Verts.h"
#include "platform/library/Library.h"
#include "platform/physics/Body.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"
#include "support/Headless.h"

namespace {

using pf::phys::Body;
using pf::phys::BodyPtr;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// Fixture shared by the tests below. A listener on the world sprite steps the space once per frame
// while `stepping` is true. Clearing that flag freezes the bodies but leaves frames and timers
// running, so a test can feed readings by hand through knockRule or carDamage without contacts
// adding their own, or check that an old reading is not counted twice.
class Hazards : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        world = stage().addChild(std::make_shared<pf::Sprite>());
        stepSub = world->addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) {
            if (stepping) space->step();
        });
    }
    // The listener captures this fixture, so it is cancelled first; a frame run later must not
    // reach a space that is going away. The base class is torn down last because the world sits on
    // its stage.
    void TearDown() override {
        stepSub.cancel();
        world.reset();
        Headless::TearDown();
    }
    // The road: its top at y 390, as the endless runs lay it.
    BodyPtr road(double x0 = -5000, double w = 20000) {
        // The body stands at the origin, so the rectangle's coordinates are also world
        // coordinates. By default the road runs from x -5000 to 15000.
        auto g = Body::create(BodyType::Kinematic, 0, 0);
        g->addShape(Shape::rect(x0, 390, w, 80));
        space->add(g);
        return g;
    }
    // x and y give the centre, so a box of height 40 rests on the road at y 390 - 20 = 370. The
    // space keeps the body, and callers that need no further access may drop the returned pointer.
    BodyPtr box(double x, double y, double w, double h, double mass) {
        auto b = Body::create(BodyType::Dynamic, x, y);
        b->addShape(Shape::box(w, h, Material::steel()));
        b->setMass(mass);
        space->add(b);
        return b;
    }
    // The count is a running total over all plays, so tests note it beforehand and compare
    // differences.
    static int plays(const char* s) { return pf::sound::playCount(s); }

    // y grows downwards, so 900 pulls towards the road. The space is made with the fixture and is
    // ready before a test constructs its hazards.
    pf::phys::SpacePtr space = pf::phys::Space::create({0, 900});
    std::shared_ptr<pf::Sprite> world;
    pf::Subscription stepSub;
    bool stepping = true;
};

// ---- the mechanisms

TEST_F(Hazards, KnockSoundsAtTheirCountsOfQuietTicks) {
    struct Case { int quiet; const char* sound; };
    // The pairs 6/7 and 40/41 sit on either side of the two limits. A null sound means the knock
    // must stay silent.
    const Case cases[] = {{6, nullptr}, {7, "SoundMetalB"}, {40, "SoundMetalB"}, {41, "SoundMboom"}};
    stepping = false;  // the weight reads nothing of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quiet);
        auto v = world->addChild(std::make_shared<Verts>(space, 2));
        // The extra millisecond puts the clock just past the last tick, so a case of 7 has seen
        // exactly seven ticks and is well short of the eighth.
        advanceMs(c.quiet * Verts::TIMER_MS + 1);
        ASSERT_EQ(v->quietTicks(), c.quiet);
        const int clank = plays("SoundMetalB"), boom = plays("SoundMboom");
        v->knockRule(99.9);  // not a knock: the count runs on
        EXPECT_EQ(v->quietTicks(), c.quiet);
        v->knockRule(100);
        // The null test has to come first, since building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(plays("SoundMetalB") - clank, c.sound && std::string(c.sound) == "SoundMetalB" ? 1 : 0);
        EXPECT_EQ(plays("SoundMboom") - boom, c.sound && std::string(c.sound) == "SoundMboom" ? 1 : 0);
        EXPECT_EQ(v->quietTicks(), 0) << "a knock restarts the count";
        // A press that goes on: every tick restarts the count, none sounds.
        for (int i = 0; i < 20; ++i) {
            // Each round lets the count rise by one tick and then knocks again. It never gets near
            // 7, so the total stays at the one sound, or none, of the first knock.
            advanceMs(Verts::TIMER_MS);
            v->knockRule(5000);
        }
        EXPECT_EQ(plays("SoundMetalB") - clank + plays("SoundMboom") - boom, c.sound ? 1 : 0);
        // Lets the count leave 0 again; otherwise the next check could not tell an untouched count
        // from a restarted one.
        advanceMs(2.5 * Verts::TIMER_MS);
        const int quiet = v->quietTicks();
        ASSERT_GT(quiet, 0);
        // Every ordered comparison with NaN is false, so a rule phrased as "leave if below the
        // limit" would let it through as a knock.
        v->knockRule(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(v->quietTicks(), quiet) << "NaN is no knock";
        v->removeFromParent();
    }
    EXPECT_EQ(Verts::knockSound(0), Verts::Knock::None);
}

TEST_F(Hazards, PendulumSwingsThroughTheRoadAndSetXKeepsItsMotion) {
    road();
    auto v = world->addChild(std::make_shared<Verts>(space, 2));
    v->setX(1000);
    EXPECT_EQ(v->getX(), 1000);
    // The parts keep fixed distances from the beam's x: the girder 250 to the left, the links and
    // the weight 140 to the right. That sideways start is what sets the pendulum swinging.
    EXPECT_DOUBLE_EQ(v->metalImg()->x(), 750);
    EXPECT_DOUBLE_EQ(v->metalImg()->y(), -40);
    ASSERT_EQ(v->links().size(), 4u);
    for (auto& l : v->links()) EXPECT_DOUBLE_EQ(l->x(), 1140);
    EXPECT_DOUBLE_EQ(v->weight()->x(), 1140);
    // Drawing order: beam, girder, weight, links over it.
    EXPECT_EQ(v->getChildIndex(v->beamImg().get()), 0);
    EXPECT_EQ(v->getChildIndex(v->metalImg().get()), 1);
    EXPECT_EQ(v->getChildIndex(v->weightImg().get()), 2);
    EXPECT_EQ(v->getChildIndex(v->linkImgs()[3].get()), 6);

    // Let go from the side, the weight swings down through the height the cars drive at.
    double lowest = -1e9;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        // With y growing downwards the largest value is the lowest point. It has to pass 260 to
        // reach the cars, yet stay above the road's top at 390.
        lowest = std::max(lowest, v->weight()->y());
    }
    EXPECT_GT(lowest, 260);
    EXPECT_LT(lowest, 390) << "it swings over the road, not through it";
    EXPECT_NEAR(v->beam()->x(), 1000, 0.01) << "pinned: turns but does not move";
    // Exact equality holds only if the picture is placed after the frame's physics step; placed
    // before it, the picture would trail the moving weight by one step.
    EXPECT_DOUBLE_EQ(v->weightImg()->x(), v->weight()->x());

    // Moved while swinging: heights, speeds and the beam's angle stay.
    const double wy = v->weight()->y(), wvy = v->weight()->velocity().y, angle = v->beam()->rotation();
    v->setX(4000);
    // Sideways the swing is not kept: the weight goes back to 140 right of the beam, 4000 + 140,
    // wherever it was. Only its height and motion carry over.
    EXPECT_DOUBLE_EQ(v->weight()->x(), 4140);
    EXPECT_DOUBLE_EQ(v->weight()->y(), wy);
    EXPECT_DOUBLE_EQ(v->weight()->velocity().y, wvy);
    EXPECT_DOUBLE_EQ(v->beam()->rotation(), angle);
    EXPECT_DOUBLE_EQ(v->metalImg()->x(), 3750);
    // getX follows the beam's body and cuts off the fraction, so 1400.9 reads as 1400 and not
    // 1401.
    v->beam()->setPosition(1400.9, v->beam()->y());
    EXPECT_EQ(v->getX(), 1400);
}

TEST_F(Hazards, TurningBeamSweepsUpThroughTheRoadAndKnocksWhatLiesThere) {
    road();
    auto v = world->addChild(std::make_shared<Verts>(space, 1));
    v->setX(1400);
    EXPECT_EQ(v->beam()->type(), BodyType::Kinematic);
    EXPECT_DOUBLE_EQ(v->beam()->y(), 410);
    // The crate rests on the road 60 right of the beam's pivot, which lies 20 below the road's
    // surface, so the turning arm comes up underneath it.
    auto crate = box(1460, 370, 40, 40, 20);
    double top = 1e9;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        top = std::min(top, crate->y());
    }
    EXPECT_NEAR(v->beam()->rotation(), 1.5 * 2, 0.05) << "1.5 rad/s for two seconds";
    EXPECT_LT(top, 330) << "the crate was thrown up";
    // Bodies turn in radians and pictures in degrees, wrapped at 360. After two seconds 3 rad
    // gives about 172 degrees, so no wrap has happened yet.
    EXPECT_NEAR(v->beamImg()->rotation(), std::fmod(v->beam()->rotation() * 180 / M_PI, 360), 1e-9);
    const int heard = plays("SoundMboom") + plays("SoundMetalB");
    advanceMs(5000);
    EXPECT_EQ(plays("SoundMboom") + plays("SoundMetalB"), heard) << "the beam never sounds";
}

TEST_F(Hazards, PendulumWeightCountsEachStepsReadingOnce) {
    road();
    auto v = world->addChild(std::make_shared<Verts>(space, 2));
    v->setX(0);
    frames(600);  // settles hanging
    // The weight let down on a stand with a load on it: squeezed, a knock at every step.
    const double wx = v->weight()->x(), wy = v->weight()->y();
    // 30 is half the weight's height and 20 half the stand's, so the stand's top just touches the
    // weight. The load below is placed the same way on top, which squeezes the weight instead of
    // striking it.
    auto stand = Body::create(BodyType::Kinematic, wx, wy + 30 + 20);
    stand->addShape(Shape::box(200, 40));
    space->add(stand);
    box(wx, wy - 30 - 20, 48, 40, 400);
    frames(30);
    ASSERT_GE(v->weight()->crush(), Verts::KNOCK_CRUSH);
    EXPECT_LE(v->quietTicks(), 1);
    // Paused: the space stands and its last reading stays, but it was heard already.
    stepping = false;
    advanceMs(1000);
    // If the reading left from the last step were taken again, the count would keep falling back
    // to 0 instead of running up through the paused second.
    EXPECT_GE(v->quietTicks(), 9);
}

TEST_F(Hazards, MechanismLeavingTheDisplayStopsItsTimerAndFrameWork) {
    auto v = world->addChild(std::make_shared<Verts>(space, 2));
    auto beam = world->addChild(std::make_shared<Verts>(space, 1));
    frames(10);
    EXPECT_TRUE(v->running());
    world->removeChildren();
    EXPECT_FALSE(v->running());
    EXPECT_FALSE(beam->running());
    EXPECT_EQ(v->weight(), nullptr) << "the weight is dropped";
    const double y = v->linkImgs()[0]->y();
    const int clank = plays("SoundMetalB"), boom = plays("SoundMboom");
    // A reading far over the limit must do nothing once the mechanism has left the display, even
    // when the rule is called directly.
    v->knockRule(1e6);
    frames(30);
    EXPECT_EQ(plays("SoundMetalB") + plays("SoundMboom"), clank + boom);
    EXPECT_DOUBLE_EQ(v->linkImgs()[0]->y(), y) << "pictures no longer follow";
    // -1 sets a stopped mechanism apart from one that has just been knocked, which answers 0.
    EXPECT_EQ(v->quietTicks(), -1);

    // A world sprite off the stage: taking it off its layer is enough.
    auto offStage = std::make_shared<pf::Sprite>();
    auto w = offStage->addChild(std::make_shared<Verts>(space, 2));
    frames(2);
    w->removeFromParent();
    frames(2);
    EXPECT_FALSE(w->running());

    // Another kind builds nothing and answers 0.
    Verts none(space, 3);
    EXPECT_EQ(none.numChildren(), 0);
    none.setX(500);
    EXPECT_EQ(none.getX(), 0);
}

// ---- the rival car

TEST_F(Hazards, RivalCarBandsAndBlastAtTheirSumBoundaries) {
    using E = Enemy::Effect;
    struct Case { int sum; double reading; int after; E effect; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A reading counts from 5000 up, cut to a whole number, and the bands begin strictly above
    // 15000, 60000 and 80000. So 10000 + 5000.7 stays at 15000 with no effect, while 5001 enters
    // the first band. The effect follows the new sum, so 70000 skips straight to the second band.
    // An uncounted reading has no effect even when the sum already lies in a band, as with 20000
    // and NaN.
    const Case cases[] = {
        {0, 4999.9, 0, E::None},         {14999, 4999, 14999, E::None},  {10000, 5000, 15000, E::None},
        {10000, 5000.7, 15000, E::None}, {10000, 5001, 15001, E::Band1}, {55000, 5000, 60000, E::Band1},
        {55000, 5001, 60001, E::Band2},  {75000, 5000, 80000, E::Band2}, {75000, 5001, 80001, E::Blast},
        {0, 70000, 70000, E::Band2},     {0, 90000, 90000, E::Blast},    {20000, nan, 20000, E::None},
        {0, -1e9, 0, E::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sum) + " + " + std::to_string(c.reading));
        const auto r = Enemy::addReading(c.sum, c.reading);
        EXPECT_EQ(r.sum, c.after);
        EXPECT_EQ(r.effect, c.effect);
    }
    // Readings far beyond any int are clamped before they become one, and still blast.
    for (double huge : {1e12, 1e300, std::numeric_limits<double>::infinity()}) {
        // Converting a double outside int's range is undefined, and adding to a nearly full int
        // would overflow. The sum of 79000 already there checks that the clamp leaves room for the
        // addition too.
        const auto r = Enemy::addReading(79000, huge);
        EXPECT_EQ(r.effect, E::Blast);
        EXPECT_GT(r.sum, Enemy::BLAST);
    }
}

TEST_F(Hazards, RivalCarDarkensPerBandAndBlowsUpIntoShrapnel) {
    stepping = false;
    auto e = world->addChild(std::make_shared<Enemy>(space, 1));
    EXPECT_EQ(e->getPositionx(), 2000);
    EXPECT_EQ(e->color(), 0xFFFF33u);
    const std::size_t bodies = space->bodies().size();

    e->carDamage(4999);
    EXPECT_EQ(e->damage(), 0);
    const int boom = plays("SoundMboom"), clank = plays("SoundMetalB"), crush = plays("SoundCrush4");
    e->carDamage(16000);  // band 1
    EXPECT_EQ(plays("SoundMboom"), boom + 1);
    e->carDamage(16000);  // still band 1: sounds again
    EXPECT_EQ(plays("SoundMboom"), boom + 2);
    e->carDamage(30000);  // 62000: band 2
    EXPECT_EQ(plays("SoundMetalB"), clank + 1);
    // Gives the colour tween time to finish, so the filter can be compared with its end state.
    advanceMs(600);
    auto* m = e->carcaseImg()->filter<pf::ColorMatrixFilter>();
    ASSERT_NE(m, nullptr);
    const auto dark = pf::tween::matrixOf({.colorize = 0xFFFF33, .amount = 1, .brightness = 0.4, .saturation = 0.2});
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(m->m[i], dark[i], 1e-6);

    // Noted before the blast, because the car is moved 3000 ahead while its shrapnel starts from
    // the old place.
    const double x = e->carcase()->x();
    e->carcase()->setVelocity(300, 50);
    e->carDamage(20000);  // 82000: the blast
    EXPECT_EQ(plays("SoundCrush4"), crush + 1);
    EXPECT_EQ(e->damage(), 0);
    EXPECT_DOUBLE_EQ(e->carcase()->x(), x + 3000);
    // Upright again, the wheels stand beside their anchors whatever their offsets were.
    EXPECT_DOUBLE_EQ(e->wheel1()->x(), x + 3000 + 40);
    EXPECT_DOUBLE_EQ(e->wheel2()->x(), x + 3000 - 40);
    EXPECT_DOUBLE_EQ(e->carcase()->y(), 220);
    EXPECT_DOUBLE_EQ(e->wheel2()->y(), 240);
    // The blast halves the forward speed, 300 to 150, and drops the vertical speed altogether.
    EXPECT_DOUBLE_EQ(e->carcase()->velocity().x, 150);
    EXPECT_DOUBLE_EQ(e->carcase()->velocity().y, 0);
    ASSERT_EQ(e->shrapnel().size(), 8u);
    EXPECT_EQ(space->bodies().size(), bodies + 8);
    for (auto& s : e->shrapnel()) {
        EXPECT_DOUBLE_EQ(s->x(), x);
        EXPECT_LE(std::abs(s->velocity().x), 2000);
        EXPECT_DOUBLE_EQ(s->mass(), 12);
        // Mass and gravity mass differ on purpose of the check: a piece collides as 12 but is
        // pulled down as 1.
        EXPECT_DOUBLE_EQ(s->gravMass(), 1);
    }
    EXPECT_EQ(e->explosionCount(), 1u);
    // A new colour, bright again.
    advanceMs(300);
    const auto bright = pf::tween::matrixOf({.colorize = e->color(), .amount = 1, .brightness = 1, .saturation = 1});
    // The filter is fetched again, so the check does not depend on the earlier pointer still being
    // the one in place.
    m = e->carcaseImg()->filter<pf::ColorMatrixFilter>();
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(m->m[i], bright[i], 1e-6);

    // Faded, the explosion stops its tween and leaves.
    advanceMs(300);
    EXPECT_EQ(e->explosionCount(), 0u);
    EXPECT_EQ(e->numChildren(), 3) << "only the car's own pictures stay";

    // The next blast throws the same eight pieces again.
    e->carDamage(90000);
    // The count is again 8 above the start and not 16, so the pieces are reused and repeated
    // blasts do not fill the space.
    EXPECT_EQ(space->bodies().size(), bodies + 8);
    EXPECT_EQ(e->shrapnel().size(), 8u);
}

TEST_F(Hazards, RivalCarTickDrivesParksShrapnelAndCatchesAFall) {
    stepping = false;
    auto e = world->addChild(std::make_shared<Enemy>(space, 1));
    advanceMs(1000);  // five ticks before any blast park nothing
    e->wheel2()->setAngularVelocity(0);
    // Calling the tick directly gives exactly one step of the rule. With the space standing still,
    // nothing else alters the wheel speeds between calls.
    e->timer1Handler();
    EXPECT_DOUBLE_EQ(e->wheel2()->angularVelocity(), 24);
    e->wheel2()->setAngularVelocity(60);
    e->timer1Handler();
    // One tick gives 24 from a standstill and 46 from 60, so the result depends on the wheel's
    // present speed and is not one fixed value.
    EXPECT_DOUBLE_EQ(e->wheel2()->angularVelocity(), 46);
    e->setSpd(1);
    e->timer1Handler();
    EXPECT_DOUBLE_EQ(e->wheel1()->angularVelocity(), 12);
    EXPECT_DOUBLE_EQ(e->wheel2()->angularVelocity(), 12);
    e->setSpd(0);
    e->timer1Handler();
    EXPECT_DOUBLE_EQ(e->wheel2()->angularVelocity(), 0);

    // 450 lies below the road's top at 390, so the next tick must lift the car back to 220. Unlike
    // a respawn, this keeps its x and its full forward speed.
    e->carcase()->setPosition(2500, 450);
    e->carcase()->setVelocity(200, 500);
    e->timer1Handler();
    EXPECT_DOUBLE_EQ(e->carcase()->y(), 220);
    EXPECT_DOUBLE_EQ(e->carcase()->x(), 2500);
    EXPECT_DOUBLE_EQ(e->carcase()->velocity().x, 200);
    EXPECT_DOUBLE_EQ(e->wheel1()->y(), 240);

    e->carDamage(100000);
    std::vector<pf::phys::Vec2> at;
    for (auto& s : e->shrapnel()) at.push_back(s->position());
    for (int i = 0; i < 3; ++i) e->timer1Handler();
    EXPECT_DOUBLE_EQ(e->shrapnel()[0]->x(), at[0].x) << "three ticks: still flying";
    // The fourth tick after the blast parks the pieces, 5000 left and 5000 up from where each one
    // was, with their fall stopped.
    e->timer1Handler();
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_DOUBLE_EQ(e->shrapnel()[i]->x(), at[i].x - 5000);
        EXPECT_DOUBLE_EQ(e->shrapnel()[i]->y(), at[i].y - 5000);
        EXPECT_DOUBLE_EQ(e->shrapnel()[i]->velocity().y, 0);
    }
    // Parked pieces lie where they were put, however long the run goes on.
    stepping = true;
    advanceMs(60000);
    // A minute of falling would carry a piece far beyond the 2 units allowed here, so parking must
    // also keep gravity from moving it.
    EXPECT_NEAR(e->shrapnel()[0]->y(), at[0].y - 5000, 2);
}

TEST_F(Hazards, RivalCarDrivesOnTheRoadAndRespawns) {
    road();
    auto e = world->addChild(std::make_shared<Enemy>(space, 1));
    advanceMs(3000);
    EXPECT_GT(e->getPositionx(), 2300) << "it drives right on its own";
    EXPECT_LT(e->carcase()->y(), 390);
    EXPECT_DOUBLE_EQ(e->carcaseImg()->x(), e->carcase()->x() + 12);
    EXPECT_EQ(e->damage(), 0) << "driving on the road is no hit";
    EXPECT_TRUE(e->shrapnel().empty()) << "nor a sum that blew up and started again from 0";

    // Leaves a sum of 20000 for the respawn to clear. The speed and colour are read before the
    // move because setPositionx changes both.
    e->carDamage(20000);
    const double vx = e->carcase()->velocity().x;
    const std::uint32_t before = e->color();
    e->setPositionx(9000);
    EXPECT_EQ(e->damage(), 0);
    EXPECT_EQ(e->getPositionx(), 9000);
    EXPECT_DOUBLE_EQ(e->wheel1()->x(), 9040);
    EXPECT_DOUBLE_EQ(e->wheel2()->x(), 8960);
    EXPECT_DOUBLE_EQ(e->carcase()->velocity().x, vx / 2);
    EXPECT_DOUBLE_EQ(e->carcase()->rotation(), 0);
    EXPECT_NE(e->color(), before);
}

TEST_F(Hazards, RivalCarCountsEachStepsReadingOnceAndStopsWhenRemoved) {
    road();
    auto e = world->addChild(std::make_shared<Enemy>(space, 1));
    e->setSpd(0);
    advanceMs(2000);  // settled on the road
    // A heavy block dropped on its roof: a counted hit.
    box(e->carcase()->x(), e->carcase()->y() - 200, 60, 40, 200)->setVelocity(0, 1500);
    // Gives the block at most 120 frames to land, so a miss ends in the failed assertion below and
    // not in an endless loop.
    int guard = 0;
    while (e->damage() == 0 && guard++ < 120) frames(1);
    ASSERT_GT(e->damage(), 0);
    const int sum = e->damage();
    ASSERT_TRUE(e->shrapnel().empty());
    // Frames while the space stands add nothing more: checked on every frame, since a sum read
    // again and again blasts, resets and can come back to where it was.
    stepping = false;
    const int blasts = plays("SoundCrush4");
    const double x = e->carcase()->x();
    for (int f = 0; f < 45; ++f) {
        frames(1);
        ASSERT_EQ(e->damage(), sum) << "frame " << f;
        ASSERT_TRUE(e->shrapnel().empty()) << "frame " << f;
        ASSERT_EQ(e->explosionCount(), 0u) << "frame " << f;
        ASSERT_EQ(plays("SoundCrush4"), blasts) << "frame " << f;
        ASSERT_EQ(e->carcase()->x(), x) << "frame " << f;
    }

    world->removeChild(e);
    EXPECT_FALSE(e->running());
    EXPECT_TRUE(e->shrapnel().empty());
    // This reading alone would be a blast on a running car; the sum must stay exactly as it was at
    // removal.
    e->carDamage(1e6);
    EXPECT_EQ(e->damage(), sum) << "no damage rule after removal";
    const double w = e->wheel2()->angularVelocity();
    advanceMs(1000);
    EXPECT_DOUBLE_EQ(e->wheel2()->angularVelocity(), w) << "its timer stopped";
}

TEST_F(Hazards, EveryPictureTheyShowIsInTheLibrary) {
    stepping = false;
    auto e = world->addChild(std::make_shared<Enemy>(space, 1));
    // A reading over the blast limit adds the explosion picture, which would otherwise go
    // unchecked.
    e->carDamage(1e6);  // with its explosion
    world->addChild(std::make_shared<Verts>(space, 1));
    world->addChild(std::make_shared<Verts>(space, 2));
    int seen = 0;
    for (auto& hazard : world->children())
        for (auto& c : hazard->asSprite()->children())
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c)) {
                EXPECT_TRUE(pf::library::hasPicture(b->pictureName())) << b->pictureName();
                ++seen;
            }
    // The car shows its body, two wheels and the explosion; the turning beam shows one picture;
    // the pendulum shows beam, girder, weight and four links. The total also keeps the loop from
    // passing without having looked at anything.
    EXPECT_EQ(seen, 4 + 1 + 7);
}

}  // namespace
