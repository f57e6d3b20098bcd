#pragma once
// Internal to the physics layer: Chipmunk with its private structures (needed for the custom
// constraints and for reading impulses). The public chipmunk.h must come first, and the private
// header has no C++ guards of its own.

#include <chipmunk/chipmunk.h>
extern "C" {
#include <chipmunk/chipmunk_private.h>
}

#include <cmath>
#include <vector>

#include "platform/physics/Shape.h"

namespace pf::phys::detail {

inline cpVect toCp(Vec2 v) { return cpv(v.x, v.y); }
inline Vec2 fromCp(cpVect v) { return {v.x, v.y}; }
inline bool finite(double v) { return std::isfinite(v); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Convex hull (Chipmunk's winding) of a polygon shape's corners; empty when degenerate.
std::vector<cpVect> hullOf(const std::vector<Vec2>& points);

// Per-shape data reachable from a cpShape's user data: the sanitised material, ready for the
// contact rules (square roots so that sqrt(fA fB) costs one multiplication).
struct ShapeRec {
    Shape def;
    cpShape* cp = nullptr;
    double mass = 0.0;       // area * density / 1000
    double elasticity = 0.0;
    double sqrtDynamic = 0.0;
    double sqrtStatic = 0.0;
    double sqrtRolling = 0.0;
    bool circle = false;
};

// Pivot between two bodies, stiff or soft (the soft step form), written as a Chipmunk constraint.
struct PivotConstraint {
    cpConstraint base;  // must stay first: Chipmunk sees only this part
    cpVect anchorA{};   // local to body A's origin
    cpVect anchorB{};   // local to body B's origin
    bool soft = false;
    double frequency = 10.0;
    double damping = 1.0;
    // Per sub-step state.
    cpVect r1{}, r2{};
    cpMat2x2 k{};
    cpVect bias{};
    cpVect jAcc{};
    double massScale = 1.0;
    double impulseScale = 0.0;
    bool solvable = false;
    // Impulse on body B summed over the sub-steps of the current step (for the crush measure).
    cpVect stepImpulse{};
};

PivotConstraint* newPivot(cpBody* a, cpBody* b, cpVect anchorA, cpVect anchorB);
void freePivot(PivotConstraint* pivot);

// Rolling friction of the contacts that involve a circle, solved with the contacts.
struct RollingConstraint;
RollingConstraint* newRolling(cpSpace* space, cpBody* a, cpBody* b);
void freeRolling(RollingConstraint* rolling);
cpConstraint* rollingBase(RollingConstraint* rolling);

}  // namespace pf::phys::detail
