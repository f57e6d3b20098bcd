/*
 * Runs the simulation: it tracks which bodies and joints are in a space, mirrors them into
 * Chipmunk and advances them in fixed steps. A step first picks a number of sub-steps from the
 * fastest bodies that may hit something, then solves each one, collecting contact and joint
 * impulses as it goes. Those sums give every body its crush value and stay readable through
 * impulsesOn until the next step. The space_ pointers, the two lists and Chipmunk's own contents
 * must change together, so membership goes through add, remove and clear.
 */
#include "platform/physics/Space.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/ChipmunkPrivate.h"

namespace pf::phys {

namespace {
// Debug builds of the physics library print a banner on the terminal when the first space is
// made; the player's terminal stays quiet (its assertions still go to stderr).
cpSpace* newQuietSpace() {
    // Set before the attempt, so stdout is redirected at most once per process even if the
    // redirection fails.
    static bool quieted = false;
    if (quieted) return cpSpaceNew();
    quieted = true;
    // Text already buffered must reach the real stdout before the descriptor is switched.
    std::fflush(stdout);
    int saved = ::dup(STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    // Without both descriptors stdout could not be restored, so the space is made with the output
    // left alone.
    if (saved < 0 || null < 0) {
        if (saved >= 0) ::close(saved);
        if (null >= 0) ::close(null);
        return cpSpaceNew();
    }
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    cpSpace* space = cpSpaceNew();
    // The banner may still sit in the stdio buffer; it has to be written while stdout points at
    // /dev/null, or it would appear after the switch back.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return space;
}
}  // namespace

using detail::finite;
using detail::PivotConstraint;
using detail::ShapeRec;

namespace {

// Below this tangential speed at the contact points (px/s) two surfaces count as sticking and take
// the static friction; above it they slide and take the dynamic one. 5 px/s is 1/12 px a frame:
// unseen, yet above the slip a resting body picks up when it loses touch for a sub-step.
constexpr double kStickSpeed = 5.0;

Body* bodyOf(const cpBody* body) { return static_cast<Body*>(body->userData); }

// The contact rules, applied to every contact pair before Chipmunk solves it.
cpBool contactRules(cpArbiter* arb, cpSpace*, cpDataPointer) {
    const auto* sa = static_cast<const ShapeRec*>(arb->a->userData);
    const auto* sb = static_cast<const ShapeRec*>(arb->b->userData);
    // Shapes without a record keep the friction and elasticity that Chipmunk has worked out
    // itself.
    if (!sa || !sb) return cpTrue;
    // The mean may be negative, because a very dull material can outweigh the other: -1.0 and 0.4
    // give -0.3, clamped to 0.
    arb->e = std::clamp((sa->elasticity + sb->elasticity) * 0.5, 0.0, 1.0);
    cpBody* a = arb->body_a;
    cpBody* b = arb->body_b;
    const cpVect tangent = cpvperp(arb->n);
    double slip = 0.0;
    for (int i = 0; i < arb->count; ++i) {
        const cpContact& c = arb->contacts[i];
        // The fastest contact point decides, so a body that pivots on one corner while another
        // slides counts as sliding.
        slip = std::max(slip, std::fabs(cpvdot(relative_velocity(a, b, c.r1, c.r2), tangent)));
    }
    // The product of the roots is the geometric mean: static values 1.4 and 0.38 give sqrt(0.532),
    // about 0.73. The choice is made afresh in each sub-step, and a slip of exactly kStickSpeed
    // still sticks.
    arb->u = slip > kStickSpeed ? sa->sqrtDynamic * sb->sqrtDynamic : sa->sqrtStatic * sb->sqrtStatic;
    return cpTrue;
}

cpBool acceptContact(cpArbiter*, cpSpace*, cpDataPointer) { return cpTrue; }
void ignoreContact(cpArbiter*, cpSpace*, cpDataPointer) {}

struct SweepQuery {
    const cpBody* self;
    bool dynamicOnly;  // a kinematic body meets only dynamic ones
    bool found;
};

void sweepHit(cpShape* shape, void* data) {
    auto* q = static_cast<SweepQuery*>(data);
    // The body's own shapes lie inside its swept box; without this test every sweep would report a
    // hit.
    if (shape->body == q->self) return;
    if (q->dynamicOnly && cpBodyGetType(shape->body) != CP_BODY_TYPE_DYNAMIC) return;
    q->found = true;
}

}  // namespace

SpacePtr Space::create(Vec2 gravity) { return std::make_shared<Space>(gravity); }

Space::Space(Vec2 gravity) {
    cp_ = newQuietSpace();
    cpSpaceSetIterations(cp_, kIterations);
    cpSpaceSetCollisionSlop(cp_, 0.1);
    cpSpaceSetDamping(cp_, 1.0);
    // An infinite threshold keeps bodies from falling asleep.
    cpSpaceSetSleepTimeThreshold(cp_, INFINITY);
    // setGravity ignores values that are not finite, so without this fallback a bad argument would
    // leave Chipmunk's initial zero gravity.
    setGravity(finite(gravity) ? gravity : Vec2{0.0, 900.0});
    // Written into the space's own default handler: asking Chipmunk for it would switch on its
    // wildcard handlers, two more hash look-ups per contact pair and sub-step.
    cpCollisionHandler* handler = &cp_->defaultHandler;
    handler->beginFunc = acceptContact;
    handler->preSolveFunc = contactRules;
    handler->postSolveFunc = ignoreContact;
    handler->separateFunc = ignoreContact;
    // A Chipmunk constraint needs two bodies. These only fill that place, as the rolling
    // constraint takes the real bodies from the contact pairs.
    rollingA_ = cpBodyNewStatic();
    rollingB_ = cpBodyNewStatic();
    rolling_ = detail::newRolling(cp_, rollingA_, rollingB_);
    // Added before any joint, so it stays first in the constraint list and runs directly after the
    // contacts, whose normal impulses it reads.
    cpSpaceAddConstraint(cp_, detail::rollingBase(rolling_));
}

Space::~Space() {
    // Bodies and joints are shared and may outlive the space, so they are released first; their
    // space_ pointers would dangle otherwise. The rolling constraint is then unlinked from its two
    // anchors, which is why those are freed after it.
    clear();
    cpSpaceRemoveConstraint(cp_, detail::rollingBase(rolling_));
    detail::freeRolling(rolling_);
    cpBodyFree(rollingA_);
    cpBodyFree(rollingB_);
    cpSpaceFree(cp_);
}

Vec2 Space::gravity() const { return detail::fromCp(cpSpaceGetGravity(cp_)); }

void Space::setGravity(Vec2 gravity) {
    if (finite(gravity)) cpSpaceSetGravity(cp_, detail::toCp(gravity));
}

// ---------------------------------------------------------------------------------------------
// Membership. Everything that Chipmunk holds is tracked here, so it is never asked to add what it
// has or to remove what it has not (Debian's build aborts on either).

void Space::add(const BodyPtr& body) {
    if (!body || body->space_ == this) return;
    // A body is in one space at a time; the old space must let go of its Chipmunk objects before
    // this one takes them.
    if (body->space_) body->space_->remove(body);
    bodies_.push_back(body);
    body->space_ = this;
    body->crush_ = 0.0;
    cpSpaceAddBody(cp_, body->cp_);
    for (auto& rec : body->shapes_) cpSpaceAddShape(cp_, rec->cp);
    if (body->fixed_) attachPin(*body);
    // A joint may have been added before its bodies, and starts to work once the last of them
    // arrives.
    for (const JointPtr& j : joints_) {
        if (j->a_ == body || j->b_ == body) refreshJoint(*j);
    }
}

void Space::remove(const BodyPtr& body) {
    if (!body || body->space_ != this) return;
    // This clears space_, which is what makes refreshJoint below switch the body's joints off.
    // They stay listed and resume when the body is added again.
    detachBody(*body);
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    for (const JointPtr& j : joints_) {
        if (j->a_ == body || j->b_ == body) refreshJoint(*j);
    }
}

bool Space::contains(const BodyPtr& body) const { return body && body->space_ == this; }

void Space::detachBody(Body& body) {
    detachPin(body);
    for (auto& rec : body.shapes_) cpSpaceRemoveShape(cp_, rec->cp);
    cpSpaceRemoveBody(cp_, body.cp_);
    body.space_ = nullptr;
    body.crush_ = 0.0;
}

void Space::add(const JointPtr& joint) {
    if (!joint || joint->space_ == this) return;
    if (joint->space_) joint->space_->remove(joint);
    joints_.push_back(joint);
    joint->space_ = this;
    refreshJoint(*joint);
}

void Space::remove(const JointPtr& joint) {
    if (!joint || joint->space_ != this) return;
    // Cleared before the refresh so that the joint counts as unwanted and its constraint leaves
    // Chipmunk.
    joint->space_ = nullptr;
    refreshJoint(*joint);
    joints_.erase(std::find(joints_.begin(), joints_.end(), joint));
}

bool Space::contains(const JointPtr& joint) const { return joint && joint->space_ == this; }

// Brings Chipmunk in line with the current membership. active_ records whether the constraint is
// in there, so repeated calls do nothing and callers can refresh after any change.
void Space::refreshJoint(PivotJoint& joint) {
    const bool want = joint.c_ && joint.space_ == this && joint.a_ && joint.a_->space_ == this &&
                      (!joint.b_ || joint.b_->space_ == this);
    if (want == joint.active_) return;
    if (want) {
        // Impulses from an earlier stay would otherwise be re-applied as a warm start and kick the
        // bodies.
        joint.c_->jAcc = cpvzero;
        joint.c_->stepImpulse = cpvzero;
        joint.c_->solvable = false;
        cpSpaceAddConstraint(cp_, &joint.c_->base);
    } else {
        cpSpaceRemoveConstraint(cp_, &joint.c_->base);
    }
    joint.active_ = want;
}

void Space::attachPin(Body& body) {
    if (body.pin_) return;
    if (!body.pinWorld_) body.pinWorld_ = cpBodyNewStatic();
    // Chipmunk's p is the centre of mass in world coordinates. The new static anchor sits at the
    // origin, so the same point serves as its local anchor and the pin starts without any
    // separation to correct.
    body.pin_ = detail::newPivot(body.cp_, body.pinWorld_, body.cp_->cog, body.cp_->p);
    cpSpaceAddConstraint(cp_, &body.pin_->base);
}

void Space::detachPin(Body& body) {
    if (!body.pin_) return;
    cpSpaceRemoveConstraint(cp_, &body.pin_->base);
    detail::freePivot(body.pin_);
    // pinWorld_ is kept, and the next attachPin uses it again.
    body.pin_ = nullptr;
}

void Space::clear() {
    // Joints go first, while their bodies are still in the space. Only the flags change inside the
    // loops; the lists are emptied afterwards, so iteration stays valid.
    for (const JointPtr& j : joints_) {
        j->space_ = nullptr;
        refreshJoint(*j);
    }
    joints_.clear();
    for (const BodyPtr& b : bodies_) detachBody(*b);
    bodies_.clear();
    pairs_.clear();
}

// ---------------------------------------------------------------------------------------------
// Stepping.

bool Space::sweepMeetsOthers(const Body& body) const {
    if (body.shapes_.empty()) return false;
    cpBB bb = cpShapeCacheBB(body.shapes_.front()->cp);
    for (const auto& rec : body.shapes_) bb = cpBBMerge(bb, cpShapeCacheBB(rec->cp));
    const cpVect move = cpvmult(body.cp_->v, kStepSeconds);
    const double spin = std::fabs(body.cp_->w) * body.spinExtent_ * kStepSeconds;
    cpBB swept = cpBBMerge(bb, cpBBOffset(bb, move));
    // Turning can carry outlying points beyond the moved box, so it grows on all sides by the arc
    // the farthest point covers: 6 rad/s at 20 px over 1/60 s adds 2 px.
    swept = cpBBNew(swept.l - spin, swept.b - spin, swept.r + spin, swept.t + spin);
    SweepQuery q{body.cp_, body.type_ == BodyType::Kinematic, false};
    cpSpaceBBQuery(cp_, swept, CP_SHAPE_FILTER_ALL, sweepHit, &q);
    return q.found;
}

double Space::travelPerSubStep(const Body& body) {
    const double own = kThinTravelShare * body.thinExtent_;
    // Thin bodies get a shorter limit so that they do not skip through others. A body without
    // shapes has extent 0 and takes the general limit, which also avoids a division by zero in
    // plannedSubSteps.
    return own > 0.0 && own < kMaxTravelPerSubStep ? own : kMaxTravelPerSubStep;
}

int Space::plannedSubSteps() const {
    double need = 0.0;
    for (const BodyPtr& b : bodies_) {
        if (b->type_ == BodyType::Static) continue;
        const cpBody* c = b->cp_;
        const double travel = (cpvlength(c->v) + std::fabs(c->w) * b->spinExtent_) * kStepSeconds;
        const double subSteps = travel / travelPerSubStep(*b);
        // Cheap tests come before the space query, which runs just for bodies that would raise the
        // count. The negated comparisons also skip a NaN speed.
        if (!(subSteps > kBaseSubSteps) || !(subSteps > need)) continue;
        if (!sweepMeetsOthers(*b)) continue;
        need = subSteps;
    }
    if (!(need > kBaseSubSteps)) return kBaseSubSteps;
    // Rounded up so that no sub-step exceeds the wanted travel: a need of 9.2 asks for 10. The
    // upper bound caps the cost of a step, and faster bodies then travel farther per sub-step.
    return static_cast<int>(std::clamp(std::ceil(need), double(kBaseSubSteps), double(kMaxSubSteps)));
}

void Space::rescaleWarmStart(double ratio) {
    // Chipmunk scales the cached impulses it re-applies when the sub-step length changes, but not the
    // stored accumulators; scaling those here keeps the solver (and the impulses we read) consistent.
    cpArray* arbiters = cp_->arbiters;
    // A steady force gives an impulse proportional to the sub-step length, so when the length
    // halves, a stored impulse of 8 becomes 4.
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arb = static_cast<cpArbiter*>(arbiters->arr[i]);
        for (int k = 0; k < arb->count; ++k) {
            arb->contacts[k].jnAcc *= ratio;
            arb->contacts[k].jtAcc *= ratio;
        }
    }
    for (const JointPtr& j : joints_) {
        if (j->active_) j->c_->jAcc = cpvmult(j->c_->jAcc, ratio);
    }
    for (const BodyPtr& b : bodies_) {
        if (b->pin_) b->pin_->jAcc = cpvmult(b->pin_->jAcc, ratio);
    }
}

void Space::step() {
    ++stepCount_;
    const int n = plannedSubSteps();
    const double h = kStepSeconds / n;
    // curr_dt is still 0 before the first step, when nothing is cached yet.
    if (cp_->curr_dt > 0.0 && cp_->curr_dt != h) {
        rescaleWarmStart(h / cp_->curr_dt);
        // Chipmunk scales its warm start by the new length over curr_dt; setting it here makes
        // that factor 1, so the impulses are not scaled twice.
        cp_->curr_dt = h;
    }
    // Pairs and step impulses are sums over one step, so they restart here and not in the sub-step
    // loop.
    pairs_.clear();
    for (const JointPtr& j : joints_) {
        if (j->active_) j->c_->stepImpulse = cpvzero;
    }
    for (const BodyPtr& b : bodies_) {
        if (b->pin_) b->pin_->stepImpulse = cpvzero;
    }
    for (int i = 0; i < n; ++i) {
        cpSpaceStep(cp_, h);
        // Must follow each sub-step, because the next one overwrites the accumulators.
        gatherImpulses();
    }
    finishCrush();
    lastSubSteps_ = n;
}

void Space::gatherImpulses() {
    // Contact pairs: the impulse Chipmunk applied to body_b (body_a got its opposite), summed over the
    // sub-steps per pair. The arbiter's user data remembers the pair's slot for this step.
    cpArray* arbiters = cp_->arbiters;
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arb = static_cast<cpArbiter*>(arbiters->arr[i]);
        double jx = 0.0, jy = 0.0;
        const cpVect n = arb->n;
        for (int k = 0; k < arb->count; ++k) {
            const cpContact& c = arb->contacts[k];
            // Turns the normal and tangential parts into world axes. With n = (0, 1), jnAcc 3 and
            // jtAcc 2 the result is (-2, 3).
            jx += n.x * c.jnAcc - n.y * c.jtAcc;
            jy += n.y * c.jnAcc + n.x * c.jtAcc;
        }
        auto slot = reinterpret_cast<uintptr_t>(arb->data);
        // Slots count from 1, so null means none. A slot kept from an earlier step may now belong
        // to another pair or lie past the end, hence the check of the arbiter and both bodies
        // before it is used.
        if (slot == 0 || slot > pairs_.size() || pairs_[slot - 1].arb != arb || pairs_[slot - 1].a != arb->body_a ||
            pairs_[slot - 1].b != arb->body_b) {
            pairs_.push_back({arb, arb->body_a, arb->body_b, 0.0, 0.0});
            slot = pairs_.size();
            arb->data = reinterpret_cast<cpDataPointer>(slot);
        }
        pairs_[slot - 1].jx += jx;
        pairs_[slot - 1].jy += jy;
    }
    for (const JointPtr& j : joints_) {
        if (j->active_ && j->c_->solvable) j->c_->stepImpulse = cpvadd(j->c_->stepImpulse, j->c_->jAcc);
    }
    for (const BodyPtr& b : bodies_) {
        if (b->pin_ && b->pin_->solvable) b->pin_->stepImpulse = cpvadd(b->pin_->stepImpulse, b->pin_->jAcc);
    }
}

