#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include "platform/picker/DecodeJob.h"
#include "platform/picker/DecodeProtocol.h"
#include "platform/picker/ImageDecode.h"
#include "platform/picker/ImageLoader.h"
#include "platform/picker/MediaSource.h"
#include "support/Headless.h"
#include "support/PhotoFiles.h"

namespace fs = std::filesystem;
using namespace pf::picker;
using namespace photo_testing;

namespace {

std::uint32_t halves(int x, int y, int w) { return x < w / 2 ? 0xFF0000 : 0x0000FF; }

class PickerTest : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        initDecoders();
        dir = dataDir / "files";
        fs::create_directories(dir);
    }
    void TearDown() override {
        DecodeJob::useDecoder({});
        ImageLoader::waitAll();
        Headless::TearDown();
    }
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return until(done, [this] { frames(1); }, seconds);
    }
    fs::path put(const std::string& name, const picture_files::Bytes& b) {
        writeBytes(dir / name, b);
        return dir / name;
    }
    // Loads a file with a plan; true when it loaded. ms: how long until the notice.
    bool loadFile(ImageLoader& l, const fs::path& f, double* ms = nullptr) {
        bool done = false, failed = false;
        l.onComplete = [&] { done = true; };
        l.onError = [&] { failed = true; };
        auto t0 = std::chrono::steady_clock::now();
        l.load({f.string(), true});
        EXPECT_FALSE(done || failed) << "a notice before a later frame";
        EXPECT_TRUE(waitFor([&] { return done || failed; })) << f;
        if (ms) *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        l.onComplete = nullptr;
        l.onError = nullptr;
        return done;
    }
    fs::path dir;
};

std::uint32_t rgbAt(const DecodedImage& d, int x, int y) {
    std::uint8_t b[4];
    std::memcpy(b, &d.rgba[static_cast<std::size_t>(y) * d.width + x], 4);
    return (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
}

bool reddish(std::uint32_t c) { return (c >> 16) > 0xC0 && (c & 0xFF) < 0x40; }
bool bluish(std::uint32_t c) { return (c & 0xFF) > 0xC0 && (c >> 16) < 0x40; }

}  // namespace

TEST_F(PickerTest, HeaderSizesOfEveryOfferedFormat) {
    ASSERT_TRUE(writePng(dir / "a.png", 37, 21, [](int, int) { return 0x123456; }));
    ASSERT_TRUE(writeJpeg(dir / "a.jpg", 40, 23, [](int, int) { return 0x123456; }));
    SDL_Surface* s = paint(19, 11, [](int, int) { return 0x00FF00; });
    ASSERT_EQ(SDL_SaveBMP(s, (dir / "a.bmp").c_str()), 0);
    SDL_FreeSurface(s);
    struct Case {
        const char* file;
        ImageFormat format;
        int w, h;
    } cases[] = {{"a.png", ImageFormat::Png, 37, 21}, {"a.jpg", ImageFormat::Jpeg, 40, 23}, {"a.bmp", ImageFormat::Bmp, 19, 11}};
    for (auto& c : cases) {
        auto bytes = readBytes(dir / c.file);
        ImageHeader h;
        ASSERT_TRUE(readImageHeader(bytes.data(), bytes.size(), h)) << c.file;
        EXPECT_EQ(h.format, c.format) << c.file;
        EXPECT_EQ(h.width, c.w) << c.file;
        EXPECT_EQ(h.height, c.h) << c.file;
        DecodedImage d = decodeImage(bytes.data(), bytes.size());
        EXPECT_TRUE(d.ok) << c.file << " " << d.error;
        EXPECT_EQ(d.width, c.w);
    }
    // A GIF's decoded size is its first image's.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0,
                                     0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 7, 0, 5, 0, 0};
    ImageHeader g;
    ASSERT_TRUE(readImageHeader(gif.data(), gif.size(), g));
    EXPECT_EQ(g.format, ImageFormat::Gif);
    EXPECT_EQ(g.width, 7);
    EXPECT_EQ(g.height, 5);
    const char* text = "just some text, not a picture";
    EXPECT_FALSE(readImageHeader(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text), g));
}

