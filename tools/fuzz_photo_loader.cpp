// Feeds mutated pictures of every format the picker takes (PNG, JPEG baseline and progressive,
// GIF, BMP, WebP lossy and lossless; truncated, overwritten, bit-flipped, cut and spliced)
// through the game's own decoding path: a photo decoder process per case, asked for the
// pixels the photo level reads, as a picked photo is. The known hostile files go first. Per
// format it reports cases, loads, refusals, crashes (a decoder ended by a signal), hangs (a
// case that ran into the deadline), the slowest case and the decoders' peak memory; any
// crash, hang or bad result ends it with exit code 1 (the case is kept in SAVE_DIR if given).
// usage: fuzz-photo-loader [CASES_PER_FORMAT=500] [SEED=1] [SAVE_DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "other/FotoLevels.h"
#include "platform/picker/DecodeJob.h"
#include "platform/picker/DecodeProtocol.h"
#include "platform/picker/Photo.h"
#include "support/PictureEncoders.h"

namespace fs = std::filesystem;
using picture_files::Bytes;

namespace {

std::vector<std::uint8_t> mutate(const std::vector<std::uint8_t>& base, const std::vector<std::uint8_t>& other,
                                 std::mt19937& rng) {
    auto b = base;
    auto at = [&](std::size_t lim) { return lim ? rng() % lim : 0; };
    switch (rng() % 7) {
        case 0: b.resize(at(b.size())); break;  // truncated
        case 1:                                 // bytes overwritten anywhere
            for (int k = 0, n = 1 + static_cast<int>(rng() % 16); k < n && !b.empty(); ++k)
                b[at(b.size())] = static_cast<std::uint8_t>(rng());
            break;
        case 2:  // bits flipped in the header and first segments
            for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n && b.size() > 2; ++k)
                b[2 + at(std::min<std::size_t>(b.size() - 2, 200))] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 3: {  // a run of bytes cut out
            std::size_t p = at(b.size()), n = std::min<std::size_t>(b.size() - p, 1 + rng() % 64);
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(p), b.begin() + static_cast<std::ptrdiff_t>(p + n));
            break;
        }
        case 4: {  // random bytes inserted
            std::size_t p = at(b.size());
            std::vector<std::uint8_t> junk(1 + rng() % 64);
            for (auto& j : junk) j = static_cast<std::uint8_t>(rng());
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(p), junk.begin(), junk.end());
            break;
        }
        case 5: {  // head of one file, tail of the other
            std::size_t p = at(b.size()), q = at(other.size());
            b.resize(p);
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(q), other.end());
            break;
        }
        case 6:  // extreme values written into the size fields' neighbourhood
            for (int k = 0; k < 4 && b.size() > 30; ++k) b[12 + at(18)] = (rng() & 1) ? 0xFF : 0x00;
            break;
    }
    return b;
}


struct Outcome {
    bool loaded = false, crashed = false, hung = false, bad = false;
    std::string error;
    double ms = 0;
};

// One file through the decoder, polled as the game polls it.
Outcome decode(const fs::path& file, const Bytes& bytes) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Outcome o;
    auto t0 = std::chrono::steady_clock::now();
    pf::picker::DecodeJob job(file.string(), &FotoLevels::levelSamples);
    while (job.poll() == pf::picker::DecodeJob::State::Running) std::this_thread::sleep_for(std::chrono::microseconds(300));
    o.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    o.error = job.error();
    if (job.state() == pf::picker::DecodeJob::State::Done) {
        auto& r = job.result();
        o.loaded = true;
        o.bad = !pf::picker::sizeAllowed(r.width, r.height) || !pf::picker::Photo::fromResult(std::move(r));
    } else {
        o.crashed = o.error.rfind("decoder ended by signal", 0) == 0;
        o.hung = o.error == "took too long";
    }
    return o;
}

