#pragma once
#include <cstdint>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/picker/ImageDecode.h"

namespace pf::picker {

struct DecodeResult;

// A picked photo as a bitmap picture: its content is the photo at its natural size (so width
// and height set the display size, as with any picture), and it is drawn from a smaller copy
// so that a large photo costs no more to draw. Its full-size pixels are either all kept (a
// picture of the game's own) or only those a decode was asked for (a picked photo): those read
// exactly, any other from the drawn copy.
class Photo : public DisplayObject {
public:
    Photo(std::shared_ptr<const BitmapData> pixels, std::shared_ptr<const BitmapData> preview);
    // Takes a decoded picture; null when it did not decode.
    static std::shared_ptr<Photo> fromDecoded(DecodedImage&& img);
    // Takes what a decode handed back; null when it holds no picture.
    static std::shared_ptr<Photo> fromResult(DecodeResult&& r);
    // A new picture over the same pixels.
    std::shared_ptr<Photo> copy() const;

    int naturalWidth() const { return _w; }
    int naturalHeight() const { return _h; }
    // 0xRRGGBB, 0 outside the photo.
    std::uint32_t getPixel(int x, int y) const;
    const std::shared_ptr<const BitmapData>& preview() const { return _preview; }

    Rect contentBounds() const override;
    bool hitContent(double lx, double ly) const override { return contentBounds().contains(lx, ly); }
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    // Kept full-size pixels and, per column and row of the photo, their place in the grid.
    struct Kept {
        PixelSamples samples;
        std::vector<int> column, row;  // -1 where not kept
    };
    Photo() = default;

    int _w = 0, _h = 0;
    std::shared_ptr<const BitmapData> _pixels;  // all of them, or null
    std::shared_ptr<const Kept> _kept;          // else these
    std::shared_ptr<const BitmapData> _preview;
};

using PhotoPtr = std::shared_ptr<Photo>;

}  // namespace pf::picker
