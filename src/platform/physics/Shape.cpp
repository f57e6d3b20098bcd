/*
 * Builds circles and polygons as plain values and measures them. The makers store what they are
 * given without rejecting it, and valid() decides later whether the result can be simulated.
 * Polygons are checked and measured through hullOf, so area, mass and centroid describe the convex
 * hull and not the raw corners.
 */
#include "platform/physics/Shape.h"

#include <cmath>
#include <numbers>

#include "platform/physics/ChipmunkPrivate.h"

namespace pf::phys {

namespace detail {

std::vector<cpVect> hullOf(const std::vector<Vec2>& points) {
    if (points.size() < 3) return {};
    std::vector<cpVect> in;
    in.reserve(points.size());
    for (const Vec2& p : points) {
        if (!finite(p)) return {};
        in.push_back(toCp(p));
    }
    std::vector<cpVect> out(in.size());
    // Corners inside the hull are dropped, so a dent is filled: (0,0), (4,0), (4,4), (0,4) with a
    // fifth corner at (2,1) gives just the square.
    int count = cpConvexHull(static_cast<int>(in.size()), in.data(), out.data(), nullptr, 0.0);
    if (count < 3) return {};
    out.resize(static_cast<size_t>(count));
    double twiceArea = 0.0;
    for (size_t i = 0; i < out.size(); ++i) twiceArea += cpvcross(out[i], out[(i + 1) % out.size()]);
    // Rejects slivers with next to no area; written as a negated test so that NaN fails too.
    if (!(std::fabs(twiceArea) > 1e-9)) return {};
    return out;
}

}  // namespace detail

Shape Shape::circle(double radius, const Material& material, Vec2 centre) {
    Shape s;
    s.kind = Kind::Circle;
    s.radius = radius;
    s.centre = centre;
    s.material = material;
    return s;
}

Shape Shape::box(double w, double h, const Material& material, Vec2 centre, double angle) {
    Shape s;
    s.kind = Kind::Polygon;
    s.material = material;
    const double c = std::cos(angle), sn = std::sin(angle);
    const Vec2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    // The corner is turned about the box's own middle before it is shifted, so the angle never
    // moves the centre.
    for (const Vec2& p : corners) s.vertices.push_back({centre.x + p.x * c - p.y * sn, centre.y + p.x * sn + p.y * c});
    return s;
}

Shape Shape::rect(double x, double y, double w, double h, const Material& material) {
    return box(w, h, material, {x + w / 2, y + h / 2}, 0.0);
}

Shape Shape::polygon(std::vector<Vec2> points, const Material& material) {
    Shape s;
    s.kind = Kind::Polygon;
    s.vertices = std::move(points);
    s.material = material;
    return s;
}

Shape Shape::regularPolygon(double rx, double ry, int sides, const Material& material, Vec2 centre) {
    Shape s;
    s.kind = Kind::Polygon;
    s.material = material;
    if (sides < 3) return s;  // not a polygon: stays invalid
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * std::numbers::pi * i / sides;
        s.vertices.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return s;
}

bool Shape::valid() const {
    if (kind == Kind::Circle) return detail::finite(radius) && radius > 0.0 && detail::finite(centre);
    return !detail::hullOf(vertices).empty();
}

double Shape::area() const {
    if (!valid()) return 0.0;
    if (kind == Kind::Circle) return std::numbers::pi * radius * radius;
    const auto hull = detail::hullOf(vertices);
    double twice = 0.0;
    // Each cross product is twice a signed triangle area; fabs drops the sign that the winding
    // gives. A 4 x 2 box about the origin sums to 4 + 4 + 4 + 4 = 16, hence area 8.
    for (size_t i = 0; i < hull.size(); ++i) twice += cpvcross(hull[i], hull[(i + 1) % hull.size()]);
    return std::fabs(twice) / 2.0;
}

double Shape::mass() const {
    // An unusable density makes the shape massless. A 100 x 100 box of density 0.7 gives 10000 *
    // 0.7 / 1000 = 7.
    const double d = material.density;
    if (!detail::finite(d) || d <= 0.0) return 0.0;
    return area() * d / 1000.0;
}

Vec2 Shape::centroid() const {
    if (!valid()) return {};
    if (kind == Kind::Circle) return centre;
    const auto hull = detail::hullOf(vertices);
    return detail::fromCp(cpCentroidForPoly(static_cast<int>(hull.size()), hull.data()));
}

}  // namespace pf::phys
