/*
 * Lays the random plank course of level 5 and drops spinning barrels on it. The constructor calls
 * build(), which runs createWalls() before the car exists and createObjekts() after it.
 */
#include "levels/Level5.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level5::levelParams() {
    return {.hudLevel = 5,
            .width = WIDTH,
            .car = {.carcaseWidthLess = 0, .carcaseWidthDivisor = 1.2, .driverJointDamping = 1},
            .parallaxK = 0.96,
            .background = "Level5__Background1"};
}

Level5::Level5(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level5::createWalls() {
    wallBody();
    wallPicture();
    const auto& track = plankTrack(plank::rows::LEVEL5);
    // The marker's height is read off the track, so the planks have to be laid first.
    finishMarker(track.finishY(plank::rows::LEVEL5));
}

void Level5::createObjekts() {
    for (int i = 0; i < BAR_COUNT; ++i) {
        // The barrels start at x 1000, 1500 and so on up to 3000.
        auto barrel = Body::create(BodyType::Dynamic, 1000 + 500 * i, 100);
        barrel->addShape(Shape::circle(25, Material::wood()));
        barrel->setMass(1);
        barrel->setGravMass(2);
        barrel->setAngularVelocity(140);
        auto img = std::make_shared<pf::Bitmap>("BochkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(barrel, img);
    }
}
