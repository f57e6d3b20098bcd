#pragma once

#include "levels/LevelTemplate.h"

// "Гоночная трасса": a long straight race on a flat road; between x 15000 and 20000 the banner
// advert is shown.
class Level7 : public LevelTemplate {
public:
    static constexpr int WIDTH = 50000;
    static constexpr int ROAD_COUNT = 74, LAND_COUNT = 32;
    static constexpr double ADVERT_FROM = 15000, ADVERT_TO = 20000;

    explicit Level7(int carNumber);
    static LevelParams levelParams();
    // Strictly between its ends.
    static bool inAdvertStretch(double frontWheelX) { return frontWheelX > ADVERT_FROM && frontWheelX < ADVERT_TO; }

protected:
    void createWalls() override;
    void zoneTests() override;
};
