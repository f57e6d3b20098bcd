#pragma once

#include <memory>

#include "levels/LevelTemplate.h"
#include "other/Chests.h"

// "Опасный подъем": a climb of 87 planks in three ever steeper flights, ten bouncy stones that
// fall on it and are put back ahead of the car, a camera that follows the car up.
class Level18 : public LevelTemplate {
public:
    static constexpr int WIDTH = 45500;
    static constexpr double BOX_COUNT = 10;

    // One flight of the climb: plank n's unrotated top-left corner is (x + dx n, y + dy n).
    struct Flight {
        int planks;
        double x, y, dx, dy, angle;
        const char* picture;
        double picW;
    };
    static const Flight& flight(int i);  // 0 to 2; flight 3 starts from flight 2's last plank
    // Centre of plank n of flight f.
    static pf::phys::Vec2 plankCentre(int f, int n);

    struct StoneValues {
        double recycleBehind = 500, recycleBelow = 450;   // how far the car may leave a stone
        double aheadBase = 400, aheadSpan = 5000, above = 300;
        double knockAbove = 60000, breakAt = 90000;
        double recycleWiderThan = 10, breakWiderThan = 6;
        // Put back 300 px above the car but up to 5000 px ahead of it, a stone can land under
        // the climb and fall the whole height again: kept, its velocity would grow without end.
        bool keepVelocity = false;
    };

    explicit Level18(int carNumber);
    static LevelParams levelParams();
    // A stone's size after a break.
    static int brokenSize(double width) { return static_cast<int>(2 + width / 4); }

    static StoneValues stoneValues;

protected:
    void createWalls() override;
    void createObjekts() override;
    void refreshBox() override;

private:
    std::shared_ptr<Chests> _coinMaker;
};
