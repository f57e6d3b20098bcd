#pragma once

#include <memory>
#include <vector>

#include "NewLevels/EndlessTemplate.h"
#include "NewLevels/GuardPowerUp.h"
#include "other/NapeTramplins.h"
#include "other/hazards/Mines.h"

// Endless level 6, "winter": an icy road with a row of snowdrifts, an icicle dropped onto the
// car again and again, heavier each time, sand pebbles, a boulder mine, the guard pick-up and a
// gift chest.
class NewL6 : public EndlessTemplate {
public:
    static constexpr int BOX_COUNT = 6;    // pebbles
    static constexpr int DRIFTS = 5;
    // The icicle falls at 400 px/s for every unit of its mass, up to this: faster drops would
    // only hit harder than any car can take, at the cost of the physics' sub-steps.
    static constexpr double MAX_ICICLE_SPEED = 8000;

    explicit NewL6(int carNumber);
    static EndlessParams levelParams();

    const std::vector<std::shared_ptr<NapeTramplins>>& snowdrifts() const { return _massKam; }
    const pf::phys::BodyPtr& icicle() const { return _icicle; }
    const pf::BitmapPtr& icicleImg() const { return _icicleImg; }
    const std::shared_ptr<Mines>& boulderMine() const { return _mine1; }
    const GuardPowerUp* guard() const { return _guard.get(); }
    int chestReturns() const { return _boxCount; }

private:
    void resetAttempt() override { _boxCount = 0; }
    void createRoadPieces() override;
    void createObjekts() override;
    void refreshOwnImg() override;
    void tickPickups() override;
    void obstacleTests() override {}
    void slowBeforeRecycle() override;
    void recycle() override;
    void slowAfterWave() override;
    void chestReturned() override { ++_boxCount; }
    bool damageGateOpen() const override { return car() && _guard && _guard->damageGateOpen(); }
    void dropOwn() override;

    void dropIcicle();
    void pebbles();

    std::vector<std::shared_ptr<NapeTramplins>> _massKam;
    pf::phys::BodyPtr _icicle;
    pf::BitmapPtr _icicleImg;
    std::shared_ptr<Mines> _mine1;
    std::unique_ptr<GuardPowerUp> _guard;
    int _boxCount = 0;
};
