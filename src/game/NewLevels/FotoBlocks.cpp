/*
 * Turns a photo's pixels into solid boxes for a course. A reference pixel sets the band of free
 * values, a grid of points is read, and a point outside that band yields one box scaled to world
 * units.
 */
#include "NewLevels/FotoBlocks.h"

namespace foto_blocks {

int referenceY(int photoH) { return static_cast<int>(photoH / 5.0 - 200); }

Band band(std::uint32_t ref, double c) {
    return {static_cast<std::int64_t>(ref / c), static_cast<std::int64_t>(ref * c)};
}

std::vector<int> sampleColumns(int W, int k) {
    std::vector<int> out;
    if (k <= 0) return out;
    // Columns step by 2k because each box is 2k wide: k = 20 and W = 100 give 10, 50, 90.
    for (int x = k / 2; x < W; x += 2 * k) out.push_back(x);
    return out;
}

std::vector<int> sampleRows(int H, int k) {
    std::vector<int> out;
    if (k <= 0) return out;
    const double yEnd = H / 1.5;
    for (int y = static_cast<int>(k / 2.0 + H / 3.0); y < yEnd; y += k) out.push_back(y);
    return out;
}

std::vector<Block> buildBlocks(const PixelReader& pixel, int W, int H, int k, double c, double cd) {
    std::vector<Block> out;
    if (W <= 0 || H <= 0 || k <= 0 || cd <= 0) return out;
    const Band b = band(pixel(REF_X, referenceY(H)), c);
    const double half = k / 2.0;
    const std::vector<int> rows = sampleRows(H, k);
    for (int x : sampleColumns(W, k)) {
        for (int y : rows) {
            if (!isBlock(pixel(x, y), b)) continue;
            out.push_back({x, y, (x - half) / cd, (y - half) / cd, 2.0 * k / cd, k / cd});
        }
    }
    return out;
}

}  // namespace foto_blocks
