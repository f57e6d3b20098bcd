#pragma once
// How a photo becomes the photo level's course: the middle third of the photo is sampled cell
// by cell, and a cell whose packed RGB number lies outside the band around a reference pixel's
// number is a block. Pure: the level builds bodies and pictures from what this answers.
#include <cstdint>
#include <functional>
#include <vector>

namespace foto_blocks {

// Car start and reference pixel, in photo pixels (the car takes them as world units).
constexpr int REF_X = 150;
int referenceY(int photoH);  // int(H / 5 - 200), negative for photos under 1000 high

struct Band {
    std::int64_t lo, hi;  // a value from lo to hi inclusive stays free
};
// hi = int(ref * c), lo = int(ref / c).
Band band(std::uint32_t ref, double colorDiff);
inline bool isBlock(std::uint32_t v, const Band& b) { return v < b.lo || v > b.hi; }

// One block: its sample point in photo pixels and its box in world units (top-left, size).
struct Block {
    int px, py;
    double x, y, w, h;
};

// 0xRRGGBB at a photo pixel, 0 outside the photo.
using PixelReader = std::function<std::uint32_t(int x, int y)>;

// Sample points: columns x = int(k / 2) + 2k i while x < W; rows y = int(k / 2 + H / 3) + k j
// while y < H / 1.5.
std::vector<int> sampleColumns(int photoW, int blockSize);
std::vector<int> sampleRows(int photoH, int blockSize);

// Blocks at every sample point, columns outside and rows inside, in that order.
std::vector<Block> buildBlocks(const PixelReader& pixel, int photoW, int photoH, int blockSize, double colorDiff,
                               double carSize);

}  // namespace foto_blocks
