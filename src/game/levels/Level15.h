#pragma once

#include <vector>

#include "levels/LevelTemplate.h"

// "Трамплины": a flat road with plank jumps over short gaps, barrels rolling at the car that come
// round again ahead of it, and five chests. Car damage and a summed driver damage.
class Level15 : public LevelTemplate {
public:
    static constexpr int WIDTH = 64000;
    static constexpr double BOX_COUNT = 8, CHEST_COUNT = 5;
    static constexpr int LAND_COUNT = 41;
    static inline const ChestRule CHEST{.kind = 2, .trigger = 200, .knockCoin = 1, .breakCoins = {{2, 0}}};

    explicit Level15(int carNumber);
    static LevelParams levelParams();
    static BoxRule boxRule();
    // Where the plank jumps start: i = 0 to 10, with one extra step after 5 and after every i above 8.
    static std::vector<int> jumps();

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override { runBoxRule(boxRule()); }
};
