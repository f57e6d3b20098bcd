/*
 * Turns the bytes of a PNG, JPEG, GIF, BMP or WebP picture into upright RGBA pixels plus an opaque
 * preview, and picks single pixels out of the result. Work runs from cheap to costly: the header
 * is parsed by hand, its size is checked against the limits, the PNG chunks or JPEG scans are
 * walked, and only then does giflib or SDL_image decode. The decoded size must equal the header's,
 * since that is the size the limits were applied to. Orientation is applied last, so the width and
 * height handed back can be the header's swapped. Failures come back as a DecodedImage holding an
 * error text, not as exceptions.
 */
#include "platform/picker/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

namespace pf::picker {

namespace {

// These readers check no bounds: the caller must know that the 2, 3 or 4 bytes at p exist. Bytes
// 01 02 read as 258 by be16 and as 513 by le16. Working byte by byte gives the same value on any
// host and needs no alignment.
std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t le16(const std::uint8_t* p) { return (std::uint32_t(p[1]) << 8) | p[0]; }
std::uint32_t be32(const std::uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) { return (le16(p + 2) << 16) | le16(p); }
std::uint32_t le24(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16); }

// The size sits at fixed offsets because IHDR must be the first chunk: 8 signature bytes, 4 of
// length, 4 of type, then width and height, 24 in all. Values above 0x7FFFFFFF are refused so that
// the casts to int cannot turn negative. The tighter limits are left to sizeAllowed.
bool pngHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    std::uint32_t w = be32(d + 16), ht = be32(d + 20);
    if (w == 0 || ht == 0 || w > 0x7FFFFFFF || ht > 0x7FFFFFFF) return false;
    h = {ImageFormat::Png, static_cast<int>(w), static_cast<int>(ht), 1};
    return true;
}

// Walks the segments from the start marker to the first frame header, which holds the size. It is
// stricter than jpegScans: a byte other than 0xFF where a marker is due ends the search with
// false.
bool jpegHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    std::size_t p = 2;
    while (p + 4 <= n) {
        if (d[p] != 0xFF) return false;
        std::uint8_t m = d[p + 1];
        if (m == 0xFF) {  // fill byte
            ++p;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a length
            p += 2;
            continue;
        }
        std::size_t len = be16(d + p + 2);
        // The length counts its own two bytes but not the marker's, so the segment ends at p + 2 +
        // len. With this checked, the fields of a frame header of length 7 or more can be read
        // without another test.
        if (len < 2 || p + 2 + len > n) return false;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so reading
        // a size from them would give nonsense.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            if (len < 7) return false;
            int ht = static_cast<int>(be16(d + p + 5)), w = static_cast<int>(be16(d + p + 7));
            // A height of 0 would be set later by a DNL marker: not worth the trouble.
            if (w == 0 || ht == 0) return false;
            // Orientation comes from a second walk from the start of the file, as the Exif segment
            // normally stands before the frame header and has been passed already.
            h = {ImageFormat::Jpeg, w, ht, jpegOrientation(d, n)};
            return true;
        }
        if (m == 0xDA || m == 0xD9) return false;  // scan or end before any frame header
        p += 2 + len;
    }
    return false;
}

