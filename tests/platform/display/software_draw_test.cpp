// Drawing with SDL's software renderer: turned pictures sampled by our own loop, outlines filled
// as rows, pictures kept in the target's channel order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"

#include <SDL_image.h>

namespace {

std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t c[4] = {r, g, b, a};
    std::uint32_t p;
    std::memcpy(&p, c, 4);
    return p;
}

struct Turn {
    const char* name;
    pf::Matrix toTarget;  // texel space to the target
};

// Every pixel of a box around the turned picture against a sample taken in doubles: the texel
// under its centre (nearest), or the four about it mixed by distance (linear), the edge texels
// standing in for those beyond the edge; clear outside the picture. Centres within a hair of a
// texel's edge may go either way when nearest; mixed, the weights are 1/256, a level off at most.
TEST(TurnedPictures, EveryPixelTakesTheTexelsAboutItsCentre) {
    const int w = 7, h = 5;
    std::vector<std::uint32_t> pic(w * h);
    for (int i = 0; i < w * h; ++i) pic[i] = rgba(static_cast<std::uint8_t>(10 + i), 200, static_cast<std::uint8_t>(i * 7), 255);
    auto at = [](double x, double y, double rad, double sx, double sy) {
        return pf::Matrix::translate(x, y) * pf::Matrix::rotate(rad) * pf::Matrix::scale(sx, sy);
    };
    const Turn turns[] = {
        {"a little", at(20, 12, 0.05, 3, 3)},
        {"30 degrees", at(18, 4, 0.5236, 2.5, 2.5)},
        {"a quarter", at(30, 3, 1.5707963, 3, 3)},
        {"upside down", at(30, 20, 3.14159265, 3.2, 3.2)},
        {"back 40 degrees, shrunk", at(4, 14, -0.7, 0.6, 0.6)},
        {"stretched and mirrored", at(30, 8, 0.9, -4, 1.5)},
        {"hanging off the top left", at(-6, -4, 0.3, 4, 4)},
    };
    auto byte = [&](int x, int y, int k) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return (pic[y * w + x] >> (8 * k)) & 0xFF;
    };
    const int bw = 40, bh = 28, x0 = -2, y0 = -1;
    for (bool linear : {false, true})
        for (const Turn& t : turns) {
            const pf::Matrix inv = t.toTarget.inverted();
            for (std::uint8_t mod : {std::uint8_t{255}, std::uint8_t{128}}) {
                std::vector<std::uint32_t> out(bw * bh, 0xDEADBEEF);
                pf::Tint tint;
                tint.mod[1] = tint.mod[3] = mod;
                pf::sampleTurned(pic.data(), w, w, h, inv, x0, y0, bw, bh, out.data(), bw, tint, linear);
                int drawn = 0;
                for (int y = 0; y < bh; ++y)
                    for (int x = 0; x < bw; ++x) {
                        pf::Point c = inv.apply(x0 + x + 0.5, y0 + y + 0.5);
                        const double eps = 1e-3;
                        double fu = c.x - std::floor(c.x), fv = c.y - std::floor(c.y);
                        if (fu < eps || fu > 1 - eps || fv < eps || fv > 1 - eps) continue;
                        const bool inside = c.x >= 0 && c.x < w && c.y >= 0 && c.y < h;
                        drawn += inside;
                        for (int k = 0; k < 4; ++k) {
                            double want = 0;
                            if (inside && !linear) {
                                want = byte(static_cast<int>(c.x), static_cast<int>(c.y), k);
                            } else if (inside) {
                                const double s = c.x - 0.5, u = c.y - 0.5, i = std::floor(s), j = std::floor(u);
                                const double ax = s - i, ay = u - j;
                                const int ix = static_cast<int>(i), iy = static_cast<int>(j);
                                want = (byte(ix, iy, k) * (1 - ax) + byte(ix + 1, iy, k) * ax) * (1 - ay) +
                                       (byte(ix, iy + 1, k) * (1 - ax) + byte(ix + 1, iy + 1, k) * ax) * ay;
                            }
                            if (k == 1 || k == 3) want = std::floor(std::round(want) * mod / 255);
                            const double got = (out[y * bw + x] >> (8 * k)) & 0xFF;
                            ASSERT_NEAR(got, want, linear ? 1.01 : 0)
                                << t.name << (linear ? ", linear" : ", nearest") << ", modulated " << int(mod) << ", pixel "
                                << x << "," << y << ", byte " << k;
                        }
                    }
                EXPECT_GT(drawn, 10) << t.name;
            }
        }
}

// Bright pixels of one colour on the target: how many, and where their middle is.
struct Ink {
    int n = 0;
    double cx = 0, cy = 0;
};
Ink inkOf(SDL_Surface* s, int channel) {
    Ink k;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[channel] > 200 && p[(channel + 1) % 3] < 50 && p[(channel + 2) % 3] < 50) {
                ++k.n;
                k.cx += x + 0.5;
                k.cy += y + 0.5;
            }
        }
    if (k.n) k.cx /= k.n, k.cy /= k.n;
    return k;
}

SDL_Texture* solid(SDL_Renderer* r, int w, int h, std::uint32_t px) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h, px);
    SDL_UpdateTexture(t, nullptr, p.data(), w * 4);
    return t;
}

