/*
 * Records vector shapes in local coordinates so they can be redrawn under different matrices and
 * alphas. Drawing calls set the current styles and add outlines; fills and lines are kept in
 * separate lists, with a third list remembering their common order. A version number rises as
 * shapes are added or cleared, which lets callers notice a change without comparing shapes.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/Matrix.h"

namespace pf {

class RenderContext;

// Simple vector drawing: filled shapes and lines, as a list of commands.
class Graphics {
public:
    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    void endFill();
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1);
    void noLine() { _lineOn = false; }
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ew, double eh = -1);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(const std::vector<Point>& pts);

    bool empty() const { return _fills.empty() && _lines.empty(); }
    Rect bounds() const;
    bool hitFill(double x, double y) const;
    void render(RenderContext& rc, const Matrix& m, double alpha) const;
    // Counts changes and does not describe content: two drawings with equal shapes may differ
    // here.
    std::size_t signature() const { return _version; }

private:
    struct Fill {
        std::vector<Point> pts;  // convex outline
        std::uint32_t rgb;
        double alpha;
        // The points are kept as well, for bounds, hit tests and fallback drawing.
        bool ellipse = false;  // the outline stands for an ellipse about (cx, cy)
        double cx = 0, cy = 0, rx = 0, ry = 0;
    };
    struct Line {
        std::vector<Point> pts;
        double thickness;
        std::uint32_t rgb;
        double alpha;
    };
    void addShape(std::vector<Point> outline, bool closed);
    void flushPath();

    std::vector<Fill> _fills;
    std::vector<Line> _lines;
    // Fills and lines interleave in drawing order: index into both.
    struct Cmd {
        bool fill;
        // Stays valid because shapes are only appended, and clear() empties all three lists
        // together.
        std::size_t index;
    };
    std::vector<Cmd> _order;
    bool _fillOn = false, _lineOn = false;
    std::uint32_t _fillRgb = 0, _lineRgb = 0;
    double _fillAlpha = 1, _lineAlpha = 1, _lineThickness = 1;
    // Points not yet filed as a shape; flushPath() empties it.
    std::vector<Point> _path;
    std::size_t _version = 1;
};

}  // namespace pf
