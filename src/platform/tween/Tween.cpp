/*
 * Animates display objects over time. The public starters wrap each kind of animation in begin,
 * apply and done callbacks, and add() puts them in one shared list. The app's per-frame update()
 * walks that list: begin reads the starting values, apply receives the eased progress, and done
 * follows the last step. Stopping a tween only clears a flag it shares with its Handle, and
 * update() drops flagged entries at the end of its pass. Tweens on one target compete by string
 * keys, so starting one can end an older one.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/time/Clock.h"

namespace pf::tween {

namespace {
constexpr double PI = 3.14159265358979323846;

double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

struct Tw {
    // Weak, so a running tween does not keep its target alive; update() retires the tween once the
    // target has gone.
    std::weak_ptr<DisplayObject> target;
    // Only compared as an address, never dereferenced, so it may outlast the object.
    const DisplayObject* raw;
    double start, duration;
    Ease ease;
    std::vector<std::string> keys;  // what it drives, for overwriting
    std::function<void()> begin;    // reads start values when it starts
    std::function<void(double)> apply;
    std::function<void()> done;
    // Shared with the Handle, which can thus stop the tween without holding on to the callbacks
    // above.
    std::shared_ptr<bool> alive;
    bool begun = false;
};
// Holds flagged entries too until the next sweep, so readers of the list must check alive.
std::vector<std::shared_ptr<Tw>>& all() {
    static std::vector<std::shared_ptr<Tw>> v;
    return v;
}

// Takes the given keys away from live tweens on the same target and retires a tween left with
// none. A tween retired here does not run its done callback.
void overwrite(const DisplayObject* t, const std::vector<std::string>& keys) {
    for (auto& tw : all()) {
        if (tw->raw != t || !*tw->alive) continue;
        std::erase_if(tw->keys, [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); });
        if (tw->keys.empty()) *tw->alive = false;
    }
}

Handle add(const DisplayObjectPtr& target, double seconds, double delay, Ease e, std::vector<std::string> keys,
           std::function<void()> begin, std::function<void(double)> apply, std::function<void()> done) {
    if (!target) return {};
    // Must come before the push_back below, or the new tween would lose its own keys and die at
    // once.
    overwrite(target.get(), keys);
    auto tw = std::make_shared<Tw>();
    tw->target = target;
    tw->raw = target.get();
    // Seconds become milliseconds here: a delay of 0.5 starts the tween 500 ms from now. Zero,
    // negative and non-finite delays mean no delay.
    tw->start = nowMs() + (std::isfinite(delay) && delay > 0 ? delay * 1000 : 0);
    // A duration of 0 makes update() jump straight to the end on the first step after the start.
    tw->duration = std::isfinite(seconds) && seconds > 0 ? seconds * 1000 : 0;
    tw->ease = e;
    tw->keys = std::move(keys);
    tw->begin = std::move(begin);
    tw->apply = std::move(apply);
    tw->done = std::move(done);
    tw->alive = std::make_shared<bool>(true);
    all().push_back(tw);
    // An undelayed tween reads its start values now, so changes made to the target before the next
    // frame do not shift them. Delayed ones leave this to update().
    if (tw->start <= nowMs()) {
        tw->begun = true;
        if (tw->begin) tw->begin();
    }
    return Handle(tw->alive);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

// Input is clamped to 0..1, but the result can leave that range: BackOut at 0.5 gives about 1.088.
// Callers must accept values past the goal.
double ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return t * (2 - t);
        case Ease::QuadInOut: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::CubicOut: { double u = t - 1; return u * u * u + 1; }
        case Ease::StrongOut: { double u = t - 1; return u * u * u * u * u + 1; }
        case Ease::BackOut: { double s = 1.70158, u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
        case Ease::ElasticOut:
            // The formula alone would end at about 1.0005 for t = 1, so both ends are returned
            // exactly.
            if (t == 0 || t == 1) return t;
            return std::pow(2, -10 * t) * std::sin((t - 0.075) * (2 * PI) / 0.3) + 1;
        case Ease::BounceOut: return bounceOut(t);
        case Ease::BounceIn: return 1 - bounceOut(1 - t);
        // Each half squeezes a full bounce into half the range: at t = 0.25 it is (1 - 0.765625) /
        // 2, about 0.117.
        case Ease::BounceInOut: return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
    return t;
}

Handle to(const DisplayObjectPtr& target, double seconds, const Props& p, Ease e, std::function<void()> onComplete,
          double delaySeconds) {
    if (!target) return {};
    std::vector<std::string> keys;
    DisplayObject* o = target.get();
    struct Lane {
        double from = 0, to = 0;
        bool on = false;
    };
    // Shared by begin and apply, which are copied into separate std::function objects but must see
    // the same values.
    auto lanes = std::make_shared<std::array<Lane, 8>>();
    const std::optional<double>* vals[8] = {&p.x, &p.y, &p.alpha, &p.scaleX, &p.scaleY, &p.rotation, &p.width, &p.height};
    // Width and height use the scale keys because they are driven through scale, so a width tween
    // and a scaleX tween replace each other.
    const char* names[8] = {"x", "y", "alpha", "scaleX", "scaleY", "rotation", "scaleX", "scaleY"};
    for (int i = 0; i < 8; ++i)
        if (vals[i]->has_value() && std::isfinite(**vals[i])) {
            (*lanes)[i].on = true;
            (*lanes)[i].to = **vals[i];
            keys.push_back(names[i]);
        }
    std::weak_ptr<DisplayObject> w = target;
    auto begin = [w, lanes] {
        auto t = w.lock();
        if (!t) return;
        double cur[8] = {t->x(), t->y(), t->alpha(), t->scaleX(), t->scaleY(), t->rotation(), t->width(), t->height()};
        for (int i = 0; i < 8; ++i) (*lanes)[i].from = cur[i];
        // Width and height tween through the scale that gives them.
        if ((*lanes)[6].on && t->width() != 0) {
            (*lanes)[6].from = t->scaleX();
            (*lanes)[6].to = t->scaleX() * (*lanes)[6].to / t->width();
        }
        // With height 50 at scaleY 1 and a goal of 100, the lane runs from 1 to 1 * 100 / 50 = 2.
        if ((*lanes)[7].on && t->height() != 0) {
            (*lanes)[7].from = t->scaleY();
            (*lanes)[7].to = t->scaleY() * (*lanes)[7].to / t->height();
        }
    };
    auto apply = [w, lanes](double k) {
        auto t = w.lock();
        if (!t) return;
        auto& L = *lanes;
        if (L[0].on) t->setX(lerp(L[0].from, L[0].to, k));
        if (L[1].on) t->setY(lerp(L[1].from, L[1].to, k));
        if (L[2].on) t->setAlpha(lerp(L[2].from, L[2].to, k));
        if (L[3].on) t->setScaleX(lerp(L[3].from, L[3].to, k));
        if (L[4].on) t->setScaleY(lerp(L[4].from, L[4].to, k));
        if (L[5].on) t->setRotation(lerp(L[5].from, L[5].to, k));
        // Runs after lane 3, so width wins over scaleX when both are set in one call.
        if (L[6].on) t->setScaleX(lerp(L[6].from, L[6].to, k));
        if (L[7].on) t->setScaleY(lerp(L[7].from, L[7].to, k));
    };
    (void)o;
    return add(target, seconds, delaySeconds, e, keys, begin, apply, std::move(onComplete));
}

Handle glow(const DisplayObjectPtr& target, double seconds, const GlowTo& g, Ease e, std::function<void()> onComplete) {
    std::weak_ptr<DisplayObject> w = target;
    auto from = std::make_shared<GlowFilter>();
    auto begin = [w, from, g] {
        auto t = w.lock();
        if (!t) return;
        // Without a glow, the start is one with zero alpha and blur, so it fades in. Colour is not
        // blended: the new one applies from the first step.
        if (auto* cur = t->filter<GlowFilter>()) *from = *cur;
        else *from = GlowFilter{g.color, 0, 0, 0, g.strength};
    };
    auto apply = [w, from, g](double k) {
        auto t = w.lock();
        if (!t) return;
        GlowFilter f{g.color, lerp(from->alpha, g.alpha, k), lerp(from->blurX, g.blurX, k),
                     lerp(from->blurY, g.blurY, k), lerp(from->strength, g.strength, k)};
        // Looked up at each step because the filter may have been replaced or removed meanwhile;
        // other filters on the target are kept.
        if (auto* cur = t->filter<GlowFilter>()) *cur = f;
        else {
            auto fs = t->filters();
            fs.push_back(f);
            t->setFilters(fs);
        }
    };
    // The glow comes off before onComplete runs. A killed tween reaches neither, so its glow stays
    // as last set.
    auto done = [w, g, onComplete] {
        if (auto t = w.lock(); t && g.remove) t->removeFilter<GlowFilter>();
        if (onComplete) onComplete();
    };
    return add(target, seconds, 0, e, {"glow"}, begin, apply, done);
}

// The order of the steps matters, since matrix products do not commute. Unset fields are skipped,
// and amount counts only along with colorize.
std::array<double, 20> matrixOf(const ColorAdjust& c) {
    auto m = colormatrix::identity();
    if (c.colorize) m = colormatrix::concat(m, colormatrix::colorize(*c.colorize, c.amount));
    if (c.contrast) m = colormatrix::concat(m, colormatrix::contrast(*c.contrast));
    if (c.brightness) m = colormatrix::concat(m, colormatrix::brightness(*c.brightness));
    if (c.saturation) m = colormatrix::concat(m, colormatrix::saturation(*c.saturation));
    if (c.threshold) m = colormatrix::concat(m, colormatrix::threshold(*c.threshold));
    return m;
}

namespace {
// Both colour-matrix starters end here and share one key, so a tint replaces a running adjustment
// and the reverse. It starts from the matrix already on the target, or from identity.
Handle matrixTween(const DisplayObjectPtr& target, double seconds, std::array<double, 20> goal, bool remove, Ease e,
                   std::function<void()> onComplete) {
    std::weak_ptr<DisplayObject> w = target;
    auto from = std::make_shared<std::array<double, 20>>(colormatrix::identity());
    auto begin = [w, from] {
        auto t = w.lock();
        if (!t) return;
        if (auto* cur = t->filter<ColorMatrixFilter>()) *from = cur->m;
    };
    auto apply = [w, from, goal](double k) {
        auto t = w.lock();
        if (!t) return;
        ColorMatrixFilter f{colormatrix::lerp(*from, goal, k)};
        if (auto* cur = t->filter<ColorMatrixFilter>()) *cur = f;
        else {
            auto fs = t->filters();
            fs.push_back(f);
            t->setFilters(fs);
        }
    };
    auto done = [w, remove, onComplete] {
        if (auto t = w.lock(); t && remove) t->removeFilter<ColorMatrixFilter>();
        if (onComplete) onComplete();
    };
    return add(target, seconds, 0, e, {"colorMatrix"}, begin, apply, done);
}
}  // namespace

Handle colorMatrix(const DisplayObjectPtr& target, double seconds, const ColorAdjust& c, Ease e,
                   std::function<void()> onComplete) {
    return matrixTween(target, seconds, matrixOf(c), c.remove, e, std::move(onComplete));
}

Handle tint(const DisplayObjectPtr& target, double seconds, std::uint32_t color, double amount, Ease e,
            std::function<void()> onComplete) {
    return matrixTween(target, seconds, colormatrix::tint(color, amount), false, e, std::move(onComplete));
}

// The key shares its names with the built-in tweens: passing "x" here takes over from a running x
// tween on that target.
Handle custom(const DisplayObjectPtr& target, double seconds, const std::string& key, Ease e,
              std::function<void(double)> fn, std::function<void()> onComplete) {
    return add(target, seconds, 0, e, {key}, {}, std::move(fn), std::move(onComplete));
}

// Only sets flags and leaves the list alone, so a tween callback may call it during update(). No
// done callback runs.
void killTweensOf(const DisplayObject* target) {
    for (auto& tw : all())
        if (tw->raw == target) *tw->alive = false;
}

// Also true for a tween still waiting out its delay.
bool isTweening(const DisplayObject* target) {
    for (auto& tw : all())
        if (tw->raw == target && *tw->alive) return true;
    return false;
}

void update(double now) {
    // Callbacks may add tweens or clear the list, which would break iteration over it. The copy
    // also keeps each entry alive during its own callback; tweens added meanwhile wait for the
    // next update.
    auto snapshot = all();
    for (auto& tw : snapshot) {
        if (!*tw->alive) continue;
        if (tw->target.expired()) {
            *tw->alive = false;
            continue;
        }
        if (now < tw->start) continue;
        if (!tw->begun) {
            tw->begun = true;
            if (tw->begin) tw->begin();
        }
        // Started at 1000 with a duration of 400, a tween at 1100 has t = 0.25, which QuadOut
        // turns into 0.4375.
        double t = tw->duration > 0 ? (now - tw->start) / tw->duration : 1;
        bool end = t >= 1;
        if (tw->apply) tw->apply(ease(tw->ease, end ? 1 : t));
        // apply may have killed this tween, in which case done must not run. The flag is cleared
        // before done, so the callback sees the tween as finished and can start another.
        if (end && *tw->alive) {
            *tw->alive = false;
            if (tw->done) tw->done();
        }
    }
    std::erase_if(all(), [](const std::shared_ptr<Tw>& t) { return !*t->alive; });
}

void killAll() {
    // Flags come first: outstanding handles then read inactive, and an update() in progress skips
    // the entries in its copy.
    for (auto& tw : all()) *tw->alive = false;
    all().clear();
}

std::size_t count() {
    std::size_t n = 0;
    for (auto& tw : all())
        if (*tw->alive) ++n;
    return n;
}

}  // namespace pf::tween
