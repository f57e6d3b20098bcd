// Runs the game headless on the manual clock: the same start-up and main menu as the
// executable, a number of 1/60 s frames with scripted input, then a screenshot of the last frame.
//
// usage: drovetta-run --data-dir DIR --frames N [--input FILE] [--screenshot FILE.png] [--stats]
//                     [--level N | --endless N] [--car C] [--seed S]
// --level starts that ordinary level over the main menu with car C (default 1, owned for the run)
// as the menu's START would, --endless that endless level; --stats then also gives the level's
// physics sub-steps per frame. --seed makes the game's random draws (plank hills, colours) those of
// seed S; without it they start from the system's entropy, as in the game.
// Input file, one event a line: "FRAME down X Y", "FRAME up X Y", "FRAME move X Y", "FRAME key CODE"
// (stage coordinates; events of frame F go in before frame F runs; frames count from 1, and
// frame 0 means before the first frame too).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Data/SaveCarGame.h"
#include "platform/storage/Storage.h"
#include "Drovetta.h"
#include "NewLevels/EndlessTemplate.h"
#include "levels/LevelTemplate.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"

namespace {

constexpr int FINGER = 1;

struct InputEvent {
    enum Kind { Down, Up, Move, Key } kind;
    double x = 0, y = 0;
    int code = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: drovetta-run --data-dir DIR --frames N [--input FILE] [--screenshot FILE.png] [--stats]"
                 " [--level N | --endless N] [--car C] [--seed S]\n");
}