// Reports the size of the first image, but the screen size must be non-zero and within the limits
// too. That has to be tested here, because the screen size is not kept in the header and
// decodeImage cannot check it later.
bool gifHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    if (n < 13 || (std::memcmp(d, "GIF87a", 6) != 0 && std::memcmp(d, "GIF89a", 6) != 0)) return false;
    int sw = static_cast<int>(le16(d + 6)), sh = static_cast<int>(le16(d + 8));
    std::size_t p = 13;
    // The low three bits give the global colour table's size as 2 << bits entries of three bytes.
    // With bits = 7 that is 256 entries, so 768 bytes are skipped. A table running past the end
    // leaves p beyond n, and the loop below is not entered.
    if (d[10] & 0x80) p += 3u * (2u << (d[10] & 7));
    // The decoder sizes its picture by the first image, which may differ from the screen.
    while (p < n) {
        if (d[p] == 0x2C) {
            if (p + 10 > n) return false;
            int w = static_cast<int>(le16(d + p + 5)), ht = static_cast<int>(le16(d + p + 7));
            if (w == 0 || ht == 0 || sw == 0 || sh == 0) return false;
            if (!sizeAllowed(sw, sh)) return false;
            h = {ImageFormat::Gif, w, ht, 1};
            return true;
        }
        // Only extensions may come before the first image; the trailer or any other byte here
        // means there is no picture to size.
        if (d[p] != 0x21 || p + 2 > n) return false;
        p += 2;  // introducer and label, then sub-blocks up to an empty one
        for (;;) {
            // A sub-block's length may have carried p past the end, so this test must come before
            // the next length byte is read.
            if (p >= n) return false;
            std::size_t len = d[p++];
            if (len == 0) break;
            p += len;
        }
    }
    return false;
}

bool bmpHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
    // The size of the info header tells the layouts apart: 12 means the old one with unsigned
    // 16-bit sides, 40 and more have signed 32-bit sides.
    std::uint32_t dib = le32(d + 14);
    std::int64_t w, ht;
    if (dib == 12) {
        w = le16(d + 18);
        ht = le16(d + 20);
    } else {
        if (dib < 40 || n < 26) return false;
        w = static_cast<std::int32_t>(le32(d + 18));
        ht = static_cast<std::int32_t>(le32(d + 22));
        // A negative height marks rows stored top to bottom; only its magnitude matters here. In
        // 64 bits even -2147483648 can be negated, and the resulting 2147483648 is then refused by
        // the range check.
        if (ht < 0) ht = -ht;
    }
    if (w <= 0 || ht <= 0 || w > 0x7FFFFFFF || ht > 0x7FFFFFFF) return false;
    h = {ImageFormat::Bmp, static_cast<int>(w), static_cast<int>(ht), 1};
    return true;
}

// The three kinds of first chunk store the size differently. "VP8 " has plain 14-bit sides after a
// start code, with two scaling bits above each that are masked off. "VP8L" packs two 14-bit sides
// and "VP8X" uses 24-bit ones, both stored less one: 799 stands for 800.
bool webpHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    if (n < 30 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0) return false;
    int w = 0, ht = 0;
    if (std::memcmp(d + 12, "VP8 ", 4) == 0) {
        if (d[23] != 0x9D || d[24] != 0x01 || d[25] != 0x2A) return false;
        w = static_cast<int>(le16(d + 26) & 0x3FFF);
        ht = static_cast<int>(le16(d + 28) & 0x3FFF);
    } else if (std::memcmp(d + 12, "VP8L", 4) == 0) {
        if (d[20] != 0x2F) return false;
        std::uint32_t b = le32(d + 21);
        w = static_cast<int>((b & 0x3FFF) + 1);
        ht = static_cast<int>(((b >> 14) & 0x3FFF) + 1);
    } else if (std::memcmp(d + 12, "VP8X", 4) == 0) {
        w = static_cast<int>(le24(d + 24) + 1);
        ht = static_cast<int>(le24(d + 27) + 1);
    } else {
        return false;
    }
    if (w <= 0 || ht <= 0) return false;
    h = {ImageFormat::Webp, w, ht, 1};
    return true;
}

// Names in the form IMG_LoadTyped_RW expects. GIF has none because decodeImage sends it to
// decodeGif instead.
const char* typeName(ImageFormat f) {
    switch (f) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPG";
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::Webp: return "WEBP";
        default: return nullptr;
    }
}

DecodedImage failed(const char* why) {
    DecodedImage d;
    d.error = why;
    return d;
}

// Every chunk's length within what is left of the file, up to IEND.
bool pngChunksFit(const std::uint8_t* d, std::size_t n) {
    std::size_t p = 8;
    while (p + 12 <= n) {
        std::uint32_t len = be32(d + p);
        // The 12 bytes are the chunk's length, type and checksum. The loop condition guarantees n
        // - p >= 12, so the subtraction cannot wrap, and comparing this way round avoids a sum
        // that could overflow.
        if (len > 0x7FFFFFFFu || len > n - p - 12) return false;
        if (std::memcmp(d + p + 4, "IEND", 4) == 0) return true;
        p += 12 + len;
    }
    return p == n;  // cut at a chunk's end: the decoder tells what is missing
}