// Mutated PNGs mostly stop at the first chunk's checksum: half of them get theirs mended,
// so that the decoder goes on into what was changed.
void mendPngChecksums(Bytes& b) {
    std::size_t p = 8;
    while (p + 12 <= b.size()) {
        const std::uint32_t len = std::uint32_t(b[p]) << 24 | std::uint32_t(b[p + 1]) << 16 | std::uint32_t(b[p + 2]) << 8 | b[p + 3];
        if (len > b.size() - p - 12) return;
        const std::uint32_t c = picture_files::crc32(&b[p + 4], len + 4);
        for (int i = 0; i < 4; ++i) b[p + 8 + len + i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
        p += 12 + len;
    }
}

std::uint32_t pattern(int x, int y) {
    return static_cast<std::uint32_t>((x * 7) & 255) << 16 | static_cast<std::uint32_t>((y * 5) & 255) << 8 |
           static_cast<std::uint32_t>(((x ^ y) * 3) & 255);
}

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 500;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    const fs::path saveDir = argc > 3 ? fs::path(argv[3]) : fs::path();
    // In a sanitizer build a fault in the decoder must end it by a signal, counted as a crash.
    setenv("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=2048", 0);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:abort_on_error=1:print_stacktrace=1", 0);
    SDL_Init(0);
    const fs::path dir = fs::temp_directory_path() / ("fuzz-photo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "case";
    int failures = 0;
    double slowest = 0;
    auto keep = [&](const std::string& name, const Bytes& b) {
        if (saveDir.empty()) return;
        fs::create_directories(saveDir);
        std::ofstream(saveDir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                             static_cast<std::streamsize>(b.size()));
    };

    // The hostile files that once crashed or stalled the game: each must be refused, quickly.
    struct Known {
        const char* name;
        Bytes bytes;
    } known[] = {
        {"gif-lzw-code-size-7", picture_files::gifThatCrashedSdlImage()},
        {"png-2gb-chunk", picture_files::pngWithHugeChunk()},
        {"jpeg-1000-empty-scans",
         picture_files::withEmptyScans(picture_files::jpeg(2000, 1500, pattern, 80, true), 1000)},
        {"jpeg-stray-5000-scans",
         picture_files::withBytesAtScan(
             picture_files::withEmptyScans(picture_files::jpeg(2000, 1500, pattern, 80, true), 5000), 1, {0x00})},
    };
    for (const auto& k : known) {
        Outcome o = decode(file, k.bytes);
        slowest = std::max(slowest, o.ms);
        const bool ok = !o.loaded && !o.crashed && !o.hung && o.ms < pf::picker::protocol::DEADLINE_MS / 2;
        std::printf("%-24s %s (%s) in %.1f ms\n", k.name, o.loaded ? "loaded" : "refused", o.error.c_str(), o.ms);
        if (!ok) {
            ++failures;
            keep(k.name, k.bytes);
        }
    }

    struct Format {
        const char* name;
        Bytes bases[2];
    } formats[] = {
        {"png", {picture_files::png(64, 48, pattern), picture_files::png(300, 7, pattern)}},
        {"jpeg", {picture_files::jpeg(64, 48, pattern, 85), picture_files::jpeg(300, 7, pattern, 85, true)}},
        {"gif", {picture_files::gif(64, 48, pattern), picture_files::gif(300, 7, pattern)}},
        {"bmp", {picture_files::bmp(64, 48, pattern), picture_files::bmp(300, 7, pattern)}},
        {"webp", {picture_files::webp(64, 48, pattern), picture_files::webp(300, 7, pattern, true)}},
    };
    // Unharmed, every base loads: else the fuzzing proves nothing.
    for (const auto& f : formats)
        for (const auto& b : f.bases)
            if (Outcome o = decode(file, b); !o.loaded) {
                std::printf("%s: an unharmed picture did not load (%s)\n", f.name, o.error.c_str());
                ++failures;
            }
    std::mt19937 rng(seed);
    std::printf("%-6s %7s %7s %7s %7s %7s %12s\n", "format", "cases", "loaded", "refused", "crashes", "hangs", "slowest ms");
    for (const auto& f : formats) {
        int loaded = 0, refused = 0, crashes = 0, hangs = 0, bad = 0;
        double slow = 0;
        for (int i = 0; i < cases; ++i) {
            Bytes b = mutate(f.bases[i % 2], f.bases[(i / 2) % 2], rng);
            if (std::string(f.name) == "png" && i % 2) mendPngChecksums(b);
            Outcome o = decode(file, b);
            slow = std::max(slow, o.ms);
            if (o.loaded) ++loaded;
            else ++refused;
            crashes += o.crashed;
            hangs += o.hung;
            bad += o.bad;
            if (o.crashed || o.hung || o.bad) {
                ++failures;
                std::fprintf(stderr, "%s case %d: %s\n", f.name, i, o.bad ? "bad result" : o.error.c_str());
                keep(std::string(f.name) + "-" + std::to_string(i), b);
            }
        }
        slowest = std::max(slowest, slow);
        std::printf("%-6s %7d %7d %7d %7d %7d %12.1f\n", f.name, cases, loaded, refused, crashes, hangs, slow);
    }
    pf::picker::DecodeJob::reapAll();
    rusage ru {};
    getrusage(RUSAGE_CHILDREN, &ru);
    std::printf("slowest case %.1f ms; decoder peak memory %.1f MB; %s\n", slowest, ru.ru_maxrss / 1024.0,
                failures ? "FAILURES" : "no crash, no hang");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failures ? 1 : 0;
}
