/*
 * Supplies the 2D geometry values: points, affine transforms and axis-aligned boxes, all plain
 * doubles copied freely. A Matrix maps points, products chain matrices with the right-hand one
 * applied first, and a Rect goes through a Matrix by its corners.
 */
#pragma once
#include <cmath>

namespace pf {

struct Point {
    double x = 0, y = 0;
};

// 2D affine transform: [a c tx; b d ty].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }
    // this after other: first other, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the all-zero result sends every
        // finite point to (0, 0), so callers get no error.
        if (det == 0 || !std::isfinite(det)) return Matrix{0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone after the linear part: scale 2 with tx 10 gives ia 0.5 and tx -5,
        // so 16 returns to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotate(double rad) {
        double cs = std::cos(rad), sn = std::sin(rad);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // Right and bottom edges are excluded, so abutting boxes never share a point.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    Rect united(const Rect& o) const {
        // An empty box adds nothing, not even its position.
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::fmin(x, o.x), t = std::fmin(y, o.y);
        double r = std::fmax(x + w, o.x + o.w), btm = std::fmax(y + h, o.y + o.h);
        return {l, t, r - l, btm - t};
    }
    // Gives the upright bounding box of the mapped corners, so a quarter turn makes 2 x 1 into 1 x
    // 2.
    Rect transformed(const Matrix& m) const {
        Point p[4] = {m.apply(x, y), m.apply(x + w, y), m.apply(x, y + h), m.apply(x + w, y + h)};
        double l = p[0].x, r = p[0].x, t = p[0].y, btm = p[0].y;
        for (auto& q : p) {
            l = std::fmin(l, q.x); r = std::fmax(r, q.x);
            t = std::fmin(t, q.y); btm = std::fmax(btm, q.y);
        }
        return {l, t, r - l, btm - t};
    }
};

}  // namespace pf
