// The software path's pixel work: fills, blends onto the window's own pixels, pictures copied
// in stretches, the cover's deferred copy, faded and turned copies. Renderer.cpp chooses what
// is drawn how and keeps the caches.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/PixelFormat.h"
#include "platform/display/Renderer.h"

namespace pf {

SDL_Texture* RenderContext::fadedTexture(SDL_Texture* tex, std::uint8_t alpha) {
    auto key = std::make_pair(tex, alpha);
    auto it = _faded.find(key);
    if (it != _faded.end()) {
        it->second.lastUse = _frame;
        return it->second.tex;
    }
    int w = 0, h = 0, access = 0;
    Uint32 format = 0;
    if (!_software || SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        !ownFormat(format))
        return nullptr;
    // An opaque picture's spare byte becomes its alpha: its faded copy is in the same order.
    const Layout l = layoutOf(format);
    const Uint32 fadedFormat = l.hasAlpha ? format : _format;
    // SDL's software renderer locks a texture by handing out its own surface: the pixels are the
    // picture's, so no copy of them is kept aside.
    void* src = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &src, &pitch) != 0) return nullptr;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<std::size_t>(y) * w, static_cast<const Uint8*>(src) + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockTexture(tex);
    for (auto& p : px) {
        auto* c = reinterpret_cast<Uint8*>(&p);
        c[l.a] = static_cast<Uint8>(((l.hasAlpha ? c[l.a] : 255) * alpha + 127) / 255);
    }
    // Streaming, as the picture is: on the window it is blended by us, from its pixels.
    SDL_Texture* f = SDL_CreateTexture(_r, fadedFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!f) return nullptr;
    SDL_UpdateTexture(f, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(f, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(tex, &mode);
    SDL_SetTextureScaleMode(f, mode);
    _faded[key] = FadedTex{f, _frame};
    return f;
}

SDL_Rect RenderContext::drawArea() const {
    int ow = 0, oh = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(_r)) SDL_QueryTexture(target, nullptr, nullptr, &ow, &oh);
    else SDL_GetRendererOutputSize(_r, &ow, &oh);
    SDL_Rect area{0, 0, ow, oh};
    if (SDL_RenderIsClipEnabled(_r)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_r, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) area = SDL_Rect{0, 0, 0, 0};
    }
    return area;
}

void RenderContext::fillSpans(const Point* pts, std::size_t n, SDL_Color c) {
    flushCover();
    // The pixels whose centres lie inside the outline (even-odd), as one run of rectangles: the
    // software renderer fills rectangles fast, where a blended triangle costs it a surface of
    // its own and a blit.
    double top = 1e9, bottom = -1e9;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return;
        top = std::min(top, pts[i].y);
        bottom = std::max(bottom, pts[i].y);
    }
    const SDL_Rect area = drawArea();
    if (area.w <= 0 || area.h <= 0) return;
    int y0 = std::max(area.y, static_cast<int>(std::clamp(std::ceil(top - 0.5), -1e7, 1e7)));
    int y1 = std::min(area.y + area.h, static_cast<int>(std::clamp(std::ceil(bottom - 0.5), -1e7, 1e7)));
    std::vector<SDL_Rect>& rects = _spans;
    rects.clear();
    std::vector<double>& xs = _crossings;
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = pts[j];
            const Point& b = pts[i];
            if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        if (xs.size() == 2) {
            if (xs[1] < xs[0]) std::swap(xs[0], xs[1]);
        } else {
            std::sort(xs.begin(), xs.end());
        }
        const std::size_t before = rects.size();
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            int x0 = std::max(area.x, ceilOf(xs[k] - 0.5));
            int x1 = std::min(area.x + area.w, ceilOf(xs[k + 1] - 0.5));
            if (x0 < x1) rects.push_back(SDL_Rect{x0, y, x1 - x0, 1});
        }
        // A row with the one span of the row above makes that rectangle taller.
        if (rects.size() == before + 1 && before > 0) {
            SDL_Rect& up = rects[before - 1];
            const SDL_Rect& now = rects[before];
            if (up.x == now.x && up.w == now.w && up.y + up.h == y && (before < 2 || rects[before - 2].y != up.y)) {
                ++up.h;
                rects.pop_back();
            }
        }
    }
    fillRects(c);
}

