// Checks the shipped sounds and music files: readable by the mixer, audible, not clipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(DROVETTA_SOURCE_DIR) / "assets";

// A file that cannot be opened yields an empty vector, which parseWav() then reports as not being
// a WAVE file.
std::vector<unsigned char> readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Built byte by byte, so the host's byte order does not matter. The top byte is widened first
// because shifting it as an int could reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Wav {
    std::string error;  // empty when the file parsed
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> pcm;  // interleaved
    // pcm counts samples of all channels together: 88200 samples in stereo at 44100 make 1 second.
    // With no channels the length is 0.
    double seconds() const { return channels ? double(pcm.size()) / channels / rate : 0.0; }
};

// Walks the chunks in whatever order they come and skips unknown ones. Problems are reported
// through error, and an early return can leave the other fields partly filled, so check error
// first.
Wav parseWav(const fs::path& p) {
    Wav w;
    auto b = readAll(p);
    // The length test comes first so that both comparisons stay inside the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    // The RIFF size leaves out its own 8-byte header, hence the + 8. Extra bytes after the
    // declared end are accepted.
    if (le32(b.data() + 4) + 8 > b.size()) { w.error = "RIFF size runs past the end of the file"; return w; }
    bool haveFmt = false, haveData = false;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const unsigned char* c = b.data() + pos;
        uint32_t size = le32(c + 4);
        if (pos + 8 + size > b.size()) { w.error = "chunk runs past the end of the file"; return w; }
        // A fmt chunk under 16 bytes is passed over, and the file then ends up reported as having
        // none.
        if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
            w.format = le16(c + 8);
            w.channels = le16(c + 10);
            w.rate = static_cast<int>(le32(c + 12));
            w.bits = le16(c + 22);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Samples are read as 16-bit whatever the fmt chunk says; the mixer-rate test checks
            // bits separately. An odd last byte is dropped.
            w.pcm.resize(size / 2);
            for (size_t i = 0; i < w.pcm.size(); ++i) w.pcm[i] = static_cast<int16_t>(le16(c + 8 + 2 * i));
            haveData = true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFmt) w.error = "no fmt chunk";
    else if (!haveData) w.error = "no data chunk";
    return w;
}

// Peak and mean of a stretch of samples, as fractions of full scale.
struct Level { double peak = 0, mean = 0; };
// from is an index into the interleaved samples, not a frame number or a time. At or past the end,
// both results stay 0.
Level level(const Wav& w, size_t from = 0) {
    Level l;
    double sum = 0;
    for (size_t i = from; i < w.pcm.size(); ++i) {
        l.peak = std::max(l.peak, std::abs(double(w.pcm[i])) / 32768.0);
        sum += w.pcm[i] / 32768.0;
    }
    if (w.pcm.size() > from) l.mean = sum / double(w.pcm.size() - from);
    return l;
}

// Gated loudness in dBFS: mean power over half-overlapping 400 ms blocks, leaving out silence
// and blocks 10 dB under the mean, as loudness meters do.
double loudnessDb(const Wav& w) {
    // Needs at least one channel. The calling test makes sure of that by first requiring a length
    // above 0.02 s, which a file without channels cannot have.
    const size_t ch = static_cast<size_t>(w.channels), frames = w.pcm.size() / ch;
    // 17640 frames, which is 400 ms at 44100 Hz only. A shorter sound is measured as a single
    // block of its full length.
    const size_t blk = std::min<size_t>(frames, 44100 * 2 / 5);
    std::vector<double> power;
    // A tail too short for a whole block is left out. The step is at least 1, since half of a
    // one-frame block would be 0 and never advance.
    for (size_t start = 0; blk > 0 && start + blk <= frames; start += std::max<size_t>(1, blk / 2)) {
        double sum = 0;
        for (size_t i = start * ch; i < (start + blk) * ch; ++i) sum += std::pow(w.pcm[i] / 32768.0, 2);
        power.push_back(sum / double(blk * ch));
    }
    auto meanOver = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double p : power)
            if (p >= gate) sum += p, ++n;
        return n ? sum / double(n) : 0.0;
    };
    // The first gate, 1e-7, is -70 dB. With block powers 0.01, 0.01 and 0.0005 the mean is about
    // 0.0068, so the second gate of 0.00068 drops the last block and the result is -20 dB.
    double mean = meanOver(1e-7);
    return mean > 0 ? 10 * std::log10(meanOver(mean / 10)) : -120;
}

Wav loadSound(const std::string& name) { return parseWav(kAssets / "sounds" / (name + ".wav")); }

}  // namespace

TEST(Sounds, EveryWavIsCleanPcmAtTheMixerRate) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        Wav w = parseWav(entry.path());
        // An ASSERT leaves the whole test, so files after the first unreadable one go unchecked in
        // that run.
        ASSERT_EQ(w.error, "");
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2) << w.channels;
        // Also guarantees that pcm is not empty, which front() and back() below rely on.
        ASSERT_GT(w.seconds(), 0.02);
        Level l = level(w);
        EXPECT_NEAR(loudnessDb(w), -20, 1.0) << "every sound at one loudness, the music's too";
        EXPECT_LT(l.peak, 0.98) << "clipped or at full scale";
        EXPECT_LT(std::abs(l.mean), 0.01) << "DC offset";
        // No click when it starts or stops.
        EXPECT_LT(std::abs(w.pcm.front()) / 32768.0, 0.02);
        EXPECT_LT(std::abs(w.pcm.back()) / 32768.0, 0.02);
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0) << "no sounds in assets/sounds";
}

