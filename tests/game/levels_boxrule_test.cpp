// The box rule: knock band, break threshold, remains, and what becomes of a box afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "levels/BoxRule.h"
#include "platform/physics/Space.h"
#include "platform/sound/Sound.h"
#include "support/Headless.h"

namespace {

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// Checks the box rule in two layers: judgeBox on bare numbers from a table, then runBoxRule on
// real bodies and pictures. The builders below supply the rules by changing a few fields of a
// default BoxRule. For the second layer the fixture keeps bodies, pictures and broken flags in
// parallel vectors, where index i means the same box. runBoxRule gets them together with callbacks
// into the world, the car's x and a reading per index. The tests then read the result from those
// vectors, the world's children and the sound counters.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The variants as the levels give them.
BoxRule villageBoxes() { return {}; }  // knock 25000..40000, break at 40000, remains stay
// The new x counts from the car, while y and vx are set outright: with the car at 1600, a box at
// 1000 is 600 behind and goes to 1600 + 1200 = 2800.
BoxRule thrownBack() {
    BoxRule r;
    r.whenBehind = BoxRule::WhenBehind{.behind = 500, .dx = 1200, .y = 200, .vx = -2500};
    return r;
}
// The knock band ends where breaking starts, so one reading cannot do both: 399999 knocks, 400000
// breaks.
BoxRule barrels() {
    BoxRule r;
    r.knock = BoxRule::Knock{.above = 80000, .below = 400000};
    r.breakAt = 400000;
    r.whenBehind = BoxRule::WhenBehind{.behind = 500, .dx = 2200, .y = 150, .addSpin = 40};
    return r;
}
// With the knock band reset, no reading gives a plain knock. The default ThrowOnHit acts from
// 25000, so a reading between that and 90000 throws the box whole, and one from 90000 up breaks it
// as well.
BoxRule thrownAhead() {
    BoxRule r;
    r.knock.reset();
    r.breakAt = 90000;
    r.remains = {"BoxDesImg2", 14, 14};
    r.remainsW = 14;
    r.remainsH = 2;
    r.throwOnHit = BoxRule::ThrowOnHit{};
    return r;
}
// breakAt keeps its default of 40000, which is also the top of this band; only the floor moves,
// from 25000 to 21000.
BoxRule tuningBoxes() {
    BoxRule r;
    r.knock = BoxRule::Knock{.above = 21000, .below = 40000};
    r.burst = {"BoxDesImg", 80, 80};
    r.remains = {"BoxDesImg2", 10, 80};
    return r;
}

// One row of the table. An empty want is the verdict in which nothing happens, and name is printed
// when the row fails.
struct JudgeCase {
    const char* name;
    BoxRule rule;
    double crush;
    double boxX, carX;
    BoxVerdict want;
};

TEST(BoxRule, ThresholdsAndMovesAtTheirBoundaries) {
    // The rows sit on both sides of each edge. The knock floor is exclusive (25000 is silent), the
    // break threshold inclusive (40000 breaks), and the distance behind is strict (500 stays,
    // 500.01 is thrown).
    const JudgeCase cases[] = {
        {"band floor is silent", villageBoxes(), 25000, 0, 0, {}},
        {"just above the floor knocks", villageBoxes(), 25000.5, 0, 0, {.knock = true}},
        {"break threshold breaks, no knock", villageBoxes(), 40000, 0, 0, {.breaks = true}},
        {"just under the break knocks", villageBoxes(), 39999.9, 0, 0, {.knock = true}},
        {"village remains stay behind", villageBoxes(), 0, 0, 5000, {}},
        {"tuning band floor 21000", tuningBoxes(), 21000, 0, 0, {}},
        {"tuning knock", tuningBoxes(), 21001, 0, 0, {.knock = true}},
        {"exactly 500 behind is not thrown", thrownBack(), 0, 1000, 1500, {}},
        {"more than 500 behind is thrown", thrownBack(), 0, 1000, 1500.01, {.sendAhead = true}},
        {"break while behind: thrown once", thrownBack(), 40000, 0, 600, {.breaks = true, .sendAhead = true}},
        {"barrel knock band", barrels(), 80000, 0, 0, {}},
        {"barrel knock", barrels(), 399999, 0, 0, {.knock = true}},
        {"barrel break", barrels(), 400000, 0, 0, {.breaks = true}},
        {"barrel recycled", barrels(), 0, 0, 501, {.sendAhead = true}},
        {"throw ahead: under 25000 stays", thrownAhead(), 24999, 0, 0, {}},
        {"throw ahead at 25000", thrownAhead(), 25000, 0, 0, {.throwOnHit = true}},
        {"break at 90000 throws remains", thrownAhead(), 90000, 0, 0, {.breaks = true, .throwOnHit = true}},
        {"no reading at all", thrownAhead(), NaN, 0, 0, {}},
        {"an endless reading counts nothing", villageBoxes(), std::numeric_limits<double>::infinity(), 0, 0, {}},
    };
    // The third argument tells judgeBox whether the box is already remains: false in this pass,
    // true in the next.
    for (const auto& c : cases) EXPECT_EQ(judgeBox(c.rule, c.crush, false, c.boxX, c.carX), c.want) << c.name;
    // Remains get nothing, however hard they are struck or far behind.
    for (const auto& c : cases) EXPECT_EQ(judgeBox(c.rule, 1e9, true, 0, 1e6), BoxVerdict{}) << c.name;
}

class BoxRuleRun : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        world = stage().addChild(std::make_shared<pf::Sprite>());
    }
    // Pushes to bodies and imgs together, which keeps their indices in step.
    void addBox(double x, double y) {
        auto b = Body::create(BodyType::Dynamic, x, y);
        b->addShape(Shape::box(50, 50, Material::wood()));
        b->setMass(3);
        // Differs from the mass of 3, so a later check that both became 0.2 shows each was
        // replaced.
        b->setGravMass(5);
        bodies.push_back(b);
        auto img = world->addChild(std::make_shared<pf::Bitmap>("KorobkaImg"));
        img->setWidth(50);
        img->setHeight(50);
        img->setPosition(x, y);
        // A turned picture lets the tests see that remains and burst take over the box's rotation.
        img->setRotation(30);
        imgs.push_back(img);
    }
    // Built anew for each run with the car's x at that moment. The callbacks capture the fixture,
    // so the result must not outlive it.
    BoxWorld boxWorld(double carX) {
        return {[this](const pf::DisplayObjectPtr& o) { world->addChild(o); },
                [this](const pf::DisplayObjectPtr& o) { world->removeChild(o.get()); }, carX};
    }
    // Looks at the world's direct children only; the comparison adds 1 for a match and 0
    // otherwise.
    int pictures(const std::string& name) const {
        int n = 0;
        for (auto& c : world->children())
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c)) n += b->pictureName() == name;
        return n;
    }
    std::shared_ptr<pf::Sprite> world;
    std::vector<pf::phys::BodyPtr> bodies;
    std::vector<pf::DisplayObjectPtr> imgs;
    // Starts empty and addBox does not fill it, so reading broken[i] relies on an earlier
    // runBoxRule having made room for that box.
    std::vector<char> broken;
};