void RenderContext::fillRects(SDL_Color c) {
    std::vector<SDL_Rect>& rects = _spans;
    if (rects.empty()) return;
    if (c.a < 255 && blendOnWindow(rects.data(), rects.size(), c)) return;
    SDL_SetRenderDrawBlendMode(_r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(_r, rects.data(), static_cast<int>(rects.size()));
}

bool RenderContext::fillEllipse(double cx, double cy, double rx, double ry, const Matrix& m, std::uint32_t rgb, double alpha) {
    if (alpha <= 0) return true;
    const SDL_Color c = toColor(rgb, alpha);
    if (_recording) {
        // Its box, as it is drawn later: by this outline, or by its polygon inside the box.
        Point q[4] = {m.apply(cx - rx, cy - ry), m.apply(cx + rx, cy - ry), m.apply(cx + rx, cy + ry), m.apply(cx - rx, cy + ry)};
        std::size_t h = 0x2545f491;
        hashInto(h, static_cast<double>(rgb));
        hashInto(h, c.a);
        note(h, q, 4, 2);
        return true;
    }
    if (!_software || m.b != 0 || m.c != 0) return false;
    const Point o = m.apply(cx, cy);
    const double Rx = std::abs(rx * m.a), Ry = std::abs(ry * m.d);
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(Rx) || !std::isfinite(Ry) || Rx <= 0 || Ry <= 0)
        return true;
    flushCover();
    const SDL_Rect area = drawArea();
    // The pixels whose centres lie inside, row by row.
    const int y0 = std::max(area.y, ceilOf(o.y - Ry - 0.5)), y1 = std::min(area.y + area.h, ceilOf(o.y + Ry - 0.5));
    _spans.clear();
    for (int y = y0; y < y1; ++y) {
        const double dy = (y + 0.5 - o.y) / Ry, t = 1 - dy * dy;
        if (!(t > 0)) continue;
        const double half = Rx * std::sqrt(t);
        const int x0 = std::max(area.x, ceilOf(o.x - half - 0.5)), x1 = std::min(area.x + area.w, ceilOf(o.x + half - 0.5));
        if (x0 >= x1) continue;
        // One span a row: as wide as the row above, it makes that rectangle taller.
        if (!_spans.empty() && _spans.back().x == x0 && _spans.back().w == x1 - x0 && _spans.back().y + _spans.back().h == y)
            ++_spans.back().h;
        else
            _spans.push_back(SDL_Rect{x0, y, x1 - x0, 1});
    }
    fillRects(c);
    return true;
}

const RenderContext::Runs* RenderContext::runsOf(SDL_Texture* tex) {
    std::uint64_t stamp = 0;
    if (auto st = _stamp.find(tex); st != _stamp.end()) stamp = st->second;
    if (stamp == 0) return nullptr;
    auto it = _runs.find(tex);
    if (it != _runs.end() && it->second.stamp == stamp) return &it->second;
    int w = 0, h = 0, access = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING || !ownFormat(format))
        return nullptr;
    const Layout l = layoutOf(format);
    void* pixels = nullptr;
    int pitch = 0;
    if (!l.hasAlpha || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return nullptr;
    Runs r = runsIn(static_cast<const std::uint8_t*>(pixels), pitch, w, h, l.a);
    SDL_UnlockTexture(tex);
    r.stamp = stamp;
    return &(_runs[tex] = std::move(r));
}

bool RenderContext::drawInRuns(SDL_Texture* tex, int x, int y) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || static_cast<long>(w) * h < Runs::LARGE) return false;
    const Runs* runs = runsOf(tex);
    if (!runs || !runs->worth) return false;
    drawRuns(tex, *runs, x, y);
    return true;
}

