#pragma once
// A pivot joint between two bodies at an anchor on each (body-local coordinates, from the origin).
// Stiff by default; soft makes it a spring-damper solved implicitly (frequency in Hz, damping ratio).
// A joint is solved only while it and both its bodies are in the same space.

#include "platform/physics/Types.h"

struct cpBody;

namespace pf::phys {

namespace detail {
struct PivotConstraint;
}

class PivotJoint {
    struct Key {};

public:
    static constexpr double kDefaultFrequency = 10.0;
    static constexpr double kDefaultDamping = 1.0;

    // bodyB may be null: anchorB is then a point of the static world.
    static JointPtr create(BodyPtr bodyA, BodyPtr bodyB, Vec2 anchorA, Vec2 anchorB);
    PivotJoint(Key, BodyPtr bodyA, BodyPtr bodyB, Vec2 anchorA, Vec2 anchorB);
    ~PivotJoint();
    PivotJoint(const PivotJoint&) = delete;
    PivotJoint& operator=(const PivotJoint&) = delete;

    // Non-positive or non-finite frequencies are ignored; a negative damping counts as 0.
    void setSoft(double frequencyHz = kDefaultFrequency, double damping = kDefaultDamping);
    void setStiff();
    bool soft() const { return soft_; }
    double frequency() const { return frequency_; }
    double damping() const { return damping_; }

    // True: the two joined bodies do not collide with each other.
    void setIgnoreCollision(bool ignore);
    bool ignoreCollision() const { return ignoreCollision_; }

    const BodyPtr& bodyA() const { return a_; }
    const BodyPtr& bodyB() const { return b_; }
    Vec2 anchorA() const { return anchorA_; }
    Vec2 anchorB() const { return anchorB_; }

    // Listed in a space; and actually solved there (both bodies in that space too).
    bool inSpace() const { return space_ != nullptr; }
    bool active() const { return active_; }

private:
    friend class Space;

    BodyPtr a_;
    BodyPtr b_;
    Vec2 anchorA_{};
    Vec2 anchorB_{};
    bool soft_ = false;
    double frequency_ = kDefaultFrequency;
    double damping_ = kDefaultDamping;
    bool ignoreCollision_ = false;
    detail::PivotConstraint* c_ = nullptr;
    cpBody* world_ = nullptr;  // the static anchor when bodyB is null
    Space* space_ = nullptr;
    bool active_ = false;
};

}  // namespace pf::phys
