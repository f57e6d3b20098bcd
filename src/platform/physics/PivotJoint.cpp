/*
 * Sets up the solver constraint behind a joint of two bodies, or of one body and a static anchor.
 * The constructor cleans its input and allocates the constraint once; the setters keep their
 * values in the joint and copy them into the constraint when there is one. Putting it into the
 * solver and taking it out again is left to the space.
 */
#include "platform/physics/PivotJoint.h"

#include <algorithm>
#include <utility>

#include "platform/physics/Body.h"
#include "platform/physics/ChipmunkPrivate.h"

namespace pf::phys {

using detail::finite;

JointPtr PivotJoint::create(BodyPtr bodyA, BodyPtr bodyB, Vec2 anchorA, Vec2 anchorB) {
    return std::make_shared<PivotJoint>(Key{}, std::move(bodyA), std::move(bodyB), anchorA, anchorB);
}

PivotJoint::PivotJoint(Key, BodyPtr bodyA, BodyPtr bodyB, Vec2 anchorA, Vec2 anchorB) {
    // A lone body becomes A and takes its anchor along, so only B can stand for the static world.
    if (!bodyA && bodyB) {
        std::swap(bodyA, bodyB);
        std::swap(anchorA, anchorB);
    }
    a_ = std::move(bodyA);
    b_ = std::move(bodyB);
    anchorA_ = finite(anchorA) ? anchorA : Vec2{};
    anchorB_ = finite(anchorB) ? anchorB : Vec2{};
    // c_ stays null here, and refreshJoint never activates a joint without it.
    if (!a_ || a_ == b_) return;  // never solved
    cpBody* other = b_ ? b_->cp() : (world_ = cpBodyNewStatic());
    c_ = detail::newPivot(a_->cp(), other, detail::toCp(anchorA_), detail::toCp(anchorB_));
}

PivotJoint::~PivotJoint() {
    // A space holds the joints that are in it, so a joint is never destroyed while Chipmunk uses it.
    if (c_) detail::freePivot(c_);
    if (world_) cpBodyFree(world_);
}

void PivotJoint::setSoft(double frequencyHz, double damping) {
    if (!finite(frequencyHz) || frequencyHz <= 0.0 || !finite(damping)) return;
    soft_ = true;
    frequency_ = frequencyHz;
    damping_ = std::max(0.0, damping);
    if (c_) {
        c_->soft = true;
        c_->frequency = frequency_;
        c_->damping = damping_;
    }
}

void PivotJoint::setStiff() {
    soft_ = false;
    if (c_) c_->soft = false;
}

void PivotJoint::setIgnoreCollision(bool ignore) {
    ignoreCollision_ = ignore;
    if (c_) c_->base.collideBodies = ignore ? cpFalse : cpTrue;
}

}  // namespace pf::phys
