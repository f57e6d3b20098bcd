#pragma once
// Shape descriptions in body-local coordinates. A shape is a plain value: a body copies it when it is
// added, so a level may build one, change its material and reuse it for several bodies.

#include <vector>

#include "platform/physics/Material.h"
#include "platform/physics/Types.h"

namespace pf::phys {

struct Shape {
    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    double radius = 0.0;         // circle
    Vec2 centre{};               // circle centre
    std::vector<Vec2> vertices;  // polygon corners (convex; a hull is taken of what is given)
    Material material{};

    // Circle of the radius, centred on `centre`.
    static Shape circle(double radius, const Material& material = Material::defaults(), Vec2 centre = {});
    // Box of w x h centred on `centre` (the body origin by default), turned by `angle` about it.
    static Shape box(double w, double h, const Material& material = Material::defaults(), Vec2 centre = {},
                     double angle = 0.0);
    // Box of w x h whose top-left corner is at (x, y).
    static Shape rect(double x, double y, double w, double h, const Material& material = Material::defaults());
    // Convex polygon through the points.
    static Shape polygon(std::vector<Vec2> points, const Material& material = Material::defaults());
    // Regular polygon of n sides on the ellipse of radii rx, ry: corners (rx cos(2 pi i/n), ry sin(2 pi i/n)).
    static Shape regularPolygon(double rx, double ry, int sides, const Material& material = Material::defaults(),
                                Vec2 centre = {});

    // Area in px^2 (0 for a shape that cannot be simulated).
    double area() const;
    // Mass that this shape adds to a body: area * density / 1000 (never negative).
    double mass() const;
    // Centroid in body-local coordinates.
    Vec2 centroid() const;
    // True when the shape can be simulated (finite, positive size).
    bool valid() const;
};

}  // namespace pf::phys
