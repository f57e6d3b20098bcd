#include "NewLevels/FotoBlocks.h"

namespace foto_blocks {

int referenceY(int photoH) { return static_cast<int>(photoH / 5.0 - 200); }

Band band(std::uint32_t ref, double c) {
    return {static_cast<std::int64_t>(ref / c), static_cast<std::int64_t>(ref * c)};
}

std::vector<Block> buildBlocks(const PixelReader& pixel, int W, int H, int k, double c, double cd) {
    std::vector<Block> out;
    if (W <= 0 || H <= 0 || k <= 0 || cd <= 0) return out;
    const Band b = band(pixel(REF_X, referenceY(H)), c);
    const double half = k / 2.0;
    const int y0 = static_cast<int>(half + H / 3.0);
    const double yEnd = H / 1.5;
    for (int x = k / 2; x < W; x += 2 * k) {
        for (int y = y0; y < yEnd; y += k) {
            if (!isBlock(pixel(x, y), b)) continue;
            out.push_back({x, y, (x - half) / cd, (y - half) / cd, 2.0 * k / cd, k / cd});
        }
    }
    return out;
}

}  // namespace foto_blocks
