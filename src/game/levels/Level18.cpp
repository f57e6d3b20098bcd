/*
 * Builds a climb of tilted planks, scatters stones over it, and at each refresh moves stones the
 * car has left behind or shatters those hit hard. The constructor hands the parameters to the
 * template and then runs build(). plankCentre is the one source of plank positions, used for the
 * planks and for the finish picture. createObjekts makes the stones and the coin maker that
 * refreshBox later pays from. Screen y grows downwards, so the climb runs towards negative y.
 */
#include "levels/Level18.h"

#include <cmath>

#include "levels/BoxRule.h"
#include "platform/app/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// One changeable set for the whole program: a new value here reaches the stones of whichever level
// is running at the next refresh.
Level18::StoneValues Level18::stoneValues{};

namespace {
// Each angle, in radians, matches its row's step: atan(-200 / 500) is about -0.38. Change dx, dy
// and angle together, or the planks no longer line up end to end.
const Level18::Flight FLIGHTS[3] = {
    {19, 800, 370, 540, -65, -0.12, "Dsk4Img", 550},
    {30, 11060, -885, 530, -105, -0.2, "Dsk1Img", 550},
    {38, 210, -148, 500, -200, -0.38, "Dsk1Img", 545},  // from flight 2's last plank centre
};
constexpr double PLANK_W = 550, PLANK_H = 10;
}  // namespace

const Level18::Flight& Level18::flight(int i) { return FLIGHTS[i]; }

// Index 2 is stored relative to index 1, so it asks for that flight's last plank first; the
// recursion stops there because index 1 takes no offset. That plank is at 11060 + 530 * 29 + 275 =
// 26705, -885 - 105 * 29 + 5 = -3925, which puts the corner of the last flight's plank 0 at 26915,
// -4073.
pf::phys::Vec2 Level18::plankCentre(int f, int n) {
    const Flight& fl = FLIGHTS[f];
    double x0 = fl.x, y0 = fl.y;
    if (f == 2) {
        const auto last = plankCentre(1, FLIGHTS[1].planks - 1);
        x0 += last.x;
        y0 += last.y;
    }
    return {x0 + fl.dx * n + PLANK_W / 2, y0 + fl.dy * n + PLANK_H / 2};
}

LevelParams Level18::levelParams() {
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -23;
    law.brakeStep = 0.5;
    law.brakeSound = true;
    return {.hudLevel = 18,
            .width = WIDTH,
            .finishOffset = 450,
            .car = {.driveLaw = law,
                    .damage = damage::DamageParams{.hitBase = 350,
                                                   .hitMassFactor = 80000,
                                                   .limitBase = 80000,
                                                   .limitPerMass = 400,
                                                   .step = 0.1,
                                                   .driverCrush = 180000,
                                                   .fallLine = HEIGHT - 70,
                                                   .jointRelease = false}},
            .parallaxA = 250,
            .parallaxK = 0.96,
            .backgroundParallaxY = Parallax{.a = 900, .k = 0.95},
            .verticalCamera = true,
            .background = "Level18__Background1"};
}

// build() is called here and not left to the base constructor, where virtual calls would not yet
// reach this class's overrides.
Level18::Level18(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level18::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    for (int f = 0; f < 3; ++f) {
        const Flight& fl = FLIGHTS[f];
        for (int n = 0; n < fl.planks; ++n) {
            const auto c = plankCentre(f, n);
            // staticPlank takes the unrotated corner, so the half sizes that plankCentre added
            // come off again.
            staticPlank(c.x - PLANK_W / 2, c.y - PLANK_H / 2, PLANK_W, fl.angle, 12, PLANK_H, fl.picture, fl.picW);
        }
    }
    worldPicture("Level18__Land")->setPosition(-200, HEIGHT - 62);
    worldPicture("Level18__Land")->setPosition(1400, HEIGHT - 62);
    // The last plank's centre is at y -4073 - 200 * 37 + 5 = -11468, so the finish picture goes to
    // -11318; a new row in the table moves it along.
    worldPicture("FinImg")->setPosition(finishLineX(), plankCentre(2, FLIGHTS[2].planks - 1).y + 150);
}

