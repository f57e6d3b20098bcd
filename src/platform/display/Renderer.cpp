#include "platform/display/Renderer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/Filters.h"
#include "platform/display/PixelFormat.h"
#include "platform/library/Library.h"

namespace pf {

namespace {
SDL_FPoint fp(Point p) { return SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}; }

// The renderer's clip narrowed to a rectangle while it lives.
class ClipTo {
public:
    ClipTo(SDL_Renderer* r, const SDL_Rect& to) : _r(r), _was(SDL_RenderIsClipEnabled(r)) {
        SDL_Rect clip = to;
        if (_was) {
            SDL_RenderGetClipRect(r, &_old);
            _empty = !SDL_IntersectRect(&_old, &to, &clip);
        }
        if (!_empty) SDL_RenderSetClipRect(r, &clip);
    }
    ~ClipTo() {
        if (!_empty) SDL_RenderSetClipRect(_r, _was ? &_old : nullptr);
    }
    ClipTo(const ClipTo&) = delete;
    ClipTo& operator=(const ClipTo&) = delete;
    bool empty() const { return _empty; }

private:
    SDL_Renderer* _r;
    bool _was;
    bool _empty = false;
    SDL_Rect _old{};
};

// Box blur of one channel-interleaved float image, radius in pixels, both axes, twice.
void boxBlur(std::vector<float>& img, int w, int h, int ch, int rx, int ry) {
    // Kept from call to call: a tweened blur is made every frame, and fresh buffers of this size
    // cost a page fault every thousand floats.
    static thread_local std::vector<float> tmp;
    tmp.resize(img.size());
    auto pass = [&](int r, bool horiz) {
        if (r <= 0) return;
        int len = horiz ? w : h, lines = horiz ? h : w;
        // Steps between neighbours along a line and between lines, in floats.
        std::size_t step = horiz ? static_cast<std::size_t>(ch) : static_cast<std::size_t>(w) * ch;
        std::size_t lineStep = horiz ? static_cast<std::size_t>(w) * ch : static_cast<std::size_t>(ch);
        float inv = 1.0f / (2 * r + 1);
        for (int l = 0; l < lines; ++l) {
            if (horiz) {
                // A clear row stays clear: most of a padded canvas is.
                const float* row = img.data() + l * lineStep;
                if (std::all_of(row, row + lineStep, [](float v) { return v == 0.f; })) {
                    std::fill(tmp.data() + l * lineStep, tmp.data() + (l + 1) * lineStep, 0.f);
                    continue;
                }
            }
            for (int c = 0; c < ch; ++c) {
                const float* src = img.data() + l * lineStep + c;
                float* dst = tmp.data() + l * lineStep + c;
                float sum = 0;
                for (int i = 0, n = std::min(r, len - 1); i <= n; ++i) sum += src[i * step];
                for (int i = 0; i < len; ++i) {
                    dst[i * step] = sum * inv;
                    int out = i - r, in = i + r + 1;
                    if (out >= 0) sum -= src[out * step];
                    if (in < len) sum += src[in * step];
                }
            }
        }
        img.swap(tmp);
    };
    for (int k = 0; k < 2; ++k) {
        pass(rx / 2, true);
        pass(ry / 2, false);
    }
}

// Outer glow or drop shadow: blurred alpha, tinted, under the image (premultiplied floats).
void shadowUnder(std::vector<float>& px, int w, int h, std::uint32_t rgb, double alpha, double bx, double by,
                 double strength, int dx, int dy) {
    std::vector<float> a(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - dx, sy = y - dy;
            a[y * w + x] = (sx >= 0 && sy >= 0 && sx < w && sy < h) ? px[(sy * w + sx) * 4 + 3] : 0.f;
        }
    boxBlur(a, w, h, 1, static_cast<int>(bx), static_cast<int>(by));
    float cr = ((rgb >> 16) & 0xFF) / 255.f, cg = ((rgb >> 8) & 0xFF) / 255.f, cb = (rgb & 0xFF) / 255.f;
    for (int i = 0; i < w * h; ++i) {
        float ga = std::min(1.f, a[i] * static_cast<float>(strength)) * static_cast<float>(alpha);
        float* p = &px[i * 4];
        float k = 1 - p[3];
        p[0] += cr * ga * k;
        p[1] += cg * ga * k;
        p[2] += cb * ga * k;
        p[3] += ga * k;
    }
}

// The filters' values as a bake at scales sx, sy uses them: a blur counts by the box it makes.
std::size_t filterHash(const std::vector<Filter>& fs, double sx, double sy) {
    std::size_t h = 1469598103934665603ULL;
    auto mix = [&](double v) { h = (h ^ std::hash<double>{}(v)) * 1099511628211ULL; };
    auto box = [&](double bx, double by) {
        mix(static_cast<int>(bx * sx) / 2);
        mix(static_cast<int>(by * sy) / 2);
    };
    for (auto& f : fs) {
        mix(static_cast<double>(f.index()));
        std::visit(
            [&](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, GlowFilter>) {
                    mix(x.color); mix(x.alpha); box(x.blurX, x.blurY); mix(x.strength); mix(x.inner);
                } else if constexpr (std::is_same_v<T, BlurFilter>) {
                    box(x.blurX, x.blurY);
                } else if constexpr (std::is_same_v<T, DropShadowFilter>) {
                    mix(x.distance); mix(x.angle); mix(x.color); mix(x.alpha); box(x.blurX, x.blurY);
                    mix(x.strength);
                } else {
                    for (double v : x.m) mix(v);
                }
            },
            f);
    }
    return h;
}
}  // namespace

std::string fontPath(bool bold) {
    const char* file = bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
    if (const char* d = std::getenv("DROVETTA_FONT_DIR"); d && *d) return (std::filesystem::path(d) / file).string();
    return std::string("/usr/share/fonts/truetype/liberation2/") + file;
}

RenderContext::RenderContext(SDL_Renderer* r) : _r(r) {
    if (!TTF_WasInit()) TTF_Init();
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0) _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Software on a window: pictures are kept in the window's own channel order, so SDL copies
    // opaque ones with a plain memory copy and blends the rest on its fast path, with no
    // per-pixel reordering (X11 gives XRGB, so RGBA pictures paid a swizzle on every copy).
    _format = _opaqueFormat = SDL_PIXELFORMAT_RGBA32;
    SDL_Window* win = r && _software ? SDL_RenderGetWindow(r) : nullptr;
    SDL_Surface* ws = win ? SDL_GetWindowSurface(win) : nullptr;
    if (ws && (ws->format->format == SDL_PIXELFORMAT_RGB888 || ws->format->format == SDL_PIXELFORMAT_ARGB8888)) {
        _format = SDL_PIXELFORMAT_ARGB8888;
        _opaqueFormat = ws->format->format;
    } else if (ws && (ws->format->format == SDL_PIXELFORMAT_BGR888 || ws->format->format == SDL_PIXELFORMAT_ABGR8888)) {
        _format = SDL_PIXELFORMAT_ABGR8888;
        _opaqueFormat = ws->format->format;
    }
}

