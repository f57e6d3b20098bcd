#pragma once

#include "levels/LevelTemplate.h"
#include "levels/Rockfall.h"

// "Камнепад": a long flat road under a rockfall of twelve stones, with the damage model.
class Level12 : public LevelTemplate {
public:
    static constexpr int WIDTH = 25000;
    static constexpr int METEOR_COUNT = 12;

    explicit Level12(int carNumber);
    static LevelParams levelParams();
    static RockfallValues rockfall();

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override;
};
