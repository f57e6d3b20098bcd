#include "platform/particles/Renderers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/display/Filters.h"

namespace pf::particles {

namespace {
constexpr int MAX_CANVAS = 4096;

int canvasSize(double v) {
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::clamp(std::ceil(v), 1.0, double(MAX_CANVAS)));
}

bool finite(const Particle& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.scale) && std::isfinite(p.rotation) &&
           std::isfinite(p.alpha);
}

// One pixel's four premultiplied channels as one value, so each sum is one instruction.
typedef float V4 __attribute__((vector_size(16)));
V4 load(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store(float* p, V4 v) { std::memcpy(p, &v, sizeof v); }
V4 lerp(V4 a, V4 b, float t) { return a + (b - a) * t; }

// One row of a soft dot's coverage: the dot's opacity at dx0 + k from its centre, blended over
// d[k]. Smoke puffs spend most of the canvas's time here, so it is also built for wider vectors
// where the machine has them (not under ThreadSanitizer: the clone's resolver runs before it is up).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(DROVETTA_SANITIZE_THREAD)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void coverRow(float* d, int n, float dx0, float v, float finv, float ta) {
    for (int k = 0; k < n; ++k) {
        const float dx = dx0 + static_cast<float>(k);
        const float t = v - dx * dx * finv;
        const float u = (t + std::abs(t)) * 0.5f;  // max(t, 0) with no branch, so it vectorises
        const float sa = u * u * ta;
        d[k] += sa * (1 - d[k]);
    }
}

double shownAlpha(const Particle& p) { return std::clamp(p.alpha, 0.0, 1.0) * ((p.color >> 24) & 0xFF) / 255.0; }
}  // namespace

// ---- Renderer ----

Renderer::Renderer() {
    mouseEnabled = false;
    mouseChildren = false;
}

Renderer::~Renderer() {
    for (auto& e : _emitters) e->removeListener(this);
}

void Renderer::addEmitter(const EmitterPtr& emitter) {
    if (!emitter || std::find(_emitters.begin(), _emitters.end(), emitter) != _emitters.end()) return;
    _emitters.push_back(emitter);
    if (auto self = weak_from_this().lock()) emitter->addListener(self);
    emitterUpdated(*emitter);
}

void Renderer::removeEmitter(const EmitterPtr& emitter) {
    auto it = std::find(_emitters.begin(), _emitters.end(), emitter);
    if (it == _emitters.end()) return;
    _emitters.erase(it);
    emitter->removeListener(this);
    emitterUpdated(*emitter);
}

// ---- BitmapRenderer ----

BitmapRenderer::BitmapRenderer(Rect canvas) : _canvas(canvas) {
    if (!std::isfinite(_canvas.x)) _canvas.x = 0;
    if (!std::isfinite(_canvas.y)) _canvas.y = 0;
    int w = canvasSize(canvas.w), h = canvasSize(canvas.h);
    _canvas.w = w;
    _canvas.h = h;
    _data = std::make_shared<BitmapData>(w, h, 0);
    _bitmap = addChild(std::make_shared<Bitmap>(_data));
    _bitmap->setPosition(_canvas.x, _canvas.y);
    _bitmap->mouseEnabled = false;
    _acc.assign(static_cast<std::size_t>(w) * h * 4, 0.f);
    _cover.assign(static_cast<std::size_t>(w) * h, 0.f);
}

void BitmapRenderer::emitterUpdated(Emitter&) {
    _dirty = true;
    // A canvas that was empty and stays empty changes nothing on screen.
    bool any = _drawnAny;
    for (auto& e : _emitters) any = any || !e->particles().empty();
    if (any) DisplayObject::markChanged();
}

std::shared_ptr<BitmapData> BitmapRenderer::bitmapData() {
    if (_dirty) redraw();
    return _data;
}

void BitmapRenderer::render(RenderContext& rc, const Matrix& parentM, double parentAlpha) {
    if (_dirty) redraw();
    Renderer::render(rc, parentM, parentAlpha);
}