// Sizes are judged from the header alone: a picture past the limits is never decoded.
TEST_F(PickerTest, OversizedHeadersAreRefusedBeforeDecoding) {
    ASSERT_TRUE(writePng(dir / "s.png", 8, 8, [](int, int) { return 0x808080; }));
    auto base = readBytes(dir / "s.png");
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        auto b = base;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        return b;  // the CRC no longer matches, which matters only to a decoder
    };
    struct Case {
        std::uint32_t w, h;
        bool allowed;
    } cases[] = {{16384, 3051, true}, {16385, 10, false}, {10, 16385, false},
                 {8000, 6250, true}, {8000, 6251, false}, {70000, 70000, false}, {0xFFFFFFFF, 1, false}};
    for (auto& c : cases) {
        EXPECT_EQ(sizeAllowed(c.w, c.h), c.allowed) << c.w << "x" << c.h;
        if (!c.allowed) {
            auto b = withSize(c.w, c.h);
            DecodedImage d = decodeImage(b.data(), b.size());
            EXPECT_FALSE(d.ok);
            EXPECT_TRUE(d.error == "picture too large" || d.error == "not a picture") << d.error;
        }
    }
}

TEST_F(PickerTest, OrientationTurnsPixelsUpright) {
    // 3 x 2 stored: a b c / d e f
    const std::vector<std::uint32_t> px = {1, 2, 3, 4, 5, 6};
    struct Case {
        int o, w, h;
        std::vector<std::uint32_t> out;
    } cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (auto& c : cases) {
        auto p = px;
        int w = 3, h = 2;
        applyOrientation(p, w, h, c.o);
        EXPECT_EQ(w, c.w) << c.o;
        EXPECT_EQ(h, c.h) << c.o;
        EXPECT_EQ(p, c.out) << "orientation " << c.o;
    }
}

// A phone photo held sideways (orientation 6) comes out upright: its left half is on top.
TEST_F(PickerTest, PhonePhotoIsShownUpright) {
    ASSERT_TRUE(writeJpeg(dir / "side.jpg", 64, 32, [](int x, int y) { return halves(x, y, 64); }));
    auto rotated = withOrientation(readBytes(dir / "side.jpg"), 6);
    EXPECT_EQ(jpegOrientation(rotated.data(), rotated.size()), 6);
    DecodedImage d = decodeImage(rotated.data(), rotated.size());
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, 32);
    EXPECT_EQ(d.height, 64);
    EXPECT_TRUE(reddish(rgbAt(d, 16, 8)));
    EXPECT_TRUE(bluish(rgbAt(d, 16, 56)));
}

