#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "levels/TuningZone.h"
#include "other/NapeTramplins.h"

// Ordinary level 4, "Тюнинг": the leapfrog road of the endless levels with a finish line, a
// roadside garage whose tuning zone sells upgrades to light cars (the level restarts with the
// upgraded car), four box waves thrown ahead, and one chest held ahead of the car.
class Level4_2 : public EndlessTemplate {
public:
    static constexpr int WIDTH = 28000, HEIGHT = 450;
    static constexpr int BOX_COUNT = 5;   // waves are made while fewer have been
    static constexpr int GARAGE_X = 1540;

    explicit Level4_2(int carNumber);
    ~Level4_2() override;

    // What tests and tools look at.
    int boxCount() const { return _boxCount; }
    CarTuning* tuningPanel() const { return _zone ? _zone->panel() : nullptr; }
    const std::shared_ptr<NapeTramplins>& garage() const { return _tramp; }
    const pf::BitmapPtr& distantStrip() const { return _backSmall; }

private:
    void resetAttempt() override;
    void createBehindStrips() override;
    void afterCreateAuto() override;
    void createObjekts() override;
    void slowLast() override;
    void frameStrips(double carX) override;
    void frameAfter() override;
    void dropOwn() override;

    void panelPoll();

    int _boxCount = 0;
    std::shared_ptr<NapeTramplins> _tramp;
    pf::BitmapPtr _backSmall;
    std::unique_ptr<TuningZone> _zone;
    bool _restartDue = false;  // a purchase closed the panel: restart once the pause is over
    pf::Subscription _panelSub;
};
