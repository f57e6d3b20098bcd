/*
 * Lays out a long road of plank jumps with spinning barrels and a row of chests. jumps() picks the
 * positions and createWalls() puts a log picture and two planks at each. createObjekts() registers
 * the barrels through addLoose(), so the box rule that refreshBox() runs applies to barrels here.
 * The constructor only passes on the parameters and calls build().
 */
#include "levels/Level15.h"

#include "levels/CourseRow.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level15::levelParams() {
    return {.hudLevel = 15,
            .width = WIDTH,
            .finishOffset = 450,
            .car = {.driveLaw = course_row::softBrakeLaw(-23),
                    .damage = damage::DamageParams{.hitBase = 400,
                                                   .hitMassFactor = 60000,
                                                   .limitBase = 30000,
                                                   .limitPerMass = 200,
                                                   .step = 0.05,
                                                   .driverCrush = 180000,
                                                   .fallLine = HEIGHT - 70,
                                                   .driverSum = damage::DriverSum{.floor = 120000, .limit = 800000},
                                                   .jointRelease = false}},
            .parallaxA = 200,
            .parallaxK = 0.98,
            .background = "Level15__Background1"};
}

BoxRule Level15::boxRule() {
    BoxRule r;
    // Knocks count between 80000 and 400000, and the upper end equals breakAt, so no reading falls
    // between knocking and breaking.
    r.knock = BoxRule::Knock{.above = 80000, .below = 400000};
    r.breakAt = 400000;
    // Unlike Level14 this sets a spin and no vx: a returned barrel comes down ahead and rolls from
    // there.
    r.whenBehind = BoxRule::WhenBehind{.behind = 500, .dx = 2200, .y = 150, .addSpin = 40};
    return r;
}

std::vector<int> Level15::jumps() {
    std::vector<int> at;
    for (int i = 0; i < 11; ++i) {
        at.push_back(i);
        // The extra step turns 5 into 7 and ends the loop after 9, since 9 + 2 = 11 fails the
        // test. The result is 0 to 5, 7, 8, 9.
        if (i == 5 || i > 8) ++i;
    }
    return at;
}

// levelParams() has to be static, because it runs before the base part of the object exists.
Level15::Level15(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level15::createWalls() {
    groundBody();
    auto house = worldPicture("House3Img");
    house->setPosition(280, 226);
    parallax(house, {.a = -210, .k = 0.6});
    wallBody();
    wallPicture();
    for (int i : jumps()) {
        const double x0 = 2000 + 7000 * i;
        auto logs = worldPicture("BrevnaImg");
        logs->setScale(0.8);
        logs->setPosition(x0 + 300, 360);
        staticPlank(x0, 354, 300, -0.24, 15, 8, "Doska3Img");
        staticPlank(x0 + 320, 364, 400, 0.14, 18, 8, "Doska3Img");
    }
    // The last of the 41 pictures stands at -200 + 1600 * 40 = 63800, so a longer WIDTH needs a
    // larger LAND_COUNT.
    worldAdd(course_row::pictures("Level15__Land", LAND_COUNT, -200, 1600, 388));
    finishMarker();
}

void Level15::createObjekts() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        auto barrel = Body::create(BodyType::Dynamic, 3000 + 5900 * i, 150);
        barrel->addShape(Shape::circle(25, Material::wood()));
        barrel->setGravMass(2);
        barrel->setMass(1);
        // A negative spin rolls the barrel left, towards the oncoming car.
        barrel->setAngularVelocity(-30);
        auto img = std::make_shared<pf::Bitmap>("BochkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(barrel, img);
    }
    // Chests stand at 18000, 27000 and so on up to 54000, sharing one rule.
    for (int j = 0; j < CHEST_COUNT; ++j) addChest(CHEST, 18000 + 9000 * j, 160);
}