bool RenderContext::isOpaque(SDL_Texture* tex) const {
    auto o = _opaque.find(tex);
    return o != _opaque.end() && o->second;
}

bool RenderContext::ownFormat(std::uint32_t f) const {
    return f == SDL_PIXELFORMAT_RGBA32 || f == _format || f == _opaqueFormat;
}

RenderContext::~RenderContext() {
    for (auto& [k, v] : _faded) SDL_DestroyTexture(v.tex);
    for (auto& [k, v] : _pics) SDL_DestroyTexture(v.tex);
    for (auto& [k, v] : _texts) SDL_DestroyTexture(v.tex);
    for (auto& [k, v] : _filtered) {
        SDL_DestroyTexture(v.tex);
        for (auto& sp : v.spares) SDL_DestroyTexture(sp.tex);
        for (auto& [hk, halo] : v.halos) SDL_DestroyTexture(halo.tex);
    }
    for (auto& [k, v] : _pixels) SDL_DestroyTexture(v.tex);
    for (auto& [f, sc] : _scratch) SDL_DestroyTexture(sc.tex);
    for (auto& [k, t] : _turned) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : _turnPool) SDL_DestroyTexture(t.first);
    for (auto& [k, f] : _fonts) TTF_CloseFont(f);
}

SDL_Texture* RenderContext::textureFrom(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, _format, 0);
    if (!rgba) return SDL_CreateTextureFromSurface(_r, s);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(rgba->w) * rgba->h);
    const int w = rgba->w, h = rgba->h;
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<std::size_t>(y) * w,
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Opaque pictures are copied without blending, which costs far less on every renderer.
    const int ab = layoutOf(_format).a;
    const bool opaque =
        std::all_of(px.begin(), px.end(), [ab](std::uint32_t p) { return reinterpret_cast<const Uint8*>(&p)[ab] == 255; });
    // Kept in the target's very format (the same bytes, its spare byte unused): copied as memory.
    SDL_Texture* tex = SDL_CreateTexture(_r, opaque ? _opaqueFormat : _format, readableAccess(), w, h);
    if (tex) {
        SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
        stamp(tex);
        _opaque[tex] = opaque;
    }
    return tex;
}

void RenderContext::pixelsChanged(SDL_Texture* tex, const std::uint32_t* rgba, int w, int h) {
    if (!_software || !tex) return;
    // New content: copies made from the old pixels are stale.
    for (auto it = _faded.lower_bound({tex, 0}); it != _faded.end() && it->first.first == tex;) {
        SDL_DestroyTexture(it->second.tex);
        it = _faded.erase(it);
    }
    // A photo has no see-through pixel: copied without blending, as opaque pictures are.
    _opaque[tex] = std::all_of(rgba, rgba + static_cast<std::size_t>(w) * h, [](std::uint32_t p) {
        return reinterpret_cast<const Uint8*>(&p)[3] == 255;
    });
}

void RenderContext::destroyTexture(SDL_Texture* tex) {
    if (!tex) return;
    if (tex == _pendingCover.tex) _pendingCover = {};
    _opaque.erase(tex);
    _exact.erase(tex);
    _stamp.erase(tex);
    if (_software) {
        for (auto it = _faded.lower_bound({tex, 0}); it != _faded.end() && it->first.first == tex;) {
            SDL_DestroyTexture(it->second.tex);
            it = _faded.erase(it);
        }
    }
    SDL_DestroyTexture(tex);
}

double RenderContext::scaleOf(const Matrix& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

void RenderContext::note(std::size_t what, const Point* pts, std::size_t n, double margin) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (std::size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        x1 = std::max(x1, pts[i].x);
        y1 = std::max(y1, pts[i].y);
        hashInto(what, pts[i].x);
        hashInto(what, pts[i].y);
    }
    if (!(x0 <= x1) || !(y0 <= y1)) return;
    auto clampI = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    _notes.push_back(DrawNote{what, clampI(std::floor(x0 - margin)), clampI(std::floor(y0 - margin)),
                              clampI(std::ceil(x1 + margin)), clampI(std::ceil(y1 + margin))});
}

