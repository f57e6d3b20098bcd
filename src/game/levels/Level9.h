#pragma once

#include "levels/LevelTemplate.h"

// "Препятствия": a flat village course with three stacks of breakable boxes, two chests, a jump
// ramp with a post at its end and a hump of two planks; trees and a house pass in parallax.
class Level9 : public LevelTemplate {
public:
    static constexpr int WIDTH = 16000;
    static constexpr double BOX_COUNT = 15;
    static constexpr double CHEST_COUNT = 2;
    static inline const ChestRule CHEST{.kind = 1, .knockCoin = 1, .breakCoins = {{2, 0}}};
    static inline const BoxRule BOXES{};  // knock 25000 to 40000, break from 40000, then stay

    explicit Level9(int carNumber);
    static LevelParams levelParams();

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override { runBoxRule(BOXES); }
};
