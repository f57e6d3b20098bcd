/*
 * Lays out a long level whose hazard is falling stones. createObjekts() makes the stones from the
 * values in rockfall() and passes each body with its picture to addLoose(); refreshBox() then runs
 * the rockfall from those same values, so both sides agree on the count. The constructor gives
 * levelParams() to the template and calls build() itself.
 */
#include "levels/Level12.h"

#include <limits>

LevelParams Level12::levelParams() {
    // A local copy, so the changes below leave the shared FRAME_LAW as it was.
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -20;
    law.brakeSound = true;
    return {.hudLevel = 12,
            .width = WIDTH,
            .car = {.wheelFrictionBase = 1.6,
                    .driveLaw = law,
                    .damage = damage::DamageParams{.hitBase = 0,
                                                   .hitMassFactor = 400000,
                                                   .limitBase = 100000,
                                                   .limitPerMass = 500,
                                                   .step = 0.08,
                                                   .driverCrush = 180000,
                                                   .fallLine = damage::NO_FALL_LINE,
                                                   .jointRelease = false}},
            .parallaxA = 210,
            .parallaxK = 0.97,
            .background = "Level12__Background1"};
}

RockfallValues Level12::rockfall() { return {.count = METEOR_COUNT}; }

Level12::Level12(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level12::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    for (int i = 0; i < 16; ++i) worldPicture("Level12__Land")->setPosition(-200 + 1600 * i, HEIGHT - 62);
    finishMarker();
}

void Level12::createObjekts() {
    // It drops onto the road near the end.
    addChest({.kind = 2, .mass = 8, .breakCoins = {{2, 0, 20}, {2, 20, -20}}}, 20000, -50);
    makeRockfall(rockfall(), [this](const auto& body, const auto& img) { addLoose(body, img); });
}

void Level12::refreshBox() {
    // Gated by newReadings(), so the same crush readings are not acted on twice.
    if (newReadings()) runRockfall(rockfall(), boxSlots(), boxWorld(), looseCrush());
}
