// Drives every car over an ordinary level (1 to 4 and on) with the gas held from the start, headless on the
// manual clock, and prints whether it reaches the finish and after how much game time.
//
// usage: car-table [--level N] [--cars A-B] [--seconds S] [--shots DIR] [--stats]
//        car-table --endless N[,M] [--cars A-B] [--seconds S] [--seeds A,B]
//   --endless N  drives endless level N instead: the distance reached and how the run ended (a wreck,
//                a dead driver, stalled: no 100 px on in 30 s, or the time up at --seconds)
//   --shots DIR  writes DIR/level<N>_car<C>_mid.png (half way) and _end.png (endless<N>_... with --endless)
//   --seed S     seeds the game's random numbers (default 12345)
//   --trace      prints the carcase's state four times a second
//   --keep-going runs all the frames, also past the finish
//   --stats      prints the median update and render time per frame
//   --shot-at X  writes DIR/level<N>_car<C>_at<X>.png once the carcase passes x X (with --shots)
//   --levels A,B runs several levels, one table each
//   --seeds A,B  runs each level once per seed
//   --steepest   also runs each level with every hill at its largest draw (plank-hill levels)
//   --hold-at X  once the carcase passes x X the car is held where it is (its bodies made
//                static) and the times count from then on: a car standing in a level's hazard
//   --shot-every S  also writes DIR/level<N>_car<C>_<t>s.png every S game seconds
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Data/SaveCarGame.h"
#include "levels/Level17.h"
#include "levels/Level19.h"
#include "levels/Level20.h"
#include "NewLevels/EndlessFactory.h"
#include "NewLevels/EndlessTemplate.h"
#include "levels/Level3.h"
#include "levels/LevelFactory.h"
#include "levels/LevelTemplate.h"
#include "levels/PlankTrack.h"
#include "other/NewLevelsInfo.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"