// Number of scans, counted up to MAX_JPEG_SCANS + 1, as libjpeg finds its markers: any bytes up
// to an 0xFF are skipped (a stray byte between segments as much as coded data), so are fill
// bytes, and 0xFF 0x00 is a stuffed byte, not a marker. Segments with a length are skipped by it;
// restart markers, and codes libjpeg knows no length for, stand alone.
int jpegScans(const std::uint8_t* d, std::size_t n) {
    int scans = 0;
    std::size_t p = 2;
    while (p < n && scans <= MAX_JPEG_SCANS) {
        const void* ff = std::memchr(d + p, 0xFF, n - p);
        if (!ff) break;
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - d);
        while (p < n && d[p] == 0xFF) ++p;
        if (p >= n) break;
        const std::uint8_t m = d[p++];
        if (m == 0xD9) break;
        if (m < 0xC0 || (m >= 0xD0 && m <= 0xD8)) continue;
        if (p + 2 > n) break;
        // Lengths below 2 still advance by 2, the size of the length field itself. For a scan this
        // skips only its header; the coded data after it is searched by the memchr above. A jump
        // past the end simply ends the loop.
        p += std::max<std::size_t>(2, be16(d + p));
        if (m == 0xDA) ++scans;
    }
    return scans;
}

// Read position over bytes it does not own. giflib hands it back through UserData, so both it and
// the bytes must outlive the open GIF.
struct GifSource {
    const std::uint8_t* d;
    std::size_t n, pos;
};

// Read callback for giflib. It copies what is left when less than len remains, and giflib takes
// the short count as a failed read. pos never exceeds n, which keeps n - pos from wrapping.
int gifRead(GifFileType* g, GifByteType* buf, int len) {
    auto* s = static_cast<GifSource*>(g->UserData);
    std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), s->n - s->pos);
    std::memcpy(buf, s->d + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
}

// The first image of a GIF, through giflib, line by line: later frames are never read.
DecodedImage decodeGif(const std::uint8_t* data, std::size_t size, const ImageHeader& hd) {
    GifSource src{data, size, 0};
    int err = 0;
    GifFileType* g = DGifOpen(&src, gifRead, &err);
    if (!g) return failed("decode failed");
    // Closes the GIF on every return below. It is declared after src, so it is destroyed first,
    // while src can still be used.
    struct Closer {
        GifFileType* g;
        ~Closer() {
            int e = 0;
            DGifCloseFile(g, &e);
        }
    } closer{g};
    int transparent = -1;
    for (;;) {
        GifRecordType t;
        if (DGifGetRecordType(g, &t) == GIF_ERROR) return failed("decode failed");
        if (t == IMAGE_DESC_RECORD_TYPE) break;
        if (t != EXTENSION_RECORD_TYPE) return failed("decode failed");
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return failed("decode failed");
        if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
            GraphicsControlBlock gcb;
            // Each graphics control block before the image overwrites the last, so the nearest one
            // counts. giflib gives -1 when the block names no transparent colour, and that matches
            // no index.
            if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
        }
        while (ext)
            if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return failed("decode failed");
    }
    if (DGifGetImageDesc(g) == GIF_ERROR) return failed("decode failed");
    const int w = g->Image.Width, h = g->Image.Height;
    // This check comes before the allocation: the header's size has passed sizeAllowed, so
    // equality bounds the memory taken below.
    if (w != hd.width || h != hd.height) return failed("size differs from the header");
    // An image's own colour table takes precedence over the global one.
    const ColorMapObject* cm = g->Image.ColorMap ? g->Image.ColorMap : g->SColorMap;
    if (!cm || !cm->Colors) return failed("no colours");
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h);
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    // Interlaced rows arrive in four passes. For a height of 10 they are 0 and 8, then 4, then 2
    // and 6, then 1, 3, 5, 7 and 9, so each row is written once.
    static const int start[4] = {0, 4, 2, 1}, pitch[4] = {8, 8, 4, 2};
    const int passes = g->Image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = passes == 1 ? 0 : start[pass]; y < h; y += passes == 1 ? 1 : pitch[pass]) {
            if (DGifGetLine(g, line.data(), w) == GIF_ERROR) return failed("decode failed");
            std::uint32_t* row = out.rgba.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const int i = line[static_cast<std::size_t>(x)];
                std::uint8_t b[4] = {0, 0, 0, 255};
                // An index beyond the colour table keeps the opaque black set above instead of
                // reading past the table.
                if (i < cm->ColorCount) b[0] = cm->Colors[i].Red, b[1] = cm->Colors[i].Green, b[2] = cm->Colors[i].Blue;
                if (i == transparent) b[3] = 0;
                std::memcpy(&row[x], b, 4);
            }
        }
    }
    out.ok = true;
    return out;
}

}  // namespace