// Several turned pictures in one frame, of growing sizes, one hanging off the target and one
// half seen through: each lands where its transform puts it, as large as it is; drawn again the
// next frames (from the copies kept of steady turns), the picture is the same, and a turn that
// moves on shows the new turn.
TEST(TurnedPictures, EachDrawLandsWhereItsTransformPutsItFrameAfterFrame) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        pf::RenderContext rc(r);
        SDL_Texture* red = solid(r, 30, 10, rgba(255, 0, 0, 255));
        SDL_Texture* green = solid(r, 50, 50, rgba(0, 255, 0, 255));
        SDL_Texture* blue = solid(r, 20, 20, rgba(0, 0, 255, 255));
        // Each w x h with its top left corner on (x, y), turned about it; its middle is where
        // the turn takes the middle of the rectangle (turns are drawn within half a pixel).
        struct Put {
            SDL_Texture* tex;
            double w, h, x, y, rad, alpha;
            double cx() const { return x + std::cos(rad) * w / 2 - std::sin(rad) * h / 2; }
            double cy() const { return y + std::sin(rad) * w / 2 + std::cos(rad) * h / 2; }
        };
        std::vector<Put> puts = {
            {red, 60, 20, 60, 40, 0.5, 1},       // 60 x 20
            {green, 150, 100, 190, 140, -0.4, 1},  // 150 x 100, larger than the scratch so far
            {blue, 40, 40, 395, 30, 0.8, 1},     // hanging off the right edge
            {green, 40, 40, 60, 220, 1.1, 0.5},  // half seen through
        };
        auto frame = [&] {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            for (const Put& p : puts)
                rc.drawTexture(p.tex, {0, 0, p.w, p.h}, pf::Matrix::translate(p.x, p.y) * pf::Matrix::rotate(p.rad),
                               p.alpha);
            SDL_RenderPresent(r);
            rc.endFrame();
            const auto* b = static_cast<const std::uint8_t*>(surf->pixels);
            return std::vector<std::uint8_t>(b, b + surf->pitch * surf->h);
        };
        auto check = [&](const char* when) {
            Ink k = inkOf(surf, 0);
            EXPECT_NEAR(k.n, 1200, 90) << when;
            EXPECT_NEAR(k.cx, puts[0].cx(), 0.35) << when;
            EXPECT_NEAR(k.cy, puts[0].cy(), 0.35) << when;
            k = inkOf(surf, 1);
            EXPECT_NEAR(k.n, 15000, 400) << when;
            EXPECT_NEAR(k.cx, puts[1].cx(), 0.35) << when;
            EXPECT_NEAR(k.cy, puts[1].cy(), 0.35) << when;
            k = inkOf(surf, 2);
            EXPECT_GT(k.n, 100) << when;
            EXPECT_LT(k.n, 1500) << when;  // not the whole 1600
            EXPECT_GT(k.cx, 385) << when;
            // The half-seen square: green at about half over black.
            int half = 0;
            double hx = 0, hy = 0;
            for (int y = 0; y < surf->h; ++y)
                for (int x = 0; x < surf->w; ++x) {
                    auto* p = static_cast<Uint8*>(surf->pixels) + y * surf->pitch + x * 4;
                    if (p[1] > 110 && p[1] < 145 && p[0] == 0) ++half, hx += x + 0.5, hy += y + 0.5;
                }
            EXPECT_NEAR(half, 1600, 120) << when;
            EXPECT_NEAR(hx / half, puts[3].cx(), 0.35) << when;
            EXPECT_NEAR(hy / half, puts[3].cy(), 0.35) << when;
        };
        auto first = frame();
        check("first frame");
        auto second = frame();
        check("second frame");
        auto third = frame();
        EXPECT_TRUE(first == second && second == third) << "steady turns draw the same pixels";
        puts[0].rad = 0.9;
        auto fourth = frame();
        check("after a turn");
        EXPECT_FALSE(fourth == third);
        SDL_DestroyTexture(red);
        SDL_DestroyTexture(green);
        SDL_DestroyTexture(blue);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// Two triangles that make a square, half seen through: every pixel of the square is blended
// once (no seam drawn twice, no gap), and a notched outline leaves its notch clear.
TEST(SoftwareFills, OutlinesCoverEachPixelOnceByItsCentre) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        pf::RenderContext rc(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const pf::Matrix id;
        rc.fillPolygon({{10.3, 10.3}, {50.3, 10.3}, {10.3, 50.3}}, id, 0xFFFFFF, 0.5);
        rc.fillPolygon({{50.3, 10.3}, {50.3, 50.3}, {10.3, 50.3}}, id, 0xFFFFFF, 0.5);
        // A U: a 40 x 40 block with a 20 x 30 notch from the top.
        rc.fillPolygon({{70, 10}, {80, 10}, {80, 40}, {100, 40}, {100, 10}, {110, 10}, {110, 50}, {70, 50}}, id,
                       0xFF0000, 1.0);
        SDL_RenderPresent(r);
        auto px = [&](int x, int y) { return static_cast<Uint8*>(surf->pixels) + y * surf->pitch + x * 4; };
        int half = 0, other = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                Uint8 v = px(x, y)[0];
                bool inside = x + 0.5 > 10.3 && x + 0.5 < 50.3 && y + 0.5 > 10.3 && y + 0.5 < 50.3;
                if (inside && v > 120 && v < 135) ++half;
                else if (inside || v != 0) ++other;
            }
        EXPECT_EQ(half, 40 * 40);
        EXPECT_EQ(other, 0);
        int red = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 60; x < 120; ++x)
                if (px(x, y)[0] == 255) ++red;
        EXPECT_EQ(red, 40 * 40 - 20 * 30);
        EXPECT_EQ(px(90, 20)[0], 0);  // the notch
        EXPECT_EQ(px(75, 20)[0], 255);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// On a window (SDL's dummy video driver gives it an XRGB surface, as X11 does) pictures are
