#pragma once
// What the renderer and its software drawing both need of colours and pixel formats.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pf {

inline SDL_Color toColor(std::uint32_t rgb, double alpha) {
    auto a = static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    return SDL_Color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                     static_cast<Uint8>(rgb & 0xFF), a};
}

inline void hashInto(std::size_t& h, double v) {
    h ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

// std::ceil to a whole pixel, clamped to +-1e7: without SSE 4.1 std::ceil is a call, and an
// outline takes two a crossing.
inline int ceilOf(double v) {
    const double t = std::clamp(v, -1e7, 1e7);
    const int i = static_cast<int>(t);
    return i + (i < t);
}

// The pixels whose centres lie inside the box (x, y, w, h), a centre a hair before an edge
// counting as on it: boxes that meet share no pixel and leave none out, though their shared
// edge is reckoned a little differently for each.
inline SDL_Rect pixelsInside(double x, double y, double w, double h) {
    constexpr double hair = 1e-7;
    const int x0 = ceilOf(x - 0.5 - hair), y0 = ceilOf(y - 0.5 - hair);
    return SDL_Rect{x0, y0, ceilOf(x + w - 0.5 - hair) - x0, ceilOf(y + h - 0.5 - hair) - y0};
}

// Pixel (x, y) of 32-bit pixels whose rows are pitch bytes apart.
inline std::uint32_t* pixelAt(void* pixels, int pitch, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch) + x;
}

// The byte of a 32-bit pixel that holds the channel of `mask`.
inline int byteOf(Uint32 mask) {
    int shift = 0;
    while (shift < 32 && !((mask >> shift) & 1)) ++shift;
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    return 3 - shift / 8;
#else
    return shift / 8;
#endif
}

struct Layout {
    int r = 0, g = 1, b = 2, a = 3;  // bytes of the channels
    bool hasAlpha = true;
};

inline Layout layoutOf(Uint32 format) {
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am);
    Layout l;
    l.r = byteOf(rm);
    l.g = byteOf(gm);
    l.b = byteOf(bm);
    l.hasAlpha = am != 0;
    l.a = am ? byteOf(am) : 6 - l.r - l.g - l.b;  // the spare byte
    return l;
}

}  // namespace pf
