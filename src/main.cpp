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
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}
}  // namespace

int main() {
    if (!haveDisplay()) {
        std::fprintf(stderr, "drovetta: no graphical session (DISPLAY or WAYLAND_DISPLAY); the game needs a display\n");
        return 1;
    }
    if (!pf::storage::lockDataDirForRun("drovetta")) return 1;
    pf::App app(pf::AppOptions{});
    auto game = startDrovetta(app);
    const int rc = app.run();
    return SaveCarGame::saveAtExit() ? rc : 1;
}
