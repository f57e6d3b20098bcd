// Our own Chipmunk constraint classes: the pivot (stiff, or soft in the soft-step form) and the
// rolling friction of contacts that involve a circle.

#include <algorithm>
#include <numbers>

#include "platform/physics/ChipmunkPrivate.h"

namespace pf::phys::detail {

namespace {

PivotConstraint* asPivot(cpConstraint* c) { return reinterpret_cast<PivotConstraint*>(c); }

void pivotPreStep(cpConstraint* c, cpFloat dt) {
    PivotConstraint* j = asPivot(c);
    cpBody* a = c->a;
    cpBody* b = c->b;
    j->r1 = cpTransformVect(a->transform, cpvsub(j->anchorA, a->cog));
    j->r2 = cpTransformVect(b->transform, cpvsub(j->anchorB, b->cog));

    // Effective mass matrix, guarded: a pivot between two bodies of infinite mass (a wheel turned
    // static while pinned to the world, say) has none and simply does nothing.
    const cpVect r1 = j->r1, r2 = j->r2;
    const double ia = a->i_inv, ib = b->i_inv;
    const double mSum = a->m_inv + b->m_inv;
    const double k11 = mSum + r1.y * r1.y * ia + r2.y * r2.y * ib;
    const double k12 = -r1.x * r1.y * ia - r2.x * r2.y * ib;
    const double k22 = mSum + r1.x * r1.x * ia + r2.x * r2.x * ib;
    const double det = k11 * k22 - k12 * k12;
    if (!(det > 1e-300) || !std::isfinite(det)) {
        j->solvable = false;
        j->jAcc = cpvzero;
        return;
    }
    const double inv = 1.0 / det;
    j->k = cpMat2x2New(k22 * inv, -k12 * inv, -k12 * inv, k11 * inv);
    j->solvable = true;

    const cpVect separation = cpvsub(cpvadd(b->p, r2), cpvadd(a->p, r1));
    if (j->soft) {
        const double omega = 2.0 * std::numbers::pi * j->frequency;
        const double a1 = 2.0 * j->damping + dt * omega;
        const double a2 = dt * omega * a1;
        const double a3 = 1.0 / (1.0 + a2);
        j->massScale = a2 * a3;
        j->impulseScale = a3;
        j->bias = cpvmult(separation, -omega / a1);
    } else {
        j->massScale = 1.0;
        j->impulseScale = 0.0;
        j->bias = cpvclamp(cpvmult(separation, -bias_coef(c->errorBias, dt) / dt), c->maxBias);
    }
}

void pivotApplyCached(cpConstraint* c, cpFloat dtCoef) {
    PivotConstraint* j = asPivot(c);
    if (!j->solvable) return;
    j->jAcc = cpvmult(j->jAcc, dtCoef);
    apply_impulses(c->a, c->b, j->r1, j->r2, j->jAcc);
}

void pivotApplyImpulse(cpConstraint* c, cpFloat) {
    PivotConstraint* j = asPivot(c);
    if (!j->solvable) return;
    const cpVect vr = relative_velocity(c->a, c->b, j->r1, j->r2);
    cpVect impulse = cpvmult(cpMat2x2Transform(j->k, cpvsub(j->bias, vr)), j->massScale);
    impulse = cpvsub(impulse, cpvmult(j->jAcc, j->impulseScale));
    j->jAcc = cpvadd(j->jAcc, impulse);
    apply_impulses(c->a, c->b, j->r1, j->r2, impulse);
}

cpFloat pivotGetImpulse(cpConstraint* c) { return cpvlength(asPivot(c)->jAcc); }

const cpConstraintClass kPivotClass = {pivotPreStep, pivotApplyCached, pivotApplyImpulse, pivotGetImpulse};

}  // namespace

PivotConstraint* newPivot(cpBody* a, cpBody* b, cpVect anchorA, cpVect anchorB) {
    auto* p = new PivotConstraint();
    cpConstraintInit(&p->base, &kPivotClass, a, b);
    p->anchorA = anchorA;
    p->anchorB = anchorB;
    return p;
}

void freePivot(PivotConstraint* pivot) { delete pivot; }

// ---------------------------------------------------------------------------------------------
// Rolling friction: for every contact pair that involves a circle, an angular impulse that drives the
// bodies' relative spin towards zero, bounded by sqrt(rA rB) times the pair's normal impulse, so that
// the torque grows with the coefficient and with the normal force. It is applied once a sub-step, in
// Chipmunk's first iteration right after the contacts (whose warm-started normal impulses are then
// close to final), so that the remaining iterations let friction carry it to the linear motion.

struct RollingConstraint {
    struct Entry {
        cpArbiter* arb;
        cpBody* a;
        cpBody* b;
        double rollMass;
        double coefficient;
    };
    cpConstraint base;  // must stay first
    cpSpace* space = nullptr;
    std::vector<Entry> entries;
    bool applied = false;
};

namespace {

RollingConstraint* asRolling(cpConstraint* c) { return reinterpret_cast<RollingConstraint*>(c); }

void rollingPreStep(cpConstraint* c, cpFloat) {
    RollingConstraint* r = asRolling(c);
    r->entries.clear();
    r->applied = false;
    cpArray* arbiters = r->space->arbiters;
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arb = static_cast<cpArbiter*>(arbiters->arr[i]);
        const auto* sa = static_cast<const ShapeRec*>(arb->a->userData);
        const auto* sb = static_cast<const ShapeRec*>(arb->b->userData);
        if (!sa || !sb || !(sa->circle || sb->circle)) continue;
        const double coefficient = sa->sqrtRolling * sb->sqrtRolling;
        if (!(coefficient > 0.0)) continue;
        const double iSum = arb->body_a->i_inv + arb->body_b->i_inv;
        if (!(iSum > 0.0) || !std::isfinite(iSum)) continue;
        r->entries.push_back({arb, arb->body_a, arb->body_b, 1.0 / iSum, coefficient});
    }
}

void rollingApplyCached(cpConstraint*, cpFloat) {}

void rollingApplyImpulse(cpConstraint* c, cpFloat) {
    RollingConstraint* r = asRolling(c);
    if (r->applied) return;
    r->applied = true;
    for (RollingConstraint::Entry& e : r->entries) {
        double normal = 0.0;
        const cpArbiter* arb = e.arb;
        for (int i = 0; i < arb->count; ++i) normal += arb->contacts[i].jnAcc;
        const double limit = e.coefficient * normal;
        const double j = std::clamp(-(e.b->w - e.a->w) * e.rollMass, -limit, limit);
        e.a->w -= j * e.a->i_inv;
        e.b->w += j * e.b->i_inv;
    }
}

cpFloat rollingGetImpulse(cpConstraint*) { return 0.0; }

const cpConstraintClass kRollingClass = {rollingPreStep, rollingApplyCached, rollingApplyImpulse, rollingGetImpulse};

}  // namespace

RollingConstraint* newRolling(cpSpace* space, cpBody* a, cpBody* b) {
    auto* r = new RollingConstraint();
    cpConstraintInit(&r->base, &kRollingClass, a, b);
    r->space = space;
    return r;
}

void freeRolling(RollingConstraint* rolling) { delete rolling; }

cpConstraint* rollingBase(RollingConstraint* rolling) { return &rolling->base; }

}  // namespace pf::phys::detail
