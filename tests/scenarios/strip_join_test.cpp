// The background strips of an endless level as the player sees them where the second strip
// takes over from the first: no step, no edge. DROVETTA_SHOTS=DIR keeps the screens.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "NewLevels/NewL1.h"
#include "NewLevels/NewL7.h"
#include "scenarios/level_fixture.h"

namespace {

class StripJoin : public level_testing::LevelTest {
protected:
    // The level with its car carried on so far that the join stands at screen x `at`.
    template <class L> std::shared_ptr<L> atJoin(double at) {
        auto l = std::make_shared<L>(1);
        stage().addChild(l);
        frames(1);
        for (int step = 0; step < 200; ++step) {
            const double seam = l->strip2Img()->getBounds(nullptr).x;
            if (std::abs(seam - at) < 0.5) break;
            // The strips drift 0.06 of the car's way across the screen.
            const double dx = (seam - at) / 0.06;
            CarRig* car = l->car();
            for (const auto& b : {car->carcase(), car->wheel1(), car->wheel2(), car->driver()}) {
                if (!b) continue;
                b->setPosition(b->x() + dx, b->y());
                b->setVelocity(0, 0);
            }
            frames(1);
        }
        return l;
    }

    // Rows of the screen where the columns either side of an edge of the overlap differ (the
    // strip on top shows its edge there), the worse of the two edges.
    template <class L> int steppedRows(const L& l, const std::string& name, int fromY, int toY) {
        const double left = l->strip2Img()->getBounds(nullptr).x;
        const pf::Rect first = l->strip1Img()->getBounds(nullptr);
        return std::max(steppedRows(name, left, fromY, toY), steppedRows(name, first.x + first.w, fromY, toY));
    }
    int steppedRows(const std::string& name, double seam, int fromY, int toY) {
        const char* dir = std::getenv("DROVETTA_SHOTS");
        const std::string file = (dir ? std::string(dir) : dataDir.string()) + "/" + name + ".png";
        EXPECT_TRUE(app->saveScreenshot(file));
        SDL_Surface* raw = IMG_Load(file.c_str());
        EXPECT_TRUE(raw);
        if (!raw) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        auto px = [&](int cx, int cy) { return static_cast<const Uint8*>(s->pixels) + cy * s->pitch + cx * 4; };
        // The renderer may round the edge a pixel either way.
        int rows = 0;
        for (int x = static_cast<int>(std::lround(seam)) - 1; x <= std::lround(seam) + 1; ++x) {
            int here = 0;
            for (int y = fromY; y < toY; ++y) {
                const Uint8 *a = px(x - 1, y), *b = px(x, y);
                here += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
            }
            rows = std::max(rows, here);
        }
        SDL_FreeSurface(s);
        return rows;
    }
};

TEST_F(StripJoin, EndlessLevel1sStripsMeetWithoutAnEdge) {
    auto l = atJoin<NewL1>(400);
    const pf::Rect seam = l->strip2Img()->getBounds(nullptr);
    ASSERT_NEAR(seam.x, 400, 1);
    // From the strips' top (y 100) to above the road.
    EXPECT_LE(steppedRows(l, "endless1-strip-join", 100, 370), 12);
}

TEST_F(StripJoin, EndlessLevel7sRidgeJoinsItselfWithoutAStep) {
    auto l = atJoin<NewL7>(400);
    const pf::Rect seam = l->strip2Img()->getBounds(nullptr);
    ASSERT_NEAR(seam.x, 400, 1);
    // Below the run HUD, clear of the sun's rings on the backdrop.
    EXPECT_LE(steppedRows(l, "endless7-strip-join", 45, 370), 12);
}

}  // namespace
