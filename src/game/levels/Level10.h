#pragma once

#include "levels/LevelTemplate.h"

// "Грузовик": a long plank track on which a self-driving truck runs ahead of the car with a big
// chest on a soft joint at its rear; eight loose boxes lie half-way along.
class Level10 : public LevelTemplate {
public:
    static constexpr int WIDTH = 48000;
    static constexpr double BOX_COUNT = 8;
    static constexpr double DSK_COUNT = 246;
    static inline const ChestRule CHEST{.kind = 3, .mass = 12, .gravMass = 12, .knockCoin = 1, .knockDx = -20,
                                        .knockSpread = 60, .breakCoins = {{3, 20}},
                                        .brokenPicture = "Chest3DesImg", .brokenDy = 0, .brokenAlpha = 0.9};
    static inline const BoxRule BOXES{};

    // The truck: it drives itself while slower than TRUCK_FAST and less than TRUCK_LEAD ahead.
    static constexpr double TRUCK_X = 1100, TRUCK_Y = 200;
    static constexpr double TRUCK_FAST = 1200, TRUCK_LEAD = 1000;
    static constexpr double REAR_GAIN = 6, FRONT_GAIN = 1;
    // Fastest spin the rule drives a wheel to: a little past what rolls the truck at TRUCK_FAST.
    static constexpr double SPIN_MARGIN = 1.3;
    static constexpr int STALL_FRAMES = 180;   // this long under STALL_SPEED: the truck has stalled
    static constexpr double STALL_SPEED = 20;
    static constexpr double COAST_DECAY = 1.02;  // a truck whose rule has stopped rolls down
    static constexpr pf::phys::Vec2 FRONT_ANCHOR{126, 40}, REAR_ANCHOR{-55, 48}, CHEST_ANCHOR{-165, -48};
    static constexpr pf::phys::Vec2 FRONT_START{1150, HEIGHT / 1.4}, REAR_START{1050, HEIGHT / 1.4};
    static constexpr pf::phys::Vec2 CHEST_START{950, 180};

    // Why the truck no longer drives itself. Passed by the car it races on, behind it.
    enum class TruckStop { None, Stalled, Flipped, Finished };

    explicit Level10(int carNumber);
    static LevelParams levelParams();

    const pf::phys::BodyPtr& truck() const { return _truck; }
    const pf::phys::BodyPtr& truckWhl1() const { return _truckWhl1; }
    const pf::phys::BodyPtr& truckWhl2() const { return _truckWhl2; }
    const pf::BitmapPtr& truckImg() const { return _truckImg; }
    TruckStop truckStop() const { return _truckStop; }
    double topSpin(const pf::phys::BodyPtr& wheel) const;

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override { runBoxRule(BOXES); }
    void levelRules() override;

private:
    void truckRule();

    pf::phys::BodyPtr _truck, _truckWhl1, _truckWhl2;
    pf::BitmapPtr _truckImg, _truckWhl1Img, _truckWhl2Img;
    TruckStop _truckStop = TruckStop::None;
    int _slowFrames = 0;
};