void BitmapRenderer::redraw() {
    _dirty = false;
    // Only the pixels the particles reach now or reached at the last redraw can change; the
    // rest of the canvas stays clear.
    const int w = _data->width();
    for (int j = _drawn.y0; j < _drawn.y1; ++j)
        std::fill_n(&_acc[(static_cast<std::size_t>(j) * w + _drawn.x0) * 4], (_drawn.x1 - _drawn.x0) * 4, 0.f);
    for (int j = _covered.y0; j < _covered.y1; ++j)
        std::fill_n(&_cover[static_cast<std::size_t>(j) * w + _covered.x0], _covered.x1 - _covered.x0, 0.f);
    Box box = _drawn;
    box.add(_covered.x0, _covered.y0, _covered.x1, _covered.y1);
    _drawn = Box{};
    _covered = Box{};
    _coverOpen = true;
    _coverSet = false;
    _drawnAny = false;
    for (auto& e : _emitters)
        for (const Particle& p : e->particles()) {
            drawParticle(p);
            _drawnAny = true;
        }
    box.add(_drawn.x0, _drawn.y0, _drawn.x1, _drawn.y1);
    box.add(_covered.x0, _covered.y0, _covered.x1, _covered.y1);
    // Rows cut where the full colours start and end: outside them only the coverage counts.
    for (int j = box.y0; j < box.y1; ++j) {
        if (j < _drawn.y0 || j >= _drawn.y1) {
            convertRow(j, box.x0, box.x1);
            continue;
        }
        convertRow(j, box.x0, _drawn.x0);
        convertRow(j, _drawn.x1, box.x1);
        const float C[3] = {_coverRgb[0], _coverRgb[1], _coverRgb[2]};
        std::uint32_t* px = _data->pixels();
        for (int i = _drawn.x0; i < _drawn.x1; ++i) {
            const std::size_t n = static_cast<std::size_t>(j) * w + i;
            const float* a = &_acc[n * 4];
            const float b = _cover[n] * (1 - a[3]);  // the coverage left showing under the rest
            std::uint8_t* out = reinterpret_cast<std::uint8_t*>(&px[n]);
            const float A = a[3] + b;
            if (A <= 1.f / 512) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            float al = std::min(A, 1.f);
            const float k = 255.f / al;
            auto ch = [k](float c) { return static_cast<std::uint8_t>(std::clamp(c * k, 0.f, 255.f) + 0.5f); };
            out[0] = ch(a[0] + C[0] * b);
            out[1] = ch(a[1] + C[1] * b);
            out[2] = ch(a[2] + C[2] * b);
            out[3] = static_cast<std::uint8_t>(al * 255.f + 0.5f);
        }
    }
    _data->touch();
}

void BitmapRenderer::convertRow(int j, int x0, int x1) {
    // One colour throughout: the pixel is that colour at the coverage's opacity.
    if (x0 >= x1) return;
    std::uint8_t rgba[4];
    for (int c = 0; c < 3; ++c)
        rgba[c] = static_cast<std::uint8_t>(std::clamp(_coverRgb[c] * 255.f, 0.f, 255.f) + 0.5f);
    rgba[3] = 0;
    std::uint32_t colour;
    std::memcpy(&colour, rgba, 4);
    constexpr int ALPHA_SHIFT = std::endian::native == std::endian::little ? 24 : 0;
    const std::size_t row = static_cast<std::size_t>(j) * _data->width();
    const float* b = &_cover[row];
    std::uint32_t* out = _data->pixels() + row;
    for (int i = x0; i < x1; ++i) {
        // In whole numbers, as float tests would keep the loop from vectorising.
        const int a8 = std::min(static_cast<int>(b[i] * 255.f + 0.5f), 255);
        out[i] = a8 > 0 ? colour | static_cast<std::uint32_t>(a8) << ALPHA_SHIFT : 0u;
    }
}