// kept in the window's order: text, turned text, see-through and opaque, all keep their colours.
TEST(SoftwareFills, PicturesKeepTheirColoursOnAWindowOfAnotherChannelOrder) {
    const char* was = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 300, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    {
        SDL_Surface* ws = SDL_GetWindowSurface(win);
        ASSERT_NE(ws, nullptr);
        EXPECT_NE(ws->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)) << "the case this test is about";
        pf::RenderContext rc(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        int tw = 0, th = 0;
        SDL_Texture* red = rc.textTexture("██████", {.size = 40, .bold = true, .color = 0xFF0000}, 1, tw, th);
        ASSERT_NE(red, nullptr);
        rc.drawTexture(red, {10, 10, static_cast<double>(tw), static_cast<double>(th)}, pf::Matrix{}, 1.0);
        rc.drawTexture(red, {-40, -20, static_cast<double>(tw), static_cast<double>(th)},
                       pf::Matrix::translate(200, 140) * pf::Matrix::rotate(0.6), 1.0);
        rc.fillPolygon({{200, 10}, {290, 10}, {290, 60}, {200, 60}}, pf::Matrix{}, 0x0000FF, 1.0);
        std::vector<std::uint32_t> blue(20 * 20, rgba(0, 0, 255, 255));
        rc.drawPixels(blue.data(), 20, 20, 1, &blue, {10, 150, 20, 20}, pf::Matrix{}, 1.0);
        std::vector<std::uint32_t> blue2(20 * 20, rgba(0, 0, 255, 255));
        blue2[0] = rgba(0, 0, 255, 128);  // see-through somewhere, so it is blended
        rc.drawPixels(blue2.data(), 20, 20, 1, &blue2, {40, 150, 40, 20}, pf::Matrix{}, 1.0);  // stretched
        std::vector<std::uint8_t> out(300 * 200 * 4);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), 300 * 4), 0);
        auto at = [&](int x, int y) { return &out[(y * 300 + x) * 4]; };
        auto isRed = [&](int x, int y) { return at(x, y)[0] > 200 && at(x, y)[2] < 60; };
        auto isBlue = [&](int x, int y) { return at(x, y)[2] > 200 && at(x, y)[0] < 60; };
        int reds = 0, blues = 0, swapped = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                bool inRedText = (x < 190 && y < 120) || (x >= 120 && y >= 80);
                if (isRed(x, y)) (inRedText ? reds : swapped)++;
                if (isBlue(x, y)) (inRedText && !(x >= 200 && y < 60) ? swapped : blues)++;
            }
        EXPECT_GT(reds, 2000);
        EXPECT_EQ(blues, 90 * 50 + 20 * 20 + 40 * 20 - 2);
        EXPECT_EQ(swapped, 0);
        EXPECT_TRUE(isBlue(20, 160));
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, was ? was : "");
}

