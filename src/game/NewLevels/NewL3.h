#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "other/hazards/Verts.h"

// Endless level 3, "mechanisms": a big wooden gear floats spinning high above the road, drops as
// the car comes near and pays 100 when the car smashes it; smashed or left behind it floats
// ahead again, and the crush it takes wears down as the car drives on. A turning beam and a
// pendulum are put back ahead of the car once passed, the beam ever closer as the attempt goes on.
class NewL3 : public EndlessTemplate {
public:
    static constexpr int HEIGHT = 450;
    static constexpr int GEAR_HEALTH = 5000;
    static constexpr int GEAR_WORN = 1000;    // the wear stops here
    static constexpr double GEAR_SPIN = 50;
    static constexpr double GEAR_FALL = 24;   // gravity mass once it drops

    explicit NewL3(int carNumber);

    // How far ahead of the car the turning beam is put back at attempt count t.
    static double beamLead(int t) { return 1000 + 1200000.0 / (t == 0 ? 1 : t); }

    // What tests look at.
    const pf::phys::BodyPtr& gear() const { return _bar; }
    const pf::BitmapPtr& gearImg() const { return _barImage; }
    int gearHealth() const { return _barHealth; }
    int timeCount() const { return _timeCount; }
    const std::shared_ptr<Verts>& beam() const { return _vert1; }
    const std::shared_ptr<Verts>& pendulum() const { return _vert2; }

private:
    void createDecorations() override;
    void resetAttempt() override;
    void createObjekts() override;
    void refreshOwnImg() override;
    void obstacleTests() override;
    void slowBeforeRecycle() override;
    void recycle() override;
    void slowAfterWave() override;
    bool damageGateOpen() const override { return _bar && _timeCount > 2; }
    void dropOwn() override;

    void refreshBox();
    void floatGear(double x);

    pf::phys::BodyPtr _bar;
    pf::BitmapPtr _barImage;
    int _barHealth = GEAR_HEALTH;
    int _timeCount = 0;
    std::shared_ptr<Verts> _vert1, _vert2;
    std::shared_ptr<Chests> _coinMaker;
};