TEST_F(BoxRuleRun, RemainsBreakOnceUnderAHundredFramesOfHighReadings) {
    addBox(300, 200);
    addBox(400, 200);
    // The counter is a running total, so the test compares the difference and not the value
    // itself.
    const int crushes0 = pf::sound::playCount("SoundBoxDes");
    // Box 0 reads 1e6 in every frame, far above 40000, yet only the first run may break it; after
    // that its slot holds remains.
    for (int f = 0; f < 100; ++f) {
        runBoxRule(villageBoxes(), {bodies, imgs, broken}, boxWorld(0), [](std::size_t i) { return i == 0 ? 1e6 : NaN; });
        frames(1);
    }
    EXPECT_EQ(pf::sound::playCount("SoundBoxDes") - crushes0, 1);
    EXPECT_TRUE(broken[0]);
    EXPECT_FALSE(broken[1]);  // NaN readings count nothing
    // The remains took the box's place in the slot and the world; its burst faded and left.
    EXPECT_EQ(pictures("BoxDesImg2"), 1);
    EXPECT_EQ(pictures("BoxDesImg"), 0);
    // Only the second box still has its picture; the first one's has left the world.
    EXPECT_EQ(pictures("KorobkaImg"), 1);
    auto* remains = dynamic_cast<pf::Bitmap*>(imgs[0].get());
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->pictureName(), "BoxDesImg2");
    // The picture is 8 wide but the board body only 4: the drawn size and the body size are
    // separate settings, as in thrownAhead.
    EXPECT_DOUBLE_EQ(box_parts::plainWidth(*remains), 8);
    EXPECT_DOUBLE_EQ(remains->rotation(), 30);
    // The body: remains mass, 16 px lower, one 4 x 50 board.
    EXPECT_DOUBLE_EQ(bodies[0]->mass(), 0.2);
    EXPECT_DOUBLE_EQ(bodies[0]->gravMass(), 0.2);
    EXPECT_DOUBLE_EQ(bodies[0]->y(), 216);
    ASSERT_EQ(bodies[0]->shapes().size(), 1u);
    EXPECT_NEAR(bodies[0]->shapes()[0].area(), 200, 1e-9);
}

