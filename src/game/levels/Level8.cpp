/*
 * Builds a high plank course with snow that is scrolled on both axes, and fits the chest's start
 * to the hills that were laid.
 */
#include "levels/Level8.h"

#include <algorithm>

LevelParams Level8::levelParams() {
    return {.hudLevel = 8,
            .width = WIDTH,
            .parallaxK = 0.97,
            .backgroundParallaxY = Parallax{.a = 350, .k = 0.95},
            .verticalCamera = true,
            .background = "Level8__Background1"};
}

Level8::Level8(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level8::createWalls() {
    wallBody();
    wallPicture();
    const auto& track = plankTrack(plank::rows::LEVEL8);
    _snow.stop();
    worldAdd(_snow.layer());
    parallax(_snow.layer(), {.a = -750, .k = 0.86}, Parallax{.a = 240, .k = 0.84});
    finishMarker(track.finishY(plank::rows::LEVEL8));
}

void Level8::createObjekts() {
    // The chest drops onto the planks from above, also where the hills there reach higher
    // than its usual start.
    auto& chest = addChest(CHEST, CHEST_X, CHEST_Y);
    const double half = std::max(chest.chests->getChestWidth(), chest.chests->getChestHeight()) / 2;
    const double top = track().topBetween(plank::rows::LEVEL8, CHEST_X - half, CHEST_X + half);
    // y grows downwards, so min() picks the higher place. With half 25, a top of -420 gives -455
    // and the chest is raised; a top of -300 gives -335 and it stays at -400.
    chest.body->setPosition(CHEST_X, std::min(CHEST_Y, top - half - CHEST_CLEARANCE));
    chest.img->setPosition(chest.body->x(), chest.body->y());
    _snow.start();
}
