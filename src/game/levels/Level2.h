#pragma once

#include "levels/LevelTemplate.h"

// "Катание с горки": the car starts on a high shelf and rolls down two slopes to the ground,
// with a heavy barrel on the way and a kicker ramp before the finish.
class Level2 : public LevelTemplate {
public:
    static constexpr int WIDTH = 4000;

    explicit Level2(int carNumber);
    static LevelParams levelParams();

    const pf::phys::BodyPtr& bar() const { return _bar; }

protected:
    void createWalls() override;
    void createObjekts() override;

private:
    pf::phys::BodyPtr _bar;
    pf::BitmapPtr _barImage;
};
