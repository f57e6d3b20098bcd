#pragma once

#include "levels/LevelTemplate.h"
#include "levels/SnowLayer.h"

// "Высокие горы": plank hills up to 800 high, icy near their tops and sandy below, under falling
// snow, with a camera that follows the car up and down and a chest dropped at x 12000.
class Level8 : public LevelTemplate {
public:
    static constexpr int WIDTH = 24100;
    static inline const ChestRule CHEST{.kind = 2, .knockCoin = 1, .breakCoins = {{2, 20}, {2, -20}}};
    static constexpr double CHEST_X = 12000, CHEST_Y = -400;
    static constexpr double CHEST_CLEARANCE = 10;  // above the highest plank under it

    explicit Level8(int carNumber);
    static LevelParams levelParams();

    const SnowLayer& snow() const { return _snow; }

protected:
    void createWalls() override;
    void createObjekts() override;
    void onReturn() override { _snow.stop(); }

private:
    SnowLayer _snow;
};
