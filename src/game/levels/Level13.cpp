/*
 * Drops a boulder onto a sloping shelf at the start and steers it from a timer, with a small
 * rockfall around it. The constructor registers the timer, then build() gets the shelf, chest,
 * plank, boulder and stones made. From then on timerHandler() passes the boulder and the current
 * car to steerTick(), while refreshBox() runs the rockfall on new readings.
 */
#include "levels/Level13.h"

#include "platform/physics/Material.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// Level16 receives these values through Level13::levelParams() and replaces only fallLine, so an
// edit here changes both levels.
damage::DamageParams Level13::damageValues() {
    return {.hitBase = 1600,
            .hitMassFactor = 80000,
            .limitBase = 120000,
            .limitPerMass = 500,
            .step = 0.06,
            .driverCrush = 180000,
            .fallLine = damage::NO_FALL_LINE,
            .jointRelease = false};
}

LevelParams Level13::levelParams() {
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -23;
    law.brakeStep = 0.5;
    law.brakeSound = true;
    return {.hudLevel = 13,
            .width = WIDTH,
            .car = {.driveLaw = law, .damage = damageValues()},
            .parallaxA = 210,
            .parallaxK = 0.95,
            .background = "Level13__Background1"};
}

// y grows downward, so the negative start and recycle heights put the stones above the top of the
// view.
RockfallValues Level13::rockfall() {
    return {.count = METEOR_COUNT,
            .sideBase = 16,
            .sideSpan = 20,
            .startStep = 200,
            .startY = -100,
            .startYPerSide = -10,
            .turnedBySide = true,
            .gravBase = 12,
            .gravSpan = 10,
            .mass = 10,
            .picture = "Kam3Img",
            .recycleY = -150,
            .recycleYSpan = -1200,
            .recycleXSpan = 4000};
}

Level13::Level13(int carNumber) : LevelTemplate(carNumber, levelParams()) {
    _steer = &levelTimer(1000, [this] { timerHandler(); });
    build();
}

void Level13::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    // The icy shelf the boulder drops onto: it slopes down towards the road ahead of the car.
    auto shelf = Body::create(BodyType::Static, 700, 102);
    shelf->addShape(Shape::box(600, 4, Material::ice()));
    // Over 600 px, 0.12 rad lowers the right end by about 72 px. At the boulder's x of 450 the
    // shelf lies near y 72, so the boulder, starting at y 0, meets its higher part and can roll
    // right.
    shelf->setRotation(0.12);
    space()->add(shelf);
    auto shelfImg = worldPicture("Dsk2Img");
    shelfImg->setWidth(600);
    shelfImg->setHeight(10);
    // The shelf is static, so its picture is placed once, after the rotation is set, and needs no
    // follow().
    placeOn(*shelfImg, *shelf);
    for (int i = 0; i < 16; ++i) worldPicture("Level13__Land")->setPosition(-200 + 1600 * i, HEIGHT - 62);
    finishMarker();
}

void Level13::createObjekts() {
    addChest({.kind = 3, .mass = 48, .gravMass = 48, .breakCoins = {{3, 0, 20}, {2, 20, -20}}, .brokenPicture = "Chest3DesImg"},
             17800, 320);
    // The loose plank over the chest, rising to the right from just above the road.
    _dsk = Body::create(BodyType::Dynamic, 17420 + 200, 310 + 2.5);
    // A body is positioned by its middle: the 200 and 2.5 added above are half of this 400 by 5
    // box.
    _dsk->addShape(Shape::box(400, 5));
    _dsk->setRotation(-0.3);
    _dsk->setMass(5);
    _dsk->setGravMass(5);
    space()->add(_dsk);
    auto dskImg = worldPicture("Dsk2Img");
    dskImg->setWidth(400);
    dskImg->setHeight(12);
    follow(_dsk, dskImg);

    _bigKam = boulder::make(worldPicture("BigKam1"), 450, 0, space());
    follow(_bigKam.body, _bigKam.img);

    makeRockfall(rockfall(), [this](const auto& body, const auto& img) { addLoose(body, img); });
}

void Level13::refreshBox() {
    if (newReadings()) runRockfall(rockfall(), boxSlots(), boxWorld(), looseCrush());
}

void Level13::timerHandler() { boulder::steerTick(_bigKam, car()); }
