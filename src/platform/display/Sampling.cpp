/*
 * Works on 32-bit pixels in memory: samples a picture through a matrix, blends a flat colour or a
 * row of pixels over an image, and cuts a picture into clear, opaque and mixed stretches. The
 * functions share no state and check no sizes, so buffers and rectangles must already fit.
 * Sampling goes row by row: find the stretch that lands inside the picture, clear the rest, then
 * fetch, set bits and tint. The blends take four pixels at a time with SSE2 and finish singly;
 * both ways must give equal values, or a row would show a seam. The sampler counts its pitches in
 * pixels, the rectangle blend and the run cutter in bytes.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display/Renderer.h"

namespace pf {

namespace {

// Four pixels mixed byte by byte, weighing fx / 256 across and fy / 256 down, the weights rounded
// to sum to 256: no sum of a byte reaches 65536.
inline std::uint32_t mixed(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11, std::uint32_t fx,
                           std::uint32_t fy) {
    if (p00 == p10 && p00 == p01 && p00 == p11) return p00;  // the inside of a plain area
    // Only w11 is rounded and the others are derived from it, so the four sum to exactly 256 and
    // none is negative. With fx = fy = 128, w11 is (16384 + 128) >> 8 = 64 and so are the other
    // three.
    const std::uint32_t w11 = (fx * fy + 128) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
    // Each pixel's bytes spread over four 16-bit lanes of a word.
    auto spread = [](std::uint32_t p) { return (p | static_cast<std::uint64_t>(p) << 24) & 0x00FF00FF00FF00FFull; };
    // The lanes hold bytes 0, 2, 1, 3 from the bottom up. Each gets 128 added to round to nearest;
    // at most 255 * 256 + 128 = 65408, so no lane carries into the next.
    const std::uint64_t sum =
        (spread(p00) * w00 + spread(p10) * w10 + spread(p01) * w01 + spread(p11) * w11 + 0x0080008000800080ull) >> 8 &
        0x00FF00FF00FF00FFull;
    // Shifting by 24 brings bytes 1 and 3 back between bytes 0 and 2; the cast drops what is left
    // above.
    return static_cast<std::uint32_t>(sum | sum >> 24);
}

}  // namespace

void sampleTurned(const std::uint32_t* src, int pitch, int w, int h, const Matrix& toTexel, int x0, int y0, int bw,
                  int bh, std::uint32_t* dst, int dstPitch, const Tint& tint, bool linear) {
    // Texel coordinates in 16.16 fixed point, stepped along each row.
    constexpr double ONE = 65536.0;
    // The steps for one pixel to the right. Rounding them drifts a little along a row, but every
    // row starts afresh from the matrix, so the drift doesn't build up downwards.
    const auto du = static_cast<std::int64_t>(std::llround(toTexel.a * ONE));
    const auto dv = static_cast<std::int64_t>(std::llround(toTexel.b * ONE));
    // Exclusive bounds, in 64 bits because a width of 32768 or more shifted by 16 would not fit a
    // signed 32-bit int.
    const std::int64_t uMax = static_cast<std::int64_t>(w) << 16, vMax = static_cast<std::int64_t>(h) << 16;
    const std::uint8_t* mod = tint.mod;
    const std::uint32_t fill = tint.fill;
    const bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    std::uint8_t lut[4][256];  // each byte scaled by its tint, made at the first tinted row
    bool lutMade = false;
    // Nearest: the texel under the centre. Linear: the four texels about it, weighed by how near
    // their centres are (in 1/256), the edge texels standing in for those beyond the edge.
    auto nearest = [&](std::int64_t u, std::int64_t v) {
        // No bounds check: the row's stretch is trimmed first, so u >> 16 is within 0..w-1 and v
        // >> 16 within 0..h-1.
        return src[static_cast<std::ptrdiff_t>(v >> 16) * pitch + (u >> 16)];
    };
    auto between = [&](std::int64_t u, std::int64_t v) {
        // Texel centres lie at halves, so half a texel is taken off to find the left and upper
        // neighbours. For u = 0.25, s is -0.25: i = -1 and fx = 192, and the edge path below then
        // uses texel 0 on both sides.
        const std::int64_t s = u - 0x8000, t = v - 0x8000;
        const int i = static_cast<int>(s >> 16), j = static_cast<int>(t >> 16);
        const auto fx = static_cast<std::uint32_t>(s >> 8) & 0xFF, fy = static_cast<std::uint32_t>(t >> 8) & 0xFF;
        // As unsigned, -1 becomes huge, so one comparison per axis rejects both ends. A picture
        // one texel wide or high never passes and takes the clamped path.
        if (static_cast<unsigned>(i) < static_cast<unsigned>(w - 1) && static_cast<unsigned>(j) < static_cast<unsigned>(h - 1)) {
            const std::uint32_t* r0 = src + static_cast<std::ptrdiff_t>(j) * pitch + i;
            return mixed(r0[0], r0[1], r0[pitch], r0[pitch + 1], fx, fy);
        }
        const int i0 = std::max(i, 0), i1 = std::min(i + 1, w - 1);
        const std::uint32_t* r0 = src + static_cast<std::ptrdiff_t>(std::max(j, 0)) * pitch;
        const std::uint32_t* r1 = src + static_cast<std::ptrdiff_t>(std::min(j + 1, h - 1)) * pitch;
        return mixed(r0[i0], r0[i1], r1[i0], r1[i1], fx, fy);
    };
    for (int row = 0; row < bh; ++row) {
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(row) * dstPitch;
        const double cx = x0 + 0.5, cy = y0 + row + 0.5;
        // Taken at the pixel's centre, hence the halves in cx and cy.
        const auto u0 = static_cast<std::int64_t>(std::llround((toTexel.a * cx + toTexel.c * cy + toTexel.tx) * ONE));
        const auto v0 = static_cast<std::int64_t>(std::llround((toTexel.b * cx + toTexel.d * cy + toTexel.ty) * ONE));
        // The stretch of the row whose samples land inside the picture: each bound solved in
        // floats, then nudged until the fixed-point samples agree.
        double lo = 0, hi = bw;
        // Narrows lo..hi to the x where 0 <= p0 + dp * x < max. It is run for both axes and only
        // ever tightens the range, so a range emptied by one stays empty after the other.
        auto within = [&](std::int64_t p0, std::int64_t dp, std::int64_t max) {
            if (dp == 0) {
                if (p0 < 0 || p0 >= max) hi = lo;
                return;
            }
            double e0 = static_cast<double>(-p0) / static_cast<double>(dp);
            double e1 = static_cast<double>(max - p0) / static_cast<double>(dp);
            // Walking backwards through the picture, the row meets the far edge first.
            if (dp < 0) std::swap(e0, e1);
            // A pixel of slack on each side covers float error; the trimming below takes it off
            // again. With p0 = -2.5, dp = 1 and max = 4 in texels, the edges 2.5 and 6.5 widen to
            // 1..8 and are trimmed to 3..7.
            lo = std::max(lo, std::floor(e0) - 1);
            hi = std::min(hi, std::ceil(e1) + 1);
        };
        within(u0, du, uMax);
        within(v0, dv, vMax);
        // Clamped while still floating point, since a tiny step can give bounds far beyond an int.
        // xe is held at xs or above, so an empty stretch has xs == xe.
        int xs = static_cast<int>(std::clamp(lo, 0.0, static_cast<double>(bw)));
        int xe = static_cast<int>(std::clamp(hi, static_cast<double>(xs), static_cast<double>(bw)));
        // The same integer sums the walk makes, so what passes here is what gets read. Samples run
        // along a straight line, so those inside are contiguous and testing the two ends is
        // enough.
        auto inside = [&](int x) {
            std::int64_t u = u0 + du * x, v = v0 + dv * x;
            return u >= 0 && u < uMax && v >= 0 && v < vMax;
        };
        while (xs < xe && !inside(xs)) ++xs;
        while (xe > xs && !inside(xe - 1)) --xe;
        // Pixels outside are written as zero without the fill bits, so they stay clear even when
        // the fill sets alpha. With an empty stretch the two clears cover the whole row.
        if (xs > 0) std::memset(out, 0, static_cast<std::size_t>(xs) * 4);
        if (xe < bw) std::memset(out + xe, 0, static_cast<std::size_t>(bw - xe) * 4);
        std::int64_t u = u0 + du * xs, v = v0 + dv * xs;
        // The picture is seldom in cache when a turn is sampled: its lines are fetched a stretch
        // ahead of where the row reads (four times faster from memory).
        auto walk = [&](auto fetch, auto take) {
            constexpr int AHEAD = 64;
            std::int64_t pu = u + du * AHEAD, pv = v + dv * AHEAD;
            int x = xs;
            for (; x + 16 <= xe; x += 16, pu += du * 16, pv += dv * 16) {
                // The position 64 pixels ahead may lie past the picture, so it is clamped to a
                // texel that exists.
                const std::int64_t cu = std::clamp<std::int64_t>(pu >> 16, 0, w - 1);
                const std::int64_t cv = std::clamp<std::int64_t>(pv >> 16, 0, h - 1);
                __builtin_prefetch(src + cv * pitch + cu);
                if (linear && cv + 1 < h) __builtin_prefetch(src + (cv + 1) * pitch + cu);  // mixed, the row below too
                for (int k = 0; k < 16; ++k, u += du, v += dv) out[x + k] = take(fetch(u, v) | fill);
            }
            for (; x < xe; ++x, u += du, v += dv) out[x] = take(fetch(u, v) | fill);
        };
        // Sampling mode and colour step are chosen once per row, outside the pixel loop.
        auto sampled = [&](auto take) {
            if (linear) walk(between, take);
            else walk(nearest, take);
        };
        auto swapped = [](std::uint32_t p) {
            std::uint8_t b[4];
            std::memcpy(b, &p, 4);
            std::swap(b[0], b[2]);
            std::memcpy(&p, b, 4);
            return p;
        };
        if (plain && !tint.swap02) {
            sampled([](std::uint32_t p) { return p; });
        } else if (plain) {
            sampled(swapped);
        } else {
            if (!lutMade) {
                // Rounds down: 100 under a mod of 128 gives 12800 / 255 = 50, while a mod of 255
                // keeps every value. Tables go by byte position after any swap.
                for (int k = 0; k < 4; ++k)
                    for (int i = 0; i < 256; ++i) lut[k][i] = static_cast<std::uint8_t>(i * mod[k] / 255);
                lutMade = true;
            }
            sampled([&](std::uint32_t p) {
                if (tint.swap02) p = swapped(p);
                std::uint8_t px[4];
                std::memcpy(px, &p, 4);
                for (int k = 0; k < 4; ++k) px[k] = lut[k][px[k]];
                std::memcpy(&p, px, 4);
                return p;
            });
        }
    }
}

void blendRects(std::uint8_t* pixels, int pitch, const SDL_Rect* rects, std::size_t n, SDL_Color c) {
    // d * inva / 255 exactly, as (t + 1 + (t >> 8)) >> 8 with t = d * inva: no division.
    const unsigned inva = 255u - c.a;
    // Each colour channel is at most a, and what is kept of the target at most 255 - a, so their
    // sum never passes 255 and whole words can be added without carries.
    const unsigned r = c.r * c.a / 255u, g = c.g * c.a / 255u, b = c.b * c.a / 255u;
    const std::uint32_t colour = r << 16 | g << 8 | b;
    // For d = 200 and inva = 127, t = 25400 and (25400 + 1 + 99) >> 8 = 99, as 25400 / 255 rounded
    // down.
    auto kept = [inva](std::uint32_t d) {
        const std::uint32_t t = d * inva;
        return (t + 1 + (t >> 8)) >> 8;
    };
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i k = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), add = _mm_set1_epi32(static_cast<int>(colour));
    // The same sum in eight unsigned 16-bit lanes: at its largest, 65025 + 1 + 254 = 65280 still
    // fits.
    auto part = [&](__m128i v) {
        v = _mm_mullo_epi16(v, k);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
#endif
    // Rectangles aren't clipped here, and pixels shared by two of them are blended twice. One with
    // no width or height draws nothing.
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Rect& q = rects[i];
        for (int y = q.y; y < q.y + q.h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch) + q.x;
            int x = 0;
#if defined(__SSE2__)
            for (; x + 4 <= q.w; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                __m128i o = _mm_packus_epi16(part(_mm_unpacklo_epi8(p, zero)), part(_mm_unpackhi_epi8(p, zero)));
                o = _mm_add_epi8(_mm_and_si128(o, rgb), add);  // no channel passes 255
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), o);
            }
#endif
            for (; x < q.w; ++x) {
                const std::uint32_t p = row[x];
                row[x] = (kept((p >> 16) & 0xFF) << 16 | kept((p >> 8) & 0xFF) << 8 | kept(p & 0xFF)) + colour;
            }
        }
    }
}

void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
    // SDL's sums for ARGB over XRGB: clear kept, opaque copied, else each byte
    // (s * m >> 8) + (d * (255 - a) >> 8), m being the alpha for colours and 255 for the alpha.
    auto one = [](std::uint32_t s, std::uint32_t d) {
        const std::uint32_t a = s >> 24;
        // The two ends need their own cases because >> 8 divides by 256: 255 * 255 >> 8 is 254, so
        // a clear pixel would darken the target and an opaque one would lose a step.
        if (a == 0) return d;
        if (a == 255) return s;
        std::uint32_t out = 0;
        for (int k = 0; k < 32; k += 8) {
            const std::uint32_t m = k == 24 ? 255 : a;
            // A colour of 200 at alpha 128 over 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 =
            // 149.
            out |= std::min<std::uint32_t>(255, (((s >> k) & 0xFF) * m >> 8) + (((d >> k) & 0xFF) * (255 - a) >> 8)) << k;
        }
        return out;
    };
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(0xFF), alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi32(255);
    auto half = [&](__m128i s, __m128i d) {
        // Copies each pixel's alpha over its four lanes. The OR then makes the alpha lane's own
        // factor 255, and the XOR with 255 gives 255 - a.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i ms = _mm_or_si128(a, alphaLanes), md = _mm_xor_si128(a, ff);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, ms), 8), _mm_srli_epi16(_mm_mullo_epi16(d, md), 8));
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, full);
        // Four clear pixels leave the target untouched, without even reading it.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i o = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // In a mixed group the sums are wrong by a step for opaque and clear pixels, so those take
        // the source or the target unchanged, as the single-pixel path does.
        o = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, o));
        o = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, o));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), o);
    }
#endif
    for (; x < n; ++x) dst[x] = one(src[x], dst[x]);
}

// Compiled with the sampler's optimisation: a large turned copy is cut into runs each time it is made.
RenderContext::Runs RenderContext::runsIn(const std::uint8_t* pixels, int pitch, int w, int h, int alphaByte) {
    Runs r;
    long plain = 0;
    const std::uint32_t alphaBits = 0xFFu << (alphaByte * 8);
    // The last band and the last chunk of a band may be smaller: a height of 40 gives bands of 16,
    // 16 and 8 rows.
    for (int y0 = 0; y0 < h; y0 += Runs::BAND) {
        const int y1 = std::min(h, y0 + Runs::BAND);
        for (int x0 = 0; x0 < w; x0 += Runs::CHUNK) {
            const int x1 = std::min(w, x0 + Runs::CHUNK);
            // Every alpha clear, or every one opaque: the bits all pixels share, and any one has.
            std::uint32_t all = ~0u, any = 0;
            for (int y = y0; y < y1; ++y) {
                std::uint32_t px[Runs::CHUNK];
                const auto* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x0) * 4;
                // Full chunks have a copy size and pixel count fixed at compile time; only the
                // right edge needs the variable loop.
                if (x1 - x0 == Runs::CHUNK) {
                    std::memcpy(px, row, sizeof px);
                    for (std::uint32_t p : px) {
                        all &= p;
                        any |= p;
                    }
                    continue;
                }
                std::memcpy(px, row, static_cast<std::size_t>(x1 - x0) * 4);
                for (int i = 0; i < x1 - x0; ++i) {
                    all &= px[i];
                    any |= px[i];
                }
            }
            // A single partly clear pixel, or a mix of clear and opaque ones, makes the whole
            // chunk Blend.
            const Runs::Kind k = (any & alphaBits) == 0 ? Runs::Clear : (all & alphaBits) == alphaBits ? Runs::Copy : Runs::Blend;
            if (k != Runs::Blend) plain += static_cast<long>(x1 - x0) * (y1 - y0);
            // Chunks come left to right, so only the last run can be extended. The test on y keeps
            // runs within one band, as each has a single height.
            if (!r.runs.empty() && r.runs.back().kind == k && r.runs.back().y == y0 && r.runs.back().x + r.runs.back().w == x0)
                r.runs.back().w += x1 - x0;
            else
                r.runs.push_back(Runs::Run{x0, y0, x1 - x0, y1 - y0, k});
        }
    }
    std::erase_if(r.runs, [](const Runs::Run& run) { return run.kind == Runs::Clear; });
    // Worth it when a good part needs no blending.
    r.worth = plain * 10 >= static_cast<long>(w) * h * 3;
    return r;
}

}  // namespace pf
