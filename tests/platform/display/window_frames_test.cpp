// Frames that change nothing on screen are not drawn again; everything else runs as before.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "support/Headless.h"

namespace {

class SkipUnchanged : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        app.reset();
        pf::AppOptions o;
        o.headless = true;
        o.audio = false;
        o.skipUnchangedFrames = true;
        app = std::make_unique<pf::App>(o);
        box = stage().addChild(std::make_shared<pf::Sprite>());
        box->graphics().beginFill(0x336699);
        box->graphics().drawRect(0, 0, 100, 50);
        box->graphics().endFill();
        label = stage().addChild(std::make_shared<pf::TextField>(200, 40));
        label->setText("Время: 0");
        frames(2);
    }
    // Frames drawn while running n frames.
    long drawnOver(int n) {
        long before = app->drawnFrames();
        frames(n);
        return app->drawnFrames() - before;
    }
    std::shared_ptr<pf::Sprite> box;
    std::shared_ptr<pf::TextField> label;
};

TEST_F(SkipUnchanged, StillStageIsNotDrawnButTimersAndClockRun) {
    int ticks = 0;
    pf::Timer t(100);
    t.onTimer = [&] { ++ticks; };
    t.start();
    double t0 = pf::nowMs();
    EXPECT_EQ(drawnOver(61), 0);
    EXPECT_EQ(app->frameCount(), 63);
    EXPECT_NEAR(pf::nowMs() - t0, 61 * pf::App::FRAME_MS, 1e-6);
    EXPECT_EQ(ticks, 10);
    // Setting a property to the value it has changes nothing either.
    box->setX(box->x());
    box->setAlpha(1);
    label->setText("Время: 0");
    EXPECT_EQ(drawnOver(5), 0);
}

TEST_F(SkipUnchanged, EveryKindOfChangeDrawsOneFrame) {
    auto pic = stage().addChild(std::make_shared<pf::Bitmap>("BtnUpImg"));
    auto data = std::make_shared<pf::BitmapData>(4, 4);
    auto pixels = stage().addChild(std::make_shared<pf::Bitmap>(data));
    frames(1);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"x", [&] { box->setX(10); }},
        {"rotation", [&] { box->setRotation(15); }},
        {"alpha", [&] { box->setAlpha(0.5); }},
        {"visible", [&] { pic->setVisible(false); }},
        {"text", [&] { label->setText("Время: 1"); }},
        {"graphics", [&] { box->graphics().drawCircle(5, 5, 3); }},
        {"pixels", [&] { data->setPixel32(1, 1, 0xFF00FF00); }},
        {"filters", [&] { pic->setFilters({pf::GlowFilter{}}); }},
        {"glow alpha", [&] { pic->filter<pf::GlowFilter>()->alpha = 0.3; }},
        {"child order", [&] { stage().setChildIndex(box.get(), stage().numChildren() - 1); }},
        {"child removed", [&] { pixels->removeFromParent(); }},
        {"child added", [&] { stage().addChild(pixels); }},
    };
    for (auto& [what, change] : changes) {
        change();
        EXPECT_EQ(drawnOver(3), 1) << what;
    }
}

TEST_F(SkipUnchanged, RunningTweenDrawsEveryFrameThenStops) {
    pf::tween::to(box, 0.5, {.x = 300});
    EXPECT_EQ(drawnOver(30), 30);
    EXPECT_DOUBLE_EQ(box->x(), 300);
    EXPECT_EQ(drawnOver(10), 0);
}

TEST_F(SkipUnchanged, PictureAfterSkippedFramesIsTheSameAsAFreshDraw) {
    pf::tween::to(box, 0.25, {.x = 200, .y = 100});
    frames(40);
    auto dir = dataDir;
    ASSERT_TRUE(app->saveScreenshot((dir / "skipped.png").string()));
    // Any change and its undo force a full draw of the same tree.
    box->setX(201);
    frames(1);
    box->setX(200);
    frames(1);
    ASSERT_TRUE(app->saveScreenshot((dir / "fresh.png").string()));
    std::ifstream a(dir / "skipped.png", std::ios::binary), b(dir / "fresh.png", std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_FALSE(sa.empty());
    EXPECT_EQ(sa, sb);
}

}  // namespace