TEST_F(BoxRuleRun, BurstAppearsAndFadesOutOfTheWorld) {
    addBox(300, 200);
    runBoxRule(villageBoxes(), {bodies, imgs, broken}, boxWorld(0), [](std::size_t) { return 50000.0; });
    EXPECT_EQ(pictures("BoxDesImg"), 1);
    // The rule is not run again here, so the burst has to fade and leave by frame work of its own.
    frames(30);
    EXPECT_EQ(pictures("BoxDesImg"), 0);
}

TEST_F(BoxRuleRun, ThrownBackBoxesComeAtTheCarUntilTheyBreak) {
    addBox(1000, 300);
    // The vertical 55 is there to be found again after the throw, which replaces only the
    // horizontal speed.
    bodies[0]->setVelocity(10, 55);
    auto rule = thrownBack();
    runBoxRule(rule, {bodies, imgs, broken}, boxWorld(1500), [](std::size_t) { return 0.0; });
    EXPECT_DOUBLE_EQ(bodies[0]->x(), 1000);  // 500 behind stays
    runBoxRule(rule, {bodies, imgs, broken}, boxWorld(1600), [](std::size_t) { return 0.0; });
    EXPECT_DOUBLE_EQ(bodies[0]->x(), 2800);
    EXPECT_DOUBLE_EQ(bodies[0]->y(), 200);
    EXPECT_DOUBLE_EQ(bodies[0]->velocity().x, -2500);
    EXPECT_DOUBLE_EQ(bodies[0]->velocity().y, 55);
    // Broken while far behind: thrown once as remains (after its 16 px drop), then left.
    runBoxRule(rule, {bodies, imgs, broken}, boxWorld(5000), [](std::size_t) { return 40000.0; });
    // 5000 + 1200 = 6200. The y is 200 and not 216, so the throw sets it after the remains' drop.
    EXPECT_DOUBLE_EQ(bodies[0]->x(), 6200);
    EXPECT_DOUBLE_EQ(bodies[0]->y(), 200);
    // The car is now 2800 past the remains and the reading is high, but a broken box is neither
    // thrown nor broken again.
    runBoxRule(rule, {bodies, imgs, broken}, boxWorld(9000), [](std::size_t) { return 40000.0; });
    EXPECT_DOUBLE_EQ(bodies[0]->x(), 6200);
}

TEST_F(BoxRuleRun, ThrownAheadBoxLeavesABurstAsLargeAsItWasDrawn) {
    addBox(700, 300);
    // Unlike the body's 50, so a burst of 57 can only have taken its size from the picture.
    imgs[0]->setWidth(57);
    imgs[0]->setHeight(57);
    const int stuk0 = pf::sound::playCount("SoundStuk");
    // 95000 passes both the throw's 25000 and the break's 90000, so this one run breaks the box
    // and throws it.
    runBoxRule(thrownAhead(), {bodies, imgs, broken}, boxWorld(650), [](std::size_t) { return 95000.0; });
    EXPECT_EQ(pf::sound::playCount("SoundStuk") - stuk0, 1);
    EXPECT_TRUE(broken[0]);
    EXPECT_DOUBLE_EQ(bodies[0]->x(), 2050);
    EXPECT_DOUBLE_EQ(bodies[0]->y(), 150);
    std::shared_ptr<pf::Bitmap> burst;
    for (auto& c : world->children())
        if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName() == "StoneDes2Img") burst = b;
    ASSERT_NE(burst, nullptr);
    EXPECT_DOUBLE_EQ(box_parts::plainWidth(*burst), 57);
    // The body is already at 2050, so the burst must get its place from where the box stood before
    // the throw.
    EXPECT_DOUBLE_EQ(burst->x(), 700);
    EXPECT_DOUBLE_EQ(burst->rotation(), 30);
}

}  // namespace
