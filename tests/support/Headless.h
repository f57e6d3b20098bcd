#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "Data/SaveCarGame.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"
#include "support/TempDir.h"

namespace testing_support {

// A fresh headless app per test: manual clock, software renderer, its own data directory.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = newTempDir("drovetta-test");
        ASSERT_FALSE(dataDir.empty());
        setenv("DROVETTA_DATA_DIR", dataDir.c_str(), 1);
        pf::Random::instance().seed(12345);
        pf::AppOptions o;
        o.headless = true;
        o.audio = false;
        app = std::make_unique<pf::App>(o);
    }
    void TearDown() override {
        app.reset();
        // The record writer may still be writing into the folder: it finishes first, and the
        // store lets go of the folder so that nothing writes there once it is gone.
        SaveCarGame::resetForTests();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    pf::Stage& stage() { return app->stage(); }
    pf::Input& input() { return app->input(); }
    void frames(int n) { app->runFrames(n); }
    // Runs frames until ms of game time have passed.
    void advanceMs(double ms) { frames(static_cast<int>(ms / pf::App::FRAME_MS + 0.999)); }
    void click(double x, double y) {
        input().pointerDown(1, x, y);
        input().pointerUp(1, x, y);
    }
    void press(double x, double y) { input().pointerDown(1, x, y); }
    void release(double x, double y) { input().pointerUp(1, x, y); }
    void key(int code) { input().keyDown(code); }

    std::filesystem::path dataDir;
    std::unique_ptr<pf::App> app;
};

}  // namespace testing_support
