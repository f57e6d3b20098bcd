#pragma once

#include "levels/Boulder.h"
#include "levels/LevelTemplate.h"
#include "levels/Rockfall.h"

// "Убийца гонщиков": a boulder drops onto an icy shelf at the start and is steered at the car
// once a second; four stones fall around it; a big chest waits under a loose plank.
class Level13 : public LevelTemplate {
public:
    static constexpr int WIDTH = 24000;
    static constexpr int METEOR_COUNT = 4;

    explicit Level13(int carNumber);
    static LevelParams levelParams();
    static RockfallValues rockfall();
    // The first-level damage values that levels 13 and 16 share.
    static damage::DamageParams damageValues();

    const pf::phys::BodyPtr& bigKam() const { return _bigKam.body; }
    const pf::phys::BodyPtr& dsk() const { return _dsk; }
    // The boulder's steering, the level's 1000 ms timer tick.
    void timerHandler();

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
