// drovetta [--level N | --endless N]: the main menu; --level or --endless starts that ordinary or
// endless level over it at once with the first car, as START would (to measure a level in a window).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Drovetta.h"
#include "platform/app/App.h"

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
    pf::App app(pf::AppOptions{});
    auto game = startDrovetta(app);
    if (level > 0 && !startLevelOverMenu(*game, level, endless, 1)) {
        std::fprintf(stderr, "drovetta: no %s level %d\n", endless ? "endless" : "ordinary", level);
        return 2;
    }
    return app.run();
}
