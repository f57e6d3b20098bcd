#pragma once
#include <memory>

#include "platform/display/Matrix.h"

namespace pf::particles {

// A region that gives random points (birth positions and velocities) and answers whether a point
// lies in it (death zones). Chance comes from pf::Random.
class Zone {
public:
    virtual ~Zone() = default;
    virtual Point getLocation() const = 0;
    virtual bool contains(double x, double y) const = 0;
};

using ZonePtr = std::shared_ptr<const Zone>;

class PointZone : public Zone {
public:
    PointZone(double x, double y) : _x(x), _y(y) {}
    Point getLocation() const override { return {_x, _y}; }
    bool contains(double x, double y) const override { return x == _x && y == _y; }

private:
    double _x, _y;
};

// The segment between two points.
class LineZone : public Zone {
public:
    LineZone(double x1, double y1, double x2, double y2) : _x1(x1), _y1(y1), _x2(x2), _y2(y2) {}
    Point getLocation() const override;
    bool contains(double x, double y) const override;

private:
    double _x1, _y1, _x2, _y2;
};

// A ring sector about (cx, cy) between the two radii and two angles (radians from +x towards
// +y); points are spread evenly over its area. Full circle by default.
class DiscSectorZone : public Zone {
public:
    DiscSectorZone(double cx, double cy, double outerRadius, double innerRadius = 0, double minAngle = -3.14159265358979,
                   double maxAngle = 3.14159265358979);
    Point getLocation() const override;
    bool contains(double x, double y) const override;

private:
    double _cx, _cy, _outer, _inner, _minA, _maxA;
};

// A disc (or ring) about (cx, cy).
class DiscZone : public DiscSectorZone {
public:
    DiscZone(double cx, double cy, double outerRadius, double innerRadius = 0)
        : DiscSectorZone(cx, cy, outerRadius, innerRadius) {}
};

// The rectangle from (left, top) to (right, bottom), edges included.
class RectangleZone : public Zone {
public:
    RectangleZone(double left, double top, double right, double bottom)
        : _l(left), _t(top), _r(right), _b(bottom) {}
    Point getLocation() const override;
    bool contains(double x, double y) const override { return x >= _l && x <= _r && y >= _t && y <= _b; }

private:
    double _l, _t, _r, _b;
};

}  // namespace pf::particles