TEST_F(PickerTest, TruncatedAndMutatedFilesNeverCrash) {
    ASSERT_TRUE(writePng(dir / "f.png", 48, 40, [](int x, int y) { return (x * 5) << 16 | (y * 6) << 8 | 0x40; }));
    ASSERT_TRUE(writeJpeg(dir / "f.jpg", 48, 40, [](int x, int y) { return (x * 5) << 16 | (y * 6) << 8 | 0x40; }));
    std::mt19937 rng(7);
    int decoded = 0, refused = 0;
    for (const char* f : {"f.png", "f.jpg"}) {
        auto base = readBytes(dir / f);
        for (int i = 0; i < 300; ++i) {
            auto b = base;
            switch (i % 3) {
                case 0: b.resize(rng() % b.size()); break;  // truncated
                case 1:
                    for (int k = 0; k < 1 + static_cast<int>(rng() % 8); ++k) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
                    break;
                case 2: b[2 + rng() % 30] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;  // header bits
            }
            DecodedImage d = decodeImage(b.data(), b.size());
            if (d.ok) {
                ++decoded;
                EXPECT_TRUE(sizeAllowed(d.width, d.height));
                EXPECT_EQ(d.rgba.size(), static_cast<std::size_t>(d.width) * d.height);
            } else {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0);
}

// Browsing runs the desktop's chooser as its own process: frames go on while it is open, the
// chosen path comes back as data, and the chooser starts in the pictures folder.
TEST_F(PickerTest, ChooserAnswersOnALaterFrame) {
    StandInChooser chooser(dataDir / "bin");
    fs::create_directories(chooser.dir() / "Bilder");
    std::ofstream(chooser.dir() / ".config-user-dirs") << "";
    fs::create_directories(chooser.dir() / ".config");
    std::ofstream(chooser.dir() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    unsetenv("XDG_CONFIG_HOME");
    // A name a shell would act on arrives untouched and runs nothing.
    fs::path odd = dir / "$(touch pwned); `id` 'x'.png";
    ASSERT_TRUE(writePng(odd, 4, 4, [](int, int) { return 0; }));
    chooser.answerFile(odd);
    chooser.setDelay(0.2);
    ASSERT_TRUE(MediaSource::isSupported());
    MediaSource ms;
    std::optional<std::string> chosen;
    bool cancelled = false;
    ms.onSelect = [&](const MediaPromise& p) { chosen = p.path; EXPECT_TRUE(p.isAsync); };
    ms.onCancel = [&] { cancelled = true; };
    ASSERT_TRUE(ms.browseForImage());
    EXPECT_FALSE(ms.browseForImage());  // one chooser at a time
    long before = app->frameCount();
    ASSERT_TRUE(waitFor([&] { return chosen.has_value(); }));
    EXPECT_GT(app->frameCount() - before, 3);
    EXPECT_EQ(*chosen, odd.string());
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    auto args = chooser.lastArgs();
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], "--file-selection");
    EXPECT_EQ(args[1], "--filename=" + (chooser.dir() / "Bilder").string() + "/");
    EXPECT_NE(args[2].find("*.jpg"), std::string::npos);
    EXPECT_NE(args[2].find("*.png"), std::string::npos);

    chooser.answerCancel();
    chooser.setDelay(0);
    chosen.reset();
    ASSERT_TRUE(ms.browseForImage());
    ASSERT_TRUE(waitFor([&] { return cancelled; }));
    EXPECT_FALSE(chosen.has_value());
}

TEST_F(PickerTest, KdialogServesWhenZenityIsMissing) {
    StandInChooser chooser(dataDir / "kbin", "kdialog");
    chooser.answerFile("/tmp/some.png");
    Chooser c = findChooser();
    EXPECT_TRUE(c.kdialog);
    MediaSource ms;
    std::string chosen;
    ms.onSelect = [&](const MediaPromise& p) { chosen = p.path; };
    ASSERT_TRUE(ms.browseForImage());
    ASSERT_TRUE(waitFor([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, "/tmp/some.png");
    auto args = chooser.lastArgs();
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], "--getopenfilename");
}

TEST_F(PickerTest, NoChooserMeansNoBrowsing) {
    NoChooser none(dataDir / "empty");
    EXPECT_FALSE(MediaSource::isSupported());
    MediaSource ms;
    EXPECT_FALSE(ms.browseForImage());
}

// A picker left while its chooser is open closes the chooser instead of leaving it behind.
TEST_F(PickerTest, LeavingWhileBrowsingClosesTheChooser) {
    StandInChooser chooser(dataDir / "bin");
    chooser.setDelay(30);
    auto ms = std::make_unique<MediaSource>();
    bool called = false;
    ms->onSelect = [&](const MediaPromise&) { called = true; };
    ms->onCancel = [&] { called = true; };
    ASSERT_TRUE(ms->browseForImage());
    int pid = 0;
    ASSERT_TRUE(waitFor([&] { return (pid = chooser.lastPid()) > 0; }));
    auto t0 = std::chrono::steady_clock::now();
    ms.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // Nothing of the chooser's process group is left (its sleep included).
    EXPECT_TRUE(until([&] { return ::kill(-pid, 0) != 0 && errno == ESRCH; }, [] {}, 2));
    frames(5);
    EXPECT_FALSE(called);
}

TEST_F(PickerTest, LoaderDeliversOnTheFrameThread) {
    ASSERT_TRUE(writePng(dir / "ok.png", 1200, 700, [](int x, int y) { return x < 600 ? 0x102030 : 0xA0B0C0; }));
    std::ofstream(dir / "bad.png") << "this is not a picture at all";
    ImageLoader loader;
    int done = 0, failed = 0;
    loader.onComplete = [&] { ++done; };
    loader.onError = [&] { ++failed; };
    loader.load({(dir / "ok.png").string(), true});
    EXPECT_EQ(done, 0);  // never before a later frame
    ASSERT_TRUE(waitFor([&] { return done + failed > 0; }));
    ASSERT_EQ(done, 1);
    ASSERT_TRUE(loader.content());
    EXPECT_EQ(loader.content()->naturalWidth(), 1200);
    EXPECT_EQ(loader.content()->naturalHeight(), 700);
    EXPECT_EQ(loader.content()->getPixel(10, 10), 0x102030u);
    EXPECT_EQ(loader.content()->getPixel(1199, 699), 0xA0B0C0u);
    EXPECT_EQ(loader.content()->getPixel(1200, 0), 0u);
    EXPECT_LE(loader.content()->preview()->width(), PREVIEW_W);
    EXPECT_DOUBLE_EQ(loader.content()->width(), 1200);

    for (const char* f : {"bad.png", "missing.png"}) {
        ImageLoader l2;
        bool err = false, ok = false;
        l2.onComplete = [&] { ok = true; };
        l2.onError = [&] { err = true; };
        l2.load({(dir / f).string(), true});
        ASSERT_TRUE(waitFor([&] { return err || ok; })) << f;
        EXPECT_TRUE(err) << f;
        EXPECT_FALSE(l2.content());
    }
}

TEST_F(PickerTest, LoaderGoneBeforeTheLoadEndsSendsNothing) {
    ASSERT_TRUE(writePng(dir / "big.png", 3000, 2000, [](int x, int y) { return (x ^ y) & 0xFFFFFF; }));
    bool called = false;
    {
        ImageLoader loader;
        loader.onComplete = [&] { called = true; };
        loader.onError = [&] { called = true; };
        loader.load({(dir / "big.png").string(), true});
        frames(1);
    }
    ImageLoader::waitAll();
    frames(5);
    EXPECT_FALSE(called);
}

namespace {

namespace pfiles = picture_files;

// Colours every lossless format keeps exactly (GIF's too), changing every few pixels.
std::uint32_t tiles(int x, int y) { return pfiles::gifColour((x / 7 + y / 5 * 3) & 255); }

SamplePlan testPlan(int, int) {
    return {{0, 5, 640, 1299}, {0, 333, 899}, {{77, 88}, {150, -20}, {1299, 899}}};
}

// "Max cpu time  5  6  seconds": the soft and hard values of a limit of a process.
std::pair<std::string, std::string> limitOf(int pid, const std::string& label) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(label, 0) != 0) continue;
        std::istringstream rest(line.substr(label.size()));
        std::string soft, hard;
        rest >> soft >> hard;
        return {soft, hard};
    }
    return {};
}

