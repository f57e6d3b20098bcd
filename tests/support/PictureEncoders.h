#pragma once
// Picture files of every format the photo picker takes, encoded here (no file comes from
// elsewhere), and the hostile variants the picker must survive.
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <unistd.h>
#include <webp/encode.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace picture_files {

// Pixel colour (0xRRGGBB) of a picture at (x, y).
using Painter = std::function<std::uint32_t(int x, int y)>;
using Bytes = std::vector<std::uint8_t>;

inline std::vector<std::uint8_t> rgbRows(int w, int h, const Painter& p) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = p(x, y);
            std::uint8_t* o = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            o[0] = static_cast<std::uint8_t>(c >> 16);
            o[1] = static_cast<std::uint8_t>(c >> 8);
            o[2] = static_cast<std::uint8_t>(c);
        }
    return rgb;
}

inline SDL_Surface* surface(int w, int h, const Painter& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = p(x, y);
            row[x * 4 + 0] = static_cast<std::uint8_t>(c >> 16);
            row[x * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
            row[x * 4 + 2] = static_cast<std::uint8_t>(c);
            row[x * 4 + 3] = 255;
        }
    }
    return s;
}

// SDL writes to files: through a temporary one.
inline Bytes viaFile(const std::function<bool(const char*)>& save) {
    static std::atomic<int> n{0};
    auto f = std::filesystem::temp_directory_path() /
             ("picture-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    Bytes b;
    if (save(f.c_str())) {
        std::ifstream in(f, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code ec;
    std::filesystem::remove(f, ec);
    return b;
}

inline Bytes png(int w, int h, const Painter& p) {
    SDL_Surface* s = surface(w, h, p);
    Bytes b = viaFile([s](const char* f) { return IMG_SavePNG(s, f) == 0; });
    SDL_FreeSurface(s);
    return b;
}

inline Bytes bmp(int w, int h, const Painter& p) {
    SDL_Surface* s = surface(w, h, p);
    Bytes b = viaFile([s](const char* f) { return SDL_SaveBMP(s, f) == 0; });
    SDL_FreeSurface(s);
    return b;
}

// restartRows: a restart marker every so many rows of blocks (none at 0).
inline Bytes jpeg(int w, int h, const Painter& p, int quality = 90, bool progressive = false, int restartRows = 0) {
    std::vector<std::uint8_t> rgb = rgbRows(w, h, p);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    c.restart_in_rows = restartRows;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(c.next_scanline) * w * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + size);
    std::free(out);
    return b;
}

inline Bytes webp(int w, int h, const Painter& p, bool lossless = false) {
    std::vector<std::uint8_t> rgb = rgbRows(w, h, p);
    std::uint8_t* out = nullptr;
    std::size_t n = lossless ? WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &out)
                             : WebPEncodeRGB(rgb.data(), w, h, w * 3, 85, &out);
    Bytes b(out, out + n);
    WebPFree(out);
    return b;
}

// GIF colours: 3 bits red, 3 green, 2 blue. A colour built from these reads back exactly.
inline std::uint32_t gifColour(int i) {
    return (static_cast<std::uint32_t>(((i >> 5) & 7) * 255 / 7) << 16) |
           (static_cast<std::uint32_t>(((i >> 2) & 7) * 255 / 7) << 8) | static_cast<std::uint32_t>((i & 3) * 255 / 3);
}
inline int gifIndex(std::uint32_t c) {
    return static_cast<int>(((c >> 21) & 7) << 5 | ((c >> 13) & 7) << 2 | ((c >> 6) & 3));
}

// One image with the 256-colour table above, LZW-coded as ordinary encoders do: codes widen
// up to 12 bits, and the table starts again when full.
inline Bytes gif(int w, int h, const Painter& p) {
    Bytes o = {'G', 'I', 'F', '8', '9', 'a'};
    auto le16 = [&o](int v) {
        o.push_back(static_cast<std::uint8_t>(v));
        o.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    le16(w);
    le16(h);
    o.insert(o.end(), {0xF7, 0, 0});
    for (int i = 0; i < 256; ++i) {
        std::uint32_t c = gifColour(i);
        o.insert(o.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    o.push_back(0x2C);
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    o.push_back(0);
    const int minSize = 8, clear = 1 << minSize;
    o.push_back(static_cast<std::uint8_t>(minSize));
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0, codeSize = minSize + 1, maxCode = clear + 1, cur = -1;
    auto emit = [&](int code, int size) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += size;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    std::vector<std::array<std::uint16_t, 256>> dict(4096);
    emit(clear, codeSize);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = gifIndex(p(x, y));
            if (cur < 0) {
                cur = k;
                continue;
            }
            if (dict[static_cast<std::size_t>(cur)][static_cast<std::size_t>(k)]) {
                cur = dict[static_cast<std::size_t>(cur)][static_cast<std::size_t>(k)];
                continue;
            }
            emit(cur, codeSize);
            dict[static_cast<std::size_t>(cur)][static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(++maxCode);
            if (maxCode >= (1 << codeSize)) ++codeSize;
            if (maxCode == 4095) {
                emit(clear, codeSize);
                for (auto& d : dict) d.fill(0);
                codeSize = minSize + 1;
                maxCode = clear + 1;
            }
            cur = k;
        }
    emit(cur, codeSize);
    emit(clear, codeSize);
    emit(clear + 1, minSize + 1);
    if (bits > 0) data.push_back(static_cast<std::uint8_t>(acc));
    for (std::size_t i = 0; i < data.size(); i += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - i);
        o.push_back(static_cast<std::uint8_t>(n));
        o.insert(o.end(), data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    o.push_back(0);
    o.push_back(0x3B);
    return o;
}

// ---- hostile files ----

// A GIF with its LZW minimum code size changed (8 to 7 in a 256-colour picture).
inline Bytes withLzwCodeSize(Bytes g, std::uint8_t size) {
    std::size_t p = 13;
    if (g[10] & 0x80) p += 3u * (2u << (g[10] & 7));
    while (p < g.size() && g[p] == 0x21) {
        p += 2;
        while (p < g.size() && g[p]) p += 1u + g[p];
        ++p;
    }
    p += 10;
    if (g[p - 1] & 0x80) p += 3u * (2u << (g[p - 1] & 7));
    g.at(p) = size;
    return g;
}

inline std::uint32_t crc32(const std::uint8_t* d, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= d[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A 136-byte PNG, 64 x 64 by a sound header, whose text chunk after the header claims 2 GB:
// the system's decoder reads on past the end of the file for tens of seconds.
inline Bytes pngWithHugeChunk() {
    auto be32 = [](Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
    };
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr = {'I', 'H', 'D', 'R'};
    be32(ihdr, 64);
    be32(ihdr, 64);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    be32(b, 13);
    b.insert(b.end(), ihdr.begin(), ihdr.end());
    be32(b, crc32(ihdr.data(), ihdr.size()));
    be32(b, 0x7FFFFFF0u);
    b.insert(b.end(), {'t', 'E', 'X', 't'});
    b.resize(136, 0);
    return b;
}

// The GIF above that SDL_image's own decoder took down with SIGSEGV once its LZW code size
// was changed from 8 to 7 (48 x 32, 64 colours in blocks).
inline Bytes gifThatCrashedSdlImage() {
    return withLzwCodeSize(gif(48, 32, [](int x, int y) { return gifColour((x / 6) * 8 + y / 4); }), 7);
}

// A JPEG with `scans` empty scans put in before its end: each a header with no data, which
// a progressive decoder still runs over the whole picture.
inline Bytes withEmptyScans(const Bytes& j, int scans) {
    Bytes out(j.begin(), j.end() - 2);
    static const std::uint8_t sos[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00};
    for (int i = 0; i < scans; ++i) out.insert(out.end(), std::begin(sos), std::end(sos));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A JPEG with one more segment (marker 0xFF `marker`) right after its start.
inline Bytes withSegment(const Bytes& j, std::uint8_t marker, const Bytes& payload) {
    const std::size_t len = payload.size() + 2;
    Bytes out(j.begin(), j.begin() + 2);
    out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(len)});
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), j.begin() + 2, j.end());
    return out;
}

// Where each scan of a JPEG made here starts: its marker. (These files hold 0xFF 0xDA nowhere
// else: coded data stuffs every 0xFF, and no table of theirs has a 0xFF in it.)
inline std::vector<std::size_t> scanStarts(const Bytes& j) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDA) at.push_back(i);
    return at;
}

// A JPEG with `bytes` put in just before the marker of its scan `scan` (0 the first), or with
// `inData` at the start of that scan's coded data, after its header.
inline Bytes withBytesAtScan(const Bytes& j, int scan, const Bytes& bytes, bool inData = false) {
    std::size_t at = scanStarts(j).at(static_cast<std::size_t>(scan));
    if (inData) at += 2 + ((std::size_t(j[at + 2]) << 8) | j[at + 3]);
    Bytes out(j.begin(), j.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), j.begin() + static_cast<std::ptrdiff_t>(at), j.end());
    return out;
}

}  // namespace picture_files
