#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "other/NapeTramplins.h"

// Endless level 1, "simple obstacles": a drifting cloud, a ramp pair moved ahead once passed, a
// chest held ahead of the car, four box waves per attempt, a metal ball that wears down, breaks
// and comes back bigger rolling at the car, and a speed pad that doubles the gas for a while.
class NewL1 : public EndlessTemplate {
public:
    static constexpr int HEIGHT = 450;
    static constexpr int BOX_COUNT = 5;         // waves are made while fewer have been
    static constexpr int BALL_HEALTH = 3000;
    static constexpr int BOOST_TICKS = 14;      // slow ticks a speed boost lasts

    explicit NewL1(int carNumber);

    // What tests look at.
    int boxCount() const { return _boxCount; }
    const pf::BitmapPtr& cloud() const { return _cloud1; }
    const std::shared_ptr<NapeTramplins>& tramp() const { return _tramp; }
    const pf::phys::BodyPtr& ball() const { return _bar; }
    const pf::BitmapPtr& ballImg() const { return _barImage; }
    int ballHealth() const { return _barHealth; }
    const pf::BitmapPtr& speedPad() const { return _spdUpImg; }
    int gasStep() const { return _spd; }
    int boostTicks() const { return _spdTime; }

private:
    void resetAttempt() override;
    void createDecorations() override;
    void createRoadPieces() override;
    void afterCreateAuto() override;
    void createObjekts() override;
    void refreshOwnImg() override;
    void tickBeforeLaw() override;
    void tickPickups() override;
    void obstacleTests() override;
    void slowBeforeRecycle() override;
    void recycle() override;
    void slowAfterWave() override;
    void dropOwn() override;

    void setGas(int spd);
    void smashBall();

    int _boxCount = 0;
    pf::BitmapPtr _cloud1;
    std::shared_ptr<NapeTramplins> _tramp;
    pf::phys::BodyPtr _bar;
    pf::BitmapPtr _barImage;
    int _barHealth = BALL_HEALTH;
    pf::BitmapPtr _spdUpImg;
    int _spd = 2;
    int _spdTime = 0;
    double _oldGMass = 0, _oldGMass2 = 0;
};