// What a process has mapped ("VmSize:  123456 kB"), in bytes.
unsigned long long addressSpaceOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;
    return 0;
}

}  // namespace

// Every offered format through the decoder process: the upright size, the kept pixels exact
// where the format is lossless (and 0 outside the photo), any other pixel from the copy that
// is drawn, which is the stage's size at most.
TEST_F(PickerTest, EveryFormatLoadsThroughTheDecoder) {
    struct Case {
        const char* name;
        pfiles::Bytes bytes;
        bool exact;
    } cases[] = {
        {"t.png", pfiles::png(1300, 900, tiles), true},
        {"t.gif", pfiles::gif(1300, 900, tiles), true},
        {"t.bmp", pfiles::bmp(1300, 900, tiles), true},
        {"t.webp", pfiles::webp(1300, 900, tiles, true), true},
        {"h.webp", pfiles::webp(1300, 900, [](int x, int y) { return halves(x, y, 1300); }), false},
        {"h.jpg", pfiles::jpeg(1300, 900, [](int x, int y) { return halves(x, y, 1300); }), false},
        {"hp.jpg", pfiles::jpeg(1300, 900, [](int x, int y) { return halves(x, y, 1300); }, 90, true), false},
    };
    for (auto& c : cases) {
        ImageLoader l;
        l.samples = testPlan;
        ASSERT_TRUE(loadFile(l, put(c.name, c.bytes))) << c.name << ": " << l.error();
        const auto& p = l.content();
        EXPECT_EQ(p->naturalWidth(), 1300) << c.name;
        EXPECT_EQ(p->naturalHeight(), 900) << c.name;
        EXPECT_EQ(p->preview()->width(), 800) << c.name;
        EXPECT_EQ(p->preview()->height(), 450) << c.name;
        EXPECT_EQ(p->getPixel(150, -20), 0u) << c.name;
        if (c.exact) {
            SamplePlan plan = testPlan(0, 0);
            for (int y : plan.rows)
                for (int x : plan.columns) EXPECT_EQ(p->getPixel(x, y), tiles(x, y)) << c.name << " " << x << "," << y;
            EXPECT_EQ(p->getPixel(77, 88), tiles(77, 88)) << c.name;
            EXPECT_EQ(p->getPixel(1299, 899), tiles(1299, 899)) << c.name;
        } else {
            EXPECT_TRUE(reddish(p->getPixel(5, 333))) << c.name;
            EXPECT_TRUE(bluish(p->getPixel(1299, 333))) << c.name;
            EXPECT_TRUE(reddish(p->getPixel(300, 600))) << c.name;  // not kept: from the drawn copy
            EXPECT_TRUE(bluish(p->getPixel(1000, 100))) << c.name;
        }
    }
}