bool parseInt(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool readInput(const std::string& path, std::map<long, std::vector<InputEvent>>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "drovetta-run: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        long frame = 0;
        std::string kind;
        if (!(ls >> frame)) {
            std::string rest;
            ls.clear();
            if (std::istringstream(line) >> rest) {
                std::fprintf(stderr, "drovetta-run: %s:%d: bad line\n", path.c_str(), lineNo);
                return false;
            }
            continue;  // blank
        }
        ls >> kind;
        InputEvent e{InputEvent::Key};
        bool ok = frame >= 0;
        if (kind == "down" || kind == "up" || kind == "move") {
            e.kind = kind == "down" ? InputEvent::Down : kind == "up" ? InputEvent::Up : InputEvent::Move;
            ok = ok && static_cast<bool>(ls >> e.x >> e.y) && std::isfinite(e.x) && std::isfinite(e.y);
        } else if (kind == "key") {
            e.kind = InputEvent::Key;
            ok = ok && static_cast<bool>(ls >> e.code);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "drovetta-run: %s:%d: bad line\n", path.c_str(), lineNo);
            return false;
        }
        out[frame].push_back(e);
    }
    return true;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double idx = p * static_cast<double>(v.size() - 1);
    auto lo = static_cast<std::size_t>(std::floor(idx));
    auto hi = std::min(lo + 1, v.size() - 1);
    double t = idx - static_cast<double>(lo);
    return v[lo] * (1 - t) + v[hi] * t;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, inputFile, screenshot;
    long frames = -1, levelNumber = 0, endlessNumber = 0, carNumber = 1, seed = -1;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--data-dir") {
            const char* v = next();
            if (!v) return usage(), 2;
            dataDir = v;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v || !parseInt(v, frames) || frames < 0) return usage(), 2;
        } else if (a == "--input") {
            const char* v = next();
            if (!v) return usage(), 2;
            inputFile = v;
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return usage(), 2;
            screenshot = v;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--level") {
            const char* v = next();
            if (!v || !parseInt(v, levelNumber) || levelNumber < 1) return usage(), 2;
        } else if (a == "--endless") {
            const char* v = next();
            if (!v || !parseInt(v, endlessNumber) || endlessNumber < 1) return usage(), 2;
        } else if (a == "--seed") {
            const char* v = next();
            if (!v || !parseInt(v, seed) || seed < 0) return usage(), 2;
        } else if (a == "--car") {
            const char* v = next();
            if (!v || !parseInt(v, carNumber) || carNumber < 1 || carNumber > 19) return usage(), 2;
        } else {
            usage();
            return 2;
        }
    }
    if (dataDir.empty() || frames < 0) {
        usage();
        return 2;
    }
    setenv("DROVETTA_DATA_DIR", dataDir.c_str(), 1);
    if (!pf::storage::lockDataDirForRun("drovetta-run")) return 1;

    std::map<long, std::vector<InputEvent>> script;
    if (!inputFile.empty() && !readInput(inputFile, script)) return 1;

    auto t0 = std::chrono::steady_clock::now();
    pf::App app(pf::AppOptions{.headless = true, .audio = false});
    if (seed >= 0) pf::Random::instance().seed(static_cast<std::uint64_t>(seed));
    auto game = startDrovetta(app);
    std::shared_ptr<LevelTemplate> level;
    std::shared_ptr<EndlessTemplate> endless;
    if (levelNumber > 0 || endlessNumber > 0) {
        const int car = static_cast<int>(carNumber);
        if (!SaveCarGame::isCarOwned(car)) SaveCarGame::setCarStage(car, 1);
    }
    if (levelNumber > 0 || endlessNumber > 0) {
        // Level 4 stands on the endless template; the others on the level template.
        auto made = startLevelOverMenu(*game, static_cast<int>(levelNumber > 0 ? levelNumber : endlessNumber),
                                       endlessNumber > 0, static_cast<int>(carNumber));
        if (!made) {
            std::fprintf(stderr, "drovetta-run: no %s level %ld\n", endlessNumber > 0 ? "endless" : "ordinary",
                         levelNumber > 0 ? levelNumber : endlessNumber);
            return 2;
        }
        level = std::dynamic_pointer_cast<LevelTemplate>(made);
        endless = std::dynamic_pointer_cast<EndlessTemplate>(made);
    }
    std::vector<double> subSteps;
    std::vector<double> update, render;
    update.reserve(static_cast<std::size_t>(std::min<long>(frames, 1 << 20)));
    render.reserve(static_cast<std::size_t>(std::min<long>(frames, 1 << 20)));
    double startupMs = -1;
    for (long f = 1; f <= frames && !app.quitting(); ++f) {
        // Scripted input is part of the frame's update, as the window's events would be.
        auto in0 = std::chrono::steady_clock::now();
        for (long at : {f == 1 ? 0L : -1L, f}) {
            auto it = script.find(at);
            if (it == script.end()) continue;
            for (const InputEvent& e : it->second) {
                switch (e.kind) {
                    case InputEvent::Down: app.input().pointerDown(FINGER, e.x, e.y); break;
                    case InputEvent::Up: app.input().pointerUp(FINGER, e.x, e.y); break;
                    case InputEvent::Move: app.input().pointerMove(FINGER, e.x, e.y); break;
                    case InputEvent::Key: app.input().keyDown(e.code); break;
                }
            }
        }
        double inputMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - in0).count();
        app.frame();
        if (startupMs < 0)
            startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        update.push_back(app.lastUpdateMs() + inputMs);
        if (level && level->space()) subSteps.push_back(level->space()->lastSubSteps());
        if (endless && endless->space()) subSteps.push_back(endless->space()->lastSubSteps());
        render.push_back(app.lastRenderMs());
    }
    if (!screenshot.empty() && !app.saveScreenshot(screenshot)) {
        std::fprintf(stderr, "drovetta-run: cannot write %s\n", screenshot.c_str());
        return 1;
    }
    if (stats) {
        std::printf("update_ms median %.3f p99 %.3f\n", percentile(update, 0.5), percentile(update, 0.99));
        std::printf("render_ms median %.3f p99 %.3f\n", percentile(render, 0.5), percentile(render, 0.99));
        std::fprintf(stderr, "startup_ms %.1f (to the end of the first frame)\n", startupMs);
        if (!subSteps.empty())
            std::printf("sub_steps median %.0f p99 %.0f max %.0f\n", percentile(subSteps, 0.5), percentile(subSteps, 0.99),
                        *std::max_element(subSteps.begin(), subSteps.end()));
    }
    return SaveCarGame::saveAtExit() ? 0 : 1;
}
