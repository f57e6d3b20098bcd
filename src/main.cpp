// drovetta [--level N | --endless N]: the main menu; --level or --endless starts that ordinary or
// endless level over it at once with the first car, as START would (to measure a level in a window).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Data/SaveCarGame.h"
#include "Drovetta.h"
#include "platform/app/App.h"
#include "platform/storage/Storage.h"

namespace {
// Without a graphical session SDL falls back to its offscreen driver and the game would run
// unseen for ever; a driver named in SDL_VIDEODRIVER is taken as asked for.
bool haveDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!w || !*w)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool real = pf::showsWindow(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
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
    if (!haveDisplay()) {
        std::fprintf(stderr, "drovetta: no graphical session (DISPLAY or WAYLAND_DISPLAY); the game needs a display\n");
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
