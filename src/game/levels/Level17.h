#pragma once

#include <memory>

#include "levels/LevelTemplate.h"
#include "levels/TuningZone.h"

// "Не превышай": a flat road under a speed limit. A police car waits past the finish; caught
// faster than 1400 px/s on its once-a-second check, it comes head-on, turns and follows the car
// with light and siren until its own damage wrecks it. A tuning zone for every car, two chests.
class Level17 : public LevelTemplate {
public:
    static constexpr int WIDTH = 29200;
    static constexpr double CHEST_COUNT = 2;
    static constexpr int LAND_COUNT = 18;
    static inline const TuningZoneParams ZONE{.start = 2100, .end = 3200, .rearLine = 250};
    static inline const ChestRule CHEST{.kind = 2, .trigger = 200, .knockCoin = 1, .breakCoins = {{2, 0}}};

    // The police car's rule, on its 1000 ms tick.
    static constexpr double POLICE_TICK_MS = 1000;
    static constexpr double SPEED_LIMIT = 100;      // HUD units: velocity / 14
    static constexpr double FAR = 4000;             // further ahead than this it is hurled at the car
    static constexpr double FAR_SPEED = -8000;
    static constexpr double KNOCK_ABOVE = 700;      // police readings that count
    static constexpr int WRECK_ABOVE = 150000;      // summed police damage that wrecks it
    static constexpr int CHASE_BELOW = 100;         // a chase starts only while the sum is below this
    static constexpr int SIREN_EVERY = 8;           // ticks

    explicit Level17(int carNumber);
    static LevelParams levelParams();
    // The level's tick (its timer calls it; so may tests).
    void timerHandler();

    CarTuning* tuningPanel() const { return _zone->panel(); }
    const TuningZone& zone() const { return *_zone; }
    bool chase() const { return _narushenie; }
    int policeTime() const { return _policeTime; }
    int policeDamage() const { return _policeDamage; }
    bool policeWrecked() const { return _policeWrecked; }
    const pf::phys::BodyPtr& police() const { return _police; }
    const pf::phys::BodyPtr& policeWheel(int i) const { return i == 1 ? _policeWhl1 : _policeWhl2; }
    const pf::BitmapPtr& policeImg() const { return _policeImg; }
    // None once the level has returned to the menu.
    const pf::Timer* policeTimer() const { return _timer; }
    // The police damage of one frame's reading (also what tests feed it).
    void rPoliceDamage(double crush);

protected:
    void createWalls() override;
    void createObjekts() override;
    void levelRules() override;
    bool damageGateOpen() const override { return !finishedAttempt(); }
    void afterCarDamage(const damage::Outcome&) override;
    void zoneTests() override;
    void onReturn() override;

private:

    std::unique_ptr<TuningZone> _zone;
    pf::Timer* _timer = nullptr;
    pf::phys::BodyPtr _police, _policeWhl1, _policeWhl2;
    pf::BitmapPtr _policeImg, _policeWhl1Img, _policeWhl2Img, _policeMig;
    bool _narushenie = false;
    bool _policeWrecked = false;
    int _policeTime = 0;
    int _policeDamage = 0;
};
