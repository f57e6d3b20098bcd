// Loads one picture as the photo picker does and builds the photo level on it at the smallest
// block size (the most blocks), then prints this process's peak memory and the photo
// decoder's. usage: photo-load-peak FILE
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Data/SaveCarGame.h"
#include "NewLevels/FotoLevel2.h"
#include "other/FotoLevels.h"
#include "platform/app/App.h"
#include "platform/picker/ImageLoader.h"
#include "platform/time/Timer.h"

namespace {

// Peak resident memory of this process so far, in MB.
double peakMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: photo-load-peak FILE\n");
        return 2;
    }
    auto dir = std::filesystem::temp_directory_path() / ("photo-load-peak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("DROVETTA_DATA_DIR", dir.c_str(), 1);
    pf::AppOptions o;
    o.headless = true;
    o.audio = false;
    pf::App app(o);
    SaveCarGame::init();
    std::printf("started:        peak %7.1f MB\n", peakMb());

    pf::picker::ImageLoader loader;
    loader.samples = &FotoLevels::levelSamples;
    bool done = false, failed = false;
    loader.onComplete = [&] { done = true; };
    loader.onError = [&] { failed = true; };
    loader.load({argv[1], true});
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
    rusage ru {};
    getrusage(RUSAGE_CHILDREN, &ru);
    std::printf("decoder process: peak %7.1f MB\n", ru.ru_maxrss / 1024.0);
    level->removeFromParent();
    level.reset();
    pf::Timer::stopAll();
    SaveCarGame::resetForTests();
    std::filesystem::remove_all(dir);
    return 0;
}