// The files that once crashed or stalled the game are refused, each well within the deadline:
// the cheap checks stop the PNG whose chunk claims 2 GB and the JPEG of 1000 empty scans
// before a decoder sees them, and giflib refuses the GIF that took SDL_image down.
TEST_F(PickerTest, HostileFilesAreRefusedQuickly) {
    const auto progressive = pfiles::jpeg(1200, 800, [](int x, int y) { return halves(x, y, 1200); }, 80, true);
    struct Check {
        const char* name;
        pfiles::Bytes bytes;
        bool refusedUnseen;
    } checks[] = {
        {"huge.png", pfiles::pngWithHugeChunk(), true},
        {"scans1000.jpg", pfiles::withEmptyScans(progressive, 1000), true},
        {"scans240.jpg", pfiles::withEmptyScans(progressive, 240), false},
        {"progressive.jpg", progressive, false},
        {"lzw7.gif", pfiles::gifThatCrashedSdlImage(), false},
    };
    for (auto& c : checks) {
        ImageHeader h;
        ASSERT_TRUE(readImageHeader(c.bytes.data(), c.bytes.size(), h)) << c.name;
        EXPECT_EQ(!structureProblem(c.bytes.data(), c.bytes.size(), h).empty(), c.refusedUnseen) << c.name;
    }
    // Decoded here too, giflib reads the GIF without harm.
    auto gif = pfiles::gifThatCrashedSdlImage();
    EXPECT_FALSE(decodeImage(gif.data(), gif.size()).ok);
    for (const char* name : {"huge.png", "scans1000.jpg", "lzw7.gif"}) {
        const auto& c = *std::find_if(std::begin(checks), std::end(checks), [&](const Check& k) { return k.name == std::string(name); });
        ImageLoader l;
        double ms = 0;
        EXPECT_FALSE(loadFile(l, put(c.name, c.bytes), &ms)) << name;
        EXPECT_EQ(l.content(), nullptr);
        EXPECT_EQ(l.error().find("signal"), std::string::npos) << name << ": " << l.error();
        EXPECT_LT(ms, protocol::DEADLINE_MS / 5) << name;
    }
}