// Walks the file without decompressing it, and returns an empty string when nothing is wrong. Only
// PNG and JPEG are examined; other formats pass. h must come from the same bytes.
std::string structureProblem(const std::uint8_t* d, std::size_t n, const ImageHeader& h) {
    if (h.format == ImageFormat::Png && !pngChunksFit(d, n)) return "a chunk is longer than the file";
    if (h.format == ImageFormat::Jpeg && jpegScans(d, n) > MAX_JPEG_SCANS) return "too many scans";
    return {};
}

bool sizeAllowed(std::int64_t w, std::int64_t h) {
    // The sides are tested before the product, and the product is taken in 64 bits, so a header
    // claiming 2147483647 on both sides cannot overflow it.
    return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS;
}

// Gives the Exif orientation, 1 to 8, or 1 (leave as is) whenever it is absent, damaged or out of
// range. A bad tag therefore never makes the picture itself fail.
int jpegOrientation(const std::uint8_t* d, std::size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return 1;
    std::size_t p = 2;
    while (p + 4 <= n && d[p] == 0xFF) {
        std::uint8_t m = d[p + 1];
        if (m == 0xDA || m == 0xD9) break;
        if (m == 0xFF || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            p += m == 0xFF ? 1 : 2;
            continue;
        }
        std::size_t len = be16(d + p + 2);
        if (len < 2 || p + 2 + len > n) break;
        const std::uint8_t* s = d + p + 4;
        std::size_t sl = len - 2;
        // At least 14 bytes means 6 of Exif signature plus the 8-byte TIFF header, so the reads at
        // offsets 0, 2 and 4 need no further check. An E1 segment with other content is passed
        // over and the walk goes on.
        if (m == 0xE1 && sl >= 14 && std::memcmp(s, "Exif\0\0", 6) == 0) {
            const std::uint8_t* t = s + 6;
            // Offsets inside the block count from the TIFF header at t, not from the segment, so
            // tl is the bound for all that follow.
            std::size_t tl = sl - 6;
            bool le = t[0] == 'I' && t[1] == 'I';
            if (!le && !(t[0] == 'M' && t[1] == 'M')) return 1;
            auto r16 = [&](std::size_t o) { return le ? le16(t + o) : be16(t + o); };
            auto r32 = [&](std::size_t o) { return le ? le32(t + o) : be32(t + o); };
            if (r16(2) != 42) return 1;
            std::size_t ifd = r32(4);
            if (ifd > tl || tl - ifd < 2) return 1;
            std::size_t count = r16(ifd);
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t e = ifd + 2 + i * 12;
                // Directory entries take 12 bytes each. The declared count is not relied on: the
                // first entry that does not fit ends the search.
                if (e > tl || tl - e < 12) return 1;
                // Tag 0x0112 is the orientation and type 3 a 16-bit value, which is small enough
                // to stand in the entry itself at offset 8.
                if (r16(e) == 0x0112 && r16(e + 2) == 3) {
                    int o = static_cast<int>(r16(e + 8));
                    return o >= 1 && o <= 8 ? o : 1;
                }
            }
            return 1;
        }
        p += 2 + len;
    }
    return 1;
}

