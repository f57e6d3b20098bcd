#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// A rival car in the look of car 3, recoloured, that drives right on its own 200 ms timer at the
// drive setting the level gives it. Its summed crush readings darken it in two bands and past
// 80000 blow it up into invisible shrapnel; it comes back 3000 further on in a new colour.
//
// The level adds it to its world layer at (0, 0); its bodies, joints and shrapnel go into the
// level's space, which the level clears. It runs its timer and per-frame work until it leaves the
// display.
class Enemy : public pf::Sprite {
public:
    static constexpr double TIMER_MS = 200;
    static constexpr int START_SPD = 24;
    static constexpr double COUNTED = 5000;   // readings below this count nothing
    static constexpr int BAND1 = 15000, BAND2 = 60000, BLAST = 80000;
    static constexpr int OSKOL_COUNT = 8;
    static constexpr double JUMP = 3000;      // a blast puts the car this far further on
    static constexpr double PICTURE_DX = 12;  // pictures stand this far right of their bodies

    // What one reading does to the sum.
    enum class Effect { None, Band1, Band2, Blast };
    struct Reading {
        int sum;        // the sum after the reading (before a blast resets it)
        Effect effect;
    };
    // The damage rule's arithmetic: a reading below COUNTED (or NaN) leaves the sum as it was.
    static Reading addReading(int sum, double crush);

    Enemy(pf::phys::SpacePtr space, unsigned int num);
    ~Enemy() override;

    void setSpd(int v) { _enemySpd = v; }
    int getPositionx() const;
    // Respawns the car at x: a new colour, its damage cleared, upright and slowed.
    void setPositionx(int x);

    // What tests, tools and the level look at.
    int spd() const { return _enemySpd; }
    int damage() const { return _enemyDamage; }
    int blasts() const { return _blasts; }
    std::uint32_t color() const { return _rColor; }
    const pf::phys::BodyPtr& carcase() const { return _carcase; }
    const pf::phys::BodyPtr& wheel1() const { return _wheel1; }
    const pf::phys::BodyPtr& wheel2() const { return _wheel2; }
    const pf::BitmapPtr& carcaseImg() const { return _carcaseImg; }
    const std::vector<pf::phys::BodyPtr>& shrapnel() const { return _massOskol; }
    // Explosion pictures still in the container (each leaves once faded).
    std::size_t explosionCount() const;
    unsigned oskolTime() const { return _oskolTime; }
    bool running() const { return _timer1 != nullptr; }

    // The damage rule for one reading of the carcase (the frame work calls it once per step).
    void carDamage(double crush);
    // One tick of the 200 ms timer.
    void timer1Handler();

private:
    void enterFrameHandler();
    void removeHandler();
    bool leftDisplay();
    void blast();
    void newColor();
    void shade(double brightness, double saturation);
    void jumpTo(double carcaseX, double wheel1X, double wheel2X);
    void explosion();

    pf::phys::SpacePtr _space;
    unsigned int _num;
    pf::BitmapPtr _carcaseImg, _wheel1Img, _wheel2Img;
    pf::phys::BodyPtr _carcase, _wheel1, _wheel2;
    pf::phys::JointPtr _joint1, _joint2;
    int _enemySpd = START_SPD;
    int _enemyDamage = 0;
    int _blasts = 0;
    std::uint32_t _rColor = 0xFFFF33;
    std::vector<pf::phys::BodyPtr> _massOskol;
    std::vector<pf::phys::Vec2> _parked;  // where parked pieces are held
    unsigned _countOskol = 0;
    unsigned _oskolTime = 0;
    std::unique_ptr<pf::Timer> _timer1;
    long long _readStep = -1;  // the physics step whose reading was last counted
    bool _placed = false;
    pf::Subscription _frameSub, _removeSub;
};
