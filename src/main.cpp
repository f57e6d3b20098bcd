// drovetta [--level N | --endless N]: the main menu; --level or --endless starts that ordinary or
// endless level over it at once with the first car, as START would (to measure a level in a window).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Data/SaveCarGame.h"
#include "Drovetta.h"
#include "platform/app/App.h"
#include "platform/storage/Storage.h"

namespace {
std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Why no window can be shown, or nothing. Without a graphical session SDL falls back to its
// offscreen driver and the game would run unseen for ever; a driver named in SDL_VIDEODRIVER is
// taken as asked for. Only the drivers of the displays named are tried, so that a display that is
// not there is told as such, and no other driver has its say on the way.
std::string noDisplay() {
    if (!envText("SDL_VIDEODRIVER").empty()) return {};
    const std::string x = envText("DISPLAY"), w = envText("WAYLAND_DISPLAY");
    if (x.empty() && w.empty()) return "no graphical session (DISPLAY or WAYLAND_DISPLAY)";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x.empty() ? "wayland" : w.empty() ? "x11" : "x11,wayland");
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (opened) return {};
    if (w.empty()) return "cannot open display " + x;
    if (x.empty()) return "cannot open Wayland display " + w;
    return "cannot open display " + x + " nor Wayland display " + w;
}
}  // namespace

int main(int argc, char** argv) {
    int level = 0;
    bool endless = false;
    if (argc == 3 && (!std::strcmp(argv[1], "--level") || !std::strcmp(argv[1], "--endless"))) {
        endless = argv[1][2] == 'e';
        level = std::atoi(argv[2]);
    }
    if (argc != 1 && level < 1) {
        std::fprintf(stderr, "usage: drovetta [--level N | --endless N]\n");
        return 2;
    }
    if (const std::string why = noDisplay(); !why.empty()) {
        std::fprintf(stderr, "drovetta: %s; the game needs a display\n", why.c_str());
        return 1;
    }
    if (!pf::storage::lockDataDirForRun("drovetta")) return 1;
    pf::App app(pf::AppOptions{});
    auto game = startDrovetta(app);
    if (level > 0 && !startLevelOverMenu(*game, level, endless, 1)) {
        std::fprintf(stderr, "drovetta: no %s level %d\n", endless ? "endless" : "ordinary", level);
        return 2;
    }
    const int rc = app.run();
    return SaveCarGame::saveAtExit() ? rc : 1;
}