void RenderContext::fillPolygon(const std::vector<Point>& pts, const Matrix& m, std::uint32_t rgb, double alpha) {
    if (pts.size() < 3 || alpha <= 0) return;
    flushCover();
    SDL_Color c = toColor(rgb, alpha);
    if (_recording) {
        std::vector<Point> w;
        w.reserve(pts.size());
        for (auto& p : pts) w.push_back(m.apply(p));
        std::size_t h = 0x51ed270b;
        hashInto(h, static_cast<double>(rgb));
        hashInto(h, c.a);
        note(h, w.data(), w.size(), 2);
        return;
    }
    if (pts.size() == 4 && m.b == 0 && m.c == 0) {
        // An unrotated rectangle: a plain fill, far cheaper than triangles in software.
        Point p[4];
        for (int i = 0; i < 4; ++i) p[i] = m.apply(pts[static_cast<std::size_t>(i)]);
        bool rect = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                    (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
        if (rect) {
            double x0 = std::min(p[0].x, p[2].x), y0 = std::min(p[0].y, p[2].y);
            SDL_FRect r{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(std::abs(p[2].x - p[0].x)),
                        static_cast<float>(std::abs(p[2].y - p[0].y))};
            if (c.a < 255 && _software) {
                // Whole pixels as SDL's software renderer takes them.
                auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e7f, 1e7f)); };
                SDL_Rect q{whole(r.x), whole(r.y), std::max(whole(r.w), 1), std::max(whole(r.h), 1)};
                if (blendOnWindow(&q, 1, c)) return;
            }
            SDL_SetRenderDrawBlendMode(_r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_r, &r);
            return;
        }
    }
    if (_software) {
        std::vector<Point>& w = _outline;
        w.resize(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) w[i] = m.apply(pts[i]);
        fillSpans(w.data(), w.size(), c);
        return;
    }
    std::vector<SDL_Vertex> v;
    v.reserve(pts.size());
    for (auto& p : pts) v.push_back(SDL_Vertex{fp(m.apply(p)), c, SDL_FPoint{0, 0}});
    std::vector<int> idx;
    idx.reserve((pts.size() - 2) * 3);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void RenderContext::strokePolyline(const std::vector<Point>& pts, const Matrix& m, double thickness,
                                   std::uint32_t rgb, double alpha) {
    if (pts.size() < 2 || alpha <= 0) return;
    SDL_Color c = toColor(rgb, alpha);
    double half = std::max(0.5, thickness * scaleOf(m) / 2);
    if (_recording) {
        std::vector<Point> w;
        w.reserve(pts.size());
        for (auto& p : pts) w.push_back(m.apply(p));
        std::size_t h = 0x2545f491;
        hashInto(h, static_cast<double>(rgb));
        hashInto(h, c.a);
        hashInto(h, half);
        note(h, w.data(), w.size(), half * 1.5 + 2);
        return;
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Point a = m.apply(pts[i]), b = m.apply(pts[i + 1]);
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        double nx = -dy / len * half, ny = dx / len * half;
        // Extend a little along the segment so joints close.
        double ex = dx / len * half * 0.5, ey = dy / len * half * 0.5;
        Point q[4] = {{a.x + nx - ex, a.y + ny - ey}, {a.x - nx - ex, a.y - ny - ey}, {b.x - nx + ex, b.y - ny + ey},
                      {b.x + nx + ex, b.y + ny + ey}};
        if (_software) {
            fillSpans(q, 4, c);
            continue;
        }
        int base = static_cast<int>(v.size());
        for (const Point& p : q) v.push_back({fp(p), c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (v.empty()) return;
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

Matrix RenderContext::straightened(const Matrix& m, const Rect& d) const {
    if (!_software || (m.b == 0 && m.c == 0) || _recording) return m;
    if (std::abs(m.b * d.w) >= 0.5 || std::abs(m.c * d.h) >= 0.5) return m;
    Matrix s = m;
    s.a = std::copysign(std::hypot(m.a, m.b), m.a);
    s.d = std::copysign(std::hypot(m.c, m.d), m.d);
    s.b = s.c = 0;
    // Turned about the middle of the rectangle, as the turned picture would show.
    Point was = m.apply(d.x + d.w / 2, d.y + d.h / 2), now = s.apply(d.x + d.w / 2, d.y + d.h / 2);
    s.tx += was.x - now.x;
    s.ty += was.y - now.y;
    return s;
}

void RenderContext::drawTexture(SDL_Texture* tex, const Rect& d, const Matrix& turned, double alpha,
                                std::uint32_t colorMod) {
    if (!tex || alpha <= 0) return;
    const Matrix m = straightened(turned, d);
    SDL_Color c = toColor(colorMod, alpha);
    if (_recording) {
        Point q[4] = {m.apply(d.x, d.y), m.apply(d.x + d.w, d.y), m.apply(d.x + d.w, d.y + d.h), m.apply(d.x, d.y + d.h)};
        std::size_t h = reinterpret_cast<std::uintptr_t>(tex);
        auto st = _stamp.find(tex);
        hashInto(h, static_cast<double>(st == _stamp.end() ? 0 : st->second));
        hashInto(h, static_cast<double>(colorMod));
        hashInto(h, c.a);
        note(h, q, 4, 2);
        return;
    }
    if (m.b == 0 && m.c == 0) {
        // Unrotated: a plain copy, which the software renderer blits far faster than triangles.
        Point p0 = m.apply(d.x, d.y), p1 = m.apply(d.x + d.w, d.y + d.h);
        SDL_FRect dst{static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
                      static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
        if (dst.w <= 0 || dst.h <= 0) return;
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
        int w = 0, h = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
        // Software: the pixels whose centres lie inside the box, so pictures laid edge to edge
        // share no pixel and leave none out. A texture about the box's size (one rasterised at
        // the shown size has as many texels as the box can cover) is copied one to one, cut to
        // the pixels it covers here.
        const SDL_Rect at = _software ? pixelsInside(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                                                     std::abs(p1.y - p0.y))
                                      : SDL_Rect{};
        if (_software && (at.w <= 0 || at.h <= 0)) return;
        const bool oneToOne = _software && at.w <= w && at.h <= h && w < dst.w + 1 && h < dst.h + 1;
        if (_software && !oneToOne) {
            // Stretched with blending, SDL's blitter goes pixel by pixel through its generic
            // path: our sampler takes the same nearest samples, only where the picture shows.
            const bool opaque = c.a == 255 && isOpaque(tex);
            if (!opaque && drawTurned(tex, d, m, c)) return;
        }
        if (_software && c.a < 255) {
            if (SDL_Texture* f = fadedTexture(tex, c.a)) {
                tex = f;
                c.a = 255;
            }
        }
        const bool opaque = c.a == 255 && isOpaque(tex);
        const bool plain = !flip && c.r == 255 && c.g == 255 && c.b == 255;
        const SDL_Rect part{0, 0, at.w, at.h};
        // Cut by the clip where the texture holds more than the box covers.
        std::optional<ClipTo> cut;
        if (oneToOne && (at.w < w || at.h < h)) {
            cut.emplace(_r, at);
            if (cut->empty()) return;
        }
        if (oneToOne && !opaque && plain && c.a == 255) {
            // A large picture: its clear stretches skipped, its opaque ones copied.
            if (_exact.count(tex) && drawInRuns(tex, at.x, at.y)) return;
            if (blendOnWindow(tex, part, at.x, at.y)) return;
        }
        if (oneToOne && _coverDrawing && opaque && plain && deferCover(tex, at.x, at.y, w, h)) return;
        flushCover();
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const auto how = static_cast<SDL_RendererFlip>(flip);
        const SDL_Rect* from = oneToOne ? &part : nullptr;
        if (_software && flip) SDL_RenderCopyEx(_r, tex, from, &at, 0, nullptr, how);
        else if (_software) SDL_RenderCopy(_r, tex, from, &at);
        else if (flip) SDL_RenderCopyExF(_r, tex, nullptr, &dst, 0, nullptr, how);
        else SDL_RenderCopyF(_r, tex, nullptr, &dst);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
    }
    if (_software && drawTurned(tex, d, m, c)) return;
    flushCover();
    SDL_Vertex v[4] = {
        {fp(m.apply(d.x, d.y)), c, {0, 0}},
        {fp(m.apply(d.x + d.w, d.y)), c, {1, 0}},
        {fp(m.apply(d.x + d.w, d.y + d.h)), c, {1, 1}},
        {fp(m.apply(d.x, d.y + d.h)), c, {0, 1}},
    };
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_r, tex, v, 4, idx, 6);
}

SDL_Texture* RenderContext::pictureTexture(const PictureInfo& pic, double scale, int& tw, int& th) {
    // Rasterise at the next quarter-octave above the shown scale, so it stays sharp.
    double s = std::clamp(scale, 0.125, 8.0);
    int bucket = static_cast<int>(std::ceil(std::log2(s) * 4 - 1e-9));
    double rs = std::pow(2.0, bucket / 4.0);
    int w = std::clamp(static_cast<int>(std::ceil(pic.width * rs)), 1, 4096);
    int h = std::clamp(static_cast<int>(std::ceil(pic.height * rs)), 1, 4096);
    return rasterised(pic, bucket, w, h, tw, th);
}

SDL_Texture* RenderContext::exactPictureTexture(const PictureInfo& pic, double scale, int& tw, int& th) {
    if (scale < 0.125 || scale > 8) return nullptr;
    double bucket = std::log2(scale) * 4;
    if (std::abs(bucket - std::round(bucket)) < 1e-9) return nullptr;  // the quarter-octave raster is exact
    auto key = std::make_pair(pic.name, EXACT_KEY + static_cast<int>(std::lround(scale * 65536)));
    if (_pics.find(key) == _pics.end()) {
        // Only once shown at this scale the frame before too: a scale in a tween moves on.
        auto [seen, fresh] = _seenAt.try_emplace(key, _frame);
        bool steady = !fresh && seen->second + 1 == _frame;
        if (!steady) {
            seen->second = _frame;
            return nullptr;
        }
    }
    // As many pixels as the picture can cover wherever it stands (its box's length rounded up).
    int w = std::clamp(static_cast<int>(std::ceil(pic.width * scale - 1e-6)), 1, 4096);
    int h = std::clamp(static_cast<int>(std::ceil(pic.height * scale - 1e-6)), 1, 4096);
    bool made = _pics.find(key) == _pics.end();
    SDL_Texture* tex = rasterised(pic, key.second, w, h, tw, th);
    if (!tex) return nullptr;
    _exact.insert(tex);
    if (made) {
        // Its quarter-octave rasters that nothing drew this frame go: this one serves now.
        for (auto it = _pics.lower_bound({pic.name, INT_MIN}); it != _pics.end() && it->first.first == pic.name;) {
            if (it->first.second < EXACT_KEY && it->second.lastUse < _frame) {
                destroyTexture(it->second.tex);
                it = _pics.erase(it);
            } else ++it;
        }
    }
    return tex;
}

SDL_Texture* RenderContext::rasterised(const PictureInfo& pic, int sizeKey, int w, int h, int& tw, int& th) {
    auto key = std::make_pair(pic.name, sizeKey);
    auto it = _pics.find(key);
    if (it != _pics.end()) {
        it->second.lastUse = _frame;
        tw = it->second.w;
        th = it->second.h;
        return it->second.tex;
    }
    SDL_Texture* tex = nullptr;
    if (pic.found) {
        // The picture's box onto exactly w x h pixels: pictures laid edge to edge meet.
        const std::string svg = library::svgSizedTo(pic.svg, w, h);
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s2 = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (s2) {
            tex = textureFrom(s2);
            w = s2->w;
            h = s2->h;
            SDL_FreeSurface(s2);
        }
    }
    if (!tex) {
        // Missing art shows as a magenta square rather than nothing.
        SDL_Surface* s2 = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s2, nullptr, SDL_MapRGBA(s2->format, 255, 0, 255, 255));
        tex = SDL_CreateTextureFromSurface(_r, s2);
        stamp(tex);
        SDL_FreeSurface(s2);
        w = h = 4;
    }
    if (tex) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    _pics[key] = PicTex{tex, w, h, _frame};
    tw = w;
    th = h;
    return tex;
}

bool RenderContext::picturePaintsStage(const PictureInfo& pic, const Matrix& m) {
    if (!pic.found || m.b != 0 || m.c != 0) return false;
    Point p0 = m.apply(-pic.originX, -pic.originY), p1 = m.apply(pic.width - pic.originX, pic.height - pic.originY);
    const double eps = 1e-3, W = 800 * _stageScale, H = 450 * _stageScale;
    if (std::min(p0.x, p1.x) > eps || std::min(p0.y, p1.y) > eps || std::max(p0.x, p1.x) < W - eps ||
        std::max(p0.y, p1.y) < H - eps)
        return false;
    int tw = 0, th = 0;
    return isOpaque(shownPicture(pic, m, tw, th));
}

void RenderContext::setCover(const DisplayObject* cover) {
    _cover = cover;
    _coverPath.clear();
    for (const DisplayObject* o = cover; o; o = o->parent()) _coverPath.push_back(o);
}

bool RenderContext::holdsCover(const DisplayObject* o) const {
    return std::find(_coverPath.begin(), _coverPath.end(), o) != _coverPath.end();
}

SDL_Texture* RenderContext::shownPicture(const PictureInfo& pic, const Matrix& m, int& tw, int& th) {
    SDL_Texture* tex = nullptr;
    // The software blitter copies a picture at one to one many times faster than scaled.
    if (_software && m.b == 0 && m.c == 0 && m.a > 0 && std::abs(m.a - m.d) < 1e-9)
        tex = exactPictureTexture(pic, m.a, tw, th);
    return tex ? tex : pictureTexture(pic, scaleOf(m), tw, th);
}

void RenderContext::drawPicture(const PictureInfo& pic, const Matrix& turned, double alpha) {
    int tw = 0, th = 0;
    const Rect d{-pic.originX, -pic.originY, pic.width, pic.height};
    const Matrix m = straightened(turned, d);
    SDL_Texture* tex = shownPicture(pic, m, tw, th);
    drawTexture(tex, d, m, alpha);
}

void RenderContext::drawPixels(const std::uint32_t* rgba, int w, int h, std::uint64_t version, const void* key,
                               const Rect& dst, const Matrix& m, double alpha) {
    if (w <= 0 || h <= 0) return;
    auto& e = _pixels[key];
    if (!e.tex || e.w != w || e.h != h) {
        destroyTexture(e.tex);
        e.tex = SDL_CreateTexture(_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        e.w = w;
        e.h = h;
        e.version = ~0ULL;
    }
    if (e.version != version) {
        SDL_UpdateTexture(e.tex, nullptr, rgba, w * 4);
        stamp(e.tex);
        pixelsChanged(e.tex, rgba, w, h);
        e.version = version;
    }
    e.lastUse = _frame;
    drawTexture(e.tex, dst, m, alpha);
}

TTF_Font* RenderContext::font(int px, bool bold) {
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(px, bold);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath(bold).c_str(), px);
    _fonts[key] = f;
    return f;
}

SDL_Texture* RenderContext::textTexture(const std::string& text, const TextStyle& st, double rasterScale, int& pw,
                                        int& ph) {
    int px = static_cast<int>(std::lround(st.size * rasterScale));
    auto key = std::make_tuple(text, px, st.bold, st.color);
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUse = _frame;
        pw = it->second.w;
        ph = it->second.h;
        return it->second.tex;
    }
    TTF_Font* f = font(px, st.bold);
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    if (f && !text.empty()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), toColor(st.color, 1));
        if (s) {
            tex = textureFrom(s);
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        }
    }
    _texts[key] = TextTex{tex, w, h, _frame};
    pw = w;
    ph = h;
    return tex;
}

