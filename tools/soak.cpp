// Drives one level with the gas held for a number of game minutes on the manual clock and prints,
// at intervals, what must stay flat over a long run: bodies and joints in the physics space,
// display objects in the world, live tweens, timers, frame handlers, memory, and frame times.
//
// usage: soak (--endless N | --ordinary N) [--minutes M] [--every SECONDS] [--car C]
//             [--data-dir DIR] [--screenshot FILE.png] [--seed S]
// --seed S seeds the game's random draws (default 12345), so a soak can be run again alike.
// Like a player it backs off for a second when boxes pile up in front of the car and restarts (R)
// once the car is a wreck, its driver is dead or it has not got on for 20 s. The last two lines ("first" and "last") give the
// counts after the first interval and at the end, for comparing.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Data/SaveCarGame.h"
#include "platform/storage/Storage.h"
#include "NewLevels/EndlessFactory.h"
#include "NewLevels/EndlessTemplate.h"
#include "levels/LevelFactory.h"
#include "other/Reklama.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"

namespace {

struct Sample {
    double seconds = 0;
    double x = 0;
    int restarts = 0;
    double maxX = 0;
    std::size_t bodies = 0, joints = 0, world = 0, objects = 0, tweens = 0, timers = 0, handlers = 0;
    long rssKb = 0;
    long heapKb = -1;  // under a sanitizer only
    double updMed = 0, updP99 = 0, renMed = 0, renP99 = 0;
    double screenX = 0;  // where the carcase picture is drawn on the stage
    double drift = 0;    // largest gap between a car picture and its body, in stage units
};

long rssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(DROVETTA_SANITIZE_ADDRESS) || defined(DROVETTA_SANITIZE_THREAD)
// A sanitizer's resident size grows with what it keeps for itself (ASan's quarantine of freed
// blocks, the shadow of each heap address first used): there the heap in use is the measure.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
long heapKb() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() >> 10); }
#else
long heapKb() { return -1; }
#endif

std::size_t countBelow(const pf::DisplayObjectPtr& root) {
    std::size_t n = 1;
    if (auto* s = root->asSprite())
        for (const auto& c : s->children()) n += countBelow(c);
    return n;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1))))];
}

void print(const char* tag, const Sample& s) {
    std::printf("%s t=%.0fs restarts=%d maxX=%.0f x=%.0f bodies=%zu joints=%zu world=%zu objects=%zu tweens=%zu timers=%zu handlers=%zu "
                "rssKB=%ld%s update=%.3f/%.3fms render=%.3f/%.3fms screenX=%.6f drift=%.2e\n",
                tag, s.seconds, s.restarts, s.maxX, s.x, s.bodies, s.joints, s.world, s.objects, s.tweens, s.timers, s.handlers, s.rssKb,
                s.heapKb < 0 ? "" : (" heapKB=" + std::to_string(s.heapKb)).c_str(), s.updMed, s.updP99, s.renMed, s.renP99, s.screenX, s.drift);
    std::fflush(stdout);
}

