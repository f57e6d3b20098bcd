/*
 * Turns drawing calls into stored polygons and polylines and replays them through the render
 * context. Path points gather in a pending list until a style change, a new moveTo or a shape call
 * flushes them; addShape() then files the outline under the styles in force. Bounds, hit tests and
 * rendering read only the filed shapes, so pending points do not count yet.
 */
#include "platform/display/Graphics.h"

#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/Renderer.h"

namespace pf {

namespace {
constexpr double PI = 3.14159265358979323846;

std::vector<Point> ellipsePoints(double cx, double cy, double rx, double ry) {
    // More points for larger shapes, from 12 to 96: a radius of 50 gives 40, and from 120 up it
    // stays at 96.
    int n = std::max(12, std::min(96, static_cast<int>(std::max(rx, ry) * 0.8)));
    std::vector<Point> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        double t = 2 * PI * i / n;
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return pts;
}
}  // namespace

void Graphics::clear() {
    _fills.clear();
    _lines.clear();
    _order.clear();
    _path.clear();
    _fillOn = _lineOn = false;
    ++_version;
    DisplayObject::markChanged();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    // Pending points belong to the old style, so they are filed before it changes.
    flushPath();
    _fillOn = true;
    _fillRgb = rgb;
    _fillAlpha = alpha;
}

void Graphics::endFill() {
    flushPath();
    _fillOn = false;
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    flushPath();
    // NaN or infinity turns lines off; a finite thickness below 1 is raised to 1.
    _lineOn = std::isfinite(thickness);
    _lineThickness = std::isfinite(thickness) ? std::max(thickness, 1.0) : 1.0;
    _lineRgb = rgb;
    _lineAlpha = alpha;
}

void Graphics::moveTo(double x, double y) {
    flushPath();
    _path.push_back({x, y});
}

void Graphics::lineTo(double x, double y) {
    // Without a moveTo the path starts at the origin.
    if (_path.empty()) _path.push_back({0, 0});
    _path.push_back({x, y});
}

void Graphics::flushPath() {
    if (_path.size() >= 2) {
        // Only a filled path of three or more points gets its outline closed; an unfilled one
        // stays open. A lone point is dropped.
        bool closed = _fillOn && _path.size() >= 3;
        addShape(_path, closed);
    }
    _path.clear();
}

void Graphics::addShape(std::vector<Point> outline, bool closed) {
    ++_version;
    DisplayObject::markChanged();
    if (_fillOn && outline.size() >= 3) {
        // The fill is filed first so the line lies on top of it. It takes a copy, because the line
        // closes and then moves the outline.
        _order.push_back({true, _fills.size()});
        _fills.push_back({outline, _fillRgb, _fillAlpha});
    }
    if (_lineOn && outline.size() >= 2) {
        if (closed) outline.push_back(outline.front());
        _order.push_back({false, _lines.size()});
        _lines.push_back({std::move(outline), _lineThickness, _lineRgb, _lineAlpha});
    }
}

void Graphics::drawRect(double x, double y, double w, double h) {
    flushPath();
    addShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    flushPath();
    if (eh < 0) eh = ew;
    // The corner sizes are full widths, so they are halved and limited to half the side: 20 on a
    // box 12 wide gives a radius of 6.
    double rx = std::min(ew / 2, w / 2), ry = std::min(eh / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    std::vector<Point> pts;
    const int seg = 6;
    auto corner = [&](double cx, double cy, double a0) {
        // Both ends are included, so each corner has 7 points, and the straight sides arise from
        // joining one corner to the next.
        for (int i = 0; i <= seg; ++i) {
            double t = a0 + (PI / 2) * i / seg;
            pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
        }
    };
    corner(x + w - rx, y + ry, -PI / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, PI / 2);
    corner(x + rx, y + ry, PI);
    addShape(std::move(pts), true);
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    flushPath();
    const std::size_t fills = _fills.size();
    addShape(ellipsePoints(x + w / 2, y + h / 2, w / 2, h / 2), true);
    // addShape() adds a fill only while filling is on; without this test an older shape would be
    // marked as the ellipse.
    if (_fills.size() > fills) {
        Fill& f = _fills.back();
        f.ellipse = true;
        f.cx = x + w / 2;
        f.cy = y + h / 2;
        f.rx = w / 2;
        f.ry = h / 2;
    }
}

void Graphics::drawPolygon(const std::vector<Point>& pts) {
    flushPath();
    addShape(pts, true);
}

Rect Graphics::bounds() const {
    Rect r;
    bool any = false;
    double l = 0, t = 0, rr = 0, b = 0;
    auto take = [&](const std::vector<Point>& pts, double pad) {
        for (auto& p : pts) {
            // Starting from the first point keeps the origin out of the box unless something is
            // drawn there.
            if (!any) {
                l = rr = p.x;
                t = b = p.y;
                any = true;
            }
            l = std::fmin(l, p.x - pad);
            rr = std::fmax(rr, p.x + pad);
            t = std::fmin(t, p.y - pad);
            b = std::fmax(b, p.y + pad);
        }
    };
    for (auto& f : _fills) take(f.pts, 0);
    for (auto& ln : _lines) take(ln.pts, ln.thickness / 2);
    if (any) r = {l, t, rr - l, b - t};
    return r;
}

bool Graphics::hitFill(double x, double y) const {
    for (auto& f : _fills) {
        // Even-odd test: works for the convex and simple outlines drawn here.
        bool in = false;
        for (std::size_t i = 0, j = f.pts.size() - 1; i < f.pts.size(); j = i++) {
            const Point& a = f.pts[i];
            const Point& b = f.pts[j];
            // The first test holds only for edges that cross the point's height, so the division
            // never meets a level edge.
            if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)) in = !in;
        }
        if (in) return true;
    }
    return false;
}

void Graphics::render(RenderContext& rc, const Matrix& m, double alpha) const {
    for (auto& c : _order) {
        if (c.fill) {
            auto& f = _fills[c.index];
            // When the context declines the ellipse, its polygon outline is filled instead.
            if (f.ellipse && rc.fillEllipse(f.cx, f.cy, f.rx, f.ry, m, f.rgb, f.alpha * alpha)) continue;
            rc.fillPolygon(f.pts, m, f.rgb, f.alpha * alpha);
        } else {
            auto& l = _lines[c.index];
            rc.strokePolyline(l.pts, m, l.thickness, l.rgb, l.alpha * alpha);
        }
    }
}

}  // namespace pf
