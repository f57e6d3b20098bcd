// Road pieces: placement along x, snowdrift shapes, and the garage door on its hinge.
#include <cmath>
#include <numbers>

#include "other/NapeTramplins.h"
#include "platform/app/Random.h"
#include "platform/library/Library.h"
#include "platform/physics/Body.h"
#include "support/Headless.h"

namespace {

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Shape;

// Builds road pieces of each kind in a physics space and checks where setTrampX puts their bodies
// and pictures, how the random snowdrifts are shaped, and how the garage door moves. Two clocks
// are driven by hand: space->step() moves the bodies, and frames() runs the display work that
// brings the door's picture after its body. Where both matter, the step comes first and the frame
// second, so that the picture shows the latest position.
class RoadPieces : public testing_support::Headless {
protected:
    // Gravity of 900 pulls towards larger y, which is down on the screen. Each test gets a fresh
    // space, because gtest builds a new fixture object per test.
    pf::phys::SpacePtr space = pf::phys::Space::create({0, 900});
};

TEST_F(RoadPieces, SetTrampXPlacesEveryKindAndGetTrampXReadsIt) {
    for (unsigned kind = 1; kind <= 5; ++kind) {
        auto piece = std::make_shared<NapeTramplins>(space, kind);
        const double y0 = piece->firstBody()->y();
        // The values go left, below zero and to zero on the same piece, so a setTrampX that moved
        // relative to the last place would fail here.
        for (int x : {3200, 1540, -77, 0}) {
            piece->setTrampX(x);
            EXPECT_EQ(piece->getTrampX(), x) << "kind " << kind;
            EXPECT_EQ(piece->firstBody()->y(), y0) << "kind " << kind;
        }
    }
    // A piece of another kind holds nothing.
    NapeTramplins none(space, 9);
    EXPECT_EQ(none.numChildren(), 0);
    none.setTrampX(100);
    // With no bodies to place, setTrampX(100) leaves no trace and getTrampX falls back to 0.
    EXPECT_EQ(none.getTrampX(), 0);
}

TEST_F(RoadPieces, RampPairAt3200) {
    auto ramps = std::make_shared<NapeTramplins>(space, 1);
    ramps->setTrampX(3200);
    EXPECT_DOUBLE_EQ(ramps->firstBody()->x(), 3200);
    // Fixed offsets from the given x: the second body 500 to the right, the main picture 274.
    EXPECT_DOUBLE_EQ(ramps->secondBody()->x(), 3700);
    EXPECT_DOUBLE_EQ(ramps->mainPicture()->x(), 3474);
    EXPECT_DOUBLE_EQ(ramps->mainPicture()->width(), 16);
    // Body rotations are in radians, and the two ramps tilt opposite ways.
    EXPECT_NEAR(ramps->firstBody()->rotation(), -0.12, 1e-12);
    EXPECT_NEAR(ramps->secondBody()->rotation(), 0.1, 1e-12);
    // The plank pictures ride on their bodies, turned with them.
    int planks = 0;
    for (auto& c : ramps->children()) {
        auto b = std::dynamic_pointer_cast<pf::Bitmap>(c);
        if (b && b->pictureName() == "Dsk1Img") {
            ++planks;
            EXPECT_TRUE(b->x() == 3200 || b->x() == 3700);
        }
    }
    EXPECT_EQ(planks, 2);
    // Kinematic: a falling box does not push them.
    auto box = Body::create(BodyType::Dynamic, 3200, 300);
    box->addShape(Shape::box(40, 40));
    space->add(box);
    for (int i = 0; i < 120; ++i) space->step();
    EXPECT_DOUBLE_EQ(ramps->firstBody()->x(), 3200);
    // The box starts at y 300; staying above 375 after 120 steps means the ramp carries it.
    EXPECT_LT(box->y(), 375);
}

TEST_F(RoadPieces, SpringboardBumpAndSign) {
    auto spring = std::make_shared<NapeTramplins>(space, 2);
    spring->setTrampX(1200);
    // The second body stands 384 past the given x, the picture 210.
    EXPECT_DOUBLE_EQ(spring->secondBody()->x(), 1584);
    EXPECT_DOUBLE_EQ(spring->mainPicture()->x(), 1410);
    EXPECT_DOUBLE_EQ(spring->mainPicture()->scaleX(), 1.6);

    auto bump = std::make_shared<NapeTramplins>(space, 4);
    bump->setTrampX(3000);
    // The bump's parts lie close together, at 42 and 20 past x, while the sign stands 1500 before
    // it.
    EXPECT_DOUBLE_EQ(bump->secondBody()->x(), 3042);
    EXPECT_DOUBLE_EQ(bump->mainPicture()->x(), 3020);
    EXPECT_DOUBLE_EQ(bump->signPicture()->x(), 1500);
    EXPECT_DOUBLE_EQ(bump->signPicture()->y(), 254);
}

TEST_F(RoadPieces, SnowdriftsComeInThreeLooksSquashedAndSometimesMirrored) {
    // A fixed seed repeats the same draws on every run, so the shares checked at the end do not
    // vary by chance.
    pf::Random::instance().seed(99);
    std::map<std::string, int> looks;
    int mirrored = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        NapeTramplins drift(space, 5);
        auto img = drift.mainPicture();
        ++looks[img->pictureName()];
        // A negative horizontal scale is a mirrored picture; its width still has to read as
        // positive to pass the bounds below.
        mirrored += img->scaleX() < 0;
        const auto& pic = pf::library::picture(img->pictureName());
        const double w = img->width(), h = img->height();
        EXPECT_GT(h, pic.height / 5 - 1e-9);
        EXPECT_LE(h, pic.height / 3 + 1e-9);
        EXPECT_GT(w, pic.width / 3 - 1e-9);
        EXPECT_LE(w, pic.width + 1e-9);
        // The octagon spans the squashed picture.
        const auto shapes = drift.firstBody()->shapes();
        ASSERT_EQ(shapes.size(), 1u);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        // Finds the octagon's extent from its vertices; the huge starting values give way to the
        // first vertex.
        for (auto v : shapes[0].vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_NEAR(maxX - minX, w, 1e-6);
        EXPECT_NEAR(maxY - minY, h, 1e-6);
        EXPECT_EQ(shapes[0].vertices.size(), 8u);
        // The drift's body was put into the shared space, so it is taken out before the next
        // round; otherwise 2000 of them would pile up.
        space->remove(drift.firstBody());
    }
    // For 2000 draws at 0.3 the standard deviation is about 0.01, so 0.04 allows nearly four of
    // them.
    EXPECT_NEAR(looks["SnowK1"] / double(n), 0.3, 0.04);
    EXPECT_NEAR(looks["SnowK2"] / double(n), 0.3, 0.04);
    EXPECT_NEAR(looks["SnowK3"] / double(n), 0.4, 0.04);
    EXPECT_NEAR(mirrored / double(n), 0.4, 0.04);
}

TEST_F(RoadPieces, GarageDoorHangsFromTheRoofMovesWithItAndSwingsWhenPushed) {
    // The garage has to be on the stage, since the door's picture follows its body through frame
    // work.
    auto world = stage().addChild(std::make_shared<pf::Sprite>());
    auto garage = world->addChild(std::make_shared<NapeTramplins>(space, 3));
    garage->setTrampX(1540);
    EXPECT_DOUBLE_EQ(garage->garagePicture()->x(), 1310);
    EXPECT_DOUBLE_EQ(garage->garagePicture()->y(), 110);
    EXPECT_DOUBLE_EQ(garage->secondBody()->x(), 1540);
    // The hinge side is 190 right of the roof's centre: 1540 + 190 = 1730, and later 5000 + 190 =
    // 5190.
    EXPECT_DOUBLE_EQ(garage->door()->x(), 1730);
    EXPECT_DOUBLE_EQ(garage->doorPicture()->height(), 180);
    EXPECT_DOUBLE_EQ(garage->door()->mass(), 10);

    // It settles hanging under the hinge at the roof's right end, 100 below it.
    for (int i = 0; i < 180; ++i) {
        space->step();
        frames(1);
    }
    EXPECT_NEAR(garage->door()->x(), 1730, 1.5);
    // The hinge is at y 144 + 50 = 194 and the door's centre hangs 100 lower, at 294.
    EXPECT_NEAR(garage->door()->y(), 144 + 50 + 100, 2);
    EXPECT_NEAR(garage->doorPicture()->x(), garage->door()->x(), 1e-9);

    // Moved far, the door comes along and still hangs there.
    garage->setTrampX(5000);
    for (int i = 0; i < 60; ++i) {
        space->step();
        frames(1);
    }
    EXPECT_NEAR(garage->door()->x(), 5190, 2);
    EXPECT_NEAR(garage->door()->y(), 294, 2);

    // A box driven into it from the left swings it open.
    auto ram = Body::create(BodyType::Dynamic, 5100, 340);
    ram->addShape(Shape::box(60, 60));
    // Three times the door's mass of 10. At y 340 the ram meets the door well below the hinge,
    // where a push turns it.
    ram->setMass(30);
    space->add(ram);
    ram->setVelocity(600, 0);
    double maxTurn = 0;
    for (int i = 0; i < 90; ++i) {
        space->step();
        frames(1);
        // Keeps the largest turn, because the door may have swung back by the last step.
        maxTurn = std::max(maxTurn, std::abs(garage->door()->rotation()));
    }
    EXPECT_GT(maxTurn, 0.3);
    // The body turns in radians without limit, the picture in degrees within one turn: 0.3 rad
    // shows as about 17.2.
    EXPECT_NEAR(garage->doorPicture()->rotation(), std::fmod(garage->door()->rotation() * 180 / std::numbers::pi, 360), 1e-6);

    // Once the space is cleared, the door's frame work ends with it.
    space->clear();
    // A marker value: frame work still running would overwrite it with the door's x in the next
    // two frames.
    garage->doorPicture()->setX(-1);
    frames(2);
    EXPECT_EQ(garage->doorPicture()->x(), -1);
}

}  // namespace
