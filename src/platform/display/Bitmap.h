#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace pf {

struct PictureInfo;

// Pixels the game fills itself (photo grids, particle layers). RGBA, 8 bits each.
class BitmapData {
public:
    BitmapData(int w, int h, std::uint32_t fill = 0);
    // Takes w * h pixels already in the stored RGBA byte order (decoded pictures).
    BitmapData(int w, int h, std::vector<std::uint32_t>&& rgba);
    int width() const { return _w; }
    int height() const { return _h; }
    std::uint32_t getPixel32(int x, int y) const;  // 0xAARRGGBB; 0 outside
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(int x, int y, int w, int h, std::uint32_t argb);
    const std::uint32_t* rgba() const { return _px.data(); }
    // For writing many pixels at once; touch() afterwards.
    std::uint32_t* pixels() { return _px.data(); }
    std::uint64_t version() const { return _version; }
    void touch();

private:
    int _w, _h;
    std::vector<std::uint32_t> _px;  // stored as RGBA bytes
    std::uint64_t _version = 1;
};

// A library picture (drawn around its reference point) or a BitmapData.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(const std::string& pictureName);
    explicit Bitmap(std::shared_ptr<BitmapData> data);

    const std::string& pictureName() const { return _name; }
    std::shared_ptr<BitmapData> bitmapData() const { return _data; }
    const PictureInfo* picture() const { return _data ? nullptr : _pic; }
    Rect contentBounds() const override;
    bool hitContent(double lx, double ly) const override;
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    std::string _name;
    const PictureInfo* _pic = nullptr;
    std::shared_ptr<BitmapData> _data;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace pf