TEST(Sounds, EveryNamedSoundExists) {
    const char* names[] = {
        "SoundLevCl", "EngRevMP3", "CarDoorMP3", "FlyMP3", "SoundBtn1", "SoundBtnCar", "SoundCoin1", "SoundCoin2",
        "SoundCrush1", "SoundCrush2", "SoundCrush4", "SoundStuk", "SoundTuning", "SoundPurchase", "SoundNitro1",
        "SoundJump", "SoundDying", "SoundBoom1", "SoundBoxDes", "SoundDamage5", "SoundDanger1", "SoundGuard",
        "SoundMboom", "SoundMetalB", "SoundUpSpd", "SoundKamen", "SoundKamDes", "SoundPolice1", "SoundPlaner",
        "SoundCanon1", "SoundMonsCar", "SoundDamageGlass"};
    // Looks only for the file; its contents are covered by the test that walks the whole folder.
    for (const char* n : names) EXPECT_TRUE(fs::exists(kAssets / "sounds" / (std::string(n) + ".wav"))) << n;
}

// Each engine hum is replayed after a fixed spacing of the car option clock while the gas is held,
// so it must last about that long: shorter leaves gaps, longer piles up.
TEST(Sounds, EngineHumsLastAboutTheirReplaySpacing) {
    struct Car { int car; const char* sound; double spacing; };
    // Spacings are in seconds. A sound shared by two cars has to suit both: SoundCar10 is listed
    // with 4 and 3, and the 0.5 s tolerance leaves only 3.5 s.
    const Car cars[] = {
        {1, "SoundEngineOld", 5}, {2, "SoundCar02", 4},   {3, "SoundCar3", 3},     {4, "SoundCar4_3", 5},
        {5, "engine.mp3", 3},     {6, "SoundCar6_2", 2},  {7, "SoundCar7", 2},     {8, "SoundCar8_2", 2},
        {9, "SoundCar9", 3},      {10, "SoundCar10", 4},  {11, "SoundCar11", 4},   {12, "SoundCar12_2", 2},
        {13, "SoundCar13_2", 3},  {14, "SoundCar14", 3},  {15, "SoundCar15_1", 3}, {16, "SoundCar16", 2},
        {17, "engine.mp3", 3},    {18, "SoundCar10", 3},  {19, "SoundCar19_2", 5}};
    for (const Car& c : cars) {
        SCOPED_TRACE("car " + std::to_string(c.car) + " " + c.sound);
        // ".wav" is added to every name, so "engine.mp3" here means the file engine.mp3.wav.
        Wav w = loadSound(c.sound);
        ASSERT_EQ(w.error, "");
        EXPECT_NEAR(w.seconds(), c.spacing, 0.5);
        // A hum, not a blip: it keeps sounding into its last quarter.
        size_t q = w.pcm.size() * 3 / 4;
        EXPECT_GT(level(w, q).peak, 0.1);
    }
}

// Some sounds are started part-way in; what follows the offset must still be heard.
TEST(Sounds, SoundsPlayedFromAnOffsetGoOnPastIt) {
    struct Offset { const char* sound; int ms; };
    const Offset offsets[] = {{"SoundNitro1", 100}, {"SoundBoom1", 250}, {"SoundUpSpd", 1000}};
    for (const Offset& o : offsets) {
        SCOPED_TRACE(o.sound);
        Wav w = loadSound(o.sound);
        ASSERT_EQ(w.error, "");
        // Turns milliseconds into an interleaved index: 250 ms is 11025 frames, so 11025 samples
        // in mono and 22050 in stereo.
        size_t from = size_t(o.ms) * 44100 / 1000 * w.channels;
        ASSERT_LT(from + 44100 / 5, w.pcm.size()) << "less than 200 ms left after the offset";
        EXPECT_GT(level(w, from).peak, 0.3);
    }
}

TEST(Music, BothPiecesAreModestMp3Files) {
    for (const char* name : {"muz1.mp3", "muz3.mp3"}) {
        SCOPED_TRACE(name);
        fs::path p = kAssets / name;
        ASSERT_TRUE(fs::exists(p));
        auto b = readAll(p);
        // Keeps the header reads below within the buffer.
        ASSERT_GT(b.size(), 4u);
        bool id3 = std::memcmp(b.data(), "ID3", 3) == 0;
        // An MPEG frame opens with eleven set bits: a full 0xFF byte, then the top three bits of
        // the next. A second byte of 0xFB passes, as 0xFB & 0xE0 is 0xE0.
        bool frame = b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << "neither an ID3 tag nor an MPEG audio frame";
        // 60 to 90 s at a modest bit rate.
        EXPECT_GT(b.size(), 400u * 1024);
        EXPECT_LT(b.size(), 1600u * 1024);
    }
}
