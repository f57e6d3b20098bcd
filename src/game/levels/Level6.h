#pragma once

#include "levels/LevelTemplate.h"
#include "levels/SnowLayer.h"

// "Зимние горки": longer, higher plank hills under falling snow, two spinning barrels at the start
// and a chest dropped near the end; the wheels grip with the car's own extra friction alone.
class Level6 : public LevelTemplate {
public:
    static constexpr int WIDTH = 21000;
    static constexpr int BAR_COUNT = 2;
    static inline const ChestRule CHEST{.kind = 1, .knockCoin = 1, .breakCoins = {{2, 0}}};
    static constexpr double CHEST_X = 19000, CHEST_Y = -50;

    explicit Level6(int carNumber);
    static LevelParams levelParams();

    const SnowLayer& snow() const { return _snow; }

protected:
    void createWalls() override;
    void createObjekts() override;
    void onReturn() override { _snow.stop(); }

private:
    SnowLayer _snow;
};
