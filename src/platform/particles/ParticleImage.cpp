/*
 * Describes a particle's look as a soft dot or a named picture and makes its pixels on demand. The
 * first raster call builds them, through a dot branch or a picture branch that ends in the same
 * premultiplied format, then adds the padded copy and caches both. That call writes to a const
 * object without a lock, so it must not run on two threads at once. makeDisplayObject does not use
 * the raster.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/library/Library.h"
#include "platform/particles/Particle.h"

namespace pf::particles {

namespace {
// Raster detail: enough that a dot blown up 15 times still looks round.
constexpr double DOT_PX_PER_UNIT = 4;
constexpr double PICTURE_PX_PER_UNIT = 2;

// The curve is flat at both the centre and the rim, so neither shows an edge; halfway out the
// opacity is 0.75 * 0.75 = 0.5625.
double dotOpacity(double t) {  // t = distance / radius
    if (t >= 1) return 0;
    double u = 1 - t * t;
    return u * u;
}
}  // namespace

std::shared_ptr<ParticleImage> ParticleImage::softDot(double radius, std::uint32_t rgb) {
    auto img = std::shared_ptr<ParticleImage>(new ParticleImage());
    // raster divides by the radius, so zero, negative and non-finite values become 1.
    img->_radius = std::isfinite(radius) && radius > 0 ? radius : 1;
    img->_rgb = rgb & 0xFFFFFF;
    return img;
}

std::shared_ptr<ParticleImage> ParticleImage::picture(const std::string& name) {
    auto img = std::shared_ptr<ParticleImage>(new ParticleImage());
    // isSoftDot tells the two kinds apart by this name alone, so it must not be empty.
    img->_picture = name;
    return img;
}

const ParticleImage::Raster& ParticleImage::raster() const {
    if (_raster) return *_raster;
    auto r = std::make_unique<Raster>();
    if (isSoftDot()) {
        r->pxPerUnit = DOT_PX_PER_UNIT;
        // The two extra pixels leave a margin round the dot. A radius of 5 gives 5 * 2 * 4 + 2 =
        // 42 pixels, with the origin at 21.
        int size = static_cast<int>(std::ceil(_radius * 2 * r->pxPerUnit)) + 2;
        r->w = r->h = size;
        r->originX = r->originY = size / 2.0;
        r->rgba.assign(static_cast<std::size_t>(size) * size * 4, 0.f);
        float cr = ((_rgb >> 16) & 0xFF) / 255.f, cg = ((_rgb >> 8) & 0xFF) / 255.f, cb = (_rgb & 0xFF) / 255.f;
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                // Measured from the pixel's centre, hence the 0.5: with radius 5, column 0 lies at
                // (0.5 - 21) / 4 = -5.125 units, just outside the dot.
                double dx = (i + 0.5 - r->originX) / r->pxPerUnit, dy = (j + 0.5 - r->originY) / r->pxPerUnit;
                auto a = static_cast<float>(dotOpacity(std::sqrt(dx * dx + dy * dy) / _radius));
                float* px = &r->rgba[(static_cast<std::size_t>(j) * size + i) * 4];
                px[0] = cr * a;
                px[1] = cg * a;
                px[2] = cb * a;
                px[3] = a;
            }
    } else {
        const PictureInfo& pic = library::picture(_picture);
        r->pxPerUnit = PICTURE_PX_PER_UNIT;
        // Even a tiny picture gets at least one pixel each way.
        int w = std::max(1, static_cast<int>(std::ceil(pic.width * r->pxPerUnit)));
        int h = std::max(1, static_cast<int>(std::ceil(pic.height * r->pxPerUnit)));
        SDL_Surface* rgba = nullptr;
        if (pic.found) {
            // SDL reads the text in place without copying it; the library's cache keeps it alive
            // during the load.
            SDL_RWops* rw = SDL_RWFromConstMem(pic.svg.data(), static_cast<int>(pic.svg.size()));
            SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            // The SVG loader does not close its source, so it is closed here whether or not
            // loading worked.
            if (rw) SDL_RWclose(rw);
            if (s) {
                // This format puts the bytes in R, G, B, A order on any platform, which the loop
                // below relies on.
                rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(s);
            }
        }
        if (rgba) {
            r->w = rgba->w;
            r->h = rgba->h;
            r->rgba.assign(static_cast<std::size_t>(r->w) * r->h * 4, 0.f);
            SDL_LockSurface(rgba);
            for (int j = 0; j < r->h; ++j) {
                // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
                const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + j * rgba->pitch;
                for (int i = 0; i < r->w; ++i) {
                    const std::uint8_t* s = row + i * 4;
                    float a = s[3] / 255.f;
                    float* px = &r->rgba[(static_cast<std::size_t>(j) * r->w + i) * 4];
                    // Raster holds premultiplied colour, so each channel is scaled by alpha: 255
                    // at alpha 51 becomes 0.2.
                    px[0] = s[0] / 255.f * a;
                    px[1] = s[1] / 255.f * a;
                    px[2] = s[2] / 255.f * a;
                    px[3] = a;
                }
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            // The size was rounded up to whole pixels, so the true scale is measured again: a
            // width of 10.3 asks for 21 pixels, about 2.04 per unit. The horizontal scale serves
            // both axes.
            double sx = pic.width > 0 ? r->w / pic.width : r->pxPerUnit;
            r->pxPerUnit = sx;
            r->originX = pic.originX * sx;
            r->originY = pic.originY * sx;
        } else {
            // Missing art shows as a small magenta square, as elsewhere.
            r->w = r->h = 8;
            // Eight pixels at 2 per unit make a square of 4 by 4 units, centred on the reference
            // point.
            r->pxPerUnit = 2;
            r->originX = r->originY = 4;
            r->rgba.assign(8 * 8 * 4, 0.f);
            for (std::size_t i = 0; i < r->rgba.size(); i += 4) {
                r->rgba[i] = 1;
                r->rgba[i + 2] = 1;
                r->rgba[i + 3] = 1;
            }
        }
    }
    // Pixel (i, j) moves to (i + 1, j + 1). With w = 8 a padded row has 10 pixels, so the first
    // image pixel is number 11, counting from 0.
    const int pw = r->w + 2;
    r->padded.assign(static_cast<std::size_t>(pw) * (r->h + 2) * 4, 0.f);
    for (int j = 0; j < r->h; ++j)
        std::copy_n(&r->rgba[static_cast<std::size_t>(j) * r->w * 4], r->w * 4,
                    &r->padded[(static_cast<std::size_t>(j + 1) * pw + 1) * 4]);
    // Cached only when complete; the reference returned lives as long as this image.
    _raster = std::move(r);
    return *_raster;
}

DisplayObjectPtr ParticleImage::makeDisplayObject() const {
    if (!isSoftDot()) {
        auto b = std::make_shared<Bitmap>(_picture);
        b->mouseEnabled = false;
        return b;
    }
    // A faint disc under a denser core: opaque in the middle, fading to the rim.
    auto s = std::make_shared<Sprite>();
    auto& g = s->graphics();
    g.beginFill(_rgb, 0.4);
    g.drawCircle(0, 0, _radius);
    g.endFill();
    // With normal blending the core reaches 1 - 0.6 * 0.35 = 0.79 opacity, against 0.4 in the
    // outer ring.
    g.beginFill(_rgb, 0.65);
    g.drawCircle(0, 0, _radius * 0.55);
    g.endFill();
    s->mouseEnabled = false;
    s->mouseChildren = false;
    return s;
}

}  // namespace pf::particles
