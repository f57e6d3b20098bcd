#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "NewLevels/GuardPowerUp.h"
#include "other/hazards/Mines.h"

// Endless level 5, "the minefield": a boulder mine and a land mine kept ahead of the car, the
// guard pick-up, and a chest that comes in only far along and grows with every return.
class NewL5 : public EndlessTemplate {
public:
    explicit NewL5(int carNumber);
    static EndlessParams levelParams();

    const std::shared_ptr<Mines>& boulderMine() const { return _mine1; }
    const std::shared_ptr<Mines>& landMine() const { return _mine2; }
    const GuardPowerUp* guard() const { return _guard.get(); }
    int chestReturns() const { return _boxCount; }

private:
    void resetAttempt() override { _boxCount = 0; }
    void createObjekts() override;
    void tickPickups() override;
    void obstacleTests() override {}
    void recycle() override;
    void slowAfterWave() override;
    void chestReturned() override { ++_boxCount; }
    bool damageGateOpen() const override { return car() && _guard && _guard->damageGateOpen(); }
    void dropOwn() override;

    std::shared_ptr<Mines> _mine1, _mine2;
    std::unique_ptr<GuardPowerUp> _guard;
    int _boxCount = 0;
};