SDL_Surface* RenderContext::windowPixels() {
    // Only onto the window itself, at its own pixels, when pictures are kept with their
    // channels where the window has them (their alpha byte falls on the window's spare one).
    if (!_software || _opaqueFormat != SDL_PIXELFORMAT_RGB888 || _format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(_r))
        return nullptr;
    SDL_Window* win = SDL_RenderGetWindow(_r);
    if (!win) return nullptr;
    SDL_Rect view;
    float sx = 0, sy = 0;
    SDL_RenderGetViewport(_r, &view);
    SDL_RenderGetScale(_r, &sx, &sy);
    if (view.x != 0 || view.y != 0 || sx != 1 || sy != 1) return nullptr;
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    if (!ws || ws->format->format != _opaqueFormat || SDL_MUSTLOCK(ws)) return nullptr;
    SDL_RenderFlush(_r);  // what SDL still holds goes first
    return ws;
}

bool RenderContext::blendOnWindow(SDL_Rect* rects, std::size_t n, SDL_Color c) {
    // SDL blends a rectangle pixel by pixel with a division per channel; the same sums, four
    // pixels at a time, straight onto the window.
    SDL_Surface* ws = windowPixels();
    if (!ws) return false;
    SDL_Rect area = drawArea();
    const SDL_Rect whole{0, 0, ws->w, ws->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return true;
    for (std::size_t i = 0; i < n; ++i)
        if (!SDL_IntersectRect(&rects[i], &area, &rects[i])) rects[i] = SDL_Rect{0, 0, 0, 0};
    blendRects(static_cast<std::uint8_t*>(ws->pixels), ws->pitch, rects, n, c);
    return true;
}

bool RenderContext::blendOnWindow(SDL_Texture* tex, const SDL_Rect& from, int x, int y) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) != 0 || format != _format ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_Surface* ws = windowPixels();
    if (!ws) return false;
    flushCover();
    SDL_Rect area = drawArea(), to{x, y, from.w, from.h};
    const SDL_Rect whole{0, 0, ws->w, ws->h};
    if (!SDL_IntersectRect(&area, &whole, &area) || !SDL_IntersectRect(&to, &area, &to)) return true;
    const SDL_Rect part{from.x + to.x - x, from.y + to.y - y, to.w, to.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, &part, &pixels, &pitch) != 0) return false;
    for (int r = 0; r < to.h; ++r)
        blendRow(pixelAt(pixels, pitch, 0, r), pixelAt(ws->pixels, ws->pitch, to.x, to.y + r), to.w);
    SDL_UnlockTexture(tex);
    return true;
}

void RenderContext::blendCopy(SDL_Texture* tex, const SDL_Rect& from, int x, int y) {
    // SDL's blitter takes a pixel at a time; ours four, with the same sums.
    if (blendOnWindow(tex, from, x, y)) return;
    flushCover();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const SDL_Rect to{x, y, from.w, from.h};
    SDL_RenderCopy(_r, tex, &from, &to);
}

bool RenderContext::deferCover(SDL_Texture* tex, double x, double y, double dw, double dh) {
    // A copy one to one, in the window's own format, onto the window.
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0 || format != _opaqueFormat || dw != w || dh != h ||
        x != std::floor(x) || y != std::floor(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6 || !windowPixels())
        return false;
    flushCover();
    const SDL_Rect area = drawArea();
    _pendingCover = PendingCover{tex, static_cast<int>(x), static_cast<int>(y), w, h, area.x, area.y, area.w, area.h};
    return true;
}

