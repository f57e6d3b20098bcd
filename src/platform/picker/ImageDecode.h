#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf::picker {

// Pictures larger than this are refused before they are decoded.
constexpr std::int64_t MAX_PIXELS = 50'000'000;
constexpr int MAX_SIDE = 16384;
// Files larger than this are not read at all.
constexpr std::size_t MAX_FILE_BYTES = 256u << 20;
// The copy that is drawn: the stage's size at most, in each direction (a photo is only ever
// drawn stretched over the stage or smaller).
constexpr int PREVIEW_W = 800, PREVIEW_H = 450;
// A progressive JPEG needs a dozen scans; thousands of empty ones only stall the decoder.
constexpr int MAX_JPEG_SCANS = 256;

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp, Webp };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0, height = 0;  // as stored, before any orientation is applied
    int orientation = 1;        // EXIF orientation 1..8 (JPEG only; 1 elsewhere)
};

// Reads format and size from the first bytes of a file without decoding it.
// False for an unknown format or a header that does not hold together.
bool readImageHeader(const std::uint8_t* data, std::size_t size, ImageHeader& out);
// The EXIF orientation of a JPEG (1 when it has none or it cannot be read).
int jpegOrientation(const std::uint8_t* data, std::size_t size);
// True when a picture of this size may be decoded.
bool sizeAllowed(std::int64_t w, std::int64_t h);
// Cheap checks of the file's structure before any decoder sees it: every PNG chunk fits in the
// file, a JPEG has at most MAX_JPEG_SCANS scans. Empty when it may be decoded, else the reason.
std::string structureProblem(const std::uint8_t* data, std::size_t size, const ImageHeader& h);

// A decoded picture: RGBA bytes (as BitmapData keeps them), upright, and a smaller copy to draw.
struct DecodedImage {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba;
    int previewW = 0, previewH = 0;
    std::vector<std::uint32_t> preview;
};

// Decodes a file held in memory; any thread. The size is checked from the header first, the
// decoder is the one the header names, and the decoded size must match the header's.
DecodedImage decodeImage(const std::uint8_t* data, std::size_t size);
DecodedImage decodeImageFile(const std::filesystem::path& file);

// Turns stored pixels upright for an EXIF orientation; w and h become the upright size.
void applyOrientation(std::vector<std::uint32_t>& px, int& w, int& h, int orientation);
// Box-filtered copy at most maxW x maxH, each direction shrunk on its own (the same pixels
// when it fits already).
std::vector<std::uint32_t> shrinkToFit(const std::vector<std::uint32_t>& px, int w, int h, int maxW, int maxH,
                                       int& outW, int& outH);

// Which pixels of the full-size picture a photo keeps: every (column, row) pair of the two
// lists (each sorted, no repeats) and single points (which may lie outside the picture).
struct SamplePlan {
    std::vector<int> columns, rows;
    std::vector<std::pair<int, int>> points;
};
// Makes the plan for a picture of this upright size.
using SamplePlanMaker = std::function<SamplePlan(int w, int h)>;
// The kept pixels, 0xRRGGBB (0 outside): grid[r * columns + c], points in the plan's order.
struct PixelSamples {
    SamplePlan plan;
    std::vector<std::uint32_t> grid, points;
};
// Sorts a plan's lists and drops repeats and values outside 0..w-1 / 0..h-1.
void tidyPlan(SamplePlan& plan, int w, int h);
PixelSamples samplePixels(const DecodedImage& img, SamplePlan plan);

// Makes the image decoders ready; call once from the main thread before loading anywhere.
void initDecoders();

}  // namespace pf::picker
