/*
 * Lays out a downhill course of static planks and posts, with one loose barrel whose picture
 * follows its body; after building, the level adds no rules of its own.
 */
#include "levels/Level2.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level2::levelParams() {
    return {.hudLevel = 2,
            .width = WIDTH,
            .finishOffset = 200,
            .car = {.startY = HEIGHT / 4.0, .driverStartY = HEIGHT / 4.4 - 80},
            .parallaxK = 0.92,
            .background = "Level2__Background1"};
}

Level2::Level2(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level2::createWalls() {
    groundBody();
    groundStrip("Level2__Land1", WIDTH - 100);
    wallBody();
    post(6, 270, 18, 250);  // under the shelf

    staticPlank(6, 187, 400, 0);      // the shelf
    staticPlank(400, 200, 500, 0.05);  // gentle slope
    // Planks turn about their centres, so the given y is not where an end lies. The gentle slope's
    // low end is at 200 + 12.5, and this one's top is at 296 - 83.4: both about 212.5, so the
    // slopes meet.
    staticPlank(900, 296, 840, 0.2);   // steep slope down to the ground
    staticPlank(3200, 360, 140, -0.4, 6);  // the kicker
    post(902, 300, 30, 180);           // where the slopes meet
    finishMarker();
}

void Level2::createObjekts() {
    _bar = Body::create(BodyType::Dynamic, 900, 200);
    // The radius is half the picture's 100 px; change them together.
    _bar->addShape(Shape::circle(50, Material::wood()));
    _bar->setMass(12);
    _bar->setGravMass(40);
    space()->add(_bar);
    _barImage = worldPicture("BochkaImg");
    _barImage->setWidth(100);
    _barImage->setHeight(100);
    follow(_bar, _barImage);
}
