#pragma once

#include <memory>

#include "levels/LevelTemplate.h"
#include "levels/TuningZone.h"

// "Тюнинг грузовых": a flat road with a roadside tuning zone for heavy cars, a jump ramp, five
// brick bumps, three stacks of big boxes and a big chest under a loose plank. No damage.
class Level11 : public LevelTemplate {
public:
    static constexpr int WIDTH = 18000;
    static constexpr int BOX_COUNT = 9, LAND_COUNT = 12, BUMP_COUNT = 5;
    static inline const TuningZoneParams ZONE{.start = 2100, .end = 3200, .rearLine = 250, .massAbove = 80};
    static inline const ChestRule CHEST{.kind = 3, .mass = 60, .trigger = 100, .knockCoin = 1, .knockDx = -20,
                                       .knockSpread = 60, .breakCoins = {{3, 20}},
                                       .brokenPicture = "Chest3DesImg", .brokenDy = 0, .brokenAlpha = 0.9};
    static constexpr double CHEST_X = 13800, CHEST_Y = 320;

    explicit Level11(int carNumber);
    static LevelParams levelParams();
    static BoxRule boxRule();

    const TuningZone& zone() const { return *_zone; }
    CarTuning* tuningPanel() const { return _zone->panel(); }

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override { runBoxRule(boxRule()); }
    void zoneTests() override;
    void onReturn() override { _zone->close(); }

private:
    std::unique_ptr<TuningZone> _zone;
};
