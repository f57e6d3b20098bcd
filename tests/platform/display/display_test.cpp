/*
 * Drives the display tree, pointer input, timers, tweens and the filter renderer through a
 * headless app and checks what comes out. The input tests put plain boxes on the stage, feed
 * pointer positions in, and compare the events or button states that follow. The timing tests move
 * the clock by hand, so nothing waits on real time. The render tests read pixels back and compare
 * them with fixed colours, with earlier frames, or with a slow reference version of the filters
 * written here on doubles. The caching tests use the renderer's running counters, so each takes a
 * baseline first and checks differences.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "support/Headless.h"

using namespace pf;
using testing_support::Headless;

namespace {
// The rectangle is drawn from the object's own origin and moved by its position, so a box at x 200
// of width 100 is hit at stage x 250. The fill is pure red, and the render tests further down
// count on that when they read pixels.
std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Logs an event only when the watched object is both its target and its current target, so events
// bubbling up from a child leave no entry. The listeners capture this, so a Recorder must stay
// where it is while they are subscribed.
struct Recorder {
    std::vector<std::string> log;
    // Declared after the log, so it is destroyed first and the listeners end before the log they
    // write to is gone.
    Subscriptions subs;
    void watch(const std::shared_ptr<DisplayObject>& o, const std::string& tag) {
        const std::pair<EventType, const char*> kinds[] = {
            {EventType::TouchBegin, "touchBegin"}, {EventType::TouchOver, "touchOver"},
            {EventType::TouchOut, "touchOut"},     {EventType::TouchEnd, "touchEnd"},
            {EventType::MouseDown, "mouseDown"},   {EventType::MouseUp, "mouseUp"},
            {EventType::Click, "click"},           {EventType::MouseOver, "mouseOver"},
            {EventType::MouseOut, "mouseOut"}};
        for (auto& [t, n] : kinds) {
            std::string name = tag + ":" + n;
            // The listener holds a raw pointer, used only for comparing, so that it does not
            // itself keep the watched object alive.
            subs += o->addEventListener(t, [this, name, o = o.get()](Event& e) {
                if (e.currentTarget == o && e.target == o) log.push_back(name);
            });
        }
    }
};
}  // namespace

using DisplayTest = Headless;

// A finger has no hover before it lands, so the over events arrive with the press, ahead of
// mouseDown. On the slide, the old object's out events come before the new one's over events. On
// the lift, the object under the finger gets its end and up events first and then the out events,
// because a lifted finger is no longer anywhere.
TEST_F(DisplayTest, FingerBehavesLikeAPhone) {
    auto a = stage().addChild(box(0, 0, 100, 100));
    auto b = stage().addChild(box(200, 0, 100, 100));
    Recorder r;
    r.watch(a, "a");
    r.watch(b, "b");
    input().pointerDown(1, 50, 50);
    input().pointerMove(1, 250, 50);  // slides onto b
    input().pointerUp(1, 250, 50);
    std::vector<std::string> want = {"a:touchBegin", "a:touchOver", "a:mouseOver", "a:mouseDown",
                                     "a:touchOut",   "a:mouseOut",  "b:touchOver", "b:mouseOver",
                                     "b:touchEnd",   "b:mouseUp",   "b:touchOut",  "b:mouseOut"};
    EXPECT_EQ(r.log, want);  // no click: pressed on a, lifted on b

    // Press and lift now fall on the same object, which is what makes a click. Only its presence
    // is checked, since the log also holds the touch and mouse events around it.
    r.log.clear();
    click(250, 50);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "b:click"), r.log.end());
}

// Finger 1 stays down on a for the whole test, so finger 2 is never the primary pointer. b then
// sees the touch family alone, with no mouseDown, mouseUp, mouseOver or click.
TEST_F(DisplayTest, SecondFingerGivesTouchEventsOnly) {
    auto a = stage().addChild(box(0, 0, 100, 100));
    auto b = stage().addChild(box(200, 0, 100, 100));
    Recorder r;
    r.watch(b, "b");
    input().pointerDown(1, 50, 50);
    input().pointerDown(2, 250, 50);
    input().pointerUp(2, 250, 50);
    std::vector<std::string> want = {"b:touchBegin", "b:touchOver", "b:touchEnd", "b:touchOut"};
    EXPECT_EQ(r.log, want);
}

TEST_F(DisplayTest, PlainMouseMoveGivesNoTouchEvents) {
    auto a = stage().addChild(box(0, 0, 100, 100));
    Recorder r;
    r.watch(a, "a");
    input().hover(50, 50);
    // Nothing lies at x 500, so the out event has to come without any other object being entered.
    input().hover(500, 50);
    std::vector<std::string> want = {"a:mouseOver", "a:mouseOut"};
    EXPECT_EQ(r.log, want);
}

TEST_F(DisplayTest, HitTestTakesTopmostVisibleAndBubbles) {
    auto parent = stage().addChild(std::make_shared<Sprite>());
    auto under = parent->addChild(box(0, 0, 100, 100));
    // Spans x 50 to 150, so the point (75, 50) lies in both boxes, and the child added later is
    // the one on top.
    auto over = parent->addChild(box(50, 0, 100, 100));
    int parentClicks = 0;
    auto sub = parent->addEventListener(EventType::Click, [&](Event& e) {
        ++parentClicks;
        // The listener sits on the parent, yet the target stays the child that was hit; bubbling
        // changes only the current target.
        EXPECT_EQ(e.target, over.get());
    });
    EXPECT_EQ(stage().hitTarget(75, 50), over.get());
    click(75, 50);
    EXPECT_EQ(parentClicks, 1);
    over->setVisible(false);
    EXPECT_EQ(stage().hitTarget(75, 50), under.get());
    // With its children closed to the pointer, the parent answers for the area they cover,
    // although it draws nothing itself.
    parent->mouseChildren = false;
    EXPECT_EQ(stage().hitTarget(75, 50), parent.get());
}

TEST_F(DisplayTest, ListenerEndsWithItsSubscriptionAndTreeEditsDuringDispatchAreSafe) {
    auto a = stage().addChild(box(0, 0, 100, 100));
    int calls = 0;
    {
        // The subscription lives to the end of this block, so the first click is counted and the
        // one after the block is not.
        auto sub = a->addEventListener(EventType::Click, [&](Event&) { ++calls; });
        click(10, 10);
    }
    click(10, 10);
    EXPECT_EQ(calls, 1);
    // A listener that removes its own object and drops the last reference to it.
    std::weak_ptr<Sprite> weak = a;
    // Removing the box drops the tree's reference, and the reset drops the test's own while the
    // event is still being delivered. The dispatch must therefore keep the object alive until it
    // is done, then let go, or the weak pointer would not expire. The subscription also outlives
    // the object it was made on.
    auto sub = a->addEventListener(EventType::MouseDown, [&](Event&) { stage().removeChild(a.get()); a.reset(); });
    click(10, 10);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DisplayTest, ButtonStatesFollowThePointer) {
    auto up = box(0, 0, 100, 50), over = box(0, 0, 100, 50), down = box(0, 0, 100, 50);
    auto b = stage().addChild(std::make_shared<SimpleButton>(up, over, down));
    b->setPosition(100, 100);
    // Stage (150, 120) is (50, 20) inside the 100 by 50 button. The target is the button itself,
    // not the face it is showing.
    EXPECT_EQ(stage().hitTarget(150, 120), b.get());
    input().hover(150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Over);
    input().pointerDown(Input::MOUSE_ID, 150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Down);
    input().pointerUp(Input::MOUSE_ID, 150, 120);
    // A mouse is still hovering after its release, so the button falls back to Over; the finger
    // below ends at Up instead.
    EXPECT_EQ(b->state(), SimpleButton::State::Over);
    press(150, 120);  // a finger
    EXPECT_EQ(b->state(), SimpleButton::State::Down);
    release(150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Up);  // the finger has left
}

TEST_F(DisplayTest, TimersFireInDueOrderAndStopWithTheirOwner) {
    std::vector<int> order;
    Timer t700(700), t2000(2000);
    // Limited to three ticks, at 300, 600 and 900, after which it stops by itself; the other two
    // run on.
    auto t300 = std::make_unique<Timer>(300, 3);
    t700.onTimer = [&] { order.push_back(700); };
    t2000.onTimer = [&] { order.push_back(2000); };
    t300->onTimer = [&] { order.push_back(300); };
    t700.start();
    t2000.start();
    t300->start();
    // One jump covers several ticks of several timers. They must be merged by due time, not run
    // timer by timer: the 700 tick falls between 600 and 900, and the 2000 tick before the third
    // tick of the 700 timer at 2100.
    Timer::advanceAll(nowMs() + 2100);
    EXPECT_EQ(order, (std::vector<int>{300, 300, 700, 300, 700, 2000, 700}));  // 300 600 700 900 1400 2000 2100
    EXPECT_EQ(t300->currentCount(), 3);
    EXPECT_FALSE(t300->running());
    order.clear();
    // A tick handler that destroys its own timer.
    Timer* raw = t300.get();
    // The timer has used up its three ticks, so it is reset before it is started again.
    t300->reset();
    // The handler destroys the timer that owns it while it is running. The jump below has room for
    // ticks at 300, 600 and 900, so after the first one the timer list must not touch this timer
    // again.
    t300->onTimer = [&] { t300.reset(); };
    raw->start();
    Timer::advanceAll(nowMs() + 2500);
    EXPECT_EQ(t300, nullptr);
}

// Starting a second tween on the same object ends the first without calling its completion
// callback, which is why done stays false. The second tween is run 100 ms past its one second, so
// the end value must be exact and not merely close.
TEST_F(DisplayTest, TweensEaseToTheirEndAndReplaceEachOther) {
    auto a = stage().addChild(box(0, 0, 10, 10));
    bool done = false;
    tween::to(a, 1.0, {.x = 100}, tween::Ease::BounceOut, [&] { done = true; });
    advanceMs(500);
    EXPECT_GT(a->x(), 0);
    EXPECT_LT(a->x(), 100);
    tween::to(a, 1.0, {.x = -50}, tween::Ease::Linear);  // replaces the first
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(a->x(), -50);
    EXPECT_FALSE(done);
    EXPECT_DOUBLE_EQ(tween::ease(tween::Ease::BounceOut, 1), 1);
    // Halfway lies in the second arc of the usual bounce curve, between 1/2.75 and 2/2.75: 7.5625
    // * (0.5 - 1.5/2.75)^2 + 0.75 = 0.015625 + 0.75.
    EXPECT_NEAR(tween::ease(tween::Ease::BounceOut, 0.5), 0.765625, 1e-9);
}

TEST_F(DisplayTest, GlowTweenRemovesItsGlowAtTheEnd) {
    auto a = stage().addChild(box(100, 100, 50, 50));
    // The tween lasts one second: the glow must be there at 500 ms and, because remove is set,
    // gone at 1100 ms.
    tween::glow(a, 1.0, {.color = 0x6633CC, .alpha = 0.8, .blurX = 20, .blurY = 20, .remove = true});
    advanceMs(500);
    ASSERT_NE(a->filter<GlowFilter>(), nullptr);
    advanceMs(600);
    EXPECT_EQ(a->filter<GlowFilter>(), nullptr);
}

TEST_F(DisplayTest, RendersPicturesTextAndFiltersIntoTheFrame) {
    auto red = stage().addChild(box(10, 10, 100, 100));
    auto green = box(200, 10, 100, 100);
    // The matrix has one row of five per output channel: factors for red, green, blue and alpha,
    // then an offset. Red and blue are cut to a tenth and the rest is kept, so the red box comes
    // out at 255 * 0.1 = 25.5, hence the tolerance of 2 around 25.
    green->setFilters({ColorMatrixFilter{colormatrix::concat(colormatrix::identity(),
                                                             {0.1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0, 1, 0})}});
    stage().addChild(green);
    auto t = std::make_shared<TextField>(300, 40);
    t->setFormat({.size = 18, .color = 0x000000, .bold = true});
    t->setText("Количество денег:");
    t->setPosition(400, 10);
    stage().addChild(t);
    frames(1);
    auto png = dataDir / "shot.png";
    ASSERT_TRUE(app->saveScreenshot(png.string()));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    // Converted so that each pixel is the bytes R, G, B, A in that order, whatever format the
    // image loader chose. Rows must be stepped by pitch, which may be wider than four bytes per
    // pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto px = [&](int x, int y) {
        auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(60, 60), (std::array<int, 3>{255, 0, 0}));
    auto g = px(250, 60);  // red cut to a tenth by the matrix
    EXPECT_NEAR(g[0], 25, 2);
    int dark = 0;
    // Scans a part of the text field, which starts at (400, 10), for pixels of low red. The count
    // below is a loose minimum, as the exact number depends on how the glyphs are smoothed.
    for (int y = 10; y < 40; ++y)
        for (int x = 400; x < 600; ++x)
            if (px(x, y)[0] < 100) ++dark;
    EXPECT_GT(dark, 200);  // the text was drawn
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

namespace {
// Filters done the straightforward way, on a premultiplied canvas of doubles (0..1), for the
// renderer's bakes to be checked against.
struct RefCanvas {
    // Pixels are stored row by row, and at() checks no bounds, so callers have to stay on the
    // canvas.
    int w, h;
    std::vector<std::array<double, 4>> px;
    std::array<double, 4>& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

// Two passes of a box of radius r/2 along each axis; what lies off the canvas counts as clear.
std::vector<double> refBlur(std::vector<double> a, int w, int h, int bx, int by) {
    for (int k = 0; k < 2; ++k)
        for (bool horiz : {true, false}) {
            // Halved as a whole number: a blur of 12 gives r = 6, a window of 13 pixels and, over
            // the two passes, a reach of 12 pixels each way. A blur below 2 gives r = 0 and
            // changes nothing on that axis.
            const int r = (horiz ? bx : by) / 2;
            std::vector<double> out(a.size(), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    double sum = 0;
                    for (int d = -r; d <= r; ++d) {
                        int sx = horiz ? x + d : x, sy = horiz ? y : y + d;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h) sum += a[static_cast<std::size_t>(sy) * w + sx];
                    }
                    // The divisor is the full window even at the border, so values fade towards
                    // the canvas edge.
                    out[static_cast<std::size_t>(y) * w + x] = sum / (2 * r + 1);
                }
            a = out;
        }
    return a;
}

// Applies one filter in place; a chain is made by calling it once per filter in order, each call
// starting from the result of the last.
void refFilter(RefCanvas& c, const Filter& f) {
    const std::size_t n = c.px.size();
    if (auto* cm = std::get_if<ColorMatrixFilter>(&f)) {
        for (auto& p : c.px) {
            // A clear pixel has no colour to recover, and dividing by its alpha would divide by
            // zero.
            if (p[3] <= 0) continue;
            // The matrix works on plain colour in 0 to 255, so alpha is divided out first. The
            // clamped result is then multiplied by the new alpha, not the old one.
            double v[4] = {p[0] / p[3] * 255, p[1] / p[3] * 255, p[2] / p[3] * 255, p[3] * 255}, o[4];
            for (int r = 0; r < 4; ++r)
                o[r] = std::clamp(cm->m[r * 5] * v[0] + cm->m[r * 5 + 1] * v[1] + cm->m[r * 5 + 2] * v[2] +
                                      cm->m[r * 5 + 3] * v[3] + cm->m[r * 5 + 4],
                                  0.0, 255.0);
            for (int k = 0; k < 3; ++k) p[k] = o[k] / 255 * o[3] / 255;
            p[3] = o[3] / 255;
        }
    } else if (auto* g = std::get_if<GlowFilter>(&f)) {
        std::vector<double> a(n);
        for (std::size_t i = 0; i < n; ++i) a[i] = c.px[i][3];
        a = refBlur(a, c.w, c.h, static_cast<int>(g->blurX), static_cast<int>(g->blurY));
        for (std::size_t i = 0; i < n; ++i) {
            // k is the room the object leaves at this pixel, so the halo shows beside and under it
            // but never over an opaque part. With strength 1.5 and alpha 0.6, a blurred alpha of
            // 0.5 gives 0.75 * 0.6 = 0.45.
            double ga = std::min(1.0, a[i] * g->strength) * g->alpha, k = 1 - c.px[i][3];
            for (int ch = 0; ch < 3; ++ch) c.px[i][ch] += ((g->color >> (16 - 8 * ch)) & 0xFF) / 255.0 * ga * k;
            c.px[i][3] += ga * k;
        }
    } else if (auto* b = std::get_if<BlurFilter>(&f)) {
        // All four channels are blurred as they are, already multiplied by alpha, so clear pixels
        // add no colour of their own.
        for (int ch = 0; ch < 4; ++ch) {
            std::vector<double> a(n);
            for (std::size_t i = 0; i < n; ++i) a[i] = c.px[i][ch];
            a = refBlur(a, c.w, c.h, static_cast<int>(b->blurX), static_cast<int>(b->blurY));
            for (std::size_t i = 0; i < n; ++i) c.px[i][ch] = a[i];
        }
    }
}
}  // namespace

// A filtered object's bake, drawn onto a clear canvas, holds what the filters done the
// straightforward way make, within a level or two per channel: matrices alone, matrices in a row
// (clamped between), a glow last, a glow with matrices after it (a wrecked car's), a blur under a
// matrix; and shown squeezed, baked at the squeezed size.
TEST_F(DisplayTest, FilteredObjectsShowWhatTheFiltersMake) {
    const ColorMatrixFilter dim{colormatrix::concat(colormatrix::brightness(0.8), colormatrix::saturation(0.3))};
    const ColorMatrixFilter hot{colormatrix::brightness(1.9)};
    const ColorMatrixFilter blueish{colormatrix::tint(0x2040FF, 0.5)};
    const ColorMatrixFilter wreck{colormatrix::threshold(180)};
    const GlowFilter red{.color = 0xFF3131, .alpha = 0.6, .blurX = 12, .blurY = 8, .strength = 1.5};
    struct Case {
        const char* what;
        std::vector<Filter> filters;
        double squeeze = 1;  // the object's x scale
    };
    const Case cases[] = {
        {"a matrix", {dim}},
        {"matrices in a row", {hot, blueish}},
        {"a glow last", {blueish, red}},
        {"a glow, then matrices", {red, wreck, dim}},
        {"a blur under a matrix", {BlurFilter{6, 4}, dim}},
        {"squeezed, a glow, then a matrix", {red, wreck}, 0.5},
        {"squeezed, a blur under a matrix", {BlurFilter{8, 4}, dim}, 0.5},
    };
    const std::uint32_t left = 0xE0A040, right = 0x40C0E0;
    // The margin holds the widest halo, which reaches 12 pixels, so no blur is cut off at the
    // canvas edge.
    const int pad = 40, W = 60 + 2 * pad, H = 30 + 2 * pad;
    auto& rc = app->renderer();
    SDL_Renderer* r = rc.sdl();
    for (const Case& c : cases) {
        auto obj = std::make_shared<Sprite>();
        obj->graphics().beginFill(left);
        // Two colours with a step at the upper right make the shape lopsided, so a bake that is
        // flipped or shifted cannot match.
        obj->graphics().drawRect(0, 0, 40, 30);
        obj->graphics().beginFill(right);
        obj->graphics().drawRect(40, 10, 20, 20);
        obj->graphics().endFill();
        obj->setFilters(c.filters);
        SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, W, H);
        ASSERT_NE(canvas, nullptr);
        SDL_SetRenderTarget(r, canvas);
        // Twice: a scale is baked at exactly once it holds a frame.
        for (int k = 0; k < 2; ++k) {
            // Cleared to fully transparent before each round, so the second drawing does not blend
            // over the first.
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderClear(r);
            // The scale applies before the translation, so the margin is not squeezed and the
            // object's corner stays at (pad, pad), where the reference puts it.
            rc.renderFiltered(*obj, Matrix::translate(pad, pad) * Matrix::scale(c.squeeze, 1), 1.0);
        }
        std::vector<std::uint32_t> got(static_cast<std::size_t>(W) * H);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, got.data(), W * 4);
        // The target is handed back before the texture is destroyed, so nothing is left drawing
        // into a dead canvas.
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(canvas);

        RefCanvas ref{W, H, {}};
        ref.px.assign(static_cast<std::size_t>(W) * H, {0, 0, 0, 0});
        // At a squeeze of 0.5 the colours meet at x 20 and the shape ends at x 30; unsqueezed
        // these are 40 and 60.
        const int split = static_cast<int>(40 * c.squeeze), end = static_cast<int>(60 * c.squeeze);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < end; ++x) {
                if (x >= split && y < 10) continue;
                std::uint32_t rgb = x < split ? left : right;
                // Alpha is 1 here, so the plain colour is already the premultiplied one.
                ref.at(x + pad, y + pad) = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
            }
        // Taken by copy, because the blur is scaled below while the case must stay as it is. Only
        // x shrinks: a blur of 8 by 4 at 0.5 becomes 4 by 4.
        for (Filter f : c.filters) {
            // Blurs reach as far on the squeezed bake as the squeeze leaves of them.
            if (auto* g = std::get_if<GlowFilter>(&f)) g->blurX *= c.squeeze;
            if (auto* b = std::get_if<BlurFilter>(&f)) b->blurX *= c.squeeze;
            refFilter(ref, f);
        }
        // The canvas holds colour times alpha, as the reference does.
        int worst = 0, wx = 0, wy = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                int off = std::abs(reinterpret_cast<const Uint8*>(&got[i])[k] - static_cast<int>(std::lround(ref.px[i][static_cast<std::size_t>(k)] * 255)));
                // Remembers where the largest difference is, in the object's coordinates, so
                // negative values point into the margin.
                if (off > worst) worst = off, wx = static_cast<int>(i) % W - pad, wy = static_cast<int>(i) / W - pad;
            }
        EXPECT_LE(worst, 2) << c.what << ": at " << wx << "," << wy << " of the object";
    }
}

// A pulsing glow (alpha and blur tweened, as on the menu) reads its content back once, bakes each
// halo once however often the pulse comes round, and keeps its pictures only while they are used.
TEST_F(DisplayTest, PulsingGlowBakesOnceAndFreesItsPicturesAfterwards) {
    auto a = stage().addChild(box(100, 100, 80, 40));
    auto& rc = app->renderer();
    // One frame with no filter comes first, so the baselines below leave out whatever the plain
    // box costs.
    frames(1);
    std::size_t reads0 = rc.readBacks(), halos0 = rc.halosBaked();
    auto pulse = [&] {
        tween::glow(a, 1.0, {.color = 0x6633CC, .alpha = 0.8, .blurX = 20, .blurY = 20, .remove = true});
        // Twice the tween's length, so each pulse has ended and removed its glow before the next
        // one starts.
        advanceMs(2000);
    };
    pulse();
    std::size_t halosFirst = rc.halosBaked() - halos0;
    EXPECT_EQ(rc.readBacks() - reads0, 1u);
    EXPECT_GT(halosFirst, 3u);
    EXPECT_LE(halosFirst, 12u);  // one per blur radius, not one per frame
    pulse();
    pulse();
    // Still counted from the start: three pulses together cost one read-back and no halo beyond
    // those of the first pulse.
    EXPECT_EQ(rc.readBacks() - reads0, 1u);
    EXPECT_EQ(rc.halosBaked() - halos0, halosFirst);
    // A new look of the content is read back again.
    a->graphics().drawRect(0, 0, 10, 10);
    // The added rectangle lies within the box already drawn, so it is the edit to the drawing that
    // counts as new content, not a visible change.
    pulse();
    EXPECT_EQ(rc.readBacks() - reads0, 2u);
    EXPECT_GT(rc.filterPicturesKept(), 0u);  // waiting for the next beat
    // The glow ended a second before the last pulse call returned, so the pictures outlast about a
    // second without use but must be gone after roughly four.
    advanceMs(3100);
    EXPECT_EQ(rc.filterPicturesKept(), 0u);
}

// A flame flickered as the plane's is (a horizontal blur growing from 0 to 30 over half a second,
// begun again every quarter second, its alpha fading) bakes each blur radius once, and every later
// beat shows exactly what the first one showed.
TEST_F(DisplayTest, FlickeringBlurBakesEachRadiusOnceAndShowsWhatTheFirstBeatShowed) {
    auto flame = stage().addChild(box(100, 100, 200, 40));
    flame->setRotation(12);  // drawn turned, as it follows the plane
    frames(1);
    auto& rc = app->renderer();
    auto beat = [&] {
        std::vector<std::vector<std::uint32_t>> shown;
        for (int i = 0; i < 15; ++i) {
            flame->setAlpha(0.5 - 0.3 * std::min(1.0, i / 12.0));
            // The blur width is in effect the frame number, 0 to 14, so neighbouring frames share
            // a whole radius and there are fewer radii than frames. Alpha falls from 0.5 to 0.2 by
            // frame 12 and must not cause a bake of its own.
            flame->setFilters({BlurFilter{.blurX = 30 * (i / 30.0), .blurY = 0}});
            frames(1);
            shown.emplace_back(800 * 450);
            SDL_RenderReadPixels(rc.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown.back().data(), 800 * 4);
        }
        return shown;
    };
    const std::size_t bakes0 = rc.basesBaked(), reads0 = rc.readBacks();
    const auto first = beat();
    const std::size_t firstBakes = rc.basesBaked() - bakes0;
    EXPECT_GE(firstBakes, 5u);  // the blur grows through several radii
    for (int k = 0; k < 3; ++k) {
        const auto again = beat();
        // Whole frames are compared pixel for pixel, with no tolerance. Comparing inside
        // EXPECT_TRUE keeps a failure from printing frames of 360000 values.
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_TRUE(again[i] == first[i]) << "beat " << k + 2 << ", frame " << i + 1;
    }
    EXPECT_EQ(rc.basesBaked() - bakes0, firstBakes);
    // One read-back serves all four beats: the blurs are made from the same copy of the content,
    // whatever their radius.
    EXPECT_EQ(rc.readBacks() - reads0, 1u);
    // New content: its blurs are baked anew and the old ones go.
    flame->graphics().drawRect(0, 0, 10, 10);
    beat();
    EXPECT_GT(rc.basesBaked() - bakes0, firstBakes);
    EXPECT_EQ(rc.readBacks() - reads0, 2u);
}

// What lies under a picture that paints the whole stage is skipped, never what shows.
TEST_F(DisplayTest, OnlyWhatAWholeStagePictureHidesIsSkipped) {
    // underShows says whether red may reach the frame. A filtered cover still hides it, while half
    // alpha, or a shift that bares a strip 30 wide at the left, lets it through.
    struct Case {
        const char* what;
        double coverAlpha, coverX;
        bool filtered, underShows;
    };
    const Case cases[] = {
        {"opaque and whole", 1, 0, false, false},
        {"see-through", 0.5, 0, false, true},
        {"moved off the left edge", 1, 30, false, true},
        {"filtered", 1, 0, true, false},
    };
    for (const Case& c : cases) {
        stage().removeChildren();
        auto under = stage().addChild(box(0, 0, 800, 450));  // red everywhere
        // The cover sits one level down, so its effect on the box beneath has to carry across
        // separate branches of the tree.
        auto holder = stage().addChild(std::make_shared<Sprite>());
        auto cover = holder->addChild(std::make_shared<Bitmap>("Drovetta__Background"));
        cover->setAlpha(c.coverAlpha);
        cover->setX(c.coverX);
        if (c.filtered) cover->setFilters({ColorMatrixFilter{}});
        auto top = stage().addChild(box(100, 100, 20, 20));
        // box() fills with red, which would be mistaken for the layer underneath, so the square is
        // redrawn in green.
        top->graphics().clear();
        top->graphics().beginFill(0x00FF00);
        top->graphics().drawRect(0, 0, 20, 20);
        frames(1);
        auto png = dataDir / "cover.png";
        ASSERT_TRUE(app->saveScreenshot(png.string()));
        SDL_Surface* s = IMG_Load(png.c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        auto px = [&](int x, int y) { return static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4; };
        bool reddish = false;
        // x 5 falls in the strip bared by the shifted cover, and x 400 is where the see-through
        // cover lets the red mix in. Red must lead both other channels by more than 60, so a faint
        // tint in the picture itself does not count.
        for (int x : {5, 400}) {
            Uint8* p = px(x, 300);
            if (p[0] > p[1] + 60 && p[0] > p[2] + 60) reddish = true;
        }
        EXPECT_EQ(reddish, c.underShows) << c.what;
        EXPECT_EQ(px(110, 110)[1], 255) << c.what << ": what lies over it is drawn";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}
