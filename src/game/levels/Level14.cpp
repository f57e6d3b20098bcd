/*
 * Lays out a road of plank humps with two columns of light boxes near its start. humps() decides
 * which positions get a hump, and createWalls() builds a post and two planks at each one.
 * createObjekts() drops the chest and stacks the boxes; refreshBox() then applies boxRule() to
 * them, which is what brings boxes left behind back into play.
 */
#include "levels/Level14.h"

#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level14::levelParams() {
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -23;
    law.brakeStep = 0.5;
    law.averaging = 2.5;
    law.brakeSound = true;
    return {.hudLevel = 14,
            .width = WIDTH,
            .car = {.driveLaw = law,
                    .damage = damage::DamageParams{.hitBase = 400,
                                                   .hitMassFactor = 60000,
                                                   .limitBase = 30000,
                                                   .limitPerMass = 200,
                                                   .step = 0.05,
                                                   .driverCrush = 150000,
                                                   .fallLine = HEIGHT - 70,
                                                   .driverSum = damage::DriverSum{.floor = 30000, .limit = 400000},
                                                   .jointRelease = false}},
            .parallaxA = 210,
            .parallaxK = 0.96,
            .background = "Level14__Background1"};
}

BoxRule Level14::boxRule() {
    BoxRule r;  // knock in (25000, 40000), break at 40000 into an 8 x 50 board
    // The negative vx sends a returned box left, against the car's direction of travel.
    r.whenBehind = BoxRule::WhenBehind{.behind = 500, .dx = 1200, .y = 200, .vx = -2500};
    return r;
}

std::vector<int> Level14::humps() {
    std::vector<int> at;
    for (int i = 0; i < 15; ++i) {
        at.push_back(i);
        // Skips one index on top of the loop's own step: 5 is followed by 7, and 9 by 11 and 13.
        // The result is 0 to 5, 7, 8, 9, 11, 13.
        if (i == 5 || i > 8) ++i;
    }
    return at;
}

Level14::Level14(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level14::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    for (int i : humps()) {
        // Humps are 2000 px apart, or 4000 where an index was skipped: 5 gives 11000 and 7 gives
        // 15000.
        const double x0 = 1000 + 2000 * i;
        post(x0 + 300, 360, 16, 58);
        // A negative angle rises to the right and a positive one falls, so this plank leads up to
        // the post and the next leads down.
        staticPlank(x0, 360, 300, -0.2, 10, 8, "Dsk1Img");
        staticPlank(x0 + 300, 358, 400, 0.14, 10, 8, "Dsk1Img");
    }
    for (int i = 0; i < 21; ++i) worldPicture("Level14__Land")->setPosition(-200 + 1600 * i, HEIGHT - 62);
    finishMarker();
}

void Level14::createObjekts() {
    // x 26000 lies in the gap left by skipped index 12, short of the last hump at 27000.
    addChest({.kind = 2, .mass = 2, .breakCoins = {{2, 0, 20}, {2, 20, -20}}}, 26000, -50);
    int c = 0;
    for (int i = 0; i < BOX_COUNT; ++i) {
        auto box = Body::create(BodyType::Dynamic, 2800 + 60 * c, 50 + 50 * i - 350 * c);
        box->addShape(Shape::box(50, 50, Material::wood()));
        box->setGravMass(3);
        box->setMass(2);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(box, img);
        // Boxes from i = 8 on form the second column. The -350 * c brings both columns down to the
        // same lowest y of 400: 50 + 350 for i = 7, and 50 + 700 - 350 for i = 14.
        if (i == 7) c = 1;
    }
}

void Level14::refreshBox() { runBoxRule(boxRule()); }
