#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/app/Random.h"

int main(int argc, char** argv) {
    // Headless: no window, no sound card, software rendering.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // Tests draw the same every run; fixtures that need their own seed set it.
    pf::Random::instance().seed(12345);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