void BitmapRenderer::drawParticle(const Particle& p) {
    if (!p.image || p.isDead || !finite(p) || !(p.scale > 0)) return;
    const double A = shownAlpha(p);
    if (A <= 0) return;
    if (p.image->isSoftDot()) {
        drawSoftDot(p, A);
        return;
    }
    const ParticleImage::Raster& r = p.image->raster();
    if (r.w <= 0 || r.h <= 0 || !(r.pxPerUnit > 0)) return;
    _coverOpen = false;  // whatever comes after lies over this picture
    const float tr = ((p.color >> 16) & 0xFF) / 255.f, tg = ((p.color >> 8) & 0xFF) / 255.f,
                tb = (p.color & 0xFF) / 255.f, ta = static_cast<float>(A);

    // Pixels the turned, scaled image can reach, clipped to the canvas while still in doubles.
    double ex = std::max(r.originX, r.w - r.originX), ey = std::max(r.originY, r.h - r.originY);
    double reach = p.scale * std::sqrt(ex * ex + ey * ey) / r.pxPerUnit + 1;
    const int W = _data->width(), H = _data->height();
    double cx = p.x - _canvas.x, cy = p.y - _canvas.y;
    double x0d = std::clamp(std::floor(cx - reach), 0.0, double(W)), x1d = std::clamp(std::ceil(cx + reach), 0.0, double(W));
    double y0d = std::clamp(std::floor(cy - reach), 0.0, double(H)), y1d = std::clamp(std::ceil(cy + reach), 0.0, double(H));
    const int x0 = static_cast<int>(x0d), x1 = static_cast<int>(x1d), y0 = static_cast<int>(y0d),
              y1 = static_cast<int>(y1d);
    if (x0 >= x1 || y0 >= y1) return;
    _drawn.add(x0, y0, x1, y1);

    const double c = std::cos(p.rotation), s = std::sin(p.rotation);
    const double k = r.pxPerUnit / p.scale;
    // Back into the image (undo the turn, then the scale) is linear along a row: step it.
    const double stepX = c * k, stepY = -s * k;
    const int rw = r.w, rh = r.h, pw = rw + 2;
    const float* img = r.padded.data();
    const V4 tint = {tr * ta, tg * ta, tb * ta, ta};
    for (int j = y0; j < y1; ++j) {
        const double dy = j + 0.5 - cy, dx0 = x0 + 0.5 - cx;
        // Shifted one pixel in, to the padded image, so every sample that touches it is positive.
        double sx = (c * dx0 + s * dy) * k + r.originX + 0.5;
        double sy = (-s * dx0 + c * dy) * k + r.originY + 0.5;
        // Only the stretch of the row whose samples can land inside the image (one pixel spare
        // at each end; the test in the loop stays the exact one).
        double t0 = 0, t1 = x1 - x0;
        auto within = [&](double v, double step, double hi) {
            if (std::abs(step) < 1e-12) {
                if (!(v > 0 && v < hi)) t1 = t0;
                return;
            }
            double a = -v / step, b = (hi - v) / step;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, std::floor(a) - 1);
            t1 = std::min(t1, std::ceil(b) + 1);
        };
        within(sx, stepX, rw + 1);
        within(sy, stepY, rh + 1);
        if (t0 >= t1) continue;
        const int first = x0 + static_cast<int>(t0), last = x0 + static_cast<int>(t1);
        sx += stepX * t0;
        sy += stepY * t0;
        float* d = &_acc[(static_cast<std::size_t>(j) * W + first) * 4];
        for (int i = first; i < last; ++i, sx += stepX, sy += stepY, d += 4) {
            if (!(sx > 0 && sy > 0 && sx < rw + 1 && sy < rh + 1)) continue;
            const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);  // floors: both positive
            const float fx = static_cast<float>(sx - ix), fy = static_cast<float>(sy - iy);
            const float* q0 = &img[(static_cast<std::size_t>(iy) * pw + ix) * 4];
            const float* q1 = q0 + static_cast<std::size_t>(pw) * 4;
            const V4 top = lerp(load(q0), load(q0 + 4), fx), bottom = lerp(load(q1), load(q1 + 4), fx);
            const V4 px = lerp(top, bottom, fy);
            // A clear sample keeps the pixel as it was (keep is 1): no test needed.
            store(d, px * tint + load(d) * (1 - px[3] * ta));
        }
    }
}

