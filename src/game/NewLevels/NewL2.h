#pragma once

#include <memory>
#include <vector>

#include "NewLevels/EndlessTemplate.h"
#include "other/NapeTramplins.h"

// Endless level 2, "rocket strike": a homing rocket waits in the air ahead of the car, dives at
// it trailing smoke and explodes on contact, when it rises or turns right, once it is past the
// car or when its counter runs out; every explosion flings the level's debris out of the blast and
// re-arms the rocket further ahead, a little heavier each time. A springboard and a chest are
// moved ahead of the car.
class NewL2 : public EndlessTemplate {
public:
    static constexpr int HEIGHT = 450;
    static constexpr int BOX_COUNT = 4;       // debris waves per attempt
    static constexpr int ARMED = 20;          // the rocket counter after arming
    static constexpr int BROUGHT_BACK = 12;   // ...after being brought back from far behind
    static constexpr int DIVES_BELOW = 7;     // the rocket dives (and smokes) below this count
    static constexpr int SMOKE_PUFFS = 6;
    static constexpr double MASS_CAP = 6;     // the rocket grows heavier only below this mass
    // The dive's pull is added every 250 ms and never damped; past this speed (px/s) it would
    // pass through the car or the road between two physics steps, so it is held there.
    static constexpr double MAX_DIVE_SPEED = 6000;

    explicit NewL2(int carNumber);

    // Where the rocket is re-armed for a carcase at x: height -1200 + x / 20, at most 200, and
    // 3000 + that height ahead of it.
    struct Arming {
        double x, y;
    };
    static Arming rearm(double carcaseX);
    // The explosion test of one drive tick.
    static bool explodes(double crush, int counter, double vx, double vy, double x, double carcaseX);
    // The rocket's mass after an explosion.
    static double grownMass(double mass) { return mass < MASS_CAP ? mass * 1.1 : mass; }

    // What tests look at.
    const pf::phys::BodyPtr& rocket() const { return _bar; }
    const pf::BitmapPtr& rocketImg() const { return _barImage; }
    int rocketCounter() const { return _barHealth; }
    int conter() const { return _conter; }
    int boxCount() const { return _boxCount; }
    const std::vector<pf::BitmapPtr>& smoke() const { return _massSmoke; }
    const std::shared_ptr<NapeTramplins>& tramp() const { return _tramp; }
    int explosions() const { return _explosions; }

private:
    void resetAttempt() override;
    void createRoadPieces() override;
    void createObjekts() override;
    void refreshOwnImg() override;
    void obstacleTests() override;
    void slowBeforeRecycle() override;
    void recycle() override;
    void slowAfterWave() override;
    void frameAfter() override;
    bool damageGateOpen() const override { return !massBody().empty() && _conter > 2; }
    void dropOwn() override;

    void debrisHook();
    void explosionTest();
    void explode();
    void rocketRule();

    int _conter = 0;
    int _boxCount = 0;
    pf::phys::BodyPtr _bar;
    pf::BitmapPtr _barImage;
    int _barHealth = ARMED;
    std::vector<pf::BitmapPtr> _massSmoke;
    int _iSmoke = 0;
    std::shared_ptr<NapeTramplins> _tramp;
    int _explosions = 0;  // in this attempt
};