namespace {

using Note = pf::RenderContext::DrawNote;

// Only the pixels of draws that changed are drawn again: the old and new place of what changed,
// what was put in or taken out; everything when most of the stage changed.
TEST(ChangedPixels, AreTheOldAndNewPlacesOfTheDrawsThatDiffer) {
    const SDL_Rect stage{0, 0, 800, 450};
    const std::vector<Note> was = {{1, 0, 0, 800, 450}, {2, 10, 10, 50, 50}, {3, 600, 300, 700, 350}, {4, 0, 400, 100, 450}};
    std::vector<SDL_Rect> out;
    ASSERT_TRUE(pf::changedPixels(was, was, stage, out));
    EXPECT_TRUE(out.empty());

    auto moved = was;
    moved[2] = {33, 610, 300, 710, 350};  // the button's glow changed and it moved 10 px
    ASSERT_TRUE(pf::changedPixels(was, moved, stage, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 600);
    EXPECT_EQ(out[0].w, 110);
    EXPECT_EQ(out[0].h, 50);

    auto added = was;
    added.insert(added.begin() + 2, Note{9, 300, 20, 340, 60});  // a new picture far from the rest
    ASSERT_TRUE(pf::changedPixels(was, added, stage, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 300);
    ASSERT_TRUE(pf::changedPixels(added, was, stage, out));  // and taken out again
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].y, 20);

    // Changes nobody sees draw nothing.
    ASSERT_TRUE(pf::changedPixels({was[0], {2, -90, 10, -50, 50}}, {was[0], {22, -80, 10, -40, 50}}, stage, out));
    EXPECT_TRUE(out.empty());

    auto camera = was;
    camera[0].what = 11;  // the background moved: all of it
    EXPECT_FALSE(pf::changedPixels(was, camera, stage, out));
}

// In a window drawn by SDL's software renderer the window's pixels outlive the frame and are
// not cleared whole: every frame still paints the stage whole and the bars beside it black.
class SoftwareWindow : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        app.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        pf::AppOptions o;
        o.audio = false;
        o.windowW = 1000;  // 200 px wider than the stage at one to one
        o.windowH = 450;
        o.skipUnchangedFrames = false;
        app = std::make_unique<pf::App>(o);
    }
};

TEST_F(SoftwareWindow, EachFramePaintsTheStageWholeAndTheBarsBesideItBlack) {
    SDL_Renderer* r = app->renderer().sdl();
    ASSERT_NE(r, nullptr);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0);
    ASSERT_TRUE(info.flags & SDL_RENDERER_SOFTWARE) << "the case this test is about";
    auto box = stage().addChild(std::make_shared<pf::Sprite>());
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 50, 50);
    box->graphics().endFill();
    box->setPosition(100, 100);
    frames(1);
    auto pixel = [&](int x, int y) {
        std::uint32_t p = 0;
        SDL_Rect at{x, y, 1, 1};
        SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_RGB888, &p, 4);
        return p & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(120, 120), 0xFF0000u);
    // Something else on the window's pixels: the next frame leaves none of it.
    SDL_Surface* ws = SDL_GetWindowSurface(SDL_RenderGetWindow(r));
    ASSERT_NE(ws, nullptr);
    SDL_Rect clip;
    SDL_GetClipRect(ws, &clip);
    SDL_SetClipRect(ws, nullptr);
    SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 255, 0));
    SDL_SetClipRect(ws, &clip);
    ASSERT_EQ(pixel(900, 200), 0x00FF00u);
    box->setPosition(300, 100);
    frames(1);
    EXPECT_EQ(pixel(120, 120), 0xFFFFFFu) << "where the box was";
    EXPECT_EQ(pixel(320, 120), 0xFF0000u);
    EXPECT_EQ(pixel(799, 449), 0xFFFFFFu) << "the stage's last pixel";
    for (auto [x, y] : {std::pair{800, 0}, {900, 200}, {999, 449}}) EXPECT_EQ(pixel(x, y), 0u) << x << "," << y;
}

}  // namespace
