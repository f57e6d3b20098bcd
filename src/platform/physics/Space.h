#pragma once
// The physics space: bodies, their shapes and joints, stepped by exactly 1/60 s per call.
//
// Each step is split into sub-steps: 4 (the count the game's constants were measured with), more
// when a body that is about to meet another shape would move more than kMaxTravelPerSubStep px, or
// more than kThinTravelShare of its own thinnest width, in one sub-step (Chipmunk has no continuous
// collision; this keeps fast bodies, and thin ones, from passing through thin planks). Bodies far
// from everything (falling without end) do not raise the count.
//
// Iteration is in insertion order everywhere and no wall clock or pointer order is used, so the same
// inputs give bit-identical results.

#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Types.h"

struct cpSpace;
struct cpBody;
struct cpArbiter;

namespace pf::phys {

namespace detail {
struct RollingConstraint;
}

class Space {
public:
    static constexpr int kBaseSubSteps = 4;
    static constexpr int kMaxSubSteps = 64;
    static constexpr double kMaxTravelPerSubStep = 4.0;  // px
    // A body's travel per sub-step is also kept under this share of its own thinnest width: a flat
    // 14 x 2 piece then meets a plank before its middle has passed the plank's.
    static constexpr double kThinTravelShare = 0.5;
    static constexpr int kIterations = 10;

    explicit Space(Vec2 gravity = {0.0, 900.0});
    static SpacePtr create(Vec2 gravity = {0.0, 900.0});
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    // Adding what is already in this space, or removing what is not, does nothing. A body or joint
    // in another space moves to this one. Removing a body leaves its joints listed here, but they are
    // not solved until the body is back.
    void add(const BodyPtr& body);
    void remove(const BodyPtr& body);
    bool contains(const BodyPtr& body) const;
    void add(const JointPtr& joint);
    void remove(const JointPtr& joint);
    bool contains(const JointPtr& joint) const;

    const std::vector<BodyPtr>& bodies() const { return bodies_; }
    const std::vector<JointPtr>& joints() const { return joints_; }

    // Advances by 1/60 s and updates every body's crush measure.
    void step();
    // Removes every body, shape and joint. Bodies keep their last position, rotation and velocities
    // (they are simply no longer simulated) and read a crush of 0.
    void clear();

    // What made up a body's crush in the last step: one entry per contact pair and per joint, the
    // impulse the body received from it summed over the sub-steps (for tracing, not for rules).
    struct Impulse {
        const Body* other;   // the other body of the pair or joint; null for the static world
        bool joint;          // a joint (or the fixed-position pin), else a contact pair
        Vec2 j;
    };
    std::vector<Impulse> impulsesOn(const Body& body) const;

    // Sub-steps used by the last step (0 before the first).
    int lastSubSteps() const { return lastSubSteps_; }
    // Steps taken since the space was made; clear() does not reset it. Rules that read crush
    // measures compare it to count each step's readings once.
    long long stepCount() const { return stepCount_; }
    // Sub-steps the next step would use, given the bodies' current velocities.
    int plannedSubSteps() const;
    // The most a body may move in one sub-step, px.
    static double travelPerSubStep(const Body& body);

private:
    friend class Body;

    struct Pair {
        cpArbiter* arb;
        cpBody* a;
        cpBody* b;
        double jx;
        double jy;
    };

    void detachBody(Body& body);
    void refreshJoint(PivotJoint& joint);
    void attachPin(Body& body);
    void detachPin(Body& body);
    bool sweepMeetsOthers(const Body& body) const;
    void rescaleWarmStart(double ratio);
    void gatherImpulses();
    void finishCrush();

    cpSpace* cp_ = nullptr;
    detail::RollingConstraint* rolling_ = nullptr;
    cpBody* rollingA_ = nullptr;
    cpBody* rollingB_ = nullptr;
    std::vector<BodyPtr> bodies_;
    std::vector<JointPtr> joints_;
    std::vector<Pair> pairs_;
    int lastSubSteps_ = 0;
    long long stepCount_ = 0;
};

}  // namespace pf::phys