void RenderContext::measureText(const std::string& text, const TextStyle& st, double& w, double& h) {
    // Measured at a fixed large size so layout does not depend on the window's scale.
    const int ref = 100;
    TTF_Font* f = font(ref, st.bold);
    int iw = 0, ih = 0;
    if (f) {
        if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &iw, &ih);
        else ih = TTF_FontHeight(f);
    }
    w = iw * st.size / ref;
    h = (ih ? ih : TTF_FontHeight(f)) * st.size / ref;
}

namespace {
// Filters over premultiplied float RGBA, in order; sx, sy are the bake's scales.
void applyFilters(std::vector<float>& px, int w, int h, const Filter* first, const Filter* last, double sx, double sy) {
    const std::size_t n = static_cast<std::size_t>(w) * h;
    for (const Filter* f = first; f != last; ++f) {
        if (auto* cm = std::get_if<ColorMatrixFilter>(f)) {
            const auto& M = cm->m;
            for (std::size_t i = 0; i < n; ++i) {
                float* p = &px[i * 4];
                float a = p[3];
                if (a <= 0) continue;
                double r = p[0] / a * 255, g = p[1] / a * 255, bl = p[2] / a * 255, al = a * 255;
                double o[4];
                for (int row = 0; row < 4; ++row)
                    o[row] = M[row * 5] * r + M[row * 5 + 1] * g + M[row * 5 + 2] * bl + M[row * 5 + 3] * al +
                             M[row * 5 + 4];
                float na = static_cast<float>(std::clamp(o[3], 0.0, 255.0) / 255.0);
                for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(std::clamp(o[k], 0.0, 255.0) / 255.0) * na;
                p[3] = na;
            }
        } else if (auto* g = std::get_if<GlowFilter>(f)) {
            if (!g->inner) shadowUnder(px, w, h, g->color, g->alpha, g->blurX * sx, g->blurY * sy, g->strength, 0, 0);
        } else if (auto* bl = std::get_if<BlurFilter>(f)) {
            boxBlur(px, w, h, 4, static_cast<int>(bl->blurX * sx), static_cast<int>(bl->blurY * sy));
        } else if (auto* d = std::get_if<DropShadowFilter>(f)) {
            double rad = d->angle * 3.14159265358979 / 180;
            int dx = static_cast<int>(std::lround(std::cos(rad) * d->distance * sx));
            int dy = static_cast<int>(std::lround(std::sin(rad) * d->distance * sy));
            shadowUnder(px, w, h, d->color, d->alpha, d->blurX * sx, d->blurY * sy, d->strength, dx, dy);
        }
    }
}

// The content (cw x ch) placed `pad` pixels into a clear canvas of w x h, as premultiplied
// floats: rendering onto a clear target already premultiplied the colour.
void premultipliedOf(const std::vector<std::uint32_t>& raw, int cw, int ch, int w, int h, int pad, std::vector<float>& px) {
    px.assign(static_cast<std::size_t>(w) * h * 4, 0.f);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            auto* c = reinterpret_cast<const Uint8*>(&raw[static_cast<std::size_t>(y) * cw + x]);
            float* p = &px[(static_cast<std::size_t>(y + pad) * w + x + pad) * 4];
            for (int k = 0; k < 4; ++k) p[k] = c[k] / 255.f;
        }
}

