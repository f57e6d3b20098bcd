#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "other/NapeTramplins.h"
#include "other/hazards/Enemy.h"

// Endless level 4, "in the city": a rival car drives ahead, crawling before the road bump and
// stopping before the big chest, and is put back ahead once the car has left it behind; the bump
// is moved ahead once passed; the chest, made far behind, comes into play after a long drive and
// is made larger and heavier after every return. A distant skyline lies behind the two strips.
class NewL4 : public EndlessTemplate {
public:
    static constexpr int HEIGHT = 450;
    static constexpr int CRAWL = 1, STOP = 0, DRIVE = 24;
    // Chest growth per return, kept for this many returns: past it a chest would stand taller
    // than any car can get over and would no longer fit between the leaps of the ground.
    static constexpr int GROWTH_CAP = 25;

    explicit NewL4(int carNumber);

    // The rival car's drive setting at position r, with the bump at b and the chest at chestX
    // (none: no chest).
    static int steer(double r, double b, const double* chestX);

    // What tests look at.
    int chestReturns() const { return _boxCount; }
    int conter() const { return _conter; }
    const std::shared_ptr<Enemy>& enemyCar() const { return _enemyCar; }
    const std::shared_ptr<NapeTramplins>& tramp() const { return _tramp; }
    const pf::BitmapPtr& backSmall() const { return _backSmall; }
    double b3X() const { return _b3X; }

private:
    void resetAttempt() override;
    void createBehindStrips() override;
    void afterCreateAuto() override;
    void createObjekts() override;
    void recycle() override;
    void slowAfterWave() override;
    void frameStrips(double carX) override;
    void chestReturned() override { ++_boxCount; }
    bool damageGateOpen() const override { return car() && _conter > 2; }
    void dropOwn() override;

    std::shared_ptr<NapeTramplins> _tramp;
    std::shared_ptr<Enemy> _enemyCar;
    int _boxCount = 0;
    int _conter = 0;
    pf::BitmapPtr _backSmall;
    double _b3X = 0;
};
