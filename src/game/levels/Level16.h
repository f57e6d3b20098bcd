#pragma once

#include "levels/Boulder.h"
#include "levels/LevelTemplate.h"

// "Перепрыгни его!": a launch ramp throws the car over a boulder that rolls at it and then
// chases it; further on a landing slab, ten boxes that jump ahead when knocked, and a chest.
class Level16 : public LevelTemplate {
public:
    static constexpr int WIDTH = 20000;
    static constexpr double BOX_COUNT = 10;

    explicit Level16(int carNumber);
    static LevelParams levelParams();
    static BoxRule boxRule();

    const pf::phys::BodyPtr& bigKam() const { return _bigKam.body; }
    void timerHandler() { boulder::steerTick(_bigKam, car()); }

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override;

private:
    boulder::Boulder _bigKam;
    pf::phys::BodyPtr _dsk;
};