// Back to straight alpha for the blend of the final draw.
void straightOf(const std::vector<float>& px, std::vector<std::uint32_t>& raw) {
    raw.resize(px.size() / 4);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float* p = &px[i * 4];
        auto* c = reinterpret_cast<Uint8*>(&raw[i]);
        float a = std::clamp(p[3], 0.f, 1.f);
        if (a <= 0) {
            raw[i] = 0;
            continue;
        }
        const float over = 255.f / a;
        for (int k = 0; k < 3; ++k) c[k] = static_cast<Uint8>(std::clamp(p[k] * over, 0.f, 255.f) + 0.5f);
        c[3] = static_cast<Uint8>(a * 255.f + 0.5f);
    }
}

// A colour matrix that neither reads nor changes alpha: each straight colour maps on its own, so
// it can be applied to a glow's colour as well as to every pixel the glow tints.
bool colourOnly(const Filter& f) {
    auto* cm = std::get_if<ColorMatrixFilter>(&f);
    if (!cm) return false;
    const auto& M = cm->m;
    return M[3] == 0 && M[8] == 0 && M[13] == 0 && M[15] == 0 && M[16] == 0 && M[17] == 0 && M[18] == 1 && M[19] == 0;
}

// Whether a filter moves pixels (reaches beyond the content); an inner glow draws nothing here.
bool spreads(const Filter& f) {
    if (auto* g = std::get_if<GlowFilter>(&f)) return !g->inner;
    return !std::holds_alternative<ColorMatrixFilter>(f);
}

using Matrices = std::vector<std::array<float, 20>>;
Matrices matricesOf(const std::vector<Filter>& fs) {
    Matrices ms;
    for (auto& f : fs)
        if (auto* cm = std::get_if<ColorMatrixFilter>(&f)) {
            std::array<float, 20> m{};
            for (int i = 0; i < 20; ++i) m[static_cast<std::size_t>(i)] = static_cast<float>(cm->m[static_cast<std::size_t>(i)]);
            ms.push_back(m);
        }
    return ms;
}

// One straight pixel (0..255 each) through the matrices in turn, clamped after each; false once
// its alpha is gone.
inline bool throughMatrices(const Matrices& ms, float v[4]) {
    for (auto& M : ms) {
        float o[4];
        for (int row = 0; row < 4; ++row)
            o[row] = std::clamp(M[row * 5] * v[0] + M[row * 5 + 1] * v[1] + M[row * 5 + 2] * v[2] + M[row * 5 + 3] * v[3] +
                                    M[row * 5 + 4],
                                0.f, 255.f);
        if (o[3] <= 0) return false;
        std::copy(o, o + 4, v);
    }
    return true;
}

// Colour matrices move no pixel, so they work on the content box alone, from the premultiplied
// bytes read back to the straight bytes the blend takes; `cover` gets each pixel's alpha (0..1).
std::vector<std::uint32_t> matricesOn(const std::vector<std::uint32_t>& raw, const Matrices& ms, std::vector<float>* cover) {
    std::vector<std::uint32_t> out(raw.size(), 0);
    if (cover) cover->assign(raw.size(), 0.f);
    static const std::array<float, 256> unpremultiply = [] {
        std::array<float, 256> t{};
        for (int a = 1; a < 256; ++a) t[static_cast<std::size_t>(a)] = 255.f / static_cast<float>(a);
        return t;
    }();
#if defined(__SSE2__)
    // The matrix's columns side by side: a pixel's four sums at once, in the order the sums
    // above take, so the bytes are the same (a damaged car is re-baked every frame of its tween).
    struct Columns {
        __m128 c[5];
    };
    std::vector<Columns> cols;
    for (const auto& M : ms) {
        Columns k;
        for (int col = 0; col < 5; ++col) k.c[col] = _mm_setr_ps(M[col], M[5 + col], M[10 + col], M[15 + col]);
        cols.push_back(k);
    }
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.f);
#endif
    for (std::size_t i = 0; i < raw.size(); ++i) {
        auto* c = reinterpret_cast<const Uint8*>(&raw[i]);
        if (c[3] == 0) continue;
        const float un = unpremultiply[c[3]];
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(raw[i])), zero), zero);
        __m128 x = _mm_mul_ps(_mm_cvtepi32_ps(bytes), _mm_setr_ps(un, un, un, 1.f));
        bool gone = false;
        for (const Columns& k : cols) {
            __m128 o = _mm_add_ps(_mm_mul_ps(k.c[0], _mm_shuffle_ps(x, x, 0x00)), _mm_mul_ps(k.c[1], _mm_shuffle_ps(x, x, 0x55)));
            o = _mm_add_ps(o, _mm_mul_ps(k.c[2], _mm_shuffle_ps(x, x, 0xAA)));
            o = _mm_add_ps(o, _mm_mul_ps(k.c[3], _mm_shuffle_ps(x, x, 0xFF)));
            x = _mm_max_ps(_mm_min_ps(_mm_add_ps(o, k.c[4]), hi), lo);
            if (_mm_cvtss_f32(_mm_shuffle_ps(x, x, 0xFF)) <= 0) {
                gone = true;
                break;
            }
        }
        if (gone) continue;
        // Already within 0..255: rounded to bytes as below.
        const __m128i q = _mm_cvttps_epi32(_mm_add_ps(x, _mm_set1_ps(0.5f)));
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero)));
        if (cover) (*cover)[i] = _mm_cvtss_f32(_mm_shuffle_ps(x, x, 0xFF)) / 255.f;
