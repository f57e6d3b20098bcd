/*
 * Picks random points in line, ring-sector and rectangle zones, and tests whether a point lies in
 * the first two. Each call works only from the bounds set at construction, so calls need no order.
 */
#include "platform/particles/Zones.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Random.h"

namespace pf::particles {

Point LineZone::getLocation() const {
    // One draw serves both coordinates, which keeps the point on the segment.
    double t = pf::random();
    return {_x1 + (_x2 - _x1) * t, _y1 + (_y2 - _y1) * t};
}

bool LineZone::contains(double x, double y) const {
    double dx = _x2 - _x1, dy = _y2 - _y1;
    double len2 = dx * dx + dy * dy;
    if (len2 <= 0) return x == _x1 && y == _y1;
    double t = ((x - _x1) * dx + (y - _y1) * dy) / len2;
    // Written negated so that a NaN is rejected too.
    if (!(t >= 0 && t <= 1)) return false;
    double px = _x1 + dx * t - x, py = _y1 + dy * t - y;
    // Compares squared distance, so a point counts when under 0.001 from the line.
    return px * px + py * py < 1e-6;
}

DiscSectorZone::DiscSectorZone(double cx, double cy, double outerRadius, double innerRadius, double minAngle,
                               double maxAngle)
    : _cx(cx), _cy(cy), _outer(std::max(outerRadius, innerRadius)), _inner(std::min(outerRadius, innerRadius)),
      _minA(std::min(minAngle, maxAngle)), _maxA(std::max(minAngle, maxAngle)) {
    _inner = std::max(0.0, _inner);
}

Point DiscSectorZone::getLocation() const {
    // Evenly over the area: the radius goes with the square root.
    double a = _minA + (_maxA - _minA) * pf::random();
    // With radii 0 and 10, a draw of 0.25 gives 5.
    double r = std::sqrt(_inner * _inner + (_outer * _outer - _inner * _inner) * pf::random());
    return {_cx + r * std::cos(a), _cy + r * std::sin(a)};
}

bool DiscSectorZone::contains(double x, double y) const {
    double dx = x - _cx, dy = y - _cy;
    double r2 = dx * dx + dy * dy;
    if (!(r2 <= _outer * _outer && r2 >= _inner * _inner)) return false;
    if (_maxA - _minA >= 2 * M_PI) return true;
    double a = std::atan2(dy, dx);
    // Try the angle's turns that could fall into [min, max].
    for (int k = -2; k <= 2; ++k) {
        // atan2 stays within ±π: for a sector from 3 to 4, direction 3.5 arrives as about -2.78
        // and matches at k = 1.
        double t = a + k * 2 * M_PI;
        if (t >= _minA && t <= _maxA) return true;
    }
    return false;
}

Point RectangleZone::getLocation() const {
    return {_l + (_r - _l) * pf::random(), _t + (_b - _t) * pf::random()};
}

}  // namespace pf::particles
