/*
 * Keeps a loaded picture in one of two forms: with all its full-size pixels, or with just the
 * samples a plan asked for. Either way a preview goes along, and that is what gets drawn.
 * fromDecoded builds the first form and fromResult the second, while getPixel answers for both.
 * Copies share the pixel buffers.
 */
#include "platform/picker/Photo.h"

#include <functional>

#include "platform/display/Renderer.h"
#include "platform/picker/DecodeJob.h"

namespace pf::picker {

// Without a preview the full-size pixels are drawn instead.
Photo::Photo(std::shared_ptr<const BitmapData> pixels, std::shared_ptr<const BitmapData> preview)
    : _w(pixels->width()), _h(pixels->height()), _pixels(std::move(pixels)),
      _preview(preview ? std::move(preview) : _pixels) {}

std::shared_ptr<Photo> Photo::fromDecoded(DecodedImage&& img) {
    if (!img.ok || img.width <= 0 || img.height <= 0) return nullptr;
    auto full = std::make_shared<BitmapData>(img.width, img.height, std::move(img.rgba));
    auto small = std::make_shared<BitmapData>(img.previewW, img.previewH, std::move(img.preview));
    return std::make_shared<Photo>(full, small);
}

std::shared_ptr<Photo> Photo::fromResult(DecodeResult&& r) {
    if (r.width <= 0 || r.height <= 0 || r.previewW <= 0 || r.previewH <= 0 ||
        r.preview.size() != static_cast<std::size_t>(r.previewW) * r.previewH)
        return nullptr;
    auto kept = std::make_shared<Kept>();
    kept->samples = std::move(r.samples);
    // These tables turn a picture coordinate into its place in the plan, or -1 when it was not
    // kept: columns {3, 7} give column[3] = 0 and column[7] = 1. The plan's values index them
    // directly, so they must lie inside the picture, as tidyPlan leaves them.
    kept->column.assign(static_cast<std::size_t>(r.width), -1);
    kept->row.assign(static_cast<std::size_t>(r.height), -1);
    const auto& plan = kept->samples.plan;
    for (std::size_t i = 0; i < plan.columns.size(); ++i) kept->column[static_cast<std::size_t>(plan.columns[i])] = static_cast<int>(i);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) kept->row[static_cast<std::size_t>(plan.rows[i])] = static_cast<int>(i);
    auto p = std::shared_ptr<Photo>(new Photo());
    p->_w = r.width;
    p->_h = r.height;
    p->_kept = std::move(kept);
    p->_preview = std::make_shared<BitmapData>(r.previewW, r.previewH, std::move(r.preview));
    return p;
}

std::shared_ptr<Photo> Photo::copy() const {
    auto p = std::shared_ptr<Photo>(new Photo());
    p->_w = _w;
    p->_h = _h;
    p->_pixels = _pixels;
    p->_kept = _kept;
    p->_preview = _preview;
    return p;
}

std::uint32_t Photo::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return 0;
    if (_pixels) return _pixels->getPixel(x, y);
    if (_kept) {
        const int c = _kept->column[static_cast<std::size_t>(x)], r = _kept->row[static_cast<std::size_t>(y)];
        const auto& s = _kept->samples;
        // The grid is stored row by row: with 2 columns, r = 1 and c = 1 read entry 3.
        if (c >= 0 && r >= 0) return s.grid[static_cast<std::size_t>(r) * s.plan.columns.size() + c];
        for (std::size_t i = 0; i < s.plan.points.size(); ++i)
            if (s.plan.points[i] == std::pair<int, int>(x, y)) return s.points[i];
    }
    // A pixel that was not kept is approximated from the preview. At width 1600 with an 800 wide
    // preview, x = 1599 reads column 799; the 64-bit product cannot overflow.
    return _preview->getPixel(static_cast<int>(static_cast<std::int64_t>(x) * _preview->width() / _w),
                              static_cast<int>(static_cast<std::int64_t>(y) * _preview->height() / _h));
}

Rect Photo::contentBounds() const { return {0, 0, static_cast<double>(_w), static_cast<double>(_h)}; }

// Mixing in the preview's address ties the signature to the buffer that is drawn.
std::size_t Photo::drawSignature() const {
    return baseSignature() ^ std::hash<const void*>{}(_preview.get()) * 7;
}

void Photo::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    rc.drawPixels(_preview->rgba(), _preview->width(), _preview->height(), _preview->version(), _preview.get(),
                  contentBounds(), m, alpha);
}

}  // namespace pf::picker
