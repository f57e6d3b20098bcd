#pragma once

#include <memory>

#include "levels/LevelTemplate.h"

// A runway 85000 px long with a plane on it: it takes off once the car moves off, climbs out of
// sight, comes back over the start and is then pushed after the car. Car damage with a summed
// driver damage; a plane that has taken enough is wrecked, which ends all damage.
class Level19 : public LevelTemplate {
public:
    static constexpr int WIDTH = 85000;
    static constexpr double CHEST_COUNT = 0;
    static constexpr int RUNWAY_COUNT = 75, LAND_COUNT = 54;

    // The plane's rule, on its 250 ms tick.
    static constexpr double PLANE_TICK_MS = 250;
    static constexpr double START_X = 400;         // the carcase must be past this
    static constexpr double PUSH = 25;             // px/s per tick
    static constexpr double PUSH_AHEAD = 800;      // pushed while less than this ahead of the car
    static constexpr double LIFT_SPEED = 130;      // plane velocity / 14 above it lifts
    static constexpr double LIFT_GRAV_LEFT = -2;   // the lift runs while the plane's gravity mass is above
    static constexpr double SKY = -100;            // the return happens above this y
    static constexpr double KNOCK_ABOVE = 2000;
    static constexpr int WRECK_ABOVE = 300000;
    static constexpr int SOUND_EVERY = 10;         // ticks of quiet before the sound plays again

    explicit Level19(int carNumber);
    static LevelParams levelParams();
    // The level's tick (its timer calls it; so may tests).
    void timerHandler();

    const pf::phys::BodyPtr& plane() const { return _plane; }
    const pf::phys::BodyPtr& planeWheel(int i) const { return i == 1 ? _planeWhl1 : _planeWhl2; }
    const pf::BitmapPtr& planeImg() const { return _planeImg; }
    const pf::BitmapPtr& planeFlyImg() const { return _planeFlyImg; }
    bool posadka() const { return _posadka; }
    int planeDamage() const { return _planeDamage; }
    bool planeWrecked() const { return _planeWrecked; }
    int planeSoundTime() const { return _planeSoundTime; }
    // None once the level has returned to the menu.
    const pf::Timer* planeTimer() const { return _timer; }
    // The plane's damage rule for one reading (also what tests feed it).
    void rPlaneDamage(double crush);

protected:
    void createWalls() override;
    void createObjekts() override;
    void levelRules() override;
    bool damageGateOpen() const override { return !finishedAttempt() && !_planeWrecked; }
    void afterCarDamage(const damage::Outcome&) override;
    void onReturn() override;

private:

    pf::Timer* _timer = nullptr;
    pf::phys::BodyPtr _plane, _planeWhl1, _planeWhl2;
    pf::BitmapPtr _planeImg, _planeWhl1Img, _planeWhl2Img, _planeFlyImg;
    bool _posadka = false;
    bool _planeWrecked = false;
    int _planeDamage = 0;
    int _planeSoundTime = 0;
};