void BitmapRenderer::drawSoftDot(const Particle& p, double A) {
    // Worked out per pixel: no sampling and no square root, as smoke puffs grow large.
    const double R = p.image->radius() * p.scale;
    if (!(R > 0) || !std::isfinite(R)) return;
    const int W = _data->width(), H = _data->height();
    const double cx = p.x - _canvas.x, cy = p.y - _canvas.y;
    const double y0d = std::clamp(std::floor(cy - R), 0.0, double(H)), y1d = std::clamp(std::ceil(cy + R), 0.0, double(H));
    const int y0 = static_cast<int>(y0d), y1 = static_cast<int>(y1d);
    const std::uint32_t rgb = p.image->rgb();
    const float cr = ((rgb >> 16) & 0xFF) / 255.f * (((p.color >> 16) & 0xFF) / 255.f);
    const float cg = ((rgb >> 8) & 0xFF) / 255.f * (((p.color >> 8) & 0xFF) / 255.f);
    const float cb = (rgb & 0xFF) / 255.f * ((p.color & 0xFF) / 255.f);
    const double inv = 1.0 / (R * R);
    const auto ta = static_cast<float>(A);
    const auto finv = static_cast<float>(inv);
    if (_coverOpen && _coverSet && (cr != _coverRgb[0] || cg != _coverRgb[1] || cb != _coverRgb[2]))
        _coverOpen = false;
    if (_coverOpen && !_coverSet) {
        _coverRgb[0] = cr, _coverRgb[1] = cg, _coverRgb[2] = cb;
        _coverSet = true;
    }
    const bool toCover = _coverOpen;
    for (int j = y0; j < y1; ++j) {
        double dy = j + 0.5 - cy;
        double span2 = R * R - dy * dy;
        if (span2 <= 0) continue;
        double span = std::sqrt(span2);
        const int x0 = static_cast<int>(std::clamp(std::floor(cx - span), 0.0, double(W)));
        const int x1 = static_cast<int>(std::clamp(std::ceil(cx + span), 0.0, double(W)));
        if (x0 >= x1) continue;
        // In floats, relative to the row's first pixel, so the loop vectorises; the offsets stay
        // within the puff's radius, far inside a float's precision.
        const auto v = static_cast<float>(1 - dy * dy * inv);
        const auto dx0 = static_cast<float>(x0 + 0.5 - cx);
        const int n = x1 - x0;
        if (toCover) {
            _covered.add(x0, j, x1, j + 1);
            coverRow(&_cover[static_cast<std::size_t>(j) * W + x0], n, dx0, v, finv, ta);
            continue;
        }
        _drawn.add(x0, j, x1, j + 1);
        float* d = &_acc[(static_cast<std::size_t>(j) * W + x0) * 4];
        for (int k = 0; k < n; ++k, d += 4) {
            const float dx = dx0 + static_cast<float>(k);
            const float t = v - dx * dx * finv;
            const float u = (t + std::abs(t)) * 0.5f;  // max(t, 0) with no branch, so it vectorises
            const float sa = u * u * ta;
            const float keep = 1 - sa;
            d[0] = cr * sa + d[0] * keep;
            d[1] = cg * sa + d[1] * keep;
            d[2] = cb * sa + d[2] * keep;
            d[3] = sa + d[3] * keep;
        }
    }
}

// ---- DisplayObjectRenderer ----

void DisplayObjectRenderer::emitterUpdated(Emitter&) { sync(); }

DisplayObjectPtr DisplayObjectRenderer::objectOf(std::uint64_t particleId) const {
    auto it = _shown.find(particleId);
    return it == _shown.end() ? nullptr : it->second.obj;
}

void DisplayObjectRenderer::sync() {
    // Particles alive now are stamped with this sync; the pictures of the others go.
    const std::uint64_t now = ++_syncs;
    for (auto& e : _emitters)
        for (const Particle& p : e->particles()) {
            if (p.isDead || !p.image) continue;
            Shown& shown = _shown[p.id];
            shown.sync = now;
            auto& obj = shown.obj;
            if (!obj) obj = addChild(p.image->makeDisplayObject());
            if (!finite(p)) {
                obj->setVisible(false);
                continue;
            }
            obj->setVisible(true);
            obj->setPosition(p.x, p.y);
            obj->setRotation(std::fmod(p.rotation * 180.0 / M_PI, 360.0));
            obj->setScale(p.scale);
            obj->setAlpha(shownAlpha(p));
            std::uint32_t rgb = p.color & 0xFFFFFF;
            if (rgb != 0xFFFFFF) {
                ColorMatrixFilter f;
                f.m = {((rgb >> 16) & 0xFF) / 255.0, 0, 0, 0, 0, 0, ((rgb >> 8) & 0xFF) / 255.0, 0, 0, 0,
                       0, 0, (rgb & 0xFF) / 255.0, 0, 0, 0, 0, 0, 1, 0};
                obj->setFilters({f});
            } else if (!obj->filters().empty()) {
                obj->setFilters({});
            }
        }
    for (auto it = _shown.begin(); it != _shown.end();) {
        if (it->second.sync == now) {
            ++it;
        } else {
            removeChild(it->second.obj);
            it = _shown.erase(it);
        }
    }
}

}  // namespace pf::particles
