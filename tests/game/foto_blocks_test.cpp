#include <gtest/gtest.h>

#include <map>
#include <set>

#include "NewLevels/FotoBlocks.h"

using namespace foto_blocks;

namespace {
std::uint32_t rgb(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

// A photo of one colour everywhere but the pixels named.
PixelReader photo(int w, int h, std::uint32_t fill, std::map<std::pair<int, int>, std::uint32_t> at = {}) {
    return [=](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        auto it = at.find({x, y});
        return it != at.end() ? it->second : fill;
    };
}
}  // namespace

// The colour band against the reference pixel: whole packed numbers, both tests strict.
TEST(FotoBlocks, BandTable) {
    const Band grey = band(rgb(128, 128, 128), 2.5);
    EXPECT_GT(grey.hi, 0xFFFFFF);         // nothing lies above it
    EXPECT_EQ(grey.lo, rgb(51, 102, 153));
    const Band dark = band(rgb(16, 16, 16), 2.5);
    EXPECT_EQ(dark.hi, rgb(40, 40, 40));
    struct Case {
        const char* what;
        Band b;
        std::uint32_t v;
        bool block;
    } cases[] = {
        {"red 50 under a mid-grey band, whatever green and blue", grey, rgb(50, 255, 255), true},
        {"red 51 green 255", grey, rgb(51, 255, 0), false},
        {"white", grey, 0xFFFFFF, false},
        {"exactly lo", grey, rgb(51, 102, 153), false},
        {"one below lo", grey, rgb(51, 102, 152), true},
        {"exactly hi of the dark band", dark, rgb(40, 40, 40), false},
        {"blue one above hi", dark, rgb(40, 40, 41), true},
        {"the reference itself", dark, rgb(16, 16, 16), false},
        {"black under the dark band", dark, 0, true},
    };
    for (auto& c : cases) EXPECT_EQ(isBlock(c.v, c.b), c.block) << c.what;
    // Reference 0 (above a low photo): only pure black is free.
    const Band zero = band(0, 3);
    EXPECT_FALSE(isBlock(0, zero));
    EXPECT_TRUE(isBlock(1, zero));
}

TEST(FotoBlocks, ReferencePoint) {
    struct Case {
        int h, y;
    } cases[] = {{1000, 0}, {1500, 100}, {999, 0}, {995, -1}, {10, -198}, {3000, 400}};
    for (auto& c : cases) EXPECT_EQ(referenceY(c.h), c.y) << c.h;
}

// A 1000 x 1000 photo at block size 40: 13 columns from x 20 to 980, 8 rows from y 353 to 633,
// reference point (150, 0).
TEST(FotoBlocks, GridOfASquarePhoto) {
    // White photo with a black reference pixel: every white cell is above the band.
    auto px = photo(1000, 1000, 0xFFFFFF, {{{150, 0}, 0x000000}});
    auto blocks = buildBlocks(px, 1000, 1000, 40, 2.5, 1);
    std::set<int> xs, ys;
    for (auto& b : blocks) {
        xs.insert(b.px);
        ys.insert(b.py);
    }
    ASSERT_EQ(blocks.size(), 13u * 8u);
    EXPECT_EQ(*xs.begin(), 20);
    EXPECT_EQ(*xs.rbegin(), 980);
    EXPECT_EQ(*ys.begin(), 353);
    EXPECT_EQ(*ys.rbegin(), 633);
    // Columns outside, rows inside.
    EXPECT_EQ(blocks[0].px, 20);
    EXPECT_EQ(blocks[1].px, 20);
    EXPECT_EQ(blocks[1].py, 393);
    EXPECT_EQ(blocks[8].px, 100);
}

// Block size 15: the first column is x 7, the first row int(7.5 + H / 3), and the first block's
// left edge lies half a photo pixel left of the photo.
TEST(FotoBlocks, OddBlockSizeGeometry) {
    auto px = photo(1200, 900, 0x000001);  // reference outside: 0, so every non-black cell is a block
    const double cd = 2;
    auto blocks = buildBlocks(px, 1200, 900, 15, 2.5, cd);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].px, 7);
    EXPECT_EQ(blocks[0].py, static_cast<int>(7.5 + 900 / 3.0));
    EXPECT_DOUBLE_EQ(blocks[0].x, (7 - 7.5) / cd);
    EXPECT_DOUBLE_EQ(blocks[0].y, (blocks[0].py - 7.5) / cd);
    EXPECT_DOUBLE_EQ(blocks[0].w, 30 / cd);
    EXPECT_DOUBLE_EQ(blocks[0].h, 15 / cd);
    // Neighbours share edges and never overlap.
    EXPECT_DOUBLE_EQ(blocks[1].y, blocks[0].y + blocks[0].h);
    auto nextColumn = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.px != 7; });
    ASSERT_NE(nextColumn, blocks.end());
    EXPECT_DOUBLE_EQ(nextColumn->x, blocks[0].x + blocks[0].w);
    // Rows stop before two thirds of the height.
    for (auto& b : blocks) EXPECT_LT(b.py, 900 / 1.5);
}

// Only cells outside the band are blocks; the same photo and options give the same blocks.
TEST(FotoBlocks, CellsOutsideTheBandOnly) {
    const int W = 1000, H = 1500;  // reference (150, 100)
    std::map<std::pair<int, int>, std::uint32_t> at = {{{150, 100}, rgb(128, 128, 128)},
                                                       {{10, 510}, rgb(50, 0, 0)},
                                                       {{90, 550}, rgb(51, 255, 0)},
                                                       {{170, 990}, rgb(10, 10, 10)}};
    auto px = photo(W, H, rgb(200, 200, 200), at);
    auto a = buildBlocks(px, W, H, 20, 2.5, 3);
    auto b = buildBlocks(px, W, H, 20, 2.5, 3);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].px, 10);
    EXPECT_EQ(a[0].py, 510);
    EXPECT_EQ(a[1].px, 170);
    EXPECT_EQ(a[1].py, 990);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // A photo 1000 wide and only 10 high: the first row, int(5 + 3.3) = 8, already lies past
    // two thirds of the height, so there is no block at all.
    EXPECT_TRUE(buildBlocks(photo(1000, 10, 0xFFFFFF), 1000, 10, 10, 2.5, 1).empty());
    EXPECT_EQ(buildBlocks(photo(1000, 30, 0xFFFFFF), 1000, 30, 10, 2.5, 1).size(), 50u);
}
