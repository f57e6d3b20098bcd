#pragma once
#include <cstdint>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/picker/ImageDecode.h"

namespace pf::picker {

// A picked photo as a bitmap picture: its content is the photo at its natural size (so width
// and height set the display size, as with any picture), its pixels are read at natural
// size, and it is drawn from a smaller copy so that a large photo costs no more to draw.
class Photo : public DisplayObject {
public:
    Photo(std::shared_ptr<const BitmapData> pixels, std::shared_ptr<const BitmapData> preview);
    // Takes a decoded picture; null when it did not decode.
    static std::shared_ptr<Photo> fromDecoded(DecodedImage&& img);
    // A new picture over the same pixels.
    std::shared_ptr<Photo> copy() const;

    int naturalWidth() const { return _pixels->width(); }
    int naturalHeight() const { return _pixels->height(); }
    // 0xRRGGBB, 0 outside the photo.
    std::uint32_t getPixel(int x, int y) const { return _pixels->getPixel(x, y); }
    const std::shared_ptr<const BitmapData>& pixels() const { return _pixels; }
    const std::shared_ptr<const BitmapData>& preview() const { return _preview; }

    Rect contentBounds() const override;
    bool hitContent(double lx, double ly) const override { return contentBounds().contains(lx, ly); }
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    std::shared_ptr<const BitmapData> _pixels, _preview;
};

using PhotoPtr = std::shared_ptr<Photo>;

}  // namespace pf::picker
