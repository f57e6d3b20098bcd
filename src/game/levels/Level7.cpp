/*
 * Lays a flat course out of repeated pictures and turns the banner advert on while the front wheel
 * is in its stretch.
 */
#include "levels/Level7.h"

#include "other/Reklama.h"

LevelParams Level7::levelParams() {
    return {.hudLevel = 7,
            .width = WIDTH,
            .parallaxK = 0.99,
            .backgroundY = -20,
            .background = "Level7__Background1"};
}

Level7::Level7(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level7::createWalls() {
    groundBody();
    wallBody();
    // The roadside passes at 0.76 of the ground's speed.
    auto road = worldAdd(std::make_shared<plank::CulledLayer>());
    // The last picture stands at -160 + 540 * 73 = 39260. The layer itself moves on by about 12000
    // over the course, so the row still reaches past x 50000.
    for (int i = 0; i < ROAD_COUNT; ++i) {
        auto img = std::make_shared<pf::Bitmap>("Level7__road");
        img->setPosition(-160 + 540 * i, 336);
        road->addSpan(img, img->x(), img->x() + img->width());
    }
    parallax(road, {.a = 250, .k = 0.24});
    wallPicture();
    auto land = worldAdd(std::make_shared<plank::CulledLayer>());
    for (int i = 0; i < LAND_COUNT; ++i) {
        auto img = std::make_shared<pf::Bitmap>("Level7__Land");
        img->setPosition(-200 + 1600 * i, 390);
        land->addSpan(img, img->x(), img->x() + img->width());
    }
    finishMarker();
}

void Level7::zoneTests() {
    if (!wheel1Img()) return;
    // This runs every frame; the isShowB() test keeps showB() from being called again while the
    // banner is up.
    if (inAdvertStretch(wheel1Img()->x()) && !Reklama::isShowB()) Reklama::showB();
}
