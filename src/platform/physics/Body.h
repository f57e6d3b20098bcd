#pragma once
// A rigid body. Handles are shared: a space holds the bodies that are in it, and a level's pictures
// and timers may keep reading a body after it has left its space (values stay as they were).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/Shape.h"
#include "platform/physics/Types.h"

struct cpBody;

namespace pf::phys {

namespace detail {
struct ShapeRec;
struct PivotConstraint;
struct BodyAccess;
}  // namespace detail

class Body {
    struct Key {};

public:
    static BodyPtr create(BodyType type = BodyType::Dynamic, double x = 0.0, double y = 0.0);
    Body(Key, BodyType type, double x, double y);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType type() const { return type_; }
    // Changing the type keeps position and shapes; a body that becomes static or kinematic stops
    // (velocity 0) and is no longer simulated.
    void setType(BodyType type);

    // Position of the body's origin; rotation (radians, clockwise on screen) about that origin.
    double x() const;
    double y() const;
    Vec2 position() const;
    void setPosition(double x, double y);
    void setPosition(Vec2 p) { setPosition(p.x, p.y); }
    double rotation() const;
    void setRotation(double radians);

    // Velocity of the centre of mass (px/s) and spin (rad/s). Writes to static bodies are ignored;
    // a kinematic body moves by its velocity.
    Vec2 velocity() const;
    void setVelocity(double vx, double vy);
    void setVelocity(Vec2 v) { setVelocity(v.x, v.y); }
    double angularVelocity() const;
    void setAngularVelocity(double w);

    // Mass: the shapes' sum (area * density / 1000) unless set explicitly, which replaces it and
    // scales the moment of inertia with it. Values that are not finite and positive are ignored.
    double mass() const;
    void setMass(double mass);
    bool massIsExplicit() const { return explicitMass_.has_value(); }
    double moment() const;

    // Gravity pulls with gravity mass x g; equal to the mass unless set (0 floats, negative rises).
    // An explicit gravity mass stays when the mass changes later.
    double gravMass() const;
    void setGravMass(double gravMass);

    // Shapes are copies; returns false (and adds nothing) for a shape that cannot be simulated.
    bool addShape(const Shape& shape);
    // Removes every shape; an explicitly set mass is kept for the shapes added next.
    void clearShapes();
    std::vector<Shape> shapes() const;
    // Moves the origin to the shapes' centre of mass, leaving the shapes where they are in the world.
    void alignToShapeCentre();

    // A body that turns but cannot move: pinned at its centre of mass to the static world by a
    // stiff pivot while it is in a space. Setting its position moves the pin with it.
    void setFixedPosition(bool fixed);
    bool fixedPosition() const { return fixed_; }

    // How hard the body was pressed or struck during the last step (px/s^2, never negative):
    // (sum |J_i| - |sum J_i|) / (mass x 1/60) over the impulses of its contact pairs and joints.
    double crush() const { return crush_; }

    bool inSpace() const { return space_ != nullptr; }

    // Bodies that share a non-zero group never collide with each other (the parts of one vehicle);
    // 0, the default, collides with everything.
    void setCollisionGroup(std::uintptr_t group);
    std::uintptr_t collisionGroup() const { return group_; }

private:
    friend class Space;
    friend class PivotJoint;
    friend struct detail::BodyAccess;

    void updateMass();
    void createCpShape(detail::ShapeRec& rec);
    void applyFilter(detail::ShapeRec& rec) const;
    void rebuildShapes();
    void addShapeToSpace(detail::ShapeRec& rec);
    void removeShapeFromSpace(detail::ShapeRec& rec);
    void afterMove();
    void updatePinAnchors();
    cpBody* cp() const { return cp_; }

    cpBody* cp_ = nullptr;
    std::uintptr_t group_ = 0;
    BodyType type_;
    std::vector<std::unique_ptr<detail::ShapeRec>> shapes_;
    std::optional<double> explicitMass_;
    std::optional<double> explicitGravMass_;
    double shapeMass_ = 0.0;
    double unitMoment_ = 0.0;     // moment of inertia per unit mass about the centre of mass
    double spinExtent_ = 0.0;     // farthest point of a non-round part from the centre of mass
    double thinExtent_ = 0.0;     // least width of any one shape (0 without shapes)
    double gravScale_ = 1.0;      // gravity mass / mass, read by the velocity update
    bool fixed_ = false;
    Space* space_ = nullptr;      // set by the space while the body is in it
    detail::PivotConstraint* pin_ = nullptr;  // the fixed-position pin while in a space
    cpBody* pinWorld_ = nullptr;              // its static anchor
    double crush_ = 0.0;
    double crushAbs_ = 0.0;       // per-step accumulators
    double crushX_ = 0.0;
    double crushY_ = 0.0;
};

}  // namespace pf::phys
