// Text is drawn at the size it was laid out at, whatever the window's scale.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/display/TextField.h"
#include "support/Headless.h"

namespace {

using TextScaleTest = testing_support::Headless;

// Ink columns of the frame, left to right.
std::pair<int, int> inkSpan(SDL_Surface* s) {
    int lo = s->w, hi = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] < 128) {  // dark ink on white
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    return {lo, hi};
}

TEST_F(TextScaleTest, DrawnTextStaysInsideItsBoxAtEveryWindowScale) {
    // The credits' longest line in the panel's font, in a box as wide as its measured text.
    const std::string line = "Музыка: «Пыльный серпантин», композитор Тимур Осокин, osokin-music.example.org;";
    for (bool bold : {true, false}) {
        auto t = std::make_shared<pf::TextField>(100, 40);
        t->setFormat({.size = 18, .color = 0x000000, .bold = bold});
        t->setText(line);
        t->setWidth(t->textWidth() + 4);  // the two-unit gutters
        t->setPosition(10, 50);
        ASSERT_GT(t->boxWidth(), 500);
        ASSERT_LT(t->boxWidth(), 790);
        for (double scale : {1.0, 1.28, 1.6, 1.7075, 2.4, 3.2}) {
            int w = static_cast<int>(800 * scale), h = static_cast<int>(450 * scale);
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
            {
                pf::RenderContext rc(r);
                rc.setStageScale(scale);
                SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
                SDL_RenderClear(r);
                t->render(rc, rc.base(), 1.0);
            }
            auto [lo, hi] = inkSpan(surf);
            double boxL = 10 * scale, boxR = (10 + t->boxWidth()) * scale;
            EXPECT_GE(lo, boxL - 1) << "scale " << scale << " bold " << bold;
            EXPECT_LE(hi, boxR + 1) << "scale " << scale << " bold " << bold;
            // And it fills the box nearly to its gutters: drawn at its laid-out size, not smaller.
            EXPECT_GE(hi, boxR - 6 * scale) << "scale " << scale << " bold " << bold;
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surf);
        }
    }
}

}  // namespace
