// Feeds the photo loader mutated PNG and JPEG files (truncated, overwritten, bit-flipped, cut
// and spliced) and reports how many decoded, how many were refused, and the slowest case. A
// crash ends the run; a case that takes longer than the limit is reported as a hang.
// usage: fuzz-photo-loader [CASES_PER_FORMAT=2500] [SEED=1]
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "platform/picker/ImageDecode.h"

namespace {

std::vector<std::uint8_t> encode(bool jpeg, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 3);
            p[3] = 255;
        }
    auto file = std::filesystem::temp_directory_path() / (jpeg ? "fuzz-base.jpg" : "fuzz-base.png");
    if (jpeg) IMG_SaveJPG(s, file.c_str(), 85);
    else IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return b;
}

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

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 2500;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    SDL_Init(0);
    pf::picker::initDecoders();
    std::mt19937 rng(seed);
    const std::vector<std::uint8_t> bases[2][2] = {{encode(false, 64, 48), encode(false, 300, 7)},
                                                   {encode(true, 64, 48), encode(true, 300, 7)}};
    constexpr double HANG_MS = 10000;
    std::atomic<long> started{0}, finished{0};
    std::atomic<bool> done{false};
    // Watchdog: a case that never ends is a hang, reported as such.
    std::thread watch([&] {
        long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            long f = finished;
            if (f != last) {
                last = f;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count() >
                       HANG_MS) {
                std::fprintf(stderr, "HANG in case %ld\n", static_cast<long>(started));
                std::fflush(stderr);
                std::_Exit(2);
            }
        }
    });
    int decoded[2] = {0, 0}, refused[2] = {0, 0};
    double slowest = 0;
    for (int fmt = 0; fmt < 2; ++fmt) {
        for (int i = 0; i < cases; ++i) {
            const auto& base = bases[fmt][i % 2];
            const auto& other = bases[(fmt + i) % 2][(i / 2) % 2];
            auto b = mutate(base, other, rng);
            ++started;
            auto t0 = std::chrono::steady_clock::now();
            pf::picker::DecodedImage d = pf::picker::decodeImage(b.data(), b.size());
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++finished;
            if (ms > slowest) slowest = ms;
            if (d.ok) {
                ++decoded[fmt];
                if (!pf::picker::sizeAllowed(d.width, d.height) ||
                    d.rgba.size() != static_cast<std::size_t>(d.width) * d.height) {
                    std::fprintf(stderr, "BAD RESULT in case %d\n", i);
                    return 3;
                }
            } else {
                ++refused[fmt];
            }
        }
    }
    done = true;
    watch.join();
    std::printf("png:  %d cases, %d decoded, %d refused\n", cases, decoded[0], refused[0]);
    std::printf("jpeg: %d cases, %d decoded, %d refused\n", cases, decoded[1], refused[1]);
    std::printf("no crash, no hang; slowest case %.1f ms\n", slowest);
    return 0;
}
