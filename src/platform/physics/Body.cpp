#include "platform/physics/Body.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ChipmunkPrivate.h"
#include "platform/physics/Space.h"

namespace pf::phys {

using detail::finite;
using detail::fromCp;
using detail::ShapeRec;
using detail::toCp;

namespace {

// Written values are kept inside a range where Chipmunk's arithmetic stays finite.
constexpr double kMaxCoordinate = 1e9;
constexpr double kMaxSpeed = 1e7;
constexpr double kMaxSpin = 1e6;

double clampAbs(double v, double limit) { return std::clamp(v, -limit, limit); }

double nonNegative(double v) { return finite(v) && v > 0.0 ? v : 0.0; }

// The least width of a convex polygon: over its edges, the farthest corner from the edge's line.
double leastWidth(const cpShape* poly) {
    const int n = cpPolyShapeGetCount(poly);
    double least = INFINITY;
    for (int i = 0; i < n; ++i) {
        const cpVect a = cpPolyShapeGetVert(poly, i);
        const cpVect edge = cpvsub(cpPolyShapeGetVert(poly, (i + 1) % n), a);
        const double len = cpvlength(edge);
        if (!(len > 0.0)) continue;
        const cpVect normal = cpvmult(cpvperp(edge), 1.0 / len);
        double far = 0.0;
        for (int j = 0; j < n; ++j) far = std::max(far, std::fabs(cpvdot(cpvsub(cpPolyShapeGetVert(poly, j), a), normal)));
        least = std::min(least, far);
    }
    return least + 2.0 * cpPolyShapeGetRadius(poly);
}

}  // namespace

namespace detail {

struct BodyAccess {
    // Velocity update with the body's own gravity scale; no damping, no cap on spin.
    static void velocityUpdate(cpBody* body, cpVect gravity, cpFloat, cpFloat dt) {
        if (body->m == INFINITY) return;  // kinematic: moves only by the velocity the game gives it
        const auto* self = static_cast<const Body*>(body->userData);
        const double scale = self ? self->gravScale_ : 1.0;
        body->v.x += (gravity.x * scale + body->f.x * body->m_inv) * dt;
        body->v.y += (gravity.y * scale + body->f.y * body->m_inv) * dt;
        body->w += body->t * body->i_inv * dt;
        body->f = cpvzero;
        body->t = 0.0;
    }
};

}  // namespace detail

BodyPtr Body::create(BodyType type, double x, double y) { return std::make_shared<Body>(Key{}, type, x, y); }

Body::Body(Key, BodyType type, double x, double y) : type_(type) {
    switch (type) {
        case BodyType::Dynamic: cp_ = cpBodyNew(1.0, 1.0); break;
        case BodyType::Kinematic: cp_ = cpBodyNewKinematic(); break;
        case BodyType::Static: cp_ = cpBodyNewStatic(); break;
    }
    cp_->userData = this;
    cpBodySetVelocityUpdateFunc(cp_, &detail::BodyAccess::velocityUpdate);
    updateMass();
    setPosition(x, y);
}

Body::~Body() {
    // A space holds the bodies that are in it: here the body is in none, and neither is its pin.
    if (pin_) detail::freePivot(pin_);
    if (pinWorld_) cpBodyFree(pinWorld_);
    for (auto& rec : shapes_) cpShapeFree(rec->cp);
    cpBodyFree(cp_);
}

void Body::setType(BodyType type) {
    if (type == type_) return;
    const Vec2 origin = position();
    switch (type) {
        case BodyType::Dynamic: cpBodySetType(cp_, CP_BODY_TYPE_DYNAMIC); break;
        case BodyType::Kinematic: cpBodySetType(cp_, CP_BODY_TYPE_KINEMATIC); break;
        case BodyType::Static: cpBodySetType(cp_, CP_BODY_TYPE_STATIC); break;
    }
    type_ = type;
    for (auto& rec : shapes_) applyFilter(*rec);
    updateMass();
    cpBodySetPosition(cp_, toCp(origin));
    afterMove();
}

double Body::x() const { return cpBodyGetPosition(cp_).x; }
double Body::y() const { return cpBodyGetPosition(cp_).y; }
Vec2 Body::position() const { return fromCp(cpBodyGetPosition(cp_)); }

void Body::setPosition(double x, double y) {
    if (!finite(x) || !finite(y)) return;
    cpBodySetPosition(cp_, cpv(clampAbs(x, kMaxCoordinate), clampAbs(y, kMaxCoordinate)));
    afterMove();
}

double Body::rotation() const { return cpBodyGetAngle(cp_); }

void Body::setRotation(double radians) {
    if (!finite(radians)) return;
    const cpVect origin = cpBodyGetPosition(cp_);
    cpBodySetAngle(cp_, radians);  // turns about the centre of mass ...
    cpBodySetPosition(cp_, origin);  // ... so put the origin back: the body turns about its origin
    afterMove();
}

Vec2 Body::velocity() const { return fromCp(cpBodyGetVelocity(cp_)); }

void Body::setVelocity(double vx, double vy) {
    if (type_ == BodyType::Static || !finite(vx) || !finite(vy)) return;
    cpBodySetVelocity(cp_, cpv(clampAbs(vx, kMaxSpeed), clampAbs(vy, kMaxSpeed)));
}

double Body::angularVelocity() const { return cpBodyGetAngularVelocity(cp_); }

void Body::setAngularVelocity(double w) {
    if (type_ == BodyType::Static || !finite(w)) return;
    cpBodySetAngularVelocity(cp_, clampAbs(w, kMaxSpin));
}

double Body::mass() const { return explicitMass_ ? *explicitMass_ : shapeMass_; }

void Body::setMass(double mass) {
    if (!finite(mass) || mass <= 0.0) return;
    explicitMass_ = mass;
    updateMass();
}

double Body::moment() const { return mass() * unitMoment_; }

double Body::gravMass() const { return explicitGravMass_ ? *explicitGravMass_ : mass(); }

void Body::setGravMass(double gravMass) {
    if (!finite(gravMass)) return;
    explicitGravMass_ = gravMass;
    updateMass();
}

void Body::createCpShape(ShapeRec& rec) {
    const Shape& s = rec.def;
    if (s.kind == Shape::Kind::Circle) {
        rec.cp = cpCircleShapeNew(cp_, s.radius, toCp(s.centre));
    } else {
        const auto hull = detail::hullOf(s.vertices);
        rec.cp = cpPolyShapeNewRaw(cp_, static_cast<int>(hull.size()), hull.data(), 0.0);
    }
    rec.cp->userData = &rec;
    applyFilter(rec);
}

void Body::applyFilter(ShapeRec& rec) const {
    // Chipmunk never solves a pair of two bodies of infinite mass (static or kinematic), yet it still
    // runs their shapes through the narrow phase and the contact rules every sub-step: a row of
    // kinematic planks that overlap at their ends cost more than the car. Keep them out early.
    constexpr cpBitmask kMoving = 1, kFixed = 2;
    const bool fixed = type_ != BodyType::Dynamic;
    cpShapeSetFilter(rec.cp, cpShapeFilterNew(group_, fixed ? kFixed : kMoving, fixed ? kMoving : CP_ALL_CATEGORIES));
}

void Body::setCollisionGroup(std::uintptr_t group) {
    group_ = group;
    for (auto& rec : shapes_) applyFilter(*rec);
}

bool Body::addShape(const Shape& shape) {
    if (!shape.valid()) return false;
    auto rec = std::make_unique<ShapeRec>();
    rec->def = shape;
    Material& m = rec->def.material;
    m.elasticity = finite(m.elasticity) ? m.elasticity : 0.0;
    m.dynamicFriction = nonNegative(m.dynamicFriction);
    m.staticFriction = nonNegative(m.staticFriction);
    m.density = nonNegative(m.density);
    m.rollingFriction = nonNegative(m.rollingFriction);
    rec->elasticity = m.elasticity;
    rec->sqrtDynamic = std::sqrt(m.dynamicFriction);
    rec->sqrtStatic = std::sqrt(m.staticFriction);
    rec->sqrtRolling = std::sqrt(m.rollingFriction);
    rec->circle = shape.kind == Shape::Kind::Circle;
    rec->mass = rec->def.mass();
    createCpShape(*rec);
    if (space_) addShapeToSpace(*rec);
    shapes_.push_back(std::move(rec));
    updateMass();
    return true;
}

void Body::clearShapes() {
    for (auto& rec : shapes_) {
        if (space_) removeShapeFromSpace(*rec);
        cpShapeFree(rec->cp);
    }
    shapes_.clear();
    updateMass();
}

std::vector<Shape> Body::shapes() const {
    std::vector<Shape> out;
    out.reserve(shapes_.size());
    for (const auto& rec : shapes_) out.push_back(rec->def);
    return out;
}

void Body::rebuildShapes() {
    for (auto& rec : shapes_) {
        if (space_) removeShapeFromSpace(*rec);
        cpShapeFree(rec->cp);
        createCpShape(*rec);
        if (space_) addShapeToSpace(*rec);
    }
}

void Body::alignToShapeCentre() {
    if (shapes_.empty()) return;
    const cpVect cog = cp_->cog;
    if (cpvlengthsq(cog) == 0.0) return;
    const cpVect newOrigin = cpBodyLocalToWorld(cp_, cog);
    for (auto& rec : shapes_) {
        Shape& s = rec->def;
        s.centre = {s.centre.x - cog.x, s.centre.y - cog.y};
        for (Vec2& v : s.vertices) v = {v.x - cog.x, v.y - cog.y};
    }
    rebuildShapes();
    updateMass();
    cpBodySetPosition(cp_, newOrigin);
    afterMove();
}

void Body::setFixedPosition(bool fixed) {
    if (fixed == fixed_) return;
    fixed_ = fixed;
    if (!space_) return;
    if (fixed) space_->attachPin(*this);
    else space_->detachPin(*this);
}

void Body::addShapeToSpace(ShapeRec& rec) { cpSpaceAddShape(space_->cp_, rec.cp); }

void Body::removeShapeFromSpace(ShapeRec& rec) { cpSpaceRemoveShape(space_->cp_, rec.cp); }

void Body::updateMass() {
    // Weights: the shapes' masses, or their areas where no shape has any mass (so that an explicit
    // mass on shapes of density 0 still gets a sensible centre and moment).
    double massSum = 0.0;
    for (const auto& rec : shapes_) massSum += rec->mass;
    double weightSum = 0.0;
    cpVect cog = cpvzero;
    for (const auto& rec : shapes_) {
        const double w = massSum > 0.0 ? rec->mass : rec->cp->massInfo.area;
        weightSum += w;
        cog = cpvadd(cog, cpvmult(rec->cp->massInfo.cog, w));
    }
    cog = weightSum > 0.0 ? cpvmult(cog, 1.0 / weightSum) : cpvzero;
    double unit = 0.0;
    double extent = 0.0;
    double thin = shapes_.empty() ? 0.0 : INFINITY;
    for (const auto& rec : shapes_) {
        const double w = massSum > 0.0 ? rec->mass : rec->cp->massInfo.area;
        const cpShapeMassInfo& info = rec->cp->massInfo;
        if (weightSum > 0.0) unit += w * (info.i + cpvdistsq(info.cog, cog)) / weightSum;
        const Shape& s = rec->def;
        if (s.kind == Shape::Kind::Circle) {
            extent = std::max(extent, cpvdist(toCp(s.centre), cog));
            thin = std::min(thin, 2.0 * s.radius);
        } else {
            for (const Vec2& v : s.vertices) extent = std::max(extent, cpvdist(toCp(v), cog));
            thin = std::min(thin, leastWidth(rec->cp));
        }
    }
    shapeMass_ = massSum;
    unitMoment_ = unit;
    spinExtent_ = extent;
    thinExtent_ = thin;

    const double m = mass();
    if (type_ == BodyType::Dynamic) {
        // Chipmunk cannot simulate a dynamic body without mass: a body with neither shapes nor an
        // explicit mass is simulated with unit mass and moment (it reads mass 0 all the same).
        const double simMass = m > 0.0 ? m : 1.0;
        const double simMoment = unit > 0.0 ? simMass * unit : simMass;
        cpBodySetMass(cp_, simMass);
        cpBodySetMoment(cp_, simMoment);
    }
    const cpVect origin = cpBodyGetPosition(cp_);
    cpBodySetCenterOfGravity(cp_, cog);
    cpBodySetPosition(cp_, origin);
    if (m > 0.0) gravScale_ = gravMass() / m;
    else gravScale_ = explicitGravMass_ ? *explicitGravMass_ : 1.0;
    updatePinAnchors();
}

void Body::afterMove() {
    if (!space_) return;
    if (type_ == BodyType::Static) cpSpaceReindexShapesForBody(space_->cp_, cp_);
    updatePinAnchors();
}

void Body::updatePinAnchors() {
    if (!pin_) return;
    pin_->anchorA = cp_->cog;
    pin_->anchorB = cp_->p;
}

}  // namespace pf::phys