std::vector<Space::Impulse> Space::impulsesOn(const Body& body) const {
    std::vector<Impulse> out;
    // A body outside this space gets an empty list.
    if (body.space_ != this) return out;
    for (const Pair& p : pairs_) {
        if (p.b == body.cp_) out.push_back({bodyOf(p.a), false, {p.jx, p.jy}});
        else if (p.a == body.cp_) out.push_back({bodyOf(p.b), false, {-p.jx, -p.jy}});
    }
    for (const JointPtr& j : joints_) {
        if (!j->active_) continue;
        const cpVect J = j->c_->stepImpulse;
        // The stored impulse acts on B, so A receives its opposite; the null body of a world joint
        // stands for the static world.
        if (j->a_.get() == &body) out.push_back({j->b_.get(), true, {-J.x, -J.y}});
        else if (j->b_.get() == &body) out.push_back({j->a_.get(), true, {J.x, J.y}});
    }
    if (body.pin_) out.push_back({nullptr, true, {-body.pin_->stepImpulse.x, -body.pin_->stepImpulse.y}});
    return out;
}

void Space::finishCrush() {
    // All sums are zeroed before any adding, since one pair writes to two bodies.
    for (const BodyPtr& b : bodies_) {
        b->crushAbs_ = 0.0;
        b->crushX_ = 0.0;
        b->crushY_ = 0.0;
    }
    auto add = [](Body* body, double jx, double jy) {
        if (!body) return;  // Chipmunk's own static bodies
        body->crushAbs_ += std::sqrt(jx * jx + jy * jy);
        body->crushX_ += jx;
        body->crushY_ += jy;
    };
    for (const Pair& p : pairs_) {
        add(bodyOf(p.b), p.jx, p.jy);
        add(bodyOf(p.a), -p.jx, -p.jy);
    }
    for (const JointPtr& j : joints_) {
        if (!j->active_) continue;
        const cpVect J = j->c_->stepImpulse;
        add(j->a_.get(), -J.x, -J.y);
        add(j->b_.get(), J.x, J.y);
    }
    for (const BodyPtr& b : bodies_) {
        // The pinned body is A of its pivot, hence the minus signs.
        if (b->pin_) add(b.get(), -b->pin_->stepImpulse.x, -b->pin_->stepImpulse.y);
        const double m = b->mass();
        // Opposed impulses cancel in the vector sum but not in the sum of lengths. For mass 1, (0,
        // 10) and (0, -10) give 20 - 0 = 20, and 20 / (1/60) = 1200; a single push of 10 gives 10
        // - 10 = 0.
        const double spread = b->crushAbs_ - std::sqrt(b->crushX_ * b->crushX_ + b->crushY_ * b->crushY_);
        // Rounding can leave a tiny negative spread, which counts as 0, as does a body without
        // mass.
        b->crush_ = m > 0.0 && spread > 0.0 ? spread / (m * kStepSeconds) : 0.0;
    }
}

}  // namespace pf::phys