// A target to draw on: a plain RGBA surface, or a window of SDL's dummy driver (XRGB, as X11
// gives), where opaque stretches are copied straight onto the window's pixels.
struct Target {
    SDL_Surface* surf = nullptr;
    SDL_Window* win = nullptr;
    SDL_Renderer* r = nullptr;
    explicit Target(bool window, int w, int h) {
        if (!window) {
            surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            r = SDL_CreateSoftwareRenderer(surf);
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        win = SDL_CreateWindow("t", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    ~Target() {
        if (r) SDL_DestroyRenderer(r);
        if (surf) SDL_FreeSurface(surf);
        if (win) SDL_DestroyWindow(win);
        if (win) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::vector<std::uint32_t> pixels(int w, int h) const {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
        return out;
    }
};

void backdrop(SDL_Renderer* r) {
    for (int i = 0; i < 8; ++i) {
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(30 * i), 90, static_cast<Uint8>(200 - 20 * i), 255);
        SDL_Rect band{0, i * 40, 480, 40};
        SDL_RenderFillRect(r, &band);
    }
}

int rowsThatDiffer(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w) {
    int n = 0;
    for (std::size_t y = 0; y * w < a.size(); ++y)
        n += std::memcmp(&a[y * w], &b[y * w], static_cast<std::size_t>(w) * 4) != 0;
    return n;
}

pf::PictureInfo svgPicture(const char* name, double w, double h, std::string svg) {
    pf::PictureInfo pic;
    pic.name = name;
    pic.width = w;
    pic.height = h;
    pic.found = true;
    pic.svg = std::move(svg);
    return pic;
}

// Clear above, opaque and see-through below, with shapes of soft edges.
pf::PictureInfo stretchesPicture() {
    return svgPicture("stretches", 300, 200, R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
        <rect x="0" y="110" width="150" height="90" fill="#2a8040"/>
        <rect x="150" y="110" width="150" height="90" fill="#c03020" fill-opacity="0.5"/>
        <circle cx="220" cy="60" r="33" fill="#3050d0"/>
        <path d="M0 110 L60 70 L120 110 Z" fill="#806040"/></svg>)");
}

// The picture as SDL alone rasterises it and keeps it: in the window's order (ARGB), else RGBA.
SDL_Texture* sdlTexture(SDL_Renderer* r, const pf::PictureInfo& pic, int w, int h, bool window) {
    SDL_RWops* rw = SDL_RWFromConstMem(pic.svg.data(), static_cast<int>(pic.svg.size()));
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raster || raster->w != w) return nullptr;
    SDL_Surface* kept = SDL_ConvertSurfaceFormat(raster, window ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raster);
    if (!kept) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, kept->format->format, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_UpdateTexture(t, nullptr, kept->pixels, kept->pitch);
    SDL_FreeSurface(kept);
    return t;
}

// A large picture copied one to one is cut into stretches (clear ones left out, opaque ones
// copied, the rest blended): the pixels are those of one blended copy, frame after frame, on a
// surface and on a window.
TEST(SoftwareFills, APictureCopiedInStretchesShowsWhatOneBlendedCopyShows) {
    const pf::PictureInfo pic = stretchesPicture();
    const double scale = 1.3;  // not a quarter octave: rasterised at this very size once it holds
    const int w = static_cast<int>(std::lround(300 * scale)), h = static_cast<int>(std::lround(200 * scale));
    for (bool window : {false, true}) {
        const char* where = window ? "on a window" : "on a surface";
        Target t(window, 480, 320);
        ASSERT_NE(t.r, nullptr) << where << ": " << SDL_GetError();
        // What one blended copy of the same raster gives, by SDL alone.
        backdrop(t.r);
        SDL_Texture* one = sdlTexture(t.r, pic, w, h, window);
        ASSERT_NE(one, nullptr);
        SDL_SetTextureBlendMode(one, SDL_BLENDMODE_BLEND);
        SDL_Rect at{20, 10, w, h};
        SDL_RenderCopy(t.r, one, nullptr, &at);
        SDL_DestroyTexture(one);
        const auto want = t.pixels(480, 320);
        pf::RenderContext rc(t.r);
        for (int frame = 0; frame < 4; ++frame) {
            backdrop(t.r);
            rc.drawPicture(pic, pf::Matrix::translate(20, 10) * pf::Matrix::scale(scale, scale), 1.0);
            const auto got = t.pixels(480, 320);
            SDL_RenderPresent(t.r);
            rc.endFrame();
            if (frame < 2) continue;  // the exact raster serves from the second frame
            EXPECT_EQ(rowsThatDiffer(got, want, 480), 0) << where << ", frame " << frame;
        }
    }
}

// A large turned picture kept from frame to frame is drawn from its copy in stretches: it shows
// what the first frame's single blended copy showed, on a surface and on a window.
TEST(SoftwareFills, ALargeTurnedPictureKeptInStretchesShowsWhatOneBlendedCopyShows) {
    // Opaque on the left, see-through in the middle, clear on the right with an opaque block.
    const int w = 360, h = 180;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] = x < 150                         ? rgba(40, 160, 60, 255)
                                                     : x < 220                        ? rgba(200, 40, 30, 120)
                                                     : (x > 280 && y > 60 && y < 130) ? rgba(30, 60, 220, 255)
                                                                                      : 0;
    for (bool window : {false, true}) {
        const char* where = window ? "on a window" : "on a surface";
        Target t(window, 480, 320);
        ASSERT_NE(t.r, nullptr) << where << ": " << SDL_GetError();
        SDL_Texture* tex = SDL_CreateTexture(t.r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
        pf::RenderContext rc(t.r);
        std::vector<std::uint32_t> first;
        for (int frame = 0; frame < 4; ++frame) {
            backdrop(t.r);
            rc.drawTexture(tex, {0, 0, double(w), double(h)}, pf::Matrix::translate(70, 20) * pf::Matrix::rotate(0.25), 1.0);
            const auto got = t.pixels(480, 320);
            SDL_RenderPresent(t.r);
            rc.endFrame();
            if (frame == 0) first = got;  // the turn is new: sampled and blended once
            else EXPECT_EQ(rowsThatDiffer(got, first, 480), 0) << where << ", frame " << frame;
        }
        SDL_DestroyTexture(tex);
    }
}

// A picture that turns a step every few frames takes over the copies of earlier turns, larger
// ones too: each frame shows what a fresh drawing of the same turn shows.
TEST(SoftwareFills, ATurningPictureShowsEachTurnWhateverCopyItTakesOver) {
    const int w = 200, h = 120;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] =
                x < 60 ? rgba(40, 160, 60, 255) : x < 140 ? rgba(200, 40, 30, static_cast<std::uint8_t>(y * 2)) : rgba(30, 60, 220, 255);
    Target t(true, 480, 320);
    ASSERT_NE(t.r, nullptr) << SDL_GetError();
    SDL_Texture* tex = SDL_CreateTexture(t.r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    pf::RenderContext rc(t.r);
    int frame = 0;
    // From a wide box (0.7 rad) down to the upright one, and back a little.
    for (double turn : {0.7, 0.6, 0.45, 0.3, 0.15, 0.05, 0.2}) {
        const pf::Matrix m = pf::Matrix::translate(240, 40) * pf::Matrix::rotate(turn);
        pf::RenderContext fresh(t.r);
        backdrop(t.r);
        fresh.drawTexture(tex, {0, 0, double(w), double(h)}, m, 1.0);
        const auto want = t.pixels(480, 320);
        for (int held = 0; held < 3; ++held, ++frame) {
            backdrop(t.r);
            rc.drawTexture(tex, {0, 0, double(w), double(h)}, m, 1.0);
            EXPECT_EQ(rowsThatDiffer(t.pixels(480, 320), want, 480), 0) << "turn " << turn << ", frame " << frame;
            SDL_RenderPresent(t.r);
            rc.endFrame();
        }
    }
    SDL_DestroyTexture(tex);
}

// Circles and ellipses (a snowflake is two) cover the pixels whose centres lie inside them, upright
// or stretched, on a surface and on a window; turned, they are their outline's polygon.
TEST(SoftwareFills, EllipsesCoverThePixelsWhoseCentresLieInside) {
    struct Disc {
        double cx, cy, rx, ry;  // on the target
        pf::Matrix m;           // drawn through this, about the origin
        double alpha;
    };
    const Disc discs[] = {
        {30.4, 25.7, 3.1, 3.1, pf::Matrix::translate(30.4, 25.7) * pf::Matrix::scale(1.55, 1.55), 0.4},
        {80.2, 30.5, 18, 9, pf::Matrix::translate(80.2, 30.5) * pf::Matrix::scale(-2, 1), 1.0},
        {40.5, 70.25, 1.2, 2.6, pf::Matrix::translate(40.5, 70.25) * pf::Matrix::scale(0.6, 1.3), 0.65},
        {115, 80, 12, 12, pf::Matrix::translate(115, 80) * pf::Matrix::scale(3, 3), 1.0},  // off the edge
    };
    for (bool window : {false, true}) {
        Target t(window, 120, 100);
        ASSERT_NE(t.r, nullptr) << SDL_GetError();
        pf::RenderContext rc(t.r);
        SDL_SetRenderDrawColor(t.r, 0, 0, 0, 255);
        SDL_RenderClear(t.r);
        for (const Disc& d : discs) {
            pf::Graphics g;
            g.beginFill(0xFFFFFF, d.alpha);
            g.drawEllipse(-d.rx / std::abs(d.m.a), -d.ry / std::abs(d.m.d), 2 * d.rx / std::abs(d.m.a), 2 * d.ry / std::abs(d.m.d));
            g.endFill();
            g.render(rc, d.m, 1.0);
        }
        const auto px = t.pixels(120, 100);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) {
                int want = 0;
                for (const Disc& d : discs) {
                    const double u = (x + 0.5 - d.cx) / d.rx, v = (y + 0.5 - d.cy) / d.ry;
                    if (u * u + v * v < 1) want = static_cast<int>(std::lround(d.alpha * 255));
                }
                const int got = static_cast<int>(px[static_cast<std::size_t>(y) * 120 + x] & 0xFF);  // red
                wrong += std::abs(got - want) > 2;
            }
        EXPECT_EQ(wrong, 0) << (window ? "on a window" : "on a surface");
    }
    // Turned, it is its outline's polygon: the pixels stay within the ellipse's box.
    Target t(true, 120, 100);
    ASSERT_NE(t.r, nullptr);
    pf::RenderContext rc(t.r);
    SDL_SetRenderDrawColor(t.r, 0, 0, 0, 255);
    SDL_RenderClear(t.r);
    pf::Graphics g;
    g.beginFill(0xFFFFFF, 1.0);
    g.drawCircle(0, 0, 20);
    g.endFill();
    g.render(rc, pf::Matrix::translate(60, 50) * pf::Matrix::rotate(0.3), 1.0);
    const auto px = t.pixels(120, 100);
    int lit = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            if (px[static_cast<std::size_t>(y) * 120 + x] & 0xFF) {
                ++lit;
                outside += std::hypot(x + 0.5 - 60, y + 0.5 - 50) > 20.5;
            }
    EXPECT_NEAR(lit, M_PI * 400, 80);
    EXPECT_EQ(outside, 0);
}

// See-through outlines are blended onto a window's own pixels by us: the same bytes as SDL's
// blended rectangles, clipped to the clip and the window.
TEST(SoftwareFills, SeeThroughOutlinesOnAWindowBlendAsSdlBlends) {
    Target t(true, 480, 320);
    ASSERT_NE(t.r, nullptr) << SDL_GetError();
    struct Fill {
        SDL_Rect r;
        std::uint32_t rgb;
        double alpha;
    };
    const Fill fills[] = {
        {{30, 20, 200, 60}, 0xEFF3AC, 0.4},   // the endless levels' bar
        {{100, 50, 90, 200}, 0x20C040, 0.65},  // over the first
        {{400, 250, 200, 100}, 0xFF0000, 0.5}, // off the window's corner
        {{10, 280, 50, 30}, 0x0000FF, 0.02},
    };
    const SDL_Rect clip{0, 0, 480, 300};
    backdrop(t.r);
    SDL_RenderSetClipRect(t.r, &clip);
    SDL_SetRenderDrawBlendMode(t.r, SDL_BLENDMODE_BLEND);
    for (const Fill& f : fills) {
        SDL_Color c = {Uint8(f.rgb >> 16), Uint8(f.rgb >> 8), Uint8(f.rgb), Uint8(std::lround(f.alpha * 255))};
        SDL_SetRenderDrawColor(t.r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(t.r, &f.r);
    }
    SDL_RenderSetClipRect(t.r, nullptr);
    const auto want = t.pixels(480, 320);
    pf::RenderContext rc(t.r);
    backdrop(t.r);
    SDL_RenderSetClipRect(t.r, &clip);
    for (const Fill& f : fills) {
        const double x = f.r.x, y = f.r.y, w = f.r.w, h = f.r.h;
        rc.fillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, pf::Matrix{}, f.rgb, f.alpha);
    }
    SDL_RenderSetClipRect(t.r, nullptr);
    EXPECT_EQ(rowsThatDiffer(t.pixels(480, 320), want, 480), 0);
}

// Small see-through pictures copied one to one onto a window are blended there by us: the same
// bytes as SDL's blit, inside the clip, off the window's edges, at fractions of a pixel (on the
// pixels whose centres they cover) and faded.
TEST(SoftwareFills, SmallPicturesOnAWindowBlendAsSdlBlends) {
    const int w = 90, h = 60;  // below the size that is cut into stretches
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] =
                x < 20 ? 0 : x < 50 ? rgba(200, 40, 30, static_cast<std::uint8_t>(4 * y + x)) : rgba(30, 60, 220, 255);
    const SDL_FPoint places[] = {{30, 20}, {60.7f, 40.2f}, {440, 290}, {-35.6f, -20.5f}, {200.5f, 270}};
    const SDL_Rect clip{0, 0, 480, 300};
    Target t(true, 480, 320);
    ASSERT_NE(t.r, nullptr) << SDL_GetError();
    SDL_Texture* tex = SDL_CreateTexture(t.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<std::uint32_t> argb(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {  // RGBA bytes to ARGB words
        const auto* b = reinterpret_cast<const std::uint8_t*>(&px[i]);
        argb[i] = std::uint32_t(b[3]) << 24 | b[0] << 16 | b[1] << 8 | b[2];
    }
    SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    backdrop(t.r);
    SDL_RenderSetClipRect(t.r, &clip);
    for (SDL_FPoint p : places) {
        SDL_FRect at{std::ceil(p.x - 0.5f), std::ceil(p.y - 0.5f), float(w), float(h)};
        SDL_RenderCopyF(t.r, tex, nullptr, &at);
    }
    // And faded by a half, as a button is: its faded copy (alpha x 128 / 255, rounded) blitted.
    for (auto& p : argb) p = (p & 0xFFFFFF) | ((p >> 24) * 128 + 127) / 255 << 24;
    SDL_Texture* half = SDL_CreateTexture(t.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_UpdateTexture(half, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(half, SDL_BLENDMODE_BLEND);
    SDL_Rect faded{300, 100, w, h};
    SDL_RenderCopy(t.r, half, nullptr, &faded);
    SDL_DestroyTexture(half);
    SDL_RenderSetClipRect(t.r, nullptr);
    const auto want = t.pixels(480, 320);
    pf::RenderContext rc(t.r);
    backdrop(t.r);
    SDL_RenderSetClipRect(t.r, &clip);
    for (SDL_FPoint p : places)
        rc.drawTexture(tex, {0, 0, double(w), double(h)}, pf::Matrix::translate(p.x, p.y), 1.0);
    rc.drawTexture(tex, {0, 0, double(w), double(h)}, pf::Matrix::translate(300, 100), 128 / 255.0);
    SDL_RenderSetClipRect(t.r, nullptr);
    EXPECT_EQ(rowsThatDiffer(t.pixels(480, 320), want, 480), 0);
    SDL_DestroyTexture(tex);
}

// On a window the picture that paints the whole stage waits for the next draw and is not copied
// under that draw's opaque stretches: each frame still shows what SDL alone draws, whatever
// comes next (a picture in stretches, the same within a narrower clip, one that shows nowhere
// first, an outline, nothing).
TEST(SoftwareFills, TheStagesCoverLeftOutUnderTheNextOpaqueStretchesShowsWhatSdlAloneDraws) {
    const pf::PictureInfo cover = svgPicture("cover", 480, 320, R"(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="320">
        <rect width="480" height="320" fill="#4a78b8"/><rect y="100" width="480" height="60" fill="#d0b070"/>
        <circle cx="380" cy="80" r="50" fill="#fff0c0"/></svg>)");
    const pf::PictureInfo pic = stretchesPicture();
    const double scale = 1.3;
    const int w = static_cast<int>(std::lround(300 * scale)), h = static_cast<int>(std::lround(200 * scale));
    enum Next { Stretches, ClippedStretches, NowhereThenStretches, Outline, Nothing };
    const SDL_Rect narrow{120, 60, 150, 300};
    for (Next next : {Stretches, ClippedStretches, NowhereThenStretches, Outline, Nothing}) {
        Target t(true, 480, 320);
        ASSERT_NE(t.r, nullptr) << SDL_GetError();
        // By SDL alone: the cover copied, then the rest.
        SDL_Texture* c = sdlTexture(t.r, cover, 480, 320, true);
        SDL_Texture* p = sdlTexture(t.r, pic, w, h, true);
        ASSERT_TRUE(c && p);
        SDL_RenderCopy(t.r, c, nullptr, nullptr);
        SDL_Rect at{50, 40, w, h};
        SDL_SetTextureBlendMode(p, SDL_BLENDMODE_BLEND);
        if (next == ClippedStretches) SDL_RenderSetClipRect(t.r, &narrow);
        if (next != Outline && next != Nothing) SDL_RenderCopy(t.r, p, nullptr, &at);
        SDL_RenderSetClipRect(t.r, nullptr);
        SDL_Rect box{100, 100, 200, 80};
        SDL_SetRenderDrawColor(t.r, 200, 30, 30, 255);
        if (next == Outline) SDL_RenderFillRect(t.r, &box);
        const auto want = t.pixels(480, 320);
        SDL_DestroyTexture(c);
        SDL_DestroyTexture(p);
        pf::RenderContext rc(t.r);
        for (int frame = 0; frame < 4; ++frame) {
            SDL_SetRenderDrawColor(t.r, 0, 255, 0, 255);
            SDL_RenderClear(t.r);  // what a cover left out would show
            rc.coverDrawing(true);
            rc.drawPicture(cover, pf::Matrix{}, 1.0);
            rc.coverDrawing(false);
            const pf::Matrix shown = pf::Matrix::translate(50, 40) * pf::Matrix::scale(scale, scale);
            if (next == NowhereThenStretches) rc.drawPicture(pic, pf::Matrix::translate(900, 40) * pf::Matrix::scale(scale, scale), 1.0);
            if (next == ClippedStretches) SDL_RenderSetClipRect(t.r, &narrow);
            if (next != Outline && next != Nothing) rc.drawPicture(pic, shown, 1.0);
            SDL_RenderSetClipRect(t.r, nullptr);
            if (next == Outline) rc.fillPolygon({{100, 100}, {300, 100}, {300, 180}, {100, 180}}, pf::Matrix{}, 0xC81E1E, 1.0);
            rc.flushCover();
            const auto got = t.pixels(480, 320);
            SDL_RenderPresent(t.r);
            rc.endFrame();
            if (frame < 2) continue;  // the exact raster serves from the second frame
            EXPECT_EQ(rowsThatDiffer(got, want, 480), 0) << "case " << next << ", frame " << frame;
        }
    }
}

// Ground pictures laid in a row on a window at fractional window scales, the camera at
// fractional places, behind the stage's cover: edge to edge (a see-through band on top, as grass
// is) and overlapping (a picture wider than its step, its content reaching past the next one's
// start). Each picture is the same colour along its rows, so a column at the join that breaks
// from the pictures on both sides of it is a seam, in every frame: the first ones too, before
// the raster of the very scale is made.
TEST(SoftwareFills, PicturesInARowShowNoSeamAtAnyScaleOrCameraPlace) {
    const pf::PictureInfo sky = svgPicture("seam-sky", 800, 450, R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="450" viewBox="0 0 800 450">
        <rect width="800" height="450" fill="#9cb8d8"/></svg>)");
    struct Row {
        const char* name;
        pf::PictureInfo pic;
        double step;
    };
    const Row rows[] = {
        {"edge to edge", svgPicture("seam-edge", 1600, 64, R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="64" viewBox="0 0 1600 64">
            <rect y="0" width="1600" height="10" fill="#3a7d2a" fill-opacity="0.5"/>
            <rect y="10" width="1600" height="14" fill="#b98c4f"/><rect y="24" width="1600" height="40" fill="#6e4a1f"/></svg>)"),
         1600},
        {"overlapping", svgPicture("seam-over", 1612, 64, R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1612" height="64" viewBox="0 0 1612 64">
            <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a7e86"/>
            <stop offset="1" stop-color="#4a4e56"/></linearGradient></defs><rect width="1606" height="64" fill="url(#g)"/></svg>)svg"),
         1600},
    };
    const double scales[] = {1.28, 1.6, 1.7075, 768 / 450.0, 2.4};
    for (const Row& row : rows)
        for (double s : scales) {
            const int ow = static_cast<int>(std::ceil(800 * s)), oh = static_cast<int>(std::ceil(450 * s));
            Target t(true, ow, oh);
            ASSERT_NE(t.r, nullptr) << SDL_GetError();
            pf::RenderContext rc(t.r);
            rc.setStageScale(s);
            std::vector<std::uint32_t> strip;
            int seamed = 0;
            std::string first;
            for (int frame = 0; frame < 24; ++frame) {
                // The camera moves on by fractions of a pixel: the join at 1400 crosses the window.
                const double cx = 760 + frame * 31.37;
                SDL_RenderSetClipRect(t.r, nullptr);
                rc.coverDrawing(true);
                rc.drawPicture(sky, pf::Matrix::scale(s, s), 1.0);
                rc.coverDrawing(false);
                for (int i = 0; i < 4; ++i)
                    rc.drawPicture(row.pic, pf::Matrix{s, 0, 0, s, s * (-200 + row.step * i - cx), s * 388}, 1.0);
                rc.flushCover();
                // The rows well inside the pictures' bands.
                const int y0 = static_cast<int>(std::ceil(s * 390)), y1 = static_cast<int>(s * 450) - 1;
                strip.assign(static_cast<std::size_t>(ow) * (y1 - y0), 0);
                const SDL_Rect band{0, y0, ow, y1 - y0};
                SDL_RenderReadPixels(t.r, &band, SDL_PIXELFORMAT_RGBA32, strip.data(), ow * 4);
                SDL_RenderPresent(t.r);
                rc.endFrame();
                const int join = static_cast<int>(std::lround(s * (1400 - cx)));
                if (join < 24 || join + 24 > ow) continue;
                // Each column near the join against the pictures 20 px to either side of it.
                int broken = 0, at = 0;
                for (int x = join - 20; x <= join + 20; ++x)
                    for (int y = 0; y < y1 - y0; ++y) {
                        const std::uint32_t* line = &strip[static_cast<std::size_t>(y) * ow];
                        if (line[x] != line[join - 20] || line[x] != line[join + 20]) {
                            if (!broken++) at = x - join;
                            break;
                        }
                    }
                if (broken && !seamed++)
                    first = "camera at " + std::to_string(cx) + ": " + std::to_string(broken) + " columns from " +
                            std::to_string(at) + " px off the join";
            }
            EXPECT_EQ(seamed, 0) << row.name << ", scale " << s << ", frames with a seam; the first " << first;
        }
}

}  // namespace

namespace {

// A picture with a clear rim a texel wide, as rasterised art has: colours running across it, an
// opaque block with a hard edge, a see-through band and a clear hole.
std::vector<std::uint32_t> artPicture(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const double dx = x - w * 0.7, dy = y - h * 0.5;
            if (dx * dx + dy * dy < 16) continue;  // the hole
            const bool band = x > w / 3 && x < w / 3 + 6;
            const bool block = x > w / 2 && y > h / 2 && x < w / 2 + 8;
            px[static_cast<std::size_t>(y) * w + x] =
                block  ? rgba(250, 250, 40, 255)
                : band ? rgba(30, 200, 220, 110)
                       : rgba(static_cast<std::uint8_t>(20 + 5 * x), static_cast<std::uint8_t>(40 + 6 * y), 90, 255);
        }
    return px;
}

struct Difference {
    int max = 0;
    double mean = 0;  // over the channels of the pixels either drawing changed
    int changed = 0;  // such pixels
};
Difference differenceOf(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                        const std::vector<std::uint32_t>& under) {
    Difference d;
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == under[i] && b[i] == under[i]) continue;
        ++d.changed;
        for (int k = 0; k < 24; k += 8) {
            const int e = std::abs(static_cast<int>((a[i] >> k) & 0xFF) - static_cast<int>((b[i] >> k) & 0xFF));
            d.max = std::max(d.max, e);
            sum += e;
        }
    }
    if (d.changed) d.mean = static_cast<double>(sum) / (3.0 * d.changed);
    return d;
}

}  // namespace