#else
        float v[4] = {c[0] * un, c[1] * un, c[2] * un, static_cast<float>(c[3])};
        if (!throughMatrices(ms, v)) continue;
        auto* o = reinterpret_cast<Uint8*>(&out[i]);
        for (int k = 0; k < 4; ++k) o[k] = static_cast<Uint8>(std::min(v[k], 255.f) + 0.5f);
        if (cover) (*cover)[i] = v[3] / 255.f;
#endif
    }
    return out;
}
}  // namespace

SDL_Texture* RenderContext::uploadRgba(SDL_Texture* reuse, const std::vector<std::uint32_t>& px, int w, int h) {
    int tw = 0, th = 0;
    if (reuse && (SDL_QueryTexture(reuse, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        destroyTexture(reuse);
        reuse = nullptr;
    }
    SDL_Texture* tex = reuse ? reuse : SDL_CreateTexture(_r, SDL_PIXELFORMAT_RGBA32, readableAccess(), w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    stamp(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    pixelsChanged(tex, px.data(), w, h);
    return tex;
}

void RenderContext::dropFiltered(FilterTex& e) {
    destroyTexture(e.tex);
    e.tex = nullptr;
    for (auto& sp : e.spares) destroyTexture(sp.tex);
    e.spares.clear();
    for (auto& [k, halo] : e.halos) destroyTexture(halo.tex);
    e.halos.clear();
}

std::size_t RenderContext::filterPicturesKept() const {
    std::size_t n = 0;
    for (auto& [k, e] : _filtered) n += (e.tex ? 1 : 0) + e.halos.size() + e.spares.size();
    return n;
}

void RenderContext::renderFiltered(DisplayObject& obj, const Matrix& shown, double alpha) {
    // Bake the subtree with its filters in its own axes at the shown scale (rounded up to a
    // quarter octave), then draw the bake under the full transform: an object that moves,
    // turns or fades keeps its bake.
    double shownScale = std::clamp(scaleOf(shown), 0.125, 8.0);
    double s = std::pow(2.0, std::ceil(std::log2(shownScale) * 4 - 1e-9) / 4.0);
    // Software: baked at the very scales shown (squeezed too) once they hold a frame, so the bake
    // is copied one to one; a scale in a tween keeps to the quarter octave.
    auto& e = _filtered[&obj];
    auto inRange = [](double v) { return v >= 0.125 && v <= 8; };
    const bool upright = _software && shown.b == 0 && shown.c == 0 && shown.a > 0 && shown.d > 0;
    const bool exact = upright && e.shownX == shown.a && e.shownY == shown.d && inRange(shown.a) && inRange(shown.d);
    e.shownX = upright ? shown.a : 0;
    e.shownY = upright ? shown.d : 0;
    double sx = s, sy = s;
    if (exact) {
        sx = shown.a;
        sy = shown.d;
    }
    s = std::max(sx, sy);
    Matrix m = Matrix::scale(sx, sy);
    double pad = 2;
    for (auto& f : obj.filters()) {
        if (auto* g = std::get_if<GlowFilter>(&f)) pad += std::max(g->blurX * sx, g->blurY * sy) + 2;
        if (auto* b = std::get_if<BlurFilter>(&f)) pad += std::max(b->blurX * sx, b->blurY * sy) + 2;
        if (auto* d = std::get_if<DropShadowFilter>(&f))
            pad += std::max(d->blurX * sx, d->blurY * sy) + d->distance * s + 2;
    }
    Rect b = obj.contentBounds().transformed(m);
    if (b.empty()) return;
    // The content is read back tight; the filters work on a canvas padded for their reach, the
    // pad rounded up so that a tweened blur seldom changes the canvas.
    int cbx = static_cast<int>(std::floor(b.x - 2)), cby = static_cast<int>(std::floor(b.y - 2));
    int cw = static_cast<int>(std::ceil(b.x + b.w + 2)) - cbx, ch = static_cast<int>(std::ceil(b.y + b.h + 2)) - cby;
    int padQ = static_cast<int>(std::ceil(pad / 16)) * 16;
    int bx = cbx - padQ, by = cby - padQ, w = cw + 2 * padQ, h = ch + 2 * padQ;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;

    // Its own transform and alpha are applied when the bake is drawn, not baked in.
    double ox = obj._x, oy = obj._y, oa = obj._alpha, orot = obj._rotation, osx = obj._scaleX, osy = obj._scaleY;
    obj._x = obj._y = obj._rotation = 0;
    obj._alpha = obj._scaleX = obj._scaleY = 1;
    std::size_t contentSig = obj.drawSignature();
    obj._x = ox;
    obj._y = oy;
    obj._alpha = oa;
    obj._rotation = orot;
    obj._scaleX = osx;
    obj._scaleY = osy;
    contentSig = contentSig * 1315423911u ^ std::hash<double>{}(sx) ^ (std::hash<double>{}(sy) * 31) ^ (static_cast<std::size_t>(cbx) << 20) ^
                 (static_cast<std::size_t>(cby) << 40);

    // A closing outer glow (colour-only matrices may follow it) is drawn from a halo of its own;
    // the other filters make the base, and the matrices after the glow tint its colour too.
    const auto& filters = obj.filters();
    const GlowFilter* glow = nullptr;
    std::size_t glowAt = filters.size();
    {
        std::size_t i = filters.size();
        while (i > 0 && colourOnly(filters[i - 1])) --i;
        if (i > 0)
            if (auto* g = std::get_if<GlowFilter>(&filters[i - 1]); g && !g->inner) {
                glow = g;
                glowAt = i - 1;
            }
    }
    std::vector<Filter> baseFilters;
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (i != glowAt) baseFilters.push_back(filters[i]);
    // A base of colour matrices alone is baked on the content box; anything that moves pixels on
    // the padded canvas.
    const bool padded = std::any_of(baseFilters.begin(), baseFilters.end(), spreads);
    std::size_t baseSig = (contentSig ^ (filterHash(baseFilters, sx, sy) * 31)) * 1099511628211ULL ^
                          static_cast<std::size_t>(padded ? padQ : -1);
    if (baseSig == 0) baseSig = 1;

    e.lastUse = _frame;
    if (e.content.empty() || e.contentSig != contentSig || e.cw != cw || e.ch != ch) {
        SDL_Texture* target = SDL_CreateTexture(_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, cw, ch);
        if (!target) return;
        SDL_Texture* prev = SDL_GetRenderTarget(_r);
        SDL_Rect prevClip;
        SDL_bool clipped = SDL_RenderIsClipEnabled(_r);
        SDL_RenderGetClipRect(_r, &prevClip);
        SDL_SetRenderTarget(_r, target);
        SDL_RenderSetClipRect(_r, nullptr);
        SDL_SetRenderDrawColor(_r, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
        SDL_RenderClear(_r);
        bool recording = _recording;
        const DisplayObject* cover = _cover;
        auto coverPath = _coverPath;
        _recording = false;
        _cover = nullptr;  // the bake shows the object whole
        obj.renderContent(*this, Matrix::translate(-cbx, -cby) * m, 1.0);
        _recording = recording;
        _cover = cover;
        _coverPath = std::move(coverPath);
        e.content.assign(static_cast<std::size_t>(cw) * ch, 0);
        SDL_RenderReadPixels(_r, nullptr, SDL_PIXELFORMAT_RGBA32, e.content.data(), cw * 4);
        ++_readBacks;
        SDL_SetRenderTarget(_r, prev);
        if (clipped) SDL_RenderSetClipRect(_r, &prevClip);
        SDL_DestroyTexture(target);
        e.contentSig = contentSig;
        e.cw = cw;
        e.ch = ch;
        e.baseSig = 0;
        // Bases of the old content are of no use.
        for (auto& sp : e.spares) destroyTexture(sp.tex);
        e.spares.clear();
    }
    if (e.baseSig != baseSig && e.tex && e.baseSig != 0) {
        // Set the base aside, for these filter values may come round again.
        e.spares.push_back({e.baseSig, e.tex, e.bx, e.by, e.w, e.h, std::move(e.baseAlpha), _frame});
        e.tex = nullptr;
        e.baseAlpha.clear();
    }
    if (auto sp = std::find_if(e.spares.begin(), e.spares.end(), [&](const auto& k) { return k.sig == baseSig; });
        !e.tex && sp != e.spares.end()) {
        e.tex = sp->tex;
        e.bx = sp->bx;
        e.by = sp->by;
        e.w = sp->w;
        e.h = sp->h;
        e.baseAlpha = std::move(sp->baseAlpha);
        e.baseSig = baseSig;
        e.spares.erase(sp);
    }
    {
        // A few, and little memory: the oldest go first, its texture taken for the new bake.
        auto bytes = [&] {
            std::size_t n = 0;
            for (auto& k : e.spares) n += static_cast<std::size_t>(k.w) * k.h * 4;
            return n;
        };
        while (!e.spares.empty() && (e.spares.size() > MAX_SPARES || bytes() > SPARE_BYTES)) {
            if (!e.tex) e.tex = e.spares.front().tex;
            else destroyTexture(e.spares.front().tex);
            e.spares.erase(e.spares.begin());
        }
    }
    if (e.baseSig != baseSig || !e.tex) {
        ++_basesBaked;
        if (padded) {
            // Kept from bake to bake, as in the blur.
            static thread_local std::vector<float> px;
            static thread_local std::vector<std::uint32_t> raw;
            premultipliedOf(e.content, cw, ch, w, h, padQ, px);
            applyFilters(px, w, h, baseFilters.data(), baseFilters.data() + baseFilters.size(), sx, sy);
            // The base's coverage is only read for a glow's halo.
            if (glow) {
                e.baseAlpha.resize(static_cast<std::size_t>(w) * h);
                for (std::size_t i = 0; i < e.baseAlpha.size(); ++i) e.baseAlpha[i] = std::clamp(px[i * 4 + 3], 0.f, 1.f);
            } else {
                e.baseAlpha.clear();
            }
            straightOf(px, raw);
            e.tex = uploadRgba(e.tex, raw, w, h);
            e.bx = bx;
            e.by = by;
            e.w = w;
            e.h = h;
        } else {
            e.tex = uploadRgba(e.tex, matricesOn(e.content, matricesOf(baseFilters), glow ? &e.baseAlpha : nullptr), cw, ch);
            if (!glow) e.baseAlpha.clear();
            e.bx = cbx;
            e.by = cby;
            e.w = cw;
            e.h = ch;
        }
        e.baseSig = baseSig;
    }
    if (glow && glow->alpha > 0 && glow->strength > 0 && toColor(0, alpha * std::min(1.0, glow->alpha)).a > 0) {
        // The halo depends on the blur radius the box blur uses, the strength and the colour;
        // the glow's alpha only scales it, so it is drawn, not baked.
        std::uint32_t rgb = glow->color & 0xFFFFFF;
        if (glowAt + 1 < filters.size()) {
            float v[4] = {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                          static_cast<float>(rgb & 0xFF), 255.f};
            throughMatrices(matricesOf(std::vector<Filter>(filters.begin() + static_cast<long>(glowAt) + 1, filters.end())), v);
            auto byte = [](float x) { return static_cast<std::uint32_t>(std::min(x, 255.f) + 0.5f); };
            rgb = byte(v[0]) << 16 | byte(v[1]) << 8 | byte(v[2]);
        }
        int rx = static_cast<int>(glow->blurX * sx) / 2, ry = static_cast<int>(glow->blurY * sy) / 2;
        auto key = std::make_tuple(baseSig * 31 + static_cast<std::size_t>(padQ), rx, ry, glow->strength, rgb);
        auto& halo = e.halos[key];
        if (!halo.tex && e.baseAlpha.size() == static_cast<std::size_t>(e.w) * e.h) {
            // The base's coverage on the padded canvas.
            std::vector<float> under(static_cast<std::size_t>(w) * h, 0.f);
            for (int y = 0; y < e.h; ++y)
                std::copy_n(e.baseAlpha.begin() + static_cast<long>(y) * e.w, e.w,
                            under.begin() + (static_cast<long>(y + e.by - by) * w + (e.bx - bx)));
            std::vector<float> a = under;
            boxBlur(a, w, h, 1, rx * 2, ry * 2);
            std::vector<std::uint32_t> raw(a.size());
            auto strength = static_cast<float>(glow->strength);
            for (std::size_t i = 0; i < a.size(); ++i) {
                // Under the base as the glow lies under the image: only where the base lets it through.
                float ga = std::min(1.f, a[i] * strength) * (1 - under[i]);
                auto* c = reinterpret_cast<Uint8*>(&raw[i]);
                c[0] = static_cast<Uint8>((rgb >> 16) & 0xFF);
                c[1] = static_cast<Uint8>((rgb >> 8) & 0xFF);
                c[2] = static_cast<Uint8>(rgb & 0xFF);
                c[3] = static_cast<Uint8>(ga * 255.f + 0.5f);
            }
            halo.tex = uploadRgba(nullptr, raw, w, h);
            ++_halosBaked;
        }
        halo.lastUse = _frame;
        markExact(halo.tex, exact);
        drawTexture(halo.tex, Rect{bx / sx, by / sy, w / sx, h / sy}, shown, alpha * std::min(1.0, glow->alpha));
    }
    markExact(e.tex, exact);
    drawTexture(e.tex, Rect{e.bx / sx, e.by / sy, e.w / sx, e.h / sy}, shown, alpha);
}

void RenderContext::endFrame() {
    // Turned copies not drawn this frame go: a turn that moved on is not coming back.
    // Copies not drawn this frame go (to be taken over by the next turn); spare ones a frame on.
    for (auto it = _turned.begin(); it != _turned.end();) {
        if (it->second.lastUse < _frame) {
            int w = 0, h = 0;
            Uint32 f = 0;
            SDL_QueryTexture(it->second.tex, &f, nullptr, &w, &h);
            _turnPool.emplace(std::make_tuple(f, w, h), std::make_pair(it->second.tex, _frame));
            it = _turned.erase(it);
        } else ++it;
    }
    // Spares go after a while; beyond a few, or a few pictures' worth of pixels, the oldest first.
    std::vector<decltype(_turnPool)::iterator> spares;
    for (auto it = _turnPool.begin(); it != _turnPool.end(); ++it) spares.push_back(it);
    std::sort(spares.begin(), spares.end(), [](auto a, auto b) { return a->second.second > b->second.second; });
    long pixels = 0;
    for (std::size_t i = 0; i < spares.size(); ++i) {
        const auto it = spares[i];
        pixels += static_cast<long>(std::get<1>(it->first)) * std::get<2>(it->first);
        if (i < SPARE_TURNS && pixels <= SPARE_TURN_PIXELS && it->second.second + SPARE_TURN_FRAMES >= _frame) continue;
        SDL_DestroyTexture(it->second.first);
        _turnPool.erase(it);
    }
    std::erase_if(_turnSeen, [&](const auto& kv) { return kv.second < _frame; });
    std::erase_if(_keptFamily, [&](const auto& kv) { return kv.second < _frame; });
    std::erase_if(_seen, [&](const auto& kv) { return !_stamp.count(kv.first); });
    std::erase_if(_runs, [&](const auto& kv) { return !_stamp.count(kv.first); });
    ++_frame;
    std::erase_if(_seenAt, [&](const auto& kv) { return kv.second + 1 < _frame; });
    auto stale = [&](std::uint64_t last, std::uint64_t age) { return last + age < _frame; };
    for (auto it = _faded.begin(); it != _faded.end();) {
        if (stale(it->second.lastUse, 2)) {
            SDL_DestroyTexture(it->second.tex);
            it = _faded.erase(it);
        } else ++it;
    }
    for (auto it = _filtered.begin(); it != _filtered.end();) {
        // A pulse takes its filter off between beats: its bakes wait for the next one a while.
        if (stale(it->second.lastUse, HALO_FRAMES)) {
            dropFiltered(it->second);
            it = _filtered.erase(it);
            continue;
        }
        std::erase_if(it->second.spares, [&](const auto& sp) {
            if (!stale(sp.lastUse, HALO_FRAMES)) return false;
            destroyTexture(sp.tex);
            return true;
        });
        // Halos of a pulse come round again every couple of seconds; older ones go.
        auto& halos = it->second.halos;
        for (auto h = halos.begin(); h != halos.end();) {
            if (stale(h->second.lastUse, HALO_FRAMES)) {
                destroyTexture(h->second.tex);
                h = halos.erase(h);
            } else ++h;
        }
        ++it;
    }
    for (auto it = _pixels.begin(); it != _pixels.end();) {
        if (stale(it->second.lastUse, 2)) {
            destroyTexture(it->second.tex);
            it = _pixels.erase(it);
        } else ++it;
    }
    if (_frame % 120 == 0) {
        for (auto it = _texts.begin(); it != _texts.end();) {
            if (stale(it->second.lastUse, 600)) {
                destroyTexture(it->second.tex);
                it = _texts.erase(it);
            } else ++it;
        }
        for (auto it = _pics.begin(); it != _pics.end();) {
            if (stale(it->second.lastUse, 1800)) {
                destroyTexture(it->second.tex);
                it = _pics.erase(it);
            } else ++it;
        }
    }
}

// Pixels that differ between two frames' draw notes, as a few rectangles; false when so much
// changed that drawing everything is as cheap.
bool changedPixels(const std::vector<RenderContext::DrawNote>& was, const std::vector<RenderContext::DrawNote>& now,
                   const SDL_Rect& stage, std::vector<SDL_Rect>& out) {
    std::vector<SDL_Rect> rects;
    auto add = [&](const RenderContext::DrawNote& n) {
        SDL_Rect r{n.x0, n.y0, n.x1 - n.x0, n.y1 - n.y0}, cut;
        if (SDL_IntersectRect(&r, &stage, &cut)) rects.push_back(cut);
    };
    std::size_t head = 0, nw = was.size(), nn = now.size();
    while (head < nw && head < nn && was[head].what == now[head].what) ++head;
    std::size_t tail = 0;
    while (tail < nw - head && tail < nn - head && was[nw - 1 - tail].what == now[nn - 1 - tail].what) ++tail;
    if (nw == nn) {
        for (std::size_t i = head; i < nn - tail; ++i)
            if (was[i].what != now[i].what) {
                add(was[i]);
                add(now[i]);
            }
    } else {
        for (std::size_t i = head; i < nw - tail; ++i) add(was[i]);
        for (std::size_t i = head; i < nn - tail; ++i) add(now[i]);
    }
    // Merge rectangles that touch until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                SDL_Rect a = rects[i], b = rects[j];
                a.x -= 8, a.y -= 8, a.w += 16, a.h += 16;
                if (!SDL_HasIntersection(&a, &b)) continue;
                SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                rects.erase(rects.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    long area = 0;
    for (auto& r : rects) area += static_cast<long>(r.w) * r.h;
    if (rects.size() > 8 || area * 2 > static_cast<long>(stage.w) * stage.h) return false;
    out = std::move(rects);
    return true;
}

}  // namespace pf