// Tries the formats in turn; their signatures differ, so at most one can match. The parsers write
// h only on success, so after a failure it holds its defaults.
bool readImageHeader(const std::uint8_t* d, std::size_t n, ImageHeader& h) {
    h = {};
    if (!d) return false;
    return pngHeader(d, n, h) || jpegHeader(d, n, h) || gifHeader(d, n, h) || bmpHeader(d, n, h) ||
           webpHeader(d, n, h);
}

// Fills the upright picture by asking, for each target pixel, which stored pixel belongs there.
// Orientations 5 to 8 swap the sides. Example: o = 6 on a 3 x 2 picture gives 2 x 3, and target
// (0, 0) takes stored (0, 1), the bottom left corner, a quarter turn clockwise. px must hold w * h
// pixels; any o outside 2 to 8 changes nothing.
void applyOrientation(std::vector<std::uint32_t>& px, int& w, int& h, int o) {
    if (o < 2 || o > 8) return;
    const int W = w, H = h;
    bool swap = o >= 5;
    int ow = swap ? H : W, oh = swap ? W : H;
    std::vector<std::uint32_t> out(px.size());
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            switch (o) {
                case 2: sx = W - 1 - x; sy = y; break;
                case 3: sx = W - 1 - x; sy = H - 1 - y; break;
                case 4: sx = x; sy = H - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = H - 1 - x; break;
                case 7: sx = W - 1 - y; sy = H - 1 - x; break;
                case 8: sx = W - 1 - y; sy = x; break;
            }
            out[static_cast<std::size_t>(y) * ow + x] = px[static_cast<std::size_t>(sy) * W + sx];
        }
    }
    px.swap(out);
    w = ow;
    h = oh;
}

// Averages a block of source pixels for each target pixel. The two sides are limited separately,
// so the proportions change when only one exceeds its maximum. It never enlarges, and a picture
// that already fits is returned as a copy.
std::vector<std::uint32_t> shrinkToFit(const std::vector<std::uint32_t>& px, int w, int h, int maxW, int maxH,
                                       int& outW, int& outH) {
    outW = std::max(1, std::min(w, maxW));
    outH = std::max(1, std::min(h, maxH));
    if (outW == w && outH == h) return px;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(outW) * outH);
    for (int y = 0; y < outH; ++y) {
        // Neighbouring blocks share their boundary, so rows are neither skipped nor counted twice.
        // With h = 10 and outH = 4 the blocks are rows 0-1, 2-4, 5-6 and 7-9. The product is taken
        // in 64 bits to keep it from overflowing.
        int y0 = static_cast<int>(static_cast<std::int64_t>(y) * h / outH);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / outH));
        for (int x = 0; x < outW; ++x) {
            int x0 = static_cast<int>(static_cast<std::int64_t>(x) * w / outW);
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * w / outW));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int j = y0; j < y1; ++j) {
                const std::uint8_t* row = reinterpret_cast<const std::uint8_t*>(px.data() + static_cast<std::size_t>(j) * w);
                for (int i = x0; i < x1; ++i)
                    for (int c = 0; c < 4; ++c) sum[c] += row[i * 4 + c];
            }
            std::uint64_t cnt = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint8_t b[4];
            for (int c = 0; c < 4; ++c) b[c] = static_cast<std::uint8_t>(sum[c] / cnt);
            std::memcpy(&out[static_cast<std::size_t>(y) * outW + x], b, 4);
        }
    }
    return out;
}

// Sorting must come first, as std::unique drops only neighbouring duplicates. For a width of 5,
// columns 5, 2, 5, -1 become just 2. The points are left alone, so their order and number hold.
void tidyPlan(SamplePlan& p, int w, int h) {
    auto tidy = [](std::vector<int>& v, int n) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        v.erase(std::remove_if(v.begin(), v.end(), [n](int i) { return i < 0 || i >= n; }), v.end());
    };
    tidy(p.columns, w);
    tidy(p.rows, h);
}

