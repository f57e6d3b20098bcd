#pragma once

#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// A machine in the road that harms the car only through the physics: kind 1 a steel beam turning
// about a centre just under the road, kind 2 a pendulum (a beam pinned above the screen with a
// chain of four links and a heavy weight) whose weight clanks or booms when knocked.
//
// The level adds it to its world layer at (0, 0), so picture positions are world positions; its
// bodies and joints go into the level's space, which the level clears. It runs its own 100 ms
// timer and per-frame work until it leaves the display.
class Verts : public pf::Sprite {
public:
    static constexpr double TIMER_MS = 100;
    static constexpr double KNOCK_CRUSH = 100;  // a weight reading from this up is a knock

    enum class Knock { None, Clank, Boom };
    // The sound of a knock after n ticks of quiet (this tick included).
    static Knock knockSound(int n);

    Verts(pf::phys::SpacePtr space, unsigned int num);
    ~Verts() override;

    // Moves the mechanism along x; heights, speeds and spins stay.
    void setX(int x);
    // The beam's x, truncated; 0 for an unknown kind.
    int getX() const;

    // What tests, tools and the level's pictures look at.
    unsigned int kind() const { return _num; }
    const pf::phys::BodyPtr& beam() const { return _vert1; }
    const pf::BitmapPtr& beamImg() const { return _vert1Img; }
    const pf::BitmapPtr& metalImg() const { return _metalImg; }
    const std::vector<pf::phys::BodyPtr>& links() const { return _massBody; }
    const std::vector<pf::BitmapPtr>& linkImgs() const { return _massImg; }
    const pf::phys::BodyPtr& weight() const { return _gruz; }
    const pf::BitmapPtr& weightImg() const { return _gruzImg; }
    const std::vector<pf::phys::JointPtr>& joints() const { return _joints; }
    // Ticks of quiet since the last registered knock; -1 once the mechanism has stopped.
    int quietTicks() const { return _timerSlow ? _timerSlow->currentCount() : -1; }
    bool running() const { return _timerSlow != nullptr; }

    // The contact-sound rule for one weight reading (the 100 ms tick calls it).
    void knockRule(double crush);

private:
    void buildBeam(bool spinning);
    void buildPendulum();
    void enterFrameHandler();
    void timerSlowHandler();
    void removeHandler();
    bool leftDisplay();

    pf::phys::SpacePtr _space;
    unsigned int _num;
    pf::phys::BodyPtr _vert1;
    pf::BitmapPtr _vert1Img;
    pf::BitmapPtr _metalImg;
    std::vector<pf::phys::BodyPtr> _massBody;
    std::vector<pf::BitmapPtr> _massImg;
    pf::phys::BodyPtr _gruz;
    pf::BitmapPtr _gruzImg;
    std::vector<pf::phys::JointPtr> _joints;
    std::unique_ptr<pf::Timer> _timerSlow;
    long long _readStep = -1;  // the physics step whose weight reading was last counted
    bool _placed = false;      // has been in the display
    pf::Subscription _frameSub, _removeSub;
};