void Level18::createObjekts() {
    // On the ground, far below the climb.
    addChest({.kind = 2, .mass = 6, .gravMass = 12, .breakCoins = {{2, 0, 20}}}, 11000, 320);
    _coinMaker = std::make_shared<Chests>(1);
    Material bouncy = Material::steel();
    bouncy.elasticity = 0.8;
    for (int i = 0; i < BOX_COUNT; ++i) {
        const int d = static_cast<int>(21 + pf::random() * 24);
        // Stones start 4000 px apart and each 800 px higher than the one before, in step with the
        // rising course. The diameter shifts x as well: with d = 30, stone 0 starts at 3500, -1000
        // and stone 9 at 39500, -8200.
        auto stone = Body::create(BodyType::Dynamic, 2000 + 4000 * i + 50 * d, -1000 - 800 * i);
        stone->addShape(Shape::circle(d / 2.0, bouncy));
        stone->setMass(5);
        stone->setGravMass(7 + pf::random() * 8);
        auto img = std::make_shared<pf::Bitmap>("Stone4Img");
        img->setWidth(d);
        img->setHeight(d);
        addLoose(stone, img);
    }
}

void Level18::refreshBox() {
    if (!newReadings() || !car()) return;
    const StoneValues& v = stoneValues;
    auto slots = boxSlots();
    const BoxWorld world = boxWorld();
    const auto& carImg = carcaseImg();
    for (std::size_t i = 0; i < slots.bodies.size() && i < slots.imgs.size(); ++i) {
        const auto& body = slots.bodies[i];
        const auto drawn = slots.imgs[i];
        if (!body || !drawn) continue;
        // A reading that is not finite counts as no hit, so it can neither sound nor break a
        // stone.
        const double c = std::isfinite(body->crush()) ? body->crush() : 0.0;
        const double w = box_parts::plainWidth(*drawn);
        // Small pieces are left where they fall. A stone 40 wide breaks to 2 + 40 / 4 = 12, which
        // is still put back; that one breaks to 5, which is too small to be put back or to break
        // again.
        if (w > v.recycleWiderThan &&
            (drawn->x() < carImg->x() - v.recycleBehind || drawn->y() > carImg->y() + v.recycleBelow)) {
            body->setPosition(carImg->x() + v.aheadBase + pf::random() * v.aheadSpan, carImg->y() - v.above);
            if (!v.keepVelocity) {
                body->setVelocity(0, 0);
                body->setAngularVelocity(0);
            }
        }
        // Both ends are exclusive: 60000 is silent, and 90000 belongs to the break below.
        if (c > v.knockAbove && c < v.breakAt) pf::sound::play("SoundKamen");
        if (c >= v.breakAt && w > v.breakWiderThan) {
            const int n = brokenSize(w);
            auto burst = box_parts::burst({"StoneDes2Img", static_cast<double>(n), static_cast<double>(n)}, *drawn, world);
            auto smaller = std::make_shared<pf::Bitmap>("Stone2Img");
            smaller->setWidth(n);
            smaller->setHeight(n);
            smaller->setPosition(drawn->x(), drawn->y());
            smaller->setRotation(drawn->rotation());
            world.remove(drawn);
            world.add(smaller);
            // The slot must take the new picture, because the next refresh reads the stone's width
            // from it.
            slots.imgs[i] = smaller;
            // The new circle matches the smaller picture and is plain steel, without the 0.8
            // elasticity the whole stone was given.
            box_parts::reshape(*body, 2, 3, 8, Shape::circle(n / 2.0, Material::steel()));
            auto coin = _coinMaker->getCoins(1);
            coin->setPosition(burst->x() + 20, burst->y() + 5);
            world.add(coin);
            Chests::startCoinFlight(coin, carImg);
            pf::sound::play("SoundKamDes");
        }
    }
}
