/*
 * Builds a plank course with snow, spinning barrels and a chest. The snow layer belongs to the
 * level object and outlives an attempt, so createWalls() stops it and hangs it in the world again,
 * and createObjekts() starts it once the car has been made.
 */
#include "levels/Level6.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level6::levelParams() {
    return {.hudLevel = 6,
            .width = WIDTH,
            .car = {.wheelFrictionBase = 0},
            .parallaxK = 0.98,
            .background = "Level6__Background1"};
}

Level6::Level6(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level6::createWalls() {
    wallBody();
    wallPicture();
    const auto& track = plankTrack(plank::rows::LEVEL6);
    // The snow of the last attempt goes with it; this one starts afresh once the car stands.
    _snow.stop();
    worldAdd(_snow.layer());
    // Registered anew on each attempt, since deleteImages() empties the parallax list.
    parallax(_snow.layer(), {.a = -1200, .k = 0.8});
    finishMarker(track.finishY(plank::rows::LEVEL6));
}

void Level6::createObjekts() {
    for (int i = 0; i < BAR_COUNT; ++i) {
        auto barrel = Body::create(BodyType::Dynamic, 1000 + 500 * i, 100);
        barrel->addShape(Shape::circle(25, Material::wood()));
        barrel->setMass(1);
        barrel->setGravMass(2);
        barrel->setAngularVelocity(100);
        auto img = std::make_shared<pf::Bitmap>("BochkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(barrel, img);
    }
    addChest(CHEST, CHEST_X, CHEST_Y);
    _snow.start();
}
