#pragma once

#include <memory>

#include "NewLevels/EndlessTemplate.h"
#include "levels/PlankTrack.h"
#include "other/hazards/Mines.h"

// Endless level 7, "the mountain ridge": steel road, a track of 64 planks over random hills that
// comes back ahead of the car once passed, a rockfall of steel stones, a boulder mine and a chest
// that grows heavier with its returns.
class NewL7 : public EndlessTemplate {
public:
    static constexpr int BOX_COUNT = 8;     // stones
    static constexpr int LIFT_EVERY = 15;   // slow ticks between rock lifts and track moves

    explicit NewL7(int carNumber);
    static EndlessParams levelParams();

    const plank::Track& track() const { return _track; }
    const std::shared_ptr<Mines>& boulderMine() const { return _mine1; }
    int chestReturns() const { return _boxCount; }
    int conter() const { return _conter; }

private:
    void resetAttempt() override;
    void createCourse() override;
    void createObjekts() override;
    void obstacleTests() override {}
    void recycle() override;
    void slowAfterWave() override;
    void chestReturned() override { ++_boxCount; }
    bool damageGateOpen() const override { return car() && _conter > 2; }
    void dropOwn() override;

    void stones();

    plank::CourseRandom _dice{7007};
    plank::Track _track;
    std::shared_ptr<Mines> _mine1;
    int _boxCount = 0;
    int _conter = 0;
};
