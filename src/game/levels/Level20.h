#pragma once

#include <memory>

#include "levels/LevelTemplate.h"

// The last level: a cannon on a platform fires at the car passing beneath it, a ramp pair, a
// monster truck that comes at the car, waits at its stop line and chases the car once passed,
// paying a coin for each damage step and a bigger one for its wreck; a chest and six boxes that
// hits throw ahead of the car.
class Level20 : public LevelTemplate {
public:
    static constexpr int WIDTH = 27000;
    static constexpr int BOX_COUNT = 6, LAND_COUNT = 18;
    static inline const ChestRule CHEST{.kind = 3, .trigger = 100, .knockCoin = 1, .breakCoins = {{3, 10}},
                                       .brokenPicture = "Chest3DesImg"};
    static constexpr double CHEST_X = 12000, CHEST_Y = 320;

    // Cannon, truck and ball on the 200 ms tick.
    static constexpr double TICK_MS = 200;
    static constexpr double CANNON_X = 1200, CANNON_Y = 80;
    static constexpr double FIRE_WINDOW = 100;        // the carcase strictly within this of the cannon's x
    static constexpr int RELOAD_AFTER = 35;           // ticks
    static constexpr int BALL_BACK_AT = 50;
    static constexpr int TRUCK_SOUND_AFTER = 30;
    static constexpr double TRUCK_START_X = 7000, TRUCK_STOP_X = 4400, TRUCK_SEES = 900;
    // The truck's wear.
    static constexpr double TRUCK_HIT_ABOVE = 12000;
    static constexpr int TRUCK_STEP_ABOVE = 400000;
    static constexpr double TRUCK_STEP = 0.08, TRUCK_WRECK_LINE = 0.3;

    explicit Level20(int carNumber);
    static LevelParams levelParams();
    // The level's tick (its timer calls it; so may tests).
    void timerHandler();
    static BoxRule boxRule();

    bool loaded() const { return _zaryajeno; }
    int zaradTimer() const { return _zaradTimer; }
    const pf::phys::BodyPtr& ball() const { return _snarad; }
    const pf::phys::BodyPtr& truck() const { return _truck; }
    const pf::phys::BodyPtr& truckWheel(int i) const { return i == 1 ? _truckWhl1 : _truckWhl2; }
    const pf::BitmapPtr& truckImg() const { return _truckImg; }
    int truckDamage() const { return _truckDamage; }
    double truckFilter() const { return _truckFilter; }
    int truckSteps() const { return _truckSteps; }
    bool truckWrecked() const { return _truckFilter < TRUCK_WRECK_LINE; }
    // None once the level has returned to the menu.
    const pf::Timer* tick() const { return _timer; }
    // The truck's wear for one reading (also what tests feed it).
    void truckDamage(double crush);

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override { runBoxRule(boxRule()); }
    void levelRules() override;
    void onReturn() override;

private:
    void truckCoin(int kind);

    pf::Timer* _timer = nullptr;
    std::shared_ptr<Chests> _coins;  // pays the truck's coins: by kind alone
    pf::BitmapPtr _puskaImg;
    bool _zaryajeno = true;
    pf::phys::BodyPtr _snarad;
    int _zaradTimer = 0;
    pf::phys::BodyPtr _truck, _truckWhl1, _truckWhl2;
    pf::BitmapPtr _truckImg, _truckWhl1Img, _truckWhl2Img;
    int _truckDamage = 0;
    double _truckFilter = 1;
    int _truckSteps = 0;
    long long _truckStep = -1;  // physics step whose truck reading was counted
};
