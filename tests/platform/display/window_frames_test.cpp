// Frames that change nothing on screen are not drawn again; everything else runs as before.
#include <gtest/gtest.h>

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