// A picture kept for linear scaling, turned or stretched in the software path, shows what SDL's
// software renderer shows drawing it with its linear scale mode (SDL_RenderCopyEx), within a few
// levels a channel: its outlines are mixed between texels, not stepped, out to the clear rim.
// Turned and grown at once, SDL stretches it first and turns the stretched copy, mixing twice:
// there the two differ more at hard edges.
TEST(TurnedPictures, LinearPicturesShowWhatSdlsLinearScaleModeShows) {
    const int w = 48, h = 32;
    const auto px = artPicture(w, h);
    struct Case {
        const char* name;
        double degrees;  // clockwise, as SDL turns
        int dw, dh;      // the drawn size
        int x, y;        // where SDL is told to draw it
        int most;        // the largest difference of a channel
        double mean;     // and the mean
    };
    const Case cases[] = {
        {"turned 17 degrees", 17, w, h, 160, 90, 4, 0.8},
        {"turned 33 degrees", 33, w, h, 100, 200, 4, 0.8},
        {"turned back 50 degrees", -50, w, h, 300, 150, 4, 0.8},
        {"turned 160 degrees", 160, w, h, 250, 100, 4, 0.8},
        {"stretched upright", 0, 67, 45, 40, 30, 4, 0.8},
        {"shrunk upright", 0, 37, 25, 330, 250, 4, 0.8},
        {"turned 25 degrees and grown", 25, 70, 47, 120, 140, 64, 2.5},
    };
    for (const Case& c : cases) {
        // Turns are drawn in steps that move no corner by half a pixel, and placed on whole
        // pixels: SDL turns by a whole step, about a centre that puts the turned corner on a pixel.
        const double step = 1 / std::hypot(c.dw, c.dh), rad = std::round(c.degrees * M_PI / 180 / step) * step;
        const double cs = std::cos(rad), sn = std::sin(rad);
        double cx = 0, cy = 0;
        if (rad != 0) {  // (1 - R) * centre = (3, -5)
            const double det = (1 - cs) * (1 - cs) + sn * sn;
            cx = ((1 - cs) * 3 + sn * 5) / det;
            cy = (sn * 3 - (1 - cs) * 5) / det;
        }
        for (bool window : {false, true}) {
            Target sdl(window, 480, 320), ours(window, 480, 320);
            ASSERT_TRUE(sdl.r && ours.r) << SDL_GetError();
            auto texture = [&](SDL_Renderer* r) {
                SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
                SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                return t;
            };
            backdrop(sdl.r);
            const auto under = sdl.pixels(480, 320);
            SDL_Texture* ref = texture(sdl.r);
            const SDL_FRect to{float(c.x), float(c.y), float(c.dw), float(c.dh)};
            const SDL_FPoint centre{static_cast<float>(cx), static_cast<float>(cy)};
            SDL_RenderCopyExF(sdl.r, ref, nullptr, &to, rad * 180 / M_PI, &centre, SDL_FLIP_NONE);
            SDL_DestroyTexture(ref);

            backdrop(ours.r);
            SDL_Texture* tex = texture(ours.r);
            {
                pf::RenderContext rc(ours.r);
                rc.drawTexture(tex, {0, 0, double(c.dw), double(c.dh)},
                               pf::Matrix::translate(c.x + cx, c.y + cy) * pf::Matrix::rotate(rad) * pf::Matrix::translate(-cx, -cy),
                               1.0);
            }
            SDL_DestroyTexture(tex);
            const Difference d = differenceOf(ours.pixels(480, 320), sdl.pixels(480, 320), under);
            const char* where = window ? "on a window" : "on a surface";
            EXPECT_GT(d.changed, c.dw * c.dh * 8 / 10) << c.name << ", " << where;
            EXPECT_LE(d.max, c.most) << c.name << ", " << where << ": mean " << d.mean;
            EXPECT_LE(d.mean, c.mean) << c.name << ", " << where << ": max " << d.max;
        }
    }
}

