/*
 * Holds pixels the game writes, and draws either those or a library picture. Colours pass in and
 * out as 0xAARRGGBB but are stored in R, G, B, A byte order. The setters raise a version that goes
 * to the renderer and into the draw signature, so altered pixels count even when the object stays
 * put.
 */
#include "platform/display/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/display/Renderer.h"
#include "platform/library/Library.h"

namespace pf {

BitmapData::BitmapData(int w, int h, std::uint32_t fill) : _w(std::max(0, w)), _h(std::max(0, h)) {
    _px.assign(static_cast<std::size_t>(_w) * _h, 0);
    fillRect(0, 0, _w, _h, fill);
}

BitmapData::BitmapData(int w, int h, std::vector<std::uint32_t>&& rgba)
    : _w(std::max(0, w)), _h(std::max(0, h)), _px(std::move(rgba)) {
    // A short buffer is padded with transparent pixels and a long one cut, so every in-range index
    // stays inside.
    _px.resize(static_cast<std::size_t>(_w) * _h, 0);
}

namespace {
// Goes byte by byte, so memory order is the same on any endianness: 0x80FF4020 is stored as FF 40
// 20 80.
std::uint32_t argbToRgba(std::uint32_t c) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)};
    std::uint32_t out;
    std::memcpy(&out, b, 4);
    return out;
}
std::uint32_t rgbaToArgb(std::uint32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    return (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
}
}  // namespace

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return 0;
    return rgbaToArgb(_px[static_cast<std::size_t>(y) * _w + x]);
}

// Writes through pixels() raise no version themselves; this does it once for the batch.
void BitmapData::touch() {
    ++_version;
    DisplayObject::markChanged();
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    _px[static_cast<std::size_t>(y) * _w + x] = argbToRgba(argb);
    ++_version;
    DisplayObject::markChanged();
}

void BitmapData::fillRect(int x, int y, int w, int h, std::uint32_t argb) {
    // Clips to the bitmap: x = -3 with w = 5 fills columns 0 and 1.
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(_w, x + w), y1 = std::min(_h, y + h);
    std::uint32_t v = argbToRgba(argb);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) _px[static_cast<std::size_t>(j) * _w + i] = v;
    ++_version;
    DisplayObject::markChanged();
}

Bitmap::Bitmap(const std::string& pictureName) : _name(pictureName), _pic(&library::picture(pictureName)) {
    name = pictureName;
}

// Needs real data: _pic stays null here, and the methods below turn to it when _data is empty.
Bitmap::Bitmap(std::shared_ptr<BitmapData> data) : _data(std::move(data)) {}

Rect Bitmap::contentBounds() const {
    if (_data) return {0, 0, static_cast<double>(_data->width()), static_cast<double>(_data->height())};
    // The reference point is the local origin: originX 10 and width 40 span -10 to 30.
    return {-_pic->originX, -_pic->originY, _pic->width, _pic->height};
}

bool Bitmap::hitContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

std::size_t Bitmap::drawSignature() const {
    std::size_t h = baseSignature();
    if (_data) h ^= std::hash<std::uint64_t>{}(_data->version()) * 7;
    return h;
}

void Bitmap::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    if (_data) {
        rc.drawPixels(_data->rgba(), _data->width(), _data->height(), _data->version(), _data.get(), contentBounds(), m,
                      alpha);
        return;
    }
    rc.drawPicture(*_pic, m, alpha);
}

}  // namespace pf