void RenderContext::flushCover(const Runs* next, int x, int y) {
    if (!_pendingCover.tex || SDL_GetRenderTarget(_r)) return;  // it is for the window
    SDL_Texture* const tex = _pendingCover.tex;
    const SDL_Rect to{_pendingCover.x, _pendingCover.y, _pendingCover.w, _pendingCover.h};
    const SDL_Rect area{_pendingCover.ax, _pendingCover.ay, _pendingCover.aw, _pendingCover.ah};
    SDL_Rect clip;
    if (!SDL_IntersectRect(&to, &area, &clip)) {
        _pendingCover = {};
        return;
    }
    // What the next picture's opaque stretches paint over is left out (they are copied whole,
    // within the clip it is drawn in).
    std::vector<std::pair<int, int>>& skip = _coverSkip;  // per row of the clip: a run index range
    skip.assign(static_cast<std::size_t>(clip.h), {0, 0});
    const SDL_Rect painted = next ? drawArea() : SDL_Rect{};
    if (next) {
        bool shows = false;
        for (std::size_t i = 0; i < next->runs.size(); ++i) {
            const Runs::Run& r = next->runs[i];
            SDL_Rect on{x + r.x, y + r.y, r.w, r.h}, cut;
            if (!SDL_IntersectRect(&on, &area, &cut) || !SDL_IntersectRect(&cut, &painted, &cut)) continue;
            shows = true;
            if (r.kind != Runs::Copy) continue;
            for (int row = std::max(cut.y, clip.y); row < std::min(cut.y + cut.h, clip.y + clip.h); ++row) {
                auto& s = skip[static_cast<std::size_t>(row - clip.y)];
                if (s.second == 0) s.first = static_cast<int>(i);
                s.second = static_cast<int>(i) + 1;
            }
        }
        if (!shows) return;  // it draws nothing: the cover waits for the next one
    }
    _pendingCover = {};
    SDL_Surface* ws = windowPixels();
    void* pixels = nullptr;
    int pitch = 0;
    if (!ws || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_r, tex, nullptr, &to);
        return;
    }
    const SDL_Rect whole{0, 0, ws->w, ws->h};
    if (SDL_IntersectRect(&clip, &whole, &clip)) {
        auto copy = [&](int row, int x0, int x1) {
            if (x0 >= x1) return;
            std::memcpy(pixelAt(ws->pixels, ws->pitch, x0, row), pixelAt(pixels, pitch, x0 - to.x, row - to.y),
                        static_cast<std::size_t>(x1 - x0) * 4);
        };
        for (int row = clip.y; row < clip.y + clip.h; ++row) {
            int from = clip.x;
            const std::size_t k = static_cast<std::size_t>(row - clip.y);
            if (k < skip.size())
                for (int i = skip[k].first; i < skip[k].second; ++i) {
                    const Runs::Run& r = next->runs[static_cast<std::size_t>(i)];
                    if (r.kind != Runs::Copy || row < y + r.y || row >= y + r.y + r.h) continue;
                    const int s0 = std::max({from, x + r.x, painted.x});
                    const int s1 = std::min({clip.x + clip.w, x + r.x + r.w, painted.x + painted.w});
                    if (s0 >= s1) continue;
                    copy(row, from, s0);
                    from = s1;
                }
            copy(row, from, clip.x + clip.w);
        }
    }
    SDL_UnlockTexture(tex);
}

void RenderContext::drawRuns(SDL_Texture* tex, const Runs& runs, int x, int y) {
    flushCover(&runs, x, y);
    SDL_Rect area = drawArea();
    const SDL_Rect shown{area.x - x, area.y - y, area.w, area.h};  // in the picture's pixels
    Uint32 format = 0;
    SDL_Surface* ws = SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) == 0 && format == _format ? windowPixels() : nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (ws && SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) ws = nullptr;
    if (ws) {
        const SDL_Rect whole{0, 0, ws->w, ws->h};
        if (!SDL_IntersectRect(&area, &whole, &area)) area = SDL_Rect{0, 0, 0, 0};
    }
    const SDL_Rect onWindow{area.x - x, area.y - y, area.w, area.h};
    // The copied stretches first, then the blended ones: they never overlap, so the order is free.
    for (Runs::Kind k : {Runs::Copy, Runs::Blend}) {
        SDL_SetTextureBlendMode(tex, k == Runs::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const Runs::Run& run : runs.runs) {
            if (run.kind != k) continue;
            SDL_Rect from{run.x, run.y, run.w, run.h}, cut;
            if (ws) {
                // Straight onto the window: opaque stretches as memory copies (SDL would mask
                // each pixel), the rest blended with SDL's sums four pixels at a time.
                if (!SDL_IntersectRect(&from, &onWindow, &cut)) continue;
                for (int r = 0; r < cut.h; ++r) {
                    std::uint32_t* to = pixelAt(ws->pixels, ws->pitch, x + cut.x, y + cut.y + r);
                    const std::uint32_t* px = pixelAt(pixels, pitch, cut.x, cut.y + r);
                    if (k == Runs::Copy) std::memcpy(to, px, static_cast<std::size_t>(cut.w) * 4);
                    else blendRow(px, to, cut.w);
                }
                continue;
            }
            if (!SDL_IntersectRect(&from, &shown, &cut)) continue;
            SDL_Rect to{x + cut.x, y + cut.y, cut.w, cut.h};
            SDL_RenderCopy(_r, tex, &cut, &to);
        }
    }
    if (ws) SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