bool argValue(int& i, int argc, char** argv, std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int endless = 0, ordinary = 0, car = 1;
    unsigned long long seed = 12345;
    double minutes = 30, every = 60;
    std::string dataDir, shot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        bool ok = true;
        if (a == "--endless") ok = argValue(i, argc, argv, v) && (endless = std::atoi(v.c_str())) > 0;
        else if (a == "--ordinary") ok = argValue(i, argc, argv, v) && (ordinary = std::atoi(v.c_str())) > 0;
        else if (a == "--minutes") ok = argValue(i, argc, argv, v) && (minutes = std::atof(v.c_str())) > 0;
        else if (a == "--every") ok = argValue(i, argc, argv, v) && (every = std::atof(v.c_str())) > 0;
        else if (a == "--car") ok = argValue(i, argc, argv, v) && (car = std::atoi(v.c_str())) > 0;
        else if (a == "--seed") ok = argValue(i, argc, argv, v) && !v.empty() && (seed = std::strtoull(v.c_str(), nullptr, 10), true);
        else if (a == "--data-dir") ok = argValue(i, argc, argv, dataDir);
        else if (a == "--screenshot") ok = argValue(i, argc, argv, shot);
        else ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: soak (--endless N | --ordinary N) [--minutes M] [--every SECONDS] [--car C] "
                         "[--data-dir DIR] [--screenshot FILE.png] [--seed S]\n");
            return 2;
        }
    }
    if ((endless > 0) == (ordinary > 0)) {
        std::fprintf(stderr, "soak: give one of --endless N or --ordinary N\n");
        return 2;
    }
    bool ownDir = false;
    if (dataDir.empty()) {
        char tmpl[] = "/tmp/drovetta-soak-XXXXXX";
        if (!mkdtemp(tmpl)) return 1;
        dataDir = tmpl;
        ownDir = true;
    }
    setenv("DROVETTA_DATA_DIR", dataDir.c_str(), 1);
    if (!pf::storage::lockDataDirForRun("soak")) return 1;

    int rc = 0;
    {
        pf::AppOptions o;
        o.headless = true;
        o.audio = false;
        pf::App app(o);
        pf::Random::instance().seed(seed);
        SaveCarGame::init();
        Reklama::init();
        if (SaveCarGame::carStage(car) == 0) SaveCarGame::setCarStage(car, 1);

        auto sprite = endless > 0 ? createEndlessLevel(endless, car) : createLevel(ordinary, car);
        auto level = std::dynamic_pointer_cast<EndlessTemplate>(sprite);
        if (!level) {
            std::fprintf(stderr, "soak: no level on the endless template by that number\n");
            rc = 1;
        } else {
            app.stage().addChild(level);
            constexpr double GAS_X = 720, BRAKE_X = 570, PEDAL_Y = 424;
            constexpr int KEY_R = 82;
            app.input().pointerDown(1, GAS_X, PEDAL_Y);  // the gas pedal, held
            int restarts = 0;
            double maxX = 0, stallX = 0;
            long stallFrame = 0, backOffUntil = 0;

            const long total = std::lround(minutes * 60 * 60);
            const long interval = std::max(1L, std::lround(every * 60));
            std::vector<double> upd, ren;
            Sample first, last;
            bool haveFirst = false;
            for (long f = 1; f <= total && level->world(); ++f) {
                app.frame();
                if (CarRig* rig = level->car()) {
                    const double x = rig->carcaseImg()->x();
                    maxX = std::max(maxX, x);
                    if (backOffUntil == f) {
                        app.input().pointerUp(1, BRAKE_X, PEDAL_Y);
                        app.input().pointerDown(1, GAS_X, PEDAL_Y);
                    } else if (rig->driveEnded() || f - stallFrame > 20 * 60) {
                        app.input().keyDown(KEY_R);
                        ++restarts;
                        stallX = 0;
                        stallFrame = f;
                    } else if (x > stallX + 100) {
                        stallX = x;
                        stallFrame = f;
                    } else if (f - stallFrame > 5 * 60 && backOffUntil < f) {
                        // Stuck against a pile: back off, then ram it.
                        app.input().pointerUp(1, GAS_X, PEDAL_Y);
                        app.input().pointerDown(1, BRAKE_X, PEDAL_Y);
                        backOffUntil = f + 75;
                    }
                }
                upd.push_back(app.lastUpdateMs());
                ren.push_back(app.lastRenderMs());
                if (f % interval != 0 && f != total) continue;
                Sample s;
                s.seconds = f / 60.0;
                s.restarts = restarts;
                s.maxX = maxX;
                s.bodies = level->space()->bodies().size();
                s.joints = level->space()->joints().size();
                s.world = countBelow(level->world()) - 1;
                s.objects = pf::DisplayObject::liveCount();
                s.tweens = pf::tween::count();
                s.timers = pf::Timer::liveCount();
                s.handlers = pf::DisplayObject::frameHandlerCount();
                s.rssKb = rssKb();
                s.heapKb = heapKb();
                s.updMed = percentile(upd, 0.5);
                s.updP99 = percentile(upd, 0.99);
                s.renMed = percentile(ren, 0.5);
                s.renP99 = percentile(ren, 0.99);
                if (CarRig* rig = level->car()) {
                    s.x = rig->carcaseImg()->x();
                    s.screenX = rig->carcaseImg()->localToGlobal({0, 0}).x;
                    // A picture and its body, both taken to the stage.
                    for (auto [img, body] : {std::pair{rig->carcaseImg().get(), rig->carcase().get()},
                                             std::pair{rig->wheel1Img().get(), rig->wheel1().get()},
                                             std::pair{rig->wheel2Img().get(), rig->wheel2().get()}}) {
                        const pf::Point drawn = img->localToGlobal({0, 0});
                        const pf::Point want = level->world()->localToGlobal({body->x(), body->y()});
                        s.drift = std::max({s.drift, std::abs(drawn.x - want.x), std::abs(drawn.y - want.y)});
                    }
                }
                upd.clear();
                ren.clear();
                print("at", s);
                if (!haveFirst) {
                    first = s;
                    haveFirst = true;
                }
                last = s;
            }
            print("first", first);
            print("last", last);
            if (!shot.empty() && !app.saveScreenshot(shot)) rc = 1;
            app.stage().removeChildren();
        }
    }
    if (!SaveCarGame::saveAtExit()) rc = 1;
    SaveCarGame::resetForTests();
    if (ownDir) std::filesystem::remove_all(dataDir);
    return rc;
}