namespace {

// What became of a level's own hazard by the end of the run.
std::string hazard(const std::shared_ptr<pf::Sprite>& level) {
    if (auto l = std::dynamic_pointer_cast<Level17>(level)) {
        char where[96] = "";
        if (l->policeImg())
            std::snprintf(where, sizeof where, " at x %.0f, turned %.0f deg, damage %d", l->policeImg()->x(),
                          l->policeImg()->rotation(), l->policeDamage());
        return (l->policeWrecked() ? "police wrecked" : l->chase() ? "police chasing" : "police parked") + std::string(where);
    }
    if (auto l = std::dynamic_pointer_cast<Level19>(level))
        return l->planeWrecked() ? "plane wrecked" : l->posadka() ? "plane back" : "plane not back";
    if (auto l = std::dynamic_pointer_cast<Level20>(level))
        return l->truckWrecked() ? "truck wrecked" : "truck " + std::to_string(l->truckSteps()) + " steps";
    return "";
}

// The tool's own data folder goes at any exit, a crash or an interrupt too.
std::filesystem::path g_dataDir;

void removeDataDir() {
    std::error_code ec;
    if (!g_dataDir.empty()) std::filesystem::remove_all(g_dataDir, ec);
}

void onSignal(int sig) {
    removeDataDir();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::vector<unsigned long> numberList(const std::string& v) {
    std::vector<unsigned long> out;
    for (std::size_t p = 0; p < v.size();) {
        out.push_back(std::strtoul(v.c_str() + p, nullptr, 10));
        p = v.find(',', p);
        if (p == std::string::npos) break;
        ++p;
    }
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1, carFrom = 1, carTo = 19;
    double seconds = 120;
    std::string shots;
    bool stats = false, trace = false;
    int traceEvery = 15;
    bool keepGoing = false;
    double shotEvery = 0;
    unsigned long seed = 12345;
    std::vector<double> shotAt;
    double holdAt = -1;
    std::vector<int> levels;
    std::vector<unsigned long> seeds;
    std::vector<int> endlessLevels;
    bool steepest = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--level") level = std::atoi(next().c_str());
        else if (a == "--cars") {
            std::string v = next();
            auto dash = v.find('-');
            carFrom = std::atoi(v.substr(0, dash).c_str());
            carTo = dash == std::string::npos ? carFrom : std::atoi(v.substr(dash + 1).c_str());
        } else if (a == "--seconds") seconds = std::atof(next().c_str());
        else if (a == "--shots") shots = next();
        else if (a == "--stats") stats = true;
        else if (a == "--seed") seed = std::strtoul(next().c_str(), nullptr, 10);
        else if (a == "--trace") trace = true;
        else if (a == "--keep-going") keepGoing = true;
        else if (a == "--shot-at") shotAt.push_back(std::atof(next().c_str()));
        else if (a == "--hold-at") holdAt = std::atof(next().c_str());
        else if (a == "--levels") {
            for (unsigned long n : numberList(next())) levels.push_back(static_cast<int>(n));
        } else if (a == "--endless") {
            for (unsigned long n : numberList(next())) endlessLevels.push_back(static_cast<int>(n));
        } else if (a == "--seeds") {
            seeds = numberList(next());
        } else if (a == "--steepest") steepest = true;
        else if (a == "--shot-every") shotEvery = std::atof(next().c_str());
        else if (a == "--trace-every") traceEvery = std::max(1, std::atoi(next().c_str()));
        else {
            std::fprintf(stderr,
                         "usage: car-table [--level N | --levels A,B | --endless N[,M]] [--cars A-B] [--seconds S] "
                         "[--shots DIR] [--shot-at X] [--shot-every S] [--stats] [--trace] [--trace-every N] [--seed S] "
                         "[--seeds A,B] [--steepest] [--hold-at X] [--keep-going]\n");
            return 2;
        }
    }

    const auto dataDir = std::filesystem::temp_directory_path() / ("car-table-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    g_dataDir = dataDir;
    std::atexit(removeDataDir);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) std::signal(sig, onSignal);
    setenv("DROVETTA_DATA_DIR", dataDir.c_str(), 1);
    if (!shots.empty()) std::filesystem::create_directories(shots);

    if (levels.empty() && endlessLevels.empty()) levels.push_back(level);
    if (seeds.empty()) seeds.push_back(seed);
    struct Run {
        int level;
        unsigned long seed;
        bool steep;
        bool endless;
    };
    std::vector<Run> runs;
    for (int lv : levels) {
        for (unsigned long sd : seeds) runs.push_back({lv, sd, false, false});
        if (steepest) runs.push_back({lv, seeds.front(), true, false});
    }
    for (int lv : endlessLevels)
        for (unsigned long sd : seeds) runs.push_back({lv, sd, false, true});
    // An endless run ends at a wreck, a dead driver, or once the car has not got 100 px on in this long.
    constexpr int STALL_FRAMES = 30 * 60;
    for (const Run& run : runs) {
    level = run.level;
    seed = run.seed;
    plank::CourseRandom::forceDraws(run.steep ? std::optional<double>(0.999999) : std::nullopt);
    if (run.endless) {
        std::printf("endless level %d, seed %lu, gas held from the start, up to %.0f s\n", level, seed, seconds);
        std::printf("car | distance m | game time s | carcase x at end | how it ended\n");
    } else {
        std::printf("level %d, seed %lu%s, gas held from the start\n", level, seed, run.steep ? ", steepest hills" : "");
        std::printf("car | finish | game time s | front wheel x at end | car state\n");
    }
    const std::string tag = (run.endless ? "endless" : "level") + std::to_string(level);
    for (int car = carFrom; car <= carTo; ++car) {
        pf::Random::instance().seed(seed);
        pf::AppOptions o;
        o.headless = true;
        o.audio = false;
        pf::App app(o);
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        SaveCarGame::setCarStage(car, 1);

        auto sprite = run.endless ? createEndlessLevel(level, car) : createLevel(level, car);
        if (!sprite) {
            std::printf("%3d | no %slevel %d\n", car, run.endless ? "endless " : "", level);
            continue;
        }
        // Levels on the fixed-course template can be traced; level 4 stands on the endless one.
        auto lvl = std::dynamic_pointer_cast<LevelTemplate>(sprite);
        auto endless = std::dynamic_pointer_cast<EndlessTemplate>(sprite);
        if (!run.endless && !lvl && !(endless && endless->params().finishLineX)) {
            std::printf("%3d | level %d has no finish line\n", car, level);
            continue;
        }
        auto finished = [&] { return lvl ? lvl->finishedAttempt() : endless->finishedAttempt(); };
        auto rig = [&]() -> CarRig* { return lvl ? lvl->car() : endless->car(); };
        auto space = [&]() -> const pf::phys::SpacePtr& { return lvl ? lvl->space() : endless->space(); };
        auto carcaseImg = [&]() -> pf::BitmapPtr { return rig() ? rig()->carcaseImg() : nullptr; };
        const double finishX = lvl ? lvl->finishLineX() : endless->params().finishLineX.value_or(0);
        int frame = 0;
        double maxX = 0, stallX = 0;
        int stallFrame = 0;
        auto endlessOver = [&] {
            if (!run.endless || !rig()) return false;
            return rig()->driveEnded() || frame - stallFrame > STALL_FRAMES;
        };
        app.stage().addChild(sprite);
        app.runFrames(1);
        app.input().pointerDown(1, 720, 424);  // the gas pedal, held

        const int maxFrames = static_cast<int>(seconds * 60);
        int lastDamage = 0;
        std::vector<double> upd, ren;
        std::vector<bool> shot(shotAt.size(), false);
        bool held = false;
        int maxSubSteps = 0;
        for (; frame < maxFrames && (keepGoing || !finished()) && !endlessOver(); ++frame) {
            app.frame();
            if (carcaseImg()) {
                const double cx = carcaseImg()->x();
                maxX = std::max(maxX, cx);
                if (cx > stallX + 100) {
                    stallX = cx;
                    stallFrame = frame;
                }
            }
            if (trace && lvl && frame % traceEvery == 0 && lvl->carcase()) {
                const auto& c = *lvl->carcase();
                std::printf("  t %5.2f  x %7.1f y %6.1f rot %6.2f vx %7.1f  w1 %7.1f w2 %7.1f  crush %8.0f\n", frame / 60.0,
                            c.x(), c.y(), c.rotation(), c.velocity().x, lvl->wheel1()->angularVelocity(),
                            lvl->wheel2()->angularVelocity(), c.crush());
                std::printf("         wheel1 (%7.1f, %6.1f)  wheel2 (%7.1f, %6.1f)  vy %7.1f  spin %6.2f\n", lvl->wheel1()->x(),
                            lvl->wheel1()->y(), lvl->wheel2()->x(), lvl->wheel2()->y(), c.velocity().y, c.angularVelocity());
                std::printf("         loose:");
                for (const auto& b : lvl->massBody()) std::printf(" (%.0f, %.0f)", b->x(), b->y());
                if (auto l3 = std::dynamic_pointer_cast<Level3>(sprite); l3 && l3->mill())
                    std::printf("  rotor (%.0f, %.0f) spin %.2f", l3->mill()->x(), l3->mill()->y(), l3->mill()->angularVelocity());
                std::printf("  damage %d filter %.1f driver %s\n", lvl->damageState().carDamage,
                            lvl->damageState().carFilter, lvl->damageState().driverDown ? "dead" : "alive");
            }
            if (trace && lvl && lvl->damageState().carDamage != lastDamage) {
                std::printf("  hit at t %.2f: crush %.0f, damage %d, carcase (%.0f, %.0f) vy %.0f\n", frame / 60.0,
                            lvl->carcase()->crush(), lvl->damageState().carDamage, lvl->carcase()->x(),
                            lvl->carcase()->y(), lvl->carcase()->velocity().y);
                lastDamage = lvl->damageState().carDamage;
                // What the reading is made of: each pair's and joint's impulse on the carcase.
                for (const auto& part : lvl->space()->impulsesOn(*lvl->carcase())) {
                    const auto* o = part.other;
                    // A body taken out since the step (a broken chest) is only named.
                    const auto& live = lvl->space()->bodies();
                    const bool gone = o && std::none_of(live.begin(), live.end(), [&](const auto& b) { return b.get() == o; });
                    const char* who = !o                           ? "world"
                                      : o == lvl->wheel1().get()   ? "wheel 1"
                                      : o == lvl->wheel2().get()   ? "wheel 2"
                                      : o == lvl->driver().get()   ? "driver"
                                      : gone                       ? "gone body"
                                      : o->type() == pf::phys::BodyType::Static ? "course"
                                                                   : "other body";
                    std::printf("      %s %-10s (%8.1f, %8.1f)\n", part.joint ? "joint  " : "contact", who, part.j.x, part.j.y);
                }
            }
            if (!shots.empty() && shotEvery > 0 && frame % static_cast<int>(shotEvery * 60) == 0) {
                app.saveScreenshot(shots + "/" + tag + "_car" + std::to_string(car) + "_" +
                                   std::to_string(frame / 60) + "s.png");
            }
            for (std::size_t k = 0; k < shotAt.size(); ++k) {
                if (shot[k] || shots.empty() || !carcaseImg() || carcaseImg()->x() < shotAt[k]) continue;
                shot[k] = true;
                char name[64];
                std::snprintf(name, sizeof name, "_at%.0f.png", shotAt[k]);
                app.saveScreenshot(shots + "/" + tag + "_car" + std::to_string(car) + name);
            }
            if (holdAt >= 0 && !held && rig() && rig()->carcase()->x() >= holdAt) {
                held = true;
                for (const auto* b : {&rig()->carcase(), &rig()->wheel1(), &rig()->wheel2(), &rig()->driver()})
                    if (*b) (*b)->setType(pf::phys::BodyType::Static);
                upd.clear();
                ren.clear();
                frame = 0;
            }
            if (space()) maxSubSteps = std::max(maxSubSteps, space()->lastSubSteps());
            upd.push_back(app.lastUpdateMs());
            ren.push_back(app.lastRenderMs());
            if (!shots.empty() && finishX > 0 && carcaseImg() && carcaseImg()->x() > finishX / 2.0 &&
                carcaseImg()->x() < finishX / 2.0 + 30) {
                app.saveScreenshot(shots + "/" + tag + "_car" + std::to_string(car) + "_mid.png");
            }
        }
        const bool done = finished();
        if (done) app.runFrames(30);
        if (!shots.empty())
            app.saveScreenshot(shots + "/" + tag + "_car" + std::to_string(car) + "_end.png");
        const double x = rig() ? rig()->wheel1Img()->x() : 0;
        const damage::DamageState dmg = rig() ? rig()->damageState() : damage::DamageState{};
        const char* state = !rig()                   ? "-"
                            : rig()->params().damage && dmg.wrecked(*rig()->params().damage) ? "wreck"
                            : dmg.driverDown                                                         ? "driver dead"
                                                                                                     : "whole";
        if (run.endless) {
            const char* how = !rig()                                          ? "-"
                              : rig()->driveEnded()                           ? state
                              : frame - stallFrame > STALL_FRAMES             ? "stalled"
                                                                              : "time up";
            std::printf("%3d | %10.0f | %11.2f | %7.0f | %s", car,
                        std::max(0.0, maxX - 200) / NewLevelsInfo::PX_PER_METRE, frame / 60.0,
                        carcaseImg() ? carcaseImg()->x() : 0.0, how);
            if (std::string(how) == "stalled")
                std::printf(" at x %.0f since %.1f s", stallX, stallFrame / 60.0);
        } else {
            std::printf("%3d | %-6s | %11.2f | %7.0f | %s", car, done ? "yes" : "no", frame / 60.0, x, state);
        }
        if (const std::string h = hazard(sprite); !h.empty()) std::printf(" | %s", h.c_str());
        if (stats)
            std::printf(" | update %.3f ms, render %.3f ms (median), sub-steps up to %d%s", median(upd), median(ren),
                        maxSubSteps, held ? ", held" : "");
        std::printf("\n");
        std::fflush(stdout);
        app.stage().removeChildren();
    }
    }
    std::filesystem::remove_all(dataDir);
    return 0;
}
