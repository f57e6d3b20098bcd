#pragma once

#include "levels/LevelTemplate.h"

// "Напролом": a flat road with eleven humps; fifteen boxes that the car leaves behind come
// flying back at it from ahead until they break. Summed driver damage.
class Level14 : public LevelTemplate {
public:
    static constexpr int WIDTH = 32000;
    static constexpr double BOX_COUNT = 15;

    explicit Level14(int carNumber);
    static LevelParams levelParams();
    static BoxRule boxRule();
    // The hump starts: i = 0 to 14, with one extra step after 5 and after every i above 8.
    static std::vector<int> humps();

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override;
};