// A picture whose pixels change while its turn (or stretch) holds shows its new pixels in the
// very frame they change, on a surface and on a window: what a fresh drawing of them shows, though
// the old ones were kept turned. The new pixels show in another part of the picture, too.
TEST(TurnedPictures, APictureWhosePixelsChangeShowsThemWhileItsTurnHolds) {
    const int w = 60, h = 40;
    std::vector<std::uint32_t> before(static_cast<std::size_t>(w) * h), after(before.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            before[static_cast<std::size_t>(y) * w + x] = x < 40 ? rgba(220, 40, 30, y < 20 ? 255 : 140) : 0;
            after[static_cast<std::size_t>(y) * w + x] = x >= 15 ? rgba(30, 70, 230, x < 45 ? 255 : 90) : 0;
        }
    const pf::Matrix shown[] = {
        pf::Matrix::translate(120, 60) * pf::Matrix::rotate(0.4),
        pf::Matrix::translate(250, 150) * pf::Matrix::scale(1.7, 1.3),
    };
    for (bool window : {false, true})
        for (const pf::Matrix& m : shown) {
            const char* where = window ? "on a window" : "on a surface";
            const char* how = m.b != 0 ? "turned" : "stretched";
            Target t(window, 480, 320);
            ASSERT_NE(t.r, nullptr) << SDL_GetError();
            auto fresh = [&](const std::vector<std::uint32_t>& px) {
                pf::RenderContext rc(t.r);
                backdrop(t.r);
                rc.drawPixels(px.data(), w, h, 1, &px, {0, 0, double(w), double(h)}, m, 1.0);
                return t.pixels(480, 320);
            };
            const auto wantBefore = fresh(before), wantAfter = fresh(after);
            ASSERT_GT(rowsThatDiffer(wantBefore, wantAfter, 480), 20);
            pf::RenderContext rc(t.r);
            std::vector<std::uint32_t> shownPx = before;  // one picture, its pixels changed in place
            std::uint64_t version = 1;
            for (int frame = 0; frame < 9; ++frame) {
                if (frame == 4 || frame == 6) {
                    shownPx = frame == 4 ? after : before;
                    ++version;
                }
                backdrop(t.r);
                rc.drawPixels(shownPx.data(), w, h, version, &shownPx, {0, 0, double(w), double(h)}, m, 1.0);
                const auto got = t.pixels(480, 320);
                SDL_RenderPresent(t.r);
                rc.endFrame();
                const bool isAfter = frame == 4 || frame == 5;
                EXPECT_EQ(rowsThatDiffer(got, isAfter ? wantAfter : wantBefore, 480), 0)
                    << how << ", " << where << ", frame " << frame << (isAfter ? ": new pixels" : ": first pixels");
            }
        }
}
