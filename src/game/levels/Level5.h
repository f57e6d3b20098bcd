#pragma once

#include "levels/LevelTemplate.h"

// "Горки": random plank hills, with five barrels dropped spinning onto the first ones.
class Level5 : public LevelTemplate {
public:
    static constexpr int WIDTH = 20000;
    static constexpr int BAR_COUNT = 5;

    explicit Level5(int carNumber);
    static LevelParams levelParams();

protected:
    void createWalls() override;
    void createObjekts() override;
};