// Scans are counted as the decoder finds them: bytes between segments that are not a marker are
// skipped up to the next 0xFF, so are fill bytes, stuffed bytes and restart markers, and a
// segment's contents are skipped by its length. Each file has the most scans allowed, or one
// more; past the limit, a stray byte before the second scan cannot make a large picture that
// decodes for seconds load.
TEST_F(PickerTest, JpegScansAreCountedAsTheDecoderFindsThem) {
    const auto paint = [](int x, int y) { return halves(x, y, 320); };
    const auto progressive = pfiles::jpeg(320, 200, paint, 80, true);
    const auto atSecondScan = [](pfiles::Bytes stray) {
        return [stray](const pfiles::Bytes& j) { return pfiles::withBytesAtScan(j, 1, stray); };
    };
    const auto strayZero = atSecondScan({0x00});
    struct Case {
        const char* name;
        pfiles::Bytes base;
        std::function<pfiles::Bytes(const pfiles::Bytes&)> harm;
    } cases[] = {
        {"baseline", pfiles::jpeg(320, 200, paint), nullptr},
        {"progressive", progressive, nullptr},
        {"restart markers", pfiles::jpeg(320, 200, paint, 80, true, 1), nullptr},
        {"segments that hold marker-like bytes", progressive,
         [](const pfiles::Bytes& j) {
             auto com = pfiles::withSegment(j, 0xFE, {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00});
             return pfiles::withSegment(com, 0xE2, {0xFF, 0xD9, 0xFF, 0x00});
         }},
        {"a stray 0x00 before the second scan", progressive, strayZero},
        {"stray bytes before the second scan", progressive, atSecondScan({0x00, 0xDA, 0x00, 0x08, 0xD9, 0x01, 0xC4})},
        {"a stray byte and fill bytes", progressive, atSecondScan({0x00, 0xFF, 0xFF})},
        {"a stuffed zero between segments", progressive, atSecondScan({0xFF, 0x00})},
        {"a stuffed 0xFF after a fill byte in coded data", progressive,
         [](const pfiles::Bytes& j) { return pfiles::withBytesAtScan(j, 1, {0xFF, 0xFF, 0x00, 0x7F, 0xF0}, true); }},
    };
    for (auto& c : cases) {
        const int real = static_cast<int>(pfiles::scanStarts(c.base).size());
        for (int extra : {0, 1}) {
            auto bytes = pfiles::withEmptyScans(c.base, MAX_JPEG_SCANS - real + extra);
            if (c.harm) bytes = c.harm(bytes);
            ImageHeader h;
            ASSERT_TRUE(readImageHeader(bytes.data(), bytes.size(), h)) << c.name;
            EXPECT_EQ(structureProblem(bytes.data(), bytes.size(), h), extra ? "too many scans" : "")
                << c.name << ", " << MAX_JPEG_SCANS + extra << " scans";
        }
    }
    // Within the limit, the decoder reads on past a stray byte: such a file loads.
    ImageLoader within;
    EXPECT_TRUE(loadFile(within, put("stray.jpg", strayZero(pfiles::withEmptyScans(progressive, 200)))))
        << within.error();
    // 49 megapixels: 1000 empty scans take its decoder over 3 s, and 5000 the whole deadline.
    const auto large =
        pfiles::jpeg(7000, 7000, [](int x, int y) { return (x / 100 + y / 100) & 1 ? 0x90C0F0 : 0x203010; }, 75, true);
    for (int empty : {1000, 5000}) {
        ImageLoader l;
        double ms = 0;
        EXPECT_FALSE(loadFile(l, put("large.jpg", strayZero(pfiles::withEmptyScans(large, empty))), &ms)) << empty;
        EXPECT_LT(ms, 1000) << empty << " empty scans";
    }
}

// Only a whole path to a plain file is decoded: a name with a line break in it is refused
// even where a picture has that very name (the chooser could not have delivered it whole), and
// so are a FIFO (never opened, so nothing blocks), a folder and a missing file.
TEST_F(PickerTest, OnlyAWholePathToAPlainFileLoads) {
    auto good = pfiles::png(1100, 700, tiles);
    put("a.png", good);
    put("a.png\nb.png", good);
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png");
    ImageLoader l;
    ASSERT_TRUE(loadFile(l, dir / "a.png"));
    for (const char* name : {"a.png\nb.png", "fifo.png", "folder.png", "gone.png"}) {
        ImageLoader bad;
        double ms = 0;
        EXPECT_FALSE(loadFile(bad, dir / name, &ms)) << name;
        EXPECT_LT(ms, 1000) << name;
    }
}

