/*
 * Builds 4 x 5 colour matrices that concat() chains and lerp() blends. Each row yields one output
 * channel, and its fifth number is a constant added on the 0..255 scale.
 */
#include "platform/display/Filters.h"

namespace pf::colormatrix {

namespace {
// The weights add up to 1, so grey keeps its brightness.
constexpr double LR = 0.212671, LG = 0.715160, LB = 0.072169;
}

M identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

M concat(const M& f, const M& t) {
    // out = t * (f * v): compose as 5x5 with implicit last row (0 0 0 0 1).
    M r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += t[row * 5 + k] * f[k * 5 + col];
            // The constant column also picks up the second matrix's own offset.
            if (col == 4) s += t[row * 5 + 4];
            r[row * 5 + col] = s;
        }
    }
    return r;
}

M colorize(std::uint32_t rgb, double amount) {
    double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    double inv = 1 - amount;
    // Blends the identity with luminance times the colour; amount 0 changes nothing.
    return {inv + amount * r * LR, amount * r * LG, amount * r * LB, 0, 0,
            amount * g * LR, inv + amount * g * LG, amount * g * LB, 0, 0,
            amount * b * LR, amount * b * LG, inv + amount * b * LB, 0, 0,
            0, 0, 0, 1, 0};
}

M brightness(double n) {
    double o = n * 100 - 100;
    return {1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0};
}

M contrast(double n) {
    // The offset pins 128: n = 0.5 gives s = 1.5 and o = -64, so 128 stays and 200 becomes 236.
    double s = n + 1, o = 128 * (1 - s);
    return {s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0};
}

M saturation(double n) {
    double i = 1 - n, r = i * LR, g = i * LG, b = i * LB;
    return {r + n, g, b, 0, 0, r, g + n, b, 0, 0, r, g, b + n, 0, 0, 0, 0, 0, 1, 0};
}

M threshold(double n) {
    // The steep slope leaves a narrow ramp: luminance n gives 0, n + 1 gives 256.
    return {LR * 256, LG * 256, LB * 256, 0, -256 * n, LR * 256, LG * 256, LB * 256, 0, -256 * n,
            LR * 256, LG * 256, LB * 256, 0, -256 * n, 0, 0, 0, 1, 0};
}

M tint(std::uint32_t rgb, double amount) {
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF, k = 1 - amount;
    return {k, 0, 0, 0, r * amount, 0, k, 0, 0, g * amount, 0, 0, k, 0, b * amount, 0, 0, 0, 1, 0};
}

M lerp(const M& a, const M& b, double t) {
    M r{};
    for (int i = 0; i < 20; ++i) r[i] = a[i] + (b[i] - a[i]) * t;
    return r;
}

}  // namespace pf::colormatrix
