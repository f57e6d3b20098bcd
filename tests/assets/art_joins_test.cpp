// Where our pictures meet: background strips join their neighbour without a step or an edge,
// and the endless tiles' scenes stay inside their rounded frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path kImages = std::filesystem::path(DROVETTA_SOURCE_DIR) / "assets" / "images";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Rasterised as the game does, in RGBA.
Surface load(const std::string& name) {
    SDL_RWops* rw = SDL_RWFromFile((kImages / (name + ".svg")).c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return Surface(c);
}

struct Rgba {
    int r, g, b, a;
};
Rgba at(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
int diff(Rgba p, Rgba q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a); }

struct Join {
    const char* left;
    const char* right;
    int spacing;  // the right strip's x from the left one's
};

TEST(ArtJoins, BackgroundStripsMeetWithoutAStepOrAnEdge) {
    const Join joins[] = {
        {"NewL1__Background1", "NewL1__Background2", 2251},  // endless level 1: two strips in turn
        {"NewL1__Background2", "NewL1__Background1", 2251},
        {"NewL7__Background1", "NewL7__Background1", 1998},  // endless level 7: one strip twice
    };
    for (const Join& j : joins) {
        SCOPED_TRACE(std::string(j.left) + " then " + j.right);
        Surface a = load(j.left), b = load(j.right);
        ASSERT_TRUE(a && b);
        ASSERT_GT(a->w, j.spacing);
        ASSERT_EQ(a->h, b->h);
        // The last column the left strip shows against the first of the right one: only the few
        // rows where the hill lines cross, sloping, may differ.
        int rows = 0;
        for (int y = 0; y < a->h; ++y) rows += diff(at(a.get(), j.spacing - 1, y), at(b.get(), 0, y)) > 12;
        EXPECT_LE(rows, 10) << "rows that step at the join";
    }
}

TEST(ArtJoins, TileScenesStayInsideTheirRoundedFrames) {
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("tile " + std::to_string(n));
        Surface s = load("NewL" + std::to_string(n) + "Btn");
        ASSERT_TRUE(s);
        const int w = s->w, h = s->h;
        // The frame's rim, read at the middle of its left side, runs round the bottom corners
        // (radius 16 outside, 13 inside, about the same centres).
        const Rgba rim = at(s.get(), 1, h / 2);
        for (double deg = 95; deg <= 175; deg += 5) {
            const double a = deg * M_PI / 180;
            for (int side : {-1, 1}) {
                const double cx = side < 0 ? 16 : w - 16, cy = h - 3 - 16;
                const int x = static_cast<int>(std::lround(cx - side * std::cos(a) * 14.5));
                const int y = static_cast<int>(std::lround(cy + std::sin(a) * 14.5));
                EXPECT_LE(diff(at(s.get(), x, y), rim), 60) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
