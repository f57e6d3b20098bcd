#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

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
std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

struct Recorder {
    std::vector<std::string> log;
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
            subs += o->addEventListener(t, [this, name, o = o.get()](Event& e) {
                if (e.currentTarget == o && e.target == o) log.push_back(name);
            });
        }
    }
};
}  // namespace

using DisplayTest = Headless;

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

    r.log.clear();
    click(250, 50);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "b:click"), r.log.end());
}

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
    input().hover(500, 50);
    std::vector<std::string> want = {"a:mouseOver", "a:mouseOut"};
    EXPECT_EQ(r.log, want);
}

TEST_F(DisplayTest, HitTestTakesTopmostVisibleAndBubbles) {
    auto parent = stage().addChild(std::make_shared<Sprite>());
    auto under = parent->addChild(box(0, 0, 100, 100));
    auto over = parent->addChild(box(50, 0, 100, 100));
    int parentClicks = 0;
    auto sub = parent->addEventListener(EventType::Click, [&](Event& e) {
        ++parentClicks;
        EXPECT_EQ(e.target, over.get());
    });
    EXPECT_EQ(stage().hitTarget(75, 50), over.get());
    click(75, 50);
    EXPECT_EQ(parentClicks, 1);
    over->setVisible(false);
    EXPECT_EQ(stage().hitTarget(75, 50), under.get());
    parent->mouseChildren = false;
    EXPECT_EQ(stage().hitTarget(75, 50), parent.get());
}

TEST_F(DisplayTest, ListenerEndsWithItsSubscriptionAndTreeEditsDuringDispatchAreSafe) {
    auto a = stage().addChild(box(0, 0, 100, 100));
    int calls = 0;
    {
        auto sub = a->addEventListener(EventType::Click, [&](Event&) { ++calls; });
        click(10, 10);
    }
    click(10, 10);
    EXPECT_EQ(calls, 1);
    // A listener that removes its own object and drops the last reference to it.
    std::weak_ptr<Sprite> weak = a;
    auto sub = a->addEventListener(EventType::MouseDown, [&](Event&) { stage().removeChild(a.get()); a.reset(); });
    click(10, 10);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DisplayTest, ButtonStatesFollowThePointer) {
    auto up = box(0, 0, 100, 50), over = box(0, 0, 100, 50), down = box(0, 0, 100, 50);
    auto b = stage().addChild(std::make_shared<SimpleButton>(up, over, down));
    b->setPosition(100, 100);
    EXPECT_EQ(stage().hitTarget(150, 120), b.get());
    input().hover(150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Over);
    input().pointerDown(Input::MOUSE_ID, 150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Down);
    input().pointerUp(Input::MOUSE_ID, 150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Over);
    press(150, 120);  // a finger
    EXPECT_EQ(b->state(), SimpleButton::State::Down);
    release(150, 120);
    EXPECT_EQ(b->state(), SimpleButton::State::Up);  // the finger has left
}

TEST_F(DisplayTest, TimersFireInDueOrderAndStopWithTheirOwner) {
    std::vector<int> order;
    Timer t700(700), t2000(2000);
    auto t300 = std::make_unique<Timer>(300, 3);
    t700.onTimer = [&] { order.push_back(700); };
    t2000.onTimer = [&] { order.push_back(2000); };
    t300->onTimer = [&] { order.push_back(300); };
    t700.start();
    t2000.start();
    t300->start();
    Timer::advanceAll(nowMs() + 2100);
    EXPECT_EQ(order, (std::vector<int>{300, 300, 700, 300, 700, 2000, 700}));  // 300 600 700 900 1400 2000 2100
    EXPECT_EQ(t300->currentCount(), 3);
    EXPECT_FALSE(t300->running());
    order.clear();
    // A tick handler that destroys its own timer.
    Timer* raw = t300.get();
    t300->reset();
    t300->onTimer = [&] { t300.reset(); };
    raw->start();
    Timer::advanceAll(nowMs() + 2500);
    EXPECT_EQ(t300, nullptr);
}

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
    EXPECT_NEAR(tween::ease(tween::Ease::BounceOut, 0.5), 0.765625, 1e-9);
}

TEST_F(DisplayTest, GlowTweenRemovesItsGlowAtTheEnd) {
    auto a = stage().addChild(box(100, 100, 50, 50));
    tween::glow(a, 1.0, {.color = 0x6633CC, .alpha = 0.8, .blurX = 20, .blurY = 20, .remove = true});
    advanceMs(500);
    ASSERT_NE(a->filter<GlowFilter>(), nullptr);
    advanceMs(600);
    EXPECT_EQ(a->filter<GlowFilter>(), nullptr);
}

TEST_F(DisplayTest, RendersPicturesTextAndFiltersIntoTheFrame) {
    auto red = stage().addChild(box(10, 10, 100, 100));
    auto green = box(200, 10, 100, 100);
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto px = [&](int x, int y) {
        auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(60, 60), (std::array<int, 3>{255, 0, 0}));
    auto g = px(250, 60);  // red cut to a tenth by the matrix
    EXPECT_NEAR(g[0], 25, 2);
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 400; x < 600; ++x)
            if (px(x, y)[0] < 100) ++dark;
    EXPECT_GT(dark, 200);  // the text was drawn
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

// A pulsing glow (alpha and blur tweened, as on the menu) reads its content back once, bakes each
// halo once however often the pulse comes round, and keeps its pictures only while they are used.
TEST_F(DisplayTest, PulsingGlowBakesOnceAndFreesItsPicturesAfterwards) {
    auto a = stage().addChild(box(100, 100, 80, 40));
    auto& rc = app->renderer();
    frames(1);
    std::size_t reads0 = rc.readBacks(), halos0 = rc.halosBaked();
    auto pulse = [&] {
        tween::glow(a, 1.0, {.color = 0x6633CC, .alpha = 0.8, .blurX = 20, .blurY = 20, .remove = true});
        advanceMs(2000);
    };
    pulse();
    std::size_t halosFirst = rc.halosBaked() - halos0;
    EXPECT_EQ(rc.readBacks() - reads0, 1u);
    EXPECT_GT(halosFirst, 3u);
    EXPECT_LE(halosFirst, 12u);  // one per blur radius, not one per frame
    pulse();
    pulse();
    EXPECT_EQ(rc.readBacks() - reads0, 1u);
    EXPECT_EQ(rc.halosBaked() - halos0, halosFirst);
    // A new look of the content is read back again.
    a->graphics().drawRect(0, 0, 10, 10);
    pulse();
    EXPECT_EQ(rc.readBacks() - reads0, 2u);
    EXPECT_GT(rc.filterPicturesKept(), 0u);  // waiting for the next beat
    advanceMs(3100);
    EXPECT_EQ(rc.filterPicturesKept(), 0u);
}

// What lies under a picture that paints the whole stage is skipped, never what shows.
TEST_F(DisplayTest, OnlyWhatAWholeStagePictureHidesIsSkipped) {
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
        auto holder = stage().addChild(std::make_shared<Sprite>());
        auto cover = holder->addChild(std::make_shared<Bitmap>("Drovetta__Background"));
        cover->setAlpha(c.coverAlpha);
        cover->setX(c.coverX);
        if (c.filtered) cover->setFilters({ColorMatrixFilter{}});
        auto top = stage().addChild(box(100, 100, 20, 20));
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