SDL_Rect RenderContext::seenPart(SDL_Texture* tex, const std::uint32_t* px, int pitch, int w, int h, int alphaByte) {
    std::uint64_t stamp = 0;
    if (auto st = _stamp.find(tex); st != _stamp.end()) stamp = st->second;
    auto it = _seen.find(tex);
    if (it != _seen.end() && it->second.stamp == stamp && stamp != 0)
        return SDL_Rect{it->second.x, it->second.y, it->second.w, it->second.h};
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(px + static_cast<std::ptrdiff_t>(y) * pitch);
        int first = 0, last = w - 1;
        while (first < w && row[first * 4 + alphaByte] == 0) ++first;
        if (first == w) continue;
        while (last > first && row[last * 4 + alphaByte] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    SDL_Rect part = x0 < x1 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
    _seen[tex] = SeenPart{stamp, part.x, part.y, part.w, part.h};
    return part;
}

SDL_Texture* RenderContext::turnedTexture(std::uint32_t format, int w, int h) {
    // Sizes in steps of 32, so that a turn that moves on takes over the copy of the one before
    // (fresh memory costs a page fault every thousand pixels written).
    // A spare that holds it is taken too, the smallest of those at most twice the size: a large
    // picture that turns grows and shrinks its box from frame to frame.
    const int bw = (w + 31) / 32 * 32, bh = (h + 31) / 32 * 32;
    const long most = std::max(2L * bw * bh, 64L * 64);
    auto best = _turnPool.end();
    for (auto it = _turnPool.lower_bound({format, bw, 0}); it != _turnPool.end() && std::get<0>(it->first) == format; ++it) {
        const long area = static_cast<long>(std::get<1>(it->first)) * std::get<2>(it->first);
        if (std::get<2>(it->first) < bh || area > most) continue;
        if (best == _turnPool.end() || area < static_cast<long>(std::get<1>(best->first)) * std::get<2>(best->first)) best = it;
    }
    if (best != _turnPool.end()) {
        SDL_Texture* t = best->second.first;
        _turnPool.erase(best);
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(_r, format, SDL_TEXTUREACCESS_STREAMING, bw, bh);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool RenderContext::drawTurned(SDL_Texture* tex, const Rect& d, const Matrix& m, SDL_Color c) {
    int tw = 0, th = 0, access = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        !ownFormat(format) || tw <= 0 || th <= 0 || d.w <= 0 || d.h <= 0)
        return false;
    // Sampled into a texture of the target's order: an opaque picture's spare byte is set, and
    // red and blue change places if the picture has them the other way round.
    const Layout l = layoutOf(format), out = layoutOf(_format);
    const bool swap = l.r == out.b && l.b == out.r && l.g == out.g && l.a == out.a && l.r != l.b && l.g == 1 && l.a == 3;
    const Uint32 turnedFormat = l.hasAlpha && !swap ? format : _format;
    // Texel space to the target.
    Matrix a = m * Matrix{d.w / tw, 0, 0, d.h / th, d.x, d.y};
    if (!std::isfinite(a.a) || !std::isfinite(a.b) || !std::isfinite(a.c) || !std::isfinite(a.d) ||
        !std::isfinite(a.tx) || !std::isfinite(a.ty))
        return true;
    if (a.b == 0 && a.c == 0) {
        // Upright: stretched onto the pixels whose centres it covers, as upright copies are
        // placed, so that pictures laid edge to edge meet.
        const Rect box = Rect{0, 0, static_cast<double>(tw), static_cast<double>(th)}.transformed(a);
        const SDL_Rect on = pixelsInside(box.x, box.y, box.w, box.h);
        if (on.w <= 0 || on.h <= 0) return true;
        a.a = std::copysign(static_cast<double>(on.w) / tw, a.a);
        a.d = std::copysign(static_cast<double>(on.h) / th, a.d);
        a.tx = a.a > 0 ? on.x : on.x + on.w;
        a.ty = a.d > 0 ? on.y : on.y + on.h;
    }

    // The turn snapped to steps that move no corner by more than half a pixel, and the place to
    // whole pixels: a picture that turns slowly, or not at all, takes the same samples frame after
    // frame, so its turned copy is kept while it holds.
    double reach = 0;
    for (Point p : {Point{static_cast<double>(tw), 0}, Point{0, static_cast<double>(th)},
                    Point{static_cast<double>(tw), static_cast<double>(th)}})
        reach = std::max(reach, std::hypot(a.a * p.x + a.c * p.y, a.b * p.x + a.d * p.y));
    if (reach <= 0) return true;
    const double step = 1 / reach, turn = std::atan2(a.b, a.a);
    const double by = std::round(turn / step) * step - turn, cs = std::cos(by), sn = std::sin(by);
    auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e6, 1e6) * (1 << 24))); };
    TurnKey key{tex, 0, fixed(cs * a.a - sn * a.b), fixed(sn * a.a + cs * a.b), fixed(cs * a.c - sn * a.d),
                fixed(sn * a.c + cs * a.d), static_cast<std::uint32_t>(c.r | c.g << 8 | c.b << 16 | c.a << 24)};
    if (auto st = _stamp.find(tex); st != _stamp.end()) key.stamp = st->second;
    const double one = 1.0 / (1 << 24);
    const Matrix lin{key.a * one, key.b * one, key.c * one, key.d * one, 0, 0};
    const double px = std::round(std::clamp(a.tx, -1e7, 1e7)), py = std::round(std::clamp(a.ty, -1e7, 1e7));

    void* srcPixels = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex, nullptr, &srcPixels, &srcPitch) != 0) return false;
    struct Unlock {
        SDL_Texture* t;
        ~Unlock() { SDL_UnlockTexture(t); }
    } unlock{tex};
    // Only the texels that show: clear margins cost nothing. Sampled between texels (as the
    // picture's scale mode asks, and OpenGL samples it), the clear ones beside them are mixed in.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    const bool linear = SDL_GetTextureScaleMode(tex, &mode) == 0 && mode != SDL_ScaleModeNearest;
    SDL_Rect seen = l.hasAlpha ? seenPart(tex, static_cast<const std::uint32_t*>(srcPixels), srcPitch / 4, tw, th, l.a)
                               : SDL_Rect{0, 0, tw, th};
    if (linear && seen.w > 0 && seen.h > 0) {
        const SDL_Rect all{0, 0, tw, th}, grown{seen.x - 1, seen.y - 1, seen.w + 2, seen.h + 2};
        SDL_IntersectRect(&all, &grown, &seen);
    }
    if (seen.w <= 0 || seen.h <= 0) return true;
    const auto* src = static_cast<const std::uint32_t*>(srcPixels) + static_cast<std::ptrdiff_t>(seen.y) * (srcPitch / 4) + seen.x;
    // The seen texels about the picture's snapped place.
    const Point at = lin.apply(seen.x, seen.y);
    const Matrix local = Matrix::translate(at.x, at.y) * lin;
    const Rect box = Rect{0, 0, static_cast<double>(seen.w), static_cast<double>(seen.h)}.transformed(local);
    const int lx = static_cast<int>(std::floor(box.x)), ly = static_cast<int>(std::floor(box.y));
    const int lw = static_cast<int>(std::ceil(box.x + box.w)) - lx, lh = static_cast<int>(std::ceil(box.y + box.h)) - ly;
    if (lw <= 0 || lh <= 0) return true;
    const int X = static_cast<int>(px) + lx, Y = static_cast<int>(py) + ly;
    // Wholly outside the clip it draws nothing: not sampled, nor kept (a plane flown off).
    const SDL_Rect area = drawArea(), shown{X, Y, lw, lh};
    if (!SDL_HasIntersection(&area, &shown)) return true;

    Tint tint;
    const Layout& lo = swap ? out : l;
    tint.mod[lo.r] = c.r;
    tint.mod[lo.g] = c.g;
    tint.mod[lo.b] = c.b;
    tint.mod[lo.a] = c.a;
    tint.swap02 = swap;
    if (!l.hasAlpha) {
        std::uint8_t spare[4] = {0, 0, 0, 0};
        spare[l.a] = 255;
        std::memcpy(&tint.fill, spare, 4);
    }
    auto sample = [&](SDL_Texture* into, const SDL_Rect& part, const Matrix& toTexel, int x0, int y0, Runs* runs) {
        void* dstPixels = nullptr;
        int dstPitch = 0;
        if (SDL_LockTexture(into, &part, &dstPixels, &dstPitch) != 0) return false;
        sampleTurned(src, srcPitch / 4, seen.w, seen.h, toTexel, x0, y0, part.w, part.h,
                     static_cast<std::uint32_t*>(dstPixels), dstPitch / 4, tint, linear);
        // A copy that is kept is drawn in stretches: most of a turned box is clear.
        if (runs && static_cast<long>(part.w) * part.h >= Runs::KEPT_TURN)
            *runs = runsIn(static_cast<const std::uint8_t*>(dstPixels), dstPitch, part.w, part.h, layoutOf(turnedFormat).a);
        SDL_UnlockTexture(into);
        return true;
    };

    auto kept = _turned.find(key);
    const TurnFamily family{tex, key.stamp, key.tint};
    if (kept == _turned.end()) {
        // Kept once the same turn was drawn the frame before (or earlier in this one), or when
        // the picture's last turn was kept: it turns slowly, this turn will hold a while too.
        auto [seenAt, fresh] = _turnSeen.try_emplace(key, _frame);
        auto fam = _keptFamily.find(family);
        const bool steady = (!fresh && seenAt->second + 1 >= _frame) || (fam != _keptFamily.end() && fam->second + 1 >= _frame);
        seenAt->second = _frame;
        if (steady && lw <= 4096 && lh <= 4096 && static_cast<long>(lw) * lh <= (1L << 21)) {
            SDL_Texture* t = turnedTexture(turnedFormat, lw, lh);
            Runs runs;
            if (t && sample(t, SDL_Rect{0, 0, lw, lh}, (Matrix::translate(-lx, -ly) * local).inverted(), 0, 0, &runs)) {
                kept = _turned.emplace(key, TurnedTex{t, lx, ly, lw, lh, _frame, std::move(runs)}).first;
            } else if (t) {
                SDL_DestroyTexture(t);
            }
        }
    }
    if (kept != _turned.end()) _keptFamily[family] = _frame;
    if (kept != _turned.end()) {
        kept->second.lastUse = _frame;
        if (kept->second.runs.worth) {
            drawRuns(kept->second.tex, kept->second.runs, X, Y);
            return true;
        }
        blendCopy(kept->second.tex, SDL_Rect{0, 0, kept->second.w, kept->second.h}, X, Y);
        return true;
    }

    // Only the pixels within the clip and the target, through a scratch texture.
    const int x0 = std::max(area.x, X), y0 = std::max(area.y, Y);
    const int x1 = std::min(area.x + area.w, X + lw), y1 = std::min(area.y + area.h, Y + lh);
    if (x0 >= x1 || y0 >= y1) return true;
    const int bw = x1 - x0, bh = y1 - y0;
    Scratch& sc = _scratch[turnedFormat];
    if (!sc.tex || sc.w < bw || sc.h < bh) {
        // Grown in steps, so a picture that turns and grows seldom remakes it.
        int w = std::max(sc.w, (bw + 63) / 64 * 64), h = std::max(sc.h, (bh + 63) / 64 * 64);
        SDL_Texture* s = SDL_CreateTexture(_r, turnedFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!s) return false;
        if (sc.tex) SDL_DestroyTexture(sc.tex);
        sc = Scratch{s, w, h};
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect part{0, 0, bw, bh};
    if (!sample(sc.tex, part, (Matrix::translate(px, py) * local).inverted(), x0, y0, nullptr)) return false;
    blendCopy(sc.tex, part, x0, y0);
    return true;
}

}  // namespace pf
