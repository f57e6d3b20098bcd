#include "platform/picker/Photo.h"

#include <functional>

#include "platform/display/Renderer.h"

namespace pf::picker {

Photo::Photo(std::shared_ptr<const BitmapData> pixels, std::shared_ptr<const BitmapData> preview)
    : _pixels(std::move(pixels)), _preview(preview ? std::move(preview) : _pixels) {}

std::shared_ptr<Photo> Photo::fromDecoded(DecodedImage&& img) {
    if (!img.ok || img.width <= 0 || img.height <= 0) return nullptr;
    auto full = std::make_shared<BitmapData>(img.width, img.height, std::move(img.rgba));
    auto small = std::make_shared<BitmapData>(img.previewW, img.previewH, std::move(img.preview));
    return std::make_shared<Photo>(full, small);
}

std::shared_ptr<Photo> Photo::copy() const { return std::make_shared<Photo>(_pixels, _preview); }

Rect Photo::contentBounds() const {
    return {0, 0, static_cast<double>(_pixels->width()), static_cast<double>(_pixels->height())};
}

std::size_t Photo::drawSignature() const {
    return baseSignature() ^ std::hash<const void*>{}(_preview.get()) * 7;
}

void Photo::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    rc.drawPixels(_preview->rgba(), _preview->width(), _preview->height(), _preview->version(), _preview.get(),
                  contentBounds(), m, alpha);
}

}  // namespace pf::picker
