// Times the photo level on a large photo: building its blocks at the smallest block size, and
// driving it with the gas held (update and render per frame), blocks hidden and shown.
// usage: foto-level-time [FRAMES=3600] [WIDTH=4000] [HEIGHT=3000]
// With --load FILE it loads that picture as the photo picker does instead, builds the photo
// level on it at the smallest block size and prints this process's peak memory and the photo
// decoder's.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "Data/SaveCarGame.h"
#include "NewLevels/FotoLevel2.h"
#include "other/FotoLevels.h"
#include "platform/app/App.h"
#include "platform/picker/ImageLoader.h"
#include "platform/picker/Photo.h"
#include "platform/time/Timer.h"

namespace {

// Light sky over dark ground; at `fill` the ground covers the whole middle third (every
// sampled cell a block), else a ground line a little under the middle.
pf::picker::PhotoPtr makePhoto(int w, int h, bool fill) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    const std::uint8_t sky[4] = {150, 200, 240, 255}, ground[4] = {30, 50, 20, 255};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double line = fill ? h / 3.0 : h * 0.55 + 40 * std::sin(x / 300.0);
            const std::uint8_t* c = y >= line ? ground : sky;
            std::memcpy(&px[static_cast<std::size_t>(y) * w + x], c, 4);
        }
    }
    // As the loader hands a photo over: full pixels and the smaller copy it is drawn from.
    pf::picker::DecodedImage img;
    img.ok = true;
    img.width = w;
    img.height = h;
    img.preview = pf::picker::shrinkToFit(px, w, h, pf::picker::PREVIEW_W, pf::picker::PREVIEW_H, img.previewW,
                                          img.previewH);
    img.rgba = std::move(px);
    return pf::picker::Photo::fromDecoded(std::move(img));
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double p99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Peak resident memory of this process so far, in MB.
double peakMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

int loadPeak(pf::App& app, const char* file) {
    std::printf("started:        peak %7.1f MB\n", peakMb());
    pf::picker::ImageLoader loader;
    loader.samples = &FotoLevels::levelSamples;
    bool done = false, failed = false;
    loader.onComplete = [&] { done = true; };
    loader.onError = [&] { failed = true; };
    loader.load({file, true});
    while (!done && !failed) {
        app.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (failed) {
        std::printf("load failed: %s\n", loader.error().c_str());
        return 1;
    }
    auto photo = loader.content();
    std::printf("loaded %dx%d: peak %7.1f MB\n", photo->naturalWidth(), photo->naturalHeight(), peakMb());
    auto level = std::make_shared<FotoLevel2>(photo, 1, 1, 10, 2.5, false);
    app.stage().addChild(level);
    for (int i = 0; i < 60; ++i) app.frame();
    std::printf("level built (%d blocks), 60 frames: peak %7.1f MB\n", level->blockCount(), peakMb());
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    std::printf("decoder process: peak %7.1f MB\n", ru.ru_maxrss / 1024.0);
    level->removeFromParent();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool load = argc > 2 && std::string(argv[1]) == "--load";
    const int frames = argc > 1 && !load ? std::atoi(argv[1]) : 3600;
    const int W = argc > 2 ? std::atoi(argv[2]) : 4000, H = argc > 3 ? std::atoi(argv[3]) : 3000;
    auto dir = std::filesystem::temp_directory_path() / ("foto-level-time-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("DROVETTA_DATA_DIR", dir.c_str(), 1);
    pf::AppOptions o;
    o.headless = true;
    o.audio = false;
    pf::App app(o);
    SaveCarGame::init();
    if (load) {
        int rc = loadPeak(app, argv[2]);
        pf::Timer::stopAll();
        SaveCarGame::resetForTests();
        std::filesystem::remove_all(dir);
        return rc;
    }

    struct Run {
        const char* what;
        bool fill;
        double carSize;
        int blocks;
        bool shown;
    } runs[] = {
        {"build, every cell a block, size 10, hidden", true, 1, 10, false},
        {"build, every cell a block, size 20, shown", true, 1, 20, true},
        {"drive, size 10, hidden", false, 1, 10, false},
        {"drive, size 20, shown", false, 1, 20, true},
        {"drive, size 20, shown, car size 3", false, 3, 20, true},
    };
    for (const Run& r : runs) {
        auto photo = makePhoto(W, H, r.fill);
        auto t0 = std::chrono::steady_clock::now();
        auto level = std::make_shared<FotoLevel2>(photo, 1, r.carSize, r.blocks, 2.5, r.shown);
        double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        app.stage().addChild(level);
        std::printf("%-44s %dx%d: %6d blocks, level built in %6.1f ms\n", r.what, W, H, level->blockCount(), buildMs);
        if (!r.fill) {
            app.input().pointerDown(1, 720, 424);
            std::vector<double> up, rd;
            int finishes = 0;
            std::size_t firstObjects = 0, lastObjects = 0, firstBodies = 0, lastBodies = 0;
            for (int i = 0; i < frames; ++i) {
                // At the photo's edge the attempt starts again, so the whole run is driving; what
                // one attempt leaves must not pile up over the next.
                if (level->finishedAttempt()) {
                    ++finishes;
                    app.input().keyDown(82);
                    app.frame();
                    lastObjects = pf::DisplayObject::liveCount();
                    lastBodies = level->space()->bodies().size();
                    if (finishes == 1) firstObjects = lastObjects, firstBodies = lastBodies;
                }
                app.frame();
                up.push_back(app.lastUpdateMs());
                rd.push_back(app.lastRenderMs());
            }
            app.input().pointerUp(1, 720, 424);
            std::printf("%-44s %zu frames: update median %.3f p99 %.3f ms, render median %.3f p99 %.3f ms; "
                        "%d finishes on a course of %.0f\n",
                        "", up.size(), median(up), p99(up), median(rd), p99(rd), finishes, level->courseEnd());
            if (finishes > 1)
                std::printf("%-44s after restart 1: %zu display objects, %zu bodies; after restart %d: %zu, %zu\n", "",
                            firstObjects, firstBodies, finishes, lastObjects, lastBodies);
        }
        level->removeFromParent();
        level.reset();
        pf::Timer::stopAll();
    }
    SaveCarGame::resetForTests();
    std::filesystem::remove_all(dir);
    return 0;
}