// Reads the grid row by row, so the value for row r and column c is at r * columns + c. These
// indexes refer to the tidied plan, which is why it is returned with the samples rather than the
// one passed in. A point outside the picture yields 0 and keeps its place in the list.
PixelSamples samplePixels(const DecodedImage& img, SamplePlan plan) {
    tidyPlan(plan, img.width, img.height);
    auto at = [&img](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
        std::uint8_t b[4];
        std::memcpy(b, &img.rgba[static_cast<std::size_t>(y) * img.width + x], 4);
        // Packs the colour as 0xRRGGBB and drops alpha: bytes 255, 128, 0 give 0xFF8000.
        return (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
    };
    PixelSamples s;
    s.grid.reserve(plan.columns.size() * plan.rows.size());
    for (int y : plan.rows)
        for (int x : plan.columns) s.grid.push_back(at(x, y));
    for (auto [x, y] : plan.points) s.points.push_back(at(x, y));
    s.plan = std::move(plan);
    return s;
}

void initDecoders() {
    static std::once_flag once;
    // Callers on other threads wait until the first has finished, and later calls do nothing.
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

// The steps must keep this order: the size limits and the structure check have to come before any
// decoder allocates or unpacks. data is only borrowed, and must stay valid until the call returns.
DecodedImage decodeImage(const std::uint8_t* data, std::size_t size) {
    ImageHeader hd;
    if (!readImageHeader(data, size, hd)) return failed("not a picture");
    if (!sizeAllowed(hd.width, hd.height)) return failed("picture too large");
    if (std::string why = structureProblem(data, size, hd); !why.empty()) return failed("refused before decoding");
    DecodedImage out;
    if (hd.format == ImageFormat::Gif) {
        out = decodeGif(data, size, hd);
        if (!out.ok) return out;
    } else {
        const char* type = typeName(hd.format);
        // SDL takes the length as an int, hence the cap. The stream reads straight from data
        // without copying it.
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
        if (!rw) return failed("no memory");
        // The decoder the header names, never a guess: a mislabelled file fails instead of
        // reaching another decoder.
        SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, type);
        if (!s) return failed("decode failed");
        // Compared before orientation is applied, because both sizes are still those of the stored
        // picture.
        if (s->w != hd.width || s->h != hd.height) {
            SDL_FreeSurface(s);
            return failed("size differs from the header");
        }
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) return failed("convert failed");
        out.width = c->w;
        out.height = c->h;
        out.rgba.resize(static_cast<std::size_t>(c->w) * c->h);
        // Copied row by row because a surface's pitch may be larger than width * 4, while rgba has
        // no padding between rows.
        for (int y = 0; y < c->h; ++y)
            std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * c->w,
                        static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
                        static_cast<std::size_t>(c->w) * 4);
        SDL_FreeSurface(c);
    }
    // Must come before the preview is made, so that its limits apply to the upright sides. Formats
    // other than JPEG carry orientation 1 and pass through unchanged.
    applyOrientation(out.rgba, out.width, out.height, hd.orientation);
    out.preview = shrinkToFit(out.rgba, out.width, out.height, PREVIEW_W, PREVIEW_H, out.previewW, out.previewH);
    // Photos are drawn opaque.
    for (auto& p : out.preview) {
        // Only the preview loses its transparency; rgba keeps the decoded alpha.
        std::uint8_t b[4];
        std::memcpy(b, &p, 4);
        b[3] = 255;
        std::memcpy(&p, b, 4);
    }
    out.ok = true;
    return out;
}

DecodedImage decodeImageFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return failed("not a file");
    auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size == 0 || size > MAX_FILE_BYTES) return failed("bad file size");
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed("cannot open");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file has shrunk since its size was taken, the buffer is cut to the bytes really read,
    // so the parsers never see the zero filling as picture data.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return decodeImage(bytes.data(), bytes.size());
}

}  // namespace pf::picker
