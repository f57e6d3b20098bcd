#pragma once

#include "levels/LevelTemplate.h"

// "Начало": a short first course with a wooden ridge, two boxes and two barrels; driven on
// the 80 ms drive tick, with a cloud drifting by.
class Level1 : public LevelTemplate {
public:
    static constexpr int WIDTH = 3200;
    static constexpr double BOX_COUNT = 2;
    static constexpr double BARREL_COUNT = 2;

    explicit Level1(int carNumber);
    static LevelParams levelParams();

    const pf::BitmapPtr& cloud() const { return _cloud; }

protected:
    void createWalls() override;
    void createObjekts() override;
    void tickWork() override;

private:
    pf::BitmapPtr _cloud;
};
