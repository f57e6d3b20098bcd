#pragma once
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace pf {

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    bool inner = false;
};

struct BlurFilter {
    double blurX = 4, blurY = 4;
};

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;  // degrees
    std::uint32_t color = 0;
    double alpha = 1;
    double blurX = 4, blurY = 4;
    double strength = 1;
};

// 4 x 5 matrix over (r, g, b, a, 1) with colours in 0..255, row-major.
struct ColorMatrixFilter {
    std::array<double, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

using Filter = std::variant<GlowFilter, BlurFilter, DropShadowFilter, ColorMatrixFilter>;

// Colour matrix building blocks (luminance weights of the usual colour tools).
namespace colormatrix {
using M = std::array<double, 20>;
M identity();
M concat(const M& first, const M& then);  // apply `first`, then `then`
M colorize(std::uint32_t rgb, double amount);
M brightness(double n);  // 1 keeps, 1.5 adds half of full white
M contrast(double n);
M saturation(double n);  // 1 keeps, 0 grey
M threshold(double n);   // black/white at luminance n (0..255)
M tint(std::uint32_t rgb, double amount);
M lerp(const M& a, const M& b, double t);
}  // namespace colormatrix

}  // namespace pf