// The decoder runs in a process group of its own under its limits; a dropped job kills it at
// once, without waiting, and a new job ends the one before.
TEST_F(PickerTest, DecoderRunsUnderLimitsAndDiesWithItsJob) {
    auto f = put("p.png", pfiles::png(1200, 700, tiles));
    auto job = std::make_unique<DecodeJob>(f.string(), nullptr);
    const int pid = job->pid();
    ASSERT_GT(pid, 0);
    // Never polled, it waits for its plan once decoded: time enough to read its limits, once
    // the last one it sets is there.
    ASSERT_TRUE(until([&] { return limitOf(pid, "Max cpu time").first == std::to_string(protocol::CPU_SECONDS); }, [] {}, 5));
    EXPECT_EQ(limitOf(pid, "Max cpu time").second, std::to_string(protocol::CPU_SECONDS + 1));
    // Under a sanitizer the budget sits on top of the sanitizer's own terabytes: either way the
    // decoder may grow by no more than that from what it holds now.
    const std::string as = limitOf(pid, "Max address space").first;
    if (!protocol::SANITIZED) EXPECT_EQ(as, std::to_string(protocol::MEMORY_BYTES));
    ASSERT_TRUE(!as.empty() && as != "unlimited") << as;
    const unsigned long long held = addressSpaceOf(pid);
    EXPECT_GT(std::stoull(as), held);
    EXPECT_LE(std::stoull(as) - held, protocol::MEMORY_BYTES + protocol::SANITIZER_BYTES);
    EXPECT_EQ(limitOf(pid, "Max file size").first, std::to_string(protocol::OUTPUT_BYTES));
    EXPECT_EQ(limitOf(pid, "Max core file size").first, "0");
    EXPECT_EQ(::getpgid(pid), pid);
    auto t0 = std::chrono::steady_clock::now();
    job.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    EXPECT_TRUE(until([&] { return processGone(pid); }, [] {}, 2));

    DecodeJob first(f.string(), nullptr);
    DecodeJob second(f.string(), nullptr);
    EXPECT_EQ(first.state(), DecodeJob::State::Failed);
    EXPECT_EQ(first.pid(), -1);
    EXPECT_TRUE(until([&] { return runningDecoders() == 1; }, [] {}, 2));
    EXPECT_TRUE(until([&] { return second.poll() != DecodeJob::State::Running; }, [] {}, 5));
    EXPECT_EQ(second.state(), DecodeJob::State::Done) << second.error();
}

// Whatever the decoder does (dies of a signal, never answers, leaves before it takes the
// game's plan) the load fails within the deadline, the game lives on, and nothing of the
// decoder's group is left.
TEST_F(PickerTest, ADecoderThatCrashesOrStallsIsAFailedLoad) {
    auto f = put("p.png", pfiles::png(1200, 700, tiles));
    struct Case {
        const char* script;
        std::string error;
        double minMs, maxMs;
        bool goneBeforePoll;
    } cases[] = {
        {"kill -SEGV $$", "decoder ended by signal 11", 0, 1000, false},
        {"/bin/sleep 30", "took too long", protocol::DEADLINE_MS - 100, protocol::DEADLINE_MS + 1000, false},
        // A size (1200 x 700), then gone: the plan is sent to nobody.
        {"printf 'DRPD\\260\\004\\000\\000\\274\\002\\000\\000'", "incomplete answer", 0, 1000, true},
    };
    for (auto& c : cases) {
        const fs::path exe = dir / "stand-in-decoder";
        std::ofstream(exe) << "#!/bin/sh\n" << c.script << "\n";
        ::chmod(exe.c_str(), 0755);
        DecodeJob::useDecoder(exe);
        auto t0 = std::chrono::steady_clock::now();
        DecodeJob job(f.string(), nullptr);
        const int pid = job.pid();
        ASSERT_GT(pid, 0);
        if (c.goneBeforePoll) ASSERT_TRUE(until([&] { return processGone(pid); }, [] {}, 2));
        ASSERT_TRUE(until([&] { return job.poll() != DecodeJob::State::Running; }, [] {}, 10)) << c.script;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_EQ(job.state(), DecodeJob::State::Failed);
        EXPECT_EQ(job.error(), c.error) << c.script;
        EXPECT_GE(ms, c.minMs) << c.script;
        EXPECT_LE(ms, c.maxMs) << c.script;
        DecodeJob::reapAll();
        EXPECT_TRUE(until([&] { return ::kill(-pid, 0) != 0 && errno == ESRCH; }, [] {}, 2)) << c.script;
    }
}
