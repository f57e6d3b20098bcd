/*
 * Turns a row of hill steps into physics planks and matching pictures. lay() first has walk()
 * choose every step, then place() turns each step into a position and tilt, used for both body and
 * picture. The pictures go into a culled layer that draws only the stretch in view, which works
 * because planks are laid in ascending x.
 */
#include "levels/PlankTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Random.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/physics/Body.h"
#include "platform/physics/Shape.h"

namespace plank {

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// k climbs to just below turn, flips sign and counts back up to zero, where the next turn is
// drawn. With turn 6 the steps run 0 to 5, then -5 to -1, then 1 again. A drawn turn is at least
// 2; with 1, k would already be past it and climb without end.
std::vector<int> walk(const TrackParams& p, const std::function<double()>& draw) {
    std::vector<int> steps;
    steps.reserve(static_cast<std::size_t>(std::max(0, p.count)));
    int k = 0, turn = p.firstTurn, range = p.range;
    for (int i = 0; i < p.count; ++i) {
        steps.push_back(k);
        ++k;
        if (k == turn || k == 0) {
            if (k == 0) turn = static_cast<int>(draw() * range + 2);
            k = -(k - 1);
        }
        // A turn already drawn stays in force, so the new range first shows at the next valley.
        if (i == LATER_FROM && p.laterRange > 0) range = p.laterRange;
    }
    return steps;
}

// Height goes with k squared and tilt with k, so the sign of k tells uphill from downhill. For
// heightFactor 2 and baseY 380, k = 5 gives cy 332 and angle -0.1. The extra 2 is half the body's
// thickness.
Plank place(const TrackParams& p, int i, int k) {
    Plank out;
    out.cx = i * p.pitch + p.bodyWidth / 2;
    out.cy = p.baseY + 2 - p.heightFactor * k * k;
    out.angle = -0.02 * k;
    out.icy = p.iceAbove > 0 && std::abs(k) > p.iceAbove;
    return out;
}

Track lay(const TrackParams& p, const std::function<double()>& draw, const pf::phys::SpacePtr& space) {
    Track t;
    t.steps = walk(p, draw);
    t.layer = std::make_shared<CulledLayer>();
    t.pictures.reserve(t.steps.size());
    Material ice = Material::ice();
    ice.dynamicFriction = 0.2;
    Material sand = Material::sand();
    sand.dynamicFriction = 1;
    for (int i = 0; i < static_cast<int>(t.steps.size()); ++i) {
        const Plank pl = place(p, i, t.steps[static_cast<std::size_t>(i)]);
        // Levels with ice lay sand elsewhere; the others the engine's default.
        const Material mat = p.iceAbove > 0 ? (pl.icy ? ice : sand) : Material::defaults();
        auto body = Body::create(p.moving ? BodyType::Kinematic : BodyType::Static, pl.cx, pl.cy);
        body->addShape(Shape::box(p.bodyWidth, 4, mat));
        body->setRotation(pl.angle);
        space->add(body);
        t.bodies.push_back(body);

        auto img = std::make_shared<pf::Bitmap>(pl.icy ? p.icePicture : p.picture);
        img->setWidth(p.pictureWidth);
        img->setHeight(10);
        img->setPosition(pl.cx, pl.cy);
        img->setRotation(pl.angle * 180 / M_PI);
        // The margin of 6 covers the corners of the 10-high picture when it is tilted.
        const double half = p.pictureWidth / 2 + 6;
        t.layer->addSpan(img, pl.cx - half, pl.cx + half);
        t.pictures.push_back(img);
    }
    return t;
}

// Shifting the layer rather than its pictures keeps the recorded spans valid.
void Track::moveTo(double x) {
    if (bodies.empty()) return;
    const double dx = x - bodies.front()->x();
    for (const auto& b : bodies) b->setPosition(b->x() + dx, b->y());
    layer->setX(layer->x() + dx);
}

// Both x values are in unmoved track coordinates, plank 0 starting at 0. Without an overlapping
// plank the result is baseY.
double Track::topBetween(const TrackParams& p, double x0, double x1) const {
    double top = p.baseY;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const double left = i * p.pitch, right = left + p.bodyWidth;
        if (right < x0 || left > x1) continue;
        const int k = steps[static_cast<std::size_t>(i)];
        // A tilted plank's corners stand up to half its width * |tilt| above its centre line.
        top = std::min(top, p.baseY - p.heightFactor * k * k - p.bodyWidth / 2 * std::abs(0.02 * k));
    }
    return top;
}

namespace {
std::optional<double>& forced() {
    static std::optional<double> u;
    return u;
}
}  // namespace

CourseRandom::CourseRandom(std::uint64_t salt) : _gen(pf::Random::instance().streamSeed(salt)) {}

double CourseRandom::next() {
    // Drawn even when a forced value replaces it, so the stream advances equally either way.
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(_gen);
    return forced() ? *forced() : u;
}

void CourseRandom::forceDraws(std::optional<double> u) { forced() = u; }

void CulledLayer::addSpan(const pf::DisplayObjectPtr& child, double left, double right) {
    addChild(child);
    _left.push_back(left);
    _right.push_back(right);
    _widest = std::max(_widest, right - left);
}

void CulledLayer::renderContent(pf::RenderContext& rc, const pf::Matrix& m, double alpha) {
    const auto& kids = children();
    _lastDrawn = 0;
    if (kids.size() != _left.size() || m.b != 0 || m.c != 0 || m.a <= 0) {
        pf::Sprite::renderContent(rc, m, alpha);  // someone changed the layer: draw it all
        _lastDrawn = static_cast<int>(kids.size());
        return;
    }
    // The view's stretch of x in the layer's own coordinates.
    const double viewW = pf::Stage::WIDTH * rc.stageScale();
    const double x0 = (0 - m.tx) / m.a, x1 = (viewW - m.tx) / m.a;
    // Children are in x order: skip those that end before the view.
    auto first = std::lower_bound(_left.begin(), _left.end(), x0 - _widest);
    // No child is wider than _widest, so those skipped by the search end before the view.
    for (auto i = static_cast<std::size_t>(first - _left.begin()); i < kids.size() && _left[i] <= x1; ++i) {
        if (_right[i] < x0) continue;
        kids[i]->render(rc, m, alpha);
        ++_lastDrawn;
    }
}

}  // namespace plank
