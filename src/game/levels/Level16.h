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

    // Ticks of the steering timer so far; -1 once the level has returned to the menu.
    int steerTicks() const { return _steer ? _steer->currentCount() : -1; }

protected:
    void onReturn() override { _steer = nullptr; }
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override;

private:
    pf::Timer* _steer = nullptr;  // the template owns it
    boulder::Boulder _bigKam;
    pf::phys::BodyPtr _dsk;
};
