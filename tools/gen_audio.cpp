// Makes every sound effect of the game and the two music pieces from a tiny synthesiser.
//
//   gen-audio [repo-root] [music-dir]
//
// Effects go to <repo-root>/assets/sounds/<Name>.wav (16-bit mono, 44100 Hz). When music-dir is
// given, the music is written there as muz1.wav and muz3.wav (16-bit stereo) for
// tools/gen_audio.sh to encode. All noise is seeded, so a run always gives the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SR = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

using Mono = std::vector<float>;

int samples(double seconds) { return static_cast<int>(std::lround(seconds * SR)); }
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double mtof(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double smooth(double x) { x = clamp01(x); return x * x * (3.0 - 2.0 * x); }

// ---------------------------------------------------------------------------------------------
// Building blocks

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { next(); }
    uint64_t next() {
        s ^= s >> 12; s ^= s << 25; s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bi() { return uni() * 2.0 - 1.0; }                             // [-1, 1)
};

// Band-limited oscillators (polyBLEP) with their own phase.
struct Osc {
    double ph = 0.0;
    explicit Osc(double phase = 0.0) : ph(phase) {}
    static double blep(double t, double dt) {
        if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
        if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
        return 0.0;
    }
    void step(double f) { ph += f / SR; ph -= std::floor(ph); }
    double sine(double f) { double v = std::sin(TAU * ph); step(f); return v; }
    double saw(double f) {
        double dt = std::min(0.5, std::abs(f) / SR);
        double v = 2.0 * ph - 1.0 - blep(ph, dt);
        step(f);
        return v;
    }
    double pulse(double f, double width) {
        double dt = std::min(0.5, std::abs(f) / SR);
        double v = ph < width ? 1.0 : -1.0;
        v += blep(ph, dt);
        double t2 = ph - width; t2 -= std::floor(t2);
        v -= blep(t2, dt);
        step(f);
        return v;
    }
    double tri(double f) { double v = 1.0 - 4.0 * std::abs(ph - 0.5); step(f); return v; }
};

// State-variable filter (trapezoidal); cutoff may change every sample for sweeps.
struct Svf {
    double ic1 = 0, ic2 = 0, lp = 0, bp = 0, hp = 0;
    void run(double x, double fc, double q) {
        fc = std::clamp(fc, 10.0, SR * 0.45);
        double g = std::tan(PI * fc / SR), k = 1.0 / std::max(0.3, q);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1; ic2 = 2 * v2 - ic2;
        lp = v2; bp = v1; hp = x - k * v1 - v2;
    }
    double low(double x, double fc, double q = 0.707) { run(x, fc, q); return lp; }
    double band(double x, double fc, double q = 1.0) { run(x, fc, q); return bp; }
    double high(double x, double fc, double q = 0.707) { run(x, fc, q); return hp; }
};

double expEnv(double t, double rate) { return t < 0 ? 0.0 : std::exp(-t * rate); }
// Attack then exponential decay.
double hitEnv(double t, double attack, double rate) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * rate);
}
// Linear attack, hold, linear release.
double ahr(double t, double a, double h, double r) {
    if (t < 0) return 0.0;
    if (t < a) return t / a;
    if (t < a + h) return 1.0;
    if (t < a + h + r) return 1.0 - (t - a - h) / r;
    return 0.0;
}

// A struck metal or glass body: a few inharmonic partials, higher ones dying faster.
double bell(double t, double f, const std::vector<double>& ratios, double decay) {
    if (t < 0) return 0.0;
    double v = 0.0, amp = 1.0;
    for (size_t i = 0; i < ratios.size(); ++i) {
        v += amp * std::sin(TAU * f * ratios[i] * t) * std::exp(-t * decay * (1.0 + 0.8 * i));
        amp *= 0.62;
    }
    return v;
}

void addAt(Mono& dst, const Mono& src, double atSec, double gain = 1.0) {
    int off = samples(atSec);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += static_cast<float>(src[i] * gain);
}

// Freeverb-style room: parallel damped combs into series allpasses.
struct Reverb {
    struct Comb { std::vector<float> b; size_t i = 0; float store = 0; };
    struct Allpass { std::vector<float> b; size_t i = 0; };
    std::vector<Comb> combs;
    std::vector<Allpass> aps;
    float feedback, damp;
    Reverb(double size, double damping, int spread = 0) {
        static const int cl[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int al[] = {556, 441, 341, 225};
        for (int l : cl) { Comb c; c.b.assign(l + spread, 0.f); combs.push_back(c); }
        for (int l : al) { Allpass a; a.b.assign(l + spread, 0.f); aps.push_back(a); }
        feedback = static_cast<float>(0.7 + 0.28 * size);
        damp = static_cast<float>(damping);
    }
    float run(float x) {
        float in = x * 0.015f, out = 0.f;
        for (auto& c : combs) {
            float y = c.b[c.i];
            c.store = y * (1 - damp) + c.store * damp;
            c.b[c.i] = in + c.store * feedback;
            c.i = (c.i + 1) % c.b.size();
            out += y;
        }
        for (auto& a : aps) {
            float y = a.b[a.i];
            a.b[a.i] = out + y * 0.5f;
            a.i = (a.i + 1) % a.b.size();
            out = y - out;
        }
        return out;
    }
};

// Adds a room to a mono sound, extending it by `tail` seconds.
void addRoom(Mono& m, double size, double wet, double tail) {
    m.resize(m.size() + samples(tail), 0.f);
    Reverb rv(size, 0.4);
    for (float& v : m) v = static_cast<float>(v + wet * rv.run(v));
}

void addEcho(Mono& m, double delay, double feedback, double mix) {
    size_t d = samples(delay);
    Mono out = m;
    for (size_t i = d; i < out.size(); ++i) out[i] += static_cast<float>(feedback * out[i - d]);
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(m[i] * (1 - mix) + out[i] * mix);
}

// Makes a sound ready to ship: no DC, no click at either end, peak at -3 dBFS.
void finish(Mono& m, double fadeIn = 0.003, double fadeOut = 0.02, double peakDb = -3.0) {
    // DC blocker (about 10 Hz).
    double prevX = 0, prevY = 0, r = 1.0 - TAU * 10.0 / SR;
    for (float& v : m) {
        double y = v - prevX + r * prevY;
        prevX = v; prevY = y; v = static_cast<float>(y);
    }
    int fi = samples(fadeIn), fo = samples(fadeOut), n = static_cast<int>(m.size());
    for (int i = 0; i < std::min(fi, n); ++i) m[i] *= static_cast<float>(double(i) / fi);
    for (int i = 0; i < std::min(fo, n); ++i) m[n - 1 - i] *= static_cast<float>(double(i) / fo);
    float peak = 0.f;
    for (float v : m) peak = std::max(peak, std::abs(v));
    if (peak > 0) {
        float g = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
        for (float& v : m) v *= g;
    }
}

bool writeWav(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v & 0xFF)); f.put(static_cast<char>(v >> 8)); };
    uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(static_cast<uint16_t>(channels)); u32(SR);
    u32(SR * channels * 2); u16(static_cast<uint16_t>(channels * 2)); u16(16);
    f.write("data", 4); u32(dataBytes);
    for (float v : interleaved) {
        long s = std::lround(std::clamp(v, -1.f, 1.f) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return static_cast<bool>(f);
}

// Renders `seconds` of sound from a per-sample function of time.
Mono render(double seconds, const std::function<double(double)>& fn) {
    Mono m(samples(seconds));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(fn(double(i) / SR));
    return m;
}

// ---------------------------------------------------------------------------------------------
// Short effects

Mono thump(double seconds, double fHigh, double fLow, double sweepRate, double decay) {
    Osc o;
    return render(seconds, [&](double t) {
        double f = fLow + (fHigh - fLow) * std::exp(-t * sweepRate);
        return o.sine(f) * hitEnv(t, 0.002, decay);
    });
}

Mono noiseBurst(uint64_t seed, double seconds, double fcStart, double fcEnd, double q, double decay,
                bool band = false) {
    Rng rng(seed);
    Svf s;
    return render(seconds, [&](double t) {
        double fc = fcEnd + (fcStart - fcEnd) * std::exp(-t * 6.0 / seconds);
        double x = rng.bi();
        double y = band ? s.band(x, fc, q) : s.low(x, fc, q);
        return y * hitEnv(t, 0.001, decay);
    });
}

// A click of a UI button: a short tuned blip over a tiny noise tick.
Mono uiClick(uint64_t seed, double seconds, double f1, double f2, double tone) {
    Rng rng(seed);
    Osc a, b;
    Svf s;
    return render(seconds, [&](double t) {
        double f = f2 + (f1 - f2) * std::exp(-t * 60.0);
        double blip = (a.sine(f) + 0.3 * b.sine(f * 2.01)) * hitEnv(t, 0.0015, 45.0);
        double tick = s.band(rng.bi(), 3500.0, 1.2) * expEnv(t, 400.0);
        return tone * blip + 1.5 * tick;
    });
}

Mono soundLevCl() {
    Mono m = uiClick(11, 0.075, 2200.0, 1600.0, 1.0);
    finish(m, 0.001, 0.01);
    return m;
}

Mono soundBtnCar() {
    // Woody "tock": pitch falls quickly, with a hollow second partial.
    Rng rng(12);
    Osc a, b;
    Svf s;
    Mono m = render(0.1, [&](double t) {
        double f = 700.0 + 500.0 * std::exp(-t * 90.0);
        double body = (a.sine(f) + 0.35 * b.sine(f * 2.76)) * hitEnv(t, 0.001, 38.0);
        double tick = s.band(rng.bi(), 2400.0, 2.0) * expEnv(t, 300.0);
        return body + 1.2 * tick;
    });
    finish(m, 0.001, 0.012);
    return m;
}

Mono soundBtn1() {
    Mono m = uiClick(13, 0.06, 1500.0, 1100.0, 0.8);
    finish(m, 0.001, 0.01);
    return m;
}

Mono coinDing(double f, double seconds) {
    Osc sq;
    return render(seconds, [&](double t) {
        // Two-step pickup: a short lower note, then the ringing higher one.
        double first = t < 0.06 ? 0.35 * sq.pulse(f, 0.5) * ahr(t, 0.002, 0.05, 0.008) : 0.0;
        double ring = bell(t - 0.06, f * 1.335, {1.0, 2.0, 3.01, 4.17}, 7.0);
        return first + 0.8 * ring;
    });
}

Mono soundCoin1() {
    Mono m = coinDing(1318.5, 0.42);
    finish(m, 0.001, 0.04);
    return m;
}

Mono soundCoin2() {
    // The chest gives: a wooden crack, then a shower of coins.
    Mono m = noiseBurst(21, 0.12, 2500.0, 900.0, 2.5, 35.0, true);
    addAt(m, thump(0.15, 180.0, 90.0, 40.0, 25.0), 0.0, 0.6);
    Rng rng(22);
    const double notes[] = {1046.5, 1318.5, 1568.0, 1760.0, 2093.0, 1568.0, 1318.5, 2349.3};
    for (int i = 0; i < 8; ++i) {
        double at = 0.03 + i * 0.075 + 0.02 * rng.uni();
        double f = notes[i];
        Mono c = render(0.35, [&](double t) { return bell(t, f, {1.0, 2.0, 2.99, 4.2}, 11.0); });
        addAt(m, c, at, 0.55 - 0.03 * i);
    }
    addRoom(m, 0.4, 0.25, 0.25);
    finish(m, 0.001, 0.08);
    return m;
}

// Metal knocks and clanks scattered over a crash.
void addDebris(Mono& m, uint64_t seed, int count, double from, double to, double level) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double at = from + (to - from) * rng.uni();
        double f = 500.0 + 2200.0 * rng.uni();
        double dec = 25.0 + 30.0 * rng.uni();
        Mono c = render(0.2, [&](double t) { return bell(t, f, {1.0, 1.71, 2.83}, dec); });
        addAt(m, c, at, level * (0.4 + 0.6 * rng.uni()));
    }
}

Mono soundCrush1() {
    Mono m = thump(0.4, 140.0, 50.0, 25.0, 12.0);
    addAt(m, noiseBurst(31, 0.3, 4000.0, 700.0, 0.9, 16.0), 0.0, 0.9);
    addAt(m, render(0.35, [](double t) { return bell(t, 310.0, {1.0, 2.41, 3.93, 5.6}, 9.0); }), 0.004, 0.35);
    addRoom(m, 0.3, 0.2, 0.1);
    finish(m, 0.001, 0.05);
    return m;
}

// Crackle: a dense run of tiny noisy impulses, for crunching sheet metal and splintering wood.
Mono crackle(uint64_t seed, double seconds, double density, double fc, double decay) {
    Rng rng(seed);
    Svf s;
    double imp = 0.0;
    return render(seconds, [&](double t) {
        if (rng.uni() < density / SR) imp = rng.bi() * (0.5 + rng.uni());
        imp *= 0.992;
        return s.band(imp * rng.bi(), fc, 1.5) * expEnv(t, decay);
    });
}

Mono soundCrush2() {
    Mono m = thump(0.5, 120.0, 45.0, 20.0, 9.0);
    addAt(m, noiseBurst(41, 0.45, 5000.0, 600.0, 0.8, 9.0), 0.0, 1.0);
    addAt(m, crackle(42, 0.5, 350.0, 2500.0, 6.0), 0.02, 2.0);
    addAt(m, render(0.5, [](double t) { return bell(t, 190.0, {1.0, 2.3, 3.7, 5.1}, 6.0); }), 0.01, 0.3);
    addDebris(m, 43, 4, 0.08, 0.35, 0.25);
    addRoom(m, 0.4, 0.25, 0.15);
    finish(m, 0.001, 0.08);
    return m;
}

Mono soundCrush4() {
    // The wreck: a heavy hit, a long grinding slide and glass and parts falling.
    Mono m = thump(0.8, 110.0, 38.0, 12.0, 5.0);
    Rng rng(51);
    Svf s;
    Mono body = render(1.4, [&](double t) {
        double fc = 300.0 + 5000.0 * std::exp(-t * 3.0);
        return s.low(rng.bi(), fc, 0.9) * hitEnv(t, 0.003, 2.6);
    });
    addAt(m, body, 0.0, 1.1);
    addAt(m, crackle(52, 1.0, 500.0, 3000.0, 3.0), 0.03, 2.2);
    addAt(m, render(1.0, [](double t) { return bell(t, 130.0, {1.0, 2.21, 3.53, 4.9, 6.6}, 3.5); }), 0.0, 0.3);
    addDebris(m, 53, 12, 0.15, 1.1, 0.35);
    addRoom(m, 0.6, 0.3, 0.4);
    finish(m, 0.001, 0.15);
    return m;
}

Mono soundStuk() {
    // A solid knock: short hollow body and a dull tick.
    Mono m = thump(0.2, 260.0, 120.0, 60.0, 28.0);
    addAt(m, noiseBurst(61, 0.08, 1400.0, 500.0, 3.0, 55.0, true), 0.0, 1.6);
    finish(m, 0.001, 0.03);
    return m;
}

Mono soundBoxDes() {
    // A wooden box bursting: a few cracks, splinters, planks landing.
    Mono m = thump(0.3, 170.0, 80.0, 35.0, 14.0);
    Rng rng(71);
    for (int i = 0; i < 5; ++i) {
        double at = i == 0 ? 0.0 : 0.04 + 0.35 * rng.uni();
        double fc = 700.0 + 1500.0 * rng.uni();
        addAt(m, noiseBurst(72 + i, 0.09, fc * 1.5, fc, 4.0, 45.0, true), at, i == 0 ? 2.2 : 1.1);
    }
    addAt(m, crackle(79, 0.4, 250.0, 1800.0, 8.0), 0.01, 1.5);
    addRoom(m, 0.3, 0.2, 0.1);
    finish(m, 0.001, 0.06);
    return m;
}

Mono soundMetalB() {
    Mono m = render(0.9, [](double t) { return bell(t, 230.0, {1.0, 2.32, 3.87, 5.41, 6.93}, 4.0); });
    addAt(m, noiseBurst(81, 0.06, 6000.0, 2000.0, 0.8, 60.0), 0.0, 0.6);
    addAt(m, thump(0.2, 180.0, 90.0, 40.0, 20.0), 0.0, 0.4);
    finish(m, 0.001, 0.08);
    return m;
}

Mono soundMboom() {
    // A big steel weight landing: low clang with a long ring.
    Mono m = render(1.8, [](double t) {
        double wob = 1.0 + 0.004 * std::sin(TAU * 3.0 * t);
        return bell(t, 82.0 * wob, {1.0, 2.52, 3.73, 5.28, 7.11}, 1.8);
    });
    addAt(m, thump(0.6, 120.0, 42.0, 15.0, 6.0), 0.0, 1.0);
    addAt(m, noiseBurst(91, 0.15, 4000.0, 800.0, 0.8, 25.0), 0.0, 0.5);
    addRoom(m, 0.7, 0.3, 0.3);
    finish(m, 0.001, 0.15);
    return m;
}

Mono explosion(uint64_t seed, double seconds) {
    Rng rng(seed);
    Svf s1, s2;
    Mono m = render(seconds, [&](double t) {
        double fc = 150.0 + 6000.0 * std::exp(-t * 5.0);
        double n = s1.low(rng.bi(), fc, 0.8);
        double rumble = s2.low(rng.bi(), 120.0, 0.9) * 4.0;
        return (n + rumble * std::min(1.0, t * 10.0)) * hitEnv(t, 0.004, 2.5 / seconds * 2.0);
    });
    addAt(m, thump(0.9, 90.0, 32.0, 9.0, 4.0), 0.0, 1.3);
    addAt(m, crackle(seed + 1, seconds * 0.7, 300.0, 2200.0, 3.5), 0.02, 1.8);
    return m;
}

Mono soundDamage5() {
    Mono m = explosion(101, 2.0);
    addRoom(m, 0.7, 0.3, 0.3);
    finish(m, 0.001, 0.3);
    return m;
}

Mono soundBoom1() {
    // The game starts this one 250 ms in, so the blast sits right there; before it a short
    // trigger click and hiss keep the head usable on its own.
    Mono m = uiClick(110, 0.05, 900.0, 500.0, 0.5);
    addAt(m, noiseBurst(111, 0.2, 7000.0, 5000.0, 0.7, 4.0), 0.03, 0.12);
    addAt(m, explosion(112, 1.8), 0.25, 1.0);
    addRoom(m, 0.7, 0.3, 0.3);
    finish(m, 0.001, 0.3);
    return m;
}

Mono soundUpSpd() {
    // Played from 1 s in: a soft charge hum leads up to a bright rising zoom at 1 s.
    Osc a, b, c;
    Rng rng(121);
    Svf s;
    Mono m = render(2.3, [&](double t) {
        double charge = t < 1.0 ? 0.15 * smooth(t) * (a.sine(220.0 + 120.0 * t) + 0.3 * b.sine(440.0 + 240.0 * t)) : 0.0;
        double u = t - 1.0;
        double zoom = 0.0;
        if (u >= 0) {
            double f = 300.0 * std::pow(6.0, clamp01(u / 0.6));
            double env = hitEnv(u, 0.01, 2.2);
            zoom = env * (0.6 * c.saw(f) + 0.5 * s.band(rng.bi(), f * 2.0, 3.0));
        }
        return charge + zoom;
    });
    addEcho(m, 0.09, 0.35, 0.4);
    finish(m, 0.003, 0.15);
    return m;
}

Mono soundNitro1() {
    // Played from 100 ms in: an ignition pop, then the roar of the jet.
    Rng rng(131);
    Svf s1, s2;
    Osc o;
    Mono m = render(1.6, [&](double t) {
        double pop = expEnv(t, 60.0) * s2.low(rng.bi(), 2500.0, 0.8) * 2.0;
        double u = t - 0.08;
        double roarEnv = u < 0 ? 0.0 : std::min(1.0, u / 0.08) * std::exp(-u * 1.4);
        double fc = 800.0 + 2500.0 * clamp01(u / 0.5);
        double roar = s1.band(rng.bi(), fc, 0.9) * 1.8 + 0.35 * o.saw(55.0 + 25.0 * clamp01(u));
        return pop + roarEnv * roar;
    });
    addRoom(m, 0.4, 0.15, 0.15);
    finish(m, 0.002, 0.2);
    return m;
}

Mono soundJump() {
    // Spring: a boing that bends up with a wobble.
    Osc o, h;
    Mono m = render(0.38, [&](double t) {
        double f = 180.0 + 520.0 * smooth(t / 0.25);
        f *= 1.0 + 0.06 * std::sin(TAU * 22.0 * t) * std::exp(-t * 4.0);
        return (o.sine(f) + 0.25 * h.tri(f * 2.0)) * hitEnv(t, 0.004, 6.0);
    });
    finish(m, 0.002, 0.05);
    return m;
}

Mono flyMP3() {
    // Take-off: a propeller chopping air while its whine climbs.
    Rng rng(141);
    Svf s;
    Osc o, p;
    Mono m = render(1.6, [&](double t) {
        double rate = 12.0 + 22.0 * smooth(t / 0.8);
        double chop = 0.55 + 0.45 * std::sin(TAU * p.ph);
        p.step(rate);
        double air = s.band(rng.bi(), 700.0 + 900.0 * smooth(t / 0.8), 1.2) * chop;
        double whine = 0.25 * o.saw(140.0 + 260.0 * smooth(t / 0.9));
        double env = std::min(1.0, t / 0.15) * (t > 1.2 ? std::max(0.0, 1.0 - (t - 1.2) / 0.4) : 1.0);
        return env * (1.6 * air + whine);
    });
    finish(m, 0.003, 0.05);
    return m;
}

Mono soundGuard() {
    // Shield up: a quick rising sparkle arpeggio over a humming swell.
    Mono m = render(0.9, [](double t) { return 0.15 * std::sin(TAU * 261.6 * t) * ahr(t, 0.3, 0.2, 0.4); });
    const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i) {
        double f = notes[i];
        addAt(m, render(0.5, [f](double t) { return bell(t, f, {1.0, 2.0, 3.0}, 7.0); }), i * 0.06, 0.5);
    }
    addEcho(m, 0.11, 0.4, 0.35);
    finish(m, 0.003, 0.1);
    return m;
}

Mono soundDanger1() {
    // Alarm: three two-tone beeps.
    Osc o;
    Svf s;
    Mono m = render(0.95, [&](double t) {
        double slot = std::fmod(t, 0.32);
        double f = slot < 0.14 ? 880.0 : 660.0;
        double gate = slot < 0.28 ? 1.0 : 0.0;
        double e = std::min(1.0, std::min(slot, 0.28 - slot) / 0.006);
        return s.low(o.pulse(f, 0.5), 3000.0) * gate * std::max(0.0, e);
    });
    finish(m, 0.002, 0.03);
    return m;
}

Mono soundDying() {
    // A falling groan and a dull thud.
    Osc o, v;
    Svf s;
    Mono m = render(1.1, [&](double t) {
        double f = 110.0 + 300.0 * std::exp(-t * 2.2);
        f *= 1.0 + 0.03 * std::sin(TAU * 5.5 * t);
        double x = s.low(o.saw(f) + 0.4 * v.pulse(f * 0.5, 0.3), 900.0 + 1500.0 * std::exp(-t * 3.0), 1.5);
        return x * ahr(t, 0.03, 0.55, 0.45);
    });
    addAt(m, thump(0.35, 120.0, 50.0, 25.0, 10.0), 0.75, 0.9);
    finish(m, 0.003, 0.05);
    return m;
}

Mono soundPurchase() {
    // Till: a mechanical clack, the bell, coins dropping in the drawer.
    Mono m = noiseBurst(151, 0.05, 3000.0, 1500.0, 2.0, 80.0, true);
    addAt(m, noiseBurst(152, 0.05, 2500.0, 1200.0, 2.0, 80.0, true), 0.07, 0.8);
    addAt(m, render(0.8, [](double t) { return bell(t, 2093.0, {1.0, 2.76, 5.4}, 4.0); }), 0.1, 0.7);
    addAt(m, render(0.8, [](double t) { return bell(t, 2637.0, {1.0, 2.76, 5.4}, 4.0); }), 0.1, 0.5);
    Rng rng(153);
    for (int i = 0; i < 5; ++i) {
        double f = 2400.0 + 1600.0 * rng.uni();
        addAt(m, render(0.15, [f](double t) { return bell(t, f, {1.0, 2.3}, 30.0); }), 0.3 + 0.06 * i + 0.02 * rng.uni(), 0.25);
    }
    addRoom(m, 0.3, 0.2, 0.15);
    finish(m, 0.001, 0.08);
    return m;
}

Mono soundTuning() {
    // A ratchet spinning a bolt home, then a bright ping of the tightened part.
    Mono m;
    for (int i = 0; i < 7; ++i) {
        Mono c = noiseBurst(161 + i, 0.03, 5000.0, 3000.0, 3.0, 160.0, true);
        addAt(c, render(0.03, [](double t) { return bell(t, 2900.0, {1.0, 1.6}, 120.0); }), 0.0, 0.5);
        addAt(m, c, i * 0.045, 1.0 - 0.05 * i);
    }
    addAt(m, render(0.5, [](double t) { return bell(t, 1760.0, {1.0, 2.4, 4.1}, 6.0); }), 0.34, 0.6);
    addAt(m, thump(0.1, 300.0, 180.0, 60.0, 30.0), 0.33, 0.5);
    finish(m, 0.001, 0.06);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Engines

struct Engine {
    double seconds;     // as long as the replay spacing of the car
    double idle;        // firing rate at the start, Hz
    double rise;        // how far the revs climb over the sound (fraction)
    std::vector<double> lope;  // firing strengths of one engine cycle
    double jitter;      // randomness of each firing (roughness)
    double f1, f2, q;   // exhaust resonances
    double body;        // plain low hum under the pulses
    double noise;       // combustion hiss
    double clatter;     // valve and injector ticks (diesels, old engines)
    double bright;      // final low-pass
    double drive;       // saturation
    double whine;       // gearbox or turbo whine as a multiple of the firing rate (0: none)
    uint64_t seed;
};

Mono engineSound(const Engine& e) {
    Rng rng(e.seed);
    Svf r1, r2, nz, ck, lp;
    Osc hum1, hum2, wh;
    double ph = 0.0, pulseEnv = 0.0, tickEnv = 0.0, sinceFire = 1.0;
    size_t fire = 0;
    double cycleF = e.idle;
    const double len = e.seconds;
    Mono m = render(len, [&](double t) {
        double revs = 1.0 + e.rise * smooth(t / (len * 0.8)) + 0.015 * std::sin(TAU * 2.7 * t);
        double f = cycleF * revs;
        ph += f / SR;
        double kick = 0.0;
        if (ph >= 1.0) {
            ph -= 1.0;
            double amp = e.lope[fire % e.lope.size()] * (1.0 + e.jitter * rng.bi());
            ++fire;
            kick = amp;
            pulseEnv = amp;
            sinceFire = 0.0;
            if (rng.uni() < 0.6) tickEnv = 0.5 + 0.5 * rng.uni();
            cycleF = e.idle * (1.0 + 0.12 * e.jitter * rng.bi());
        }
        // Each firing is a damped swing of the exhaust gas, about two per firing interval.
        sinceFire += 1.0 / SR;
        double pulse = pulseEnv * std::exp(-sinceFire * 4.0 * f) * std::sin(TAU * 2.2 * f * sinceFire);
        tickEnv *= std::exp(-900.0 / SR);
        double res = r1.band(kick * 20.0 + pulse, e.f1, e.q) + 0.6 * r2.band(kick * 20.0 + pulse, e.f2, e.q);
        double hiss = nz.band(rng.bi(), 1800.0, 0.8) * pulseEnv * std::exp(-sinceFire * 3.0 * f) * e.noise;
        double tick = ck.band(rng.bi(), 4200.0, 2.0) * tickEnv * e.clatter;
        double hum = e.body * (hum1.sine(f) + 0.5 * hum2.sine(f * 0.5));
        double whine = e.whine > 0 ? 0.08 * wh.sine(f * e.whine) : 0.0;
        double x = 1.3 * pulse + 0.6 * res + hiss + tick + hum + whine;
        x = std::tanh(e.drive * x) / std::tanh(e.drive);
        return lp.low(x, e.bright * (0.9 + 0.2 * revs), 0.8);
    });
    finish(m, 0.02, 0.12);
    return m;
}

// The car of the future hums electrically: a climbing motor whine over a soft turbine.
Mono electricEngine(double seconds) {
    Rng rng(1010);
    Osc w1, w2, w3, hum;
    Svf air, lp;
    Mono m = render(seconds, [&](double t) {
        double u = smooth(t / (seconds * 0.85));
        double f = 320.0 + 520.0 * u;
        double am = 1.0 + 0.08 * std::sin(TAU * 31.0 * t);
        double whine = (w1.sine(f) + 0.45 * w2.saw(f * 1.5) * 0.5 + 0.3 * w3.sine(f * 3.0)) * am;
        double wind = air.band(rng.bi(), 1200.0 + 1600.0 * u, 0.7) * 0.9;
        double low = 0.5 * hum.tri(52.0 + 20.0 * u);
        return lp.low(0.5 * whine + wind + low, 5000.0, 0.7);
    });
    finish(m, 0.03, 0.2);
    return m;
}

Mono engRevMP3() {
    // Turn the key: starter whirr, the engine catches, one blip of throttle, back to idle.
    Rng rng(201);
    Svf st, r1, lp;
    Osc starter;
    double ph = 0, pulseEnv = 0;
    const double len = 2.4;
    Mono m = render(len, [&](double t) {
        double out = 0.0;
        if (t < 0.55) {
            double crank = 0.6 + 0.4 * std::sin(TAU * 9.0 * t);
            out += 0.5 * st.band(starter.saw(160.0 + 30.0 * std::sin(TAU * 9.0 * t)), 700.0, 1.2) * crank * ahr(t, 0.02, 0.48, 0.05);
        }
        if (t > 0.4) {
            double u = t - 0.4;
            double revs = 1.0 + 2.2 * std::exp(-std::pow((u - 0.55) / 0.28, 2.0));
            double f = 28.0 * revs;
            ph += f / SR;
            double kick = 0;
            if (ph >= 1.0) { ph -= 1.0; kick = 0.8 + 0.3 * rng.bi(); pulseEnv = kick; }
            pulseEnv *= std::exp(-6.0 * f / SR);
            double res = r1.band(kick * 40.0 + pulseEnv, 260.0 + 120.0 * revs, 3.0);
            out += std::min(1.0, u / 0.05) * (1.2 * pulseEnv + 0.5 * res);
        }
        return lp.low(std::tanh(1.5 * out), 3500.0, 0.7);
    });
    finish(m, 0.005, 0.3);
    return m;
}

Mono carDoorMP3() {
    // Door slam: latch click, heavy panel thud, a small rattle.
    Mono m = noiseBurst(211, 0.04, 4000.0, 2500.0, 3.0, 120.0, true);
    addAt(m, thump(0.35, 110.0, 55.0, 30.0, 12.0), 0.015, 1.3);
    addAt(m, noiseBurst(212, 0.25, 1200.0, 300.0, 0.8, 18.0), 0.015, 1.0);
    addAt(m, render(0.25, [](double t) { return bell(t, 420.0, {1.0, 2.6, 4.3}, 16.0); }), 0.02, 0.2);
    addRoom(m, 0.3, 0.2, 0.1);
    finish(m, 0.001, 0.05);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Music

struct Stereo {
    std::vector<float> l, r;
    void reserve(double seconds) { l.assign(samples(seconds), 0.f); r.assign(samples(seconds), 0.f); }
    void add(const Mono& m, double at, double gain, double pan) {
        // Equal-power pan, -1 left .. 1 right.
        double a = (pan + 1.0) * PI / 4.0;
        double gl = gain * std::cos(a), gr = gain * std::sin(a);
        size_t off = samples(at);
        if (l.size() < off + m.size()) { l.resize(off + m.size(), 0.f); r.resize(off + m.size(), 0.f); }
        for (size_t i = 0; i < m.size(); ++i) { l[off + i] += float(m[i] * gl); r[off + i] += float(m[i] * gr); }
    }
};

// A note: start and length in steps of the sequence, and a MIDI pitch.
struct Note { double step, len; int midi; };

// "A4:2 C5:1 r:1" -> notes of given lengths in steps, one after another.
std::vector<Note> phrase(const std::string& text, double startStep) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    std::vector<Note> out;
    std::istringstream in(text);
    std::string tok;
    double pos = startStep;
    while (in >> tok) {
        auto colon = tok.find(':');
        std::string name = tok.substr(0, colon);
        double len = std::stod(tok.substr(colon + 1));
        if (name != "r") {
            int n = base.at(name[0]);
            size_t i = 1;
            if (name[i] == '#') { ++n; ++i; } else if (name[i] == 'b') { --n; ++i; }
            int oct = std::stoi(name.substr(i));
            out.push_back({pos, len, 12 * (oct + 1) + n});
        }
        pos += len;
    }
    return out;
}

// ---- photo picker ----

// The photo picker's check box: a dry double click, the latch and its catch.
Mono soundChekClick() {
    Mono a = uiClick(61, 0.05, 2600.0, 1900.0, 0.8);
    Mono b = uiClick(62, 0.06, 1500.0, 1100.0, 0.9);
    const std::size_t gap = static_cast<std::size_t>(0.035 * SR);
    Mono m(gap + b.size(), 0.0f);
    for (std::size_t i = 0; i < a.size() && i < m.size(); ++i) m[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i) m[gap + i] += 0.8f * b[i];
    finish(m, 0.001, 0.01);
    return m;
}

Mono kick(double punch) {
    Osc o;
    Rng rng(301);
    return render(0.35, [&](double t) {
        double f = 48.0 + 110.0 * punch * std::exp(-t * 35.0);
        return o.sine(f) * hitEnv(t, 0.001, 9.0) + 0.15 * rng.bi() * expEnv(t, 300.0);
    });
}

Mono snare(uint64_t seed) {
    Rng rng(seed);
    Svf s;
    Osc o;
    return render(0.25, [&](double t) {
        double n = s.band(rng.bi(), 2200.0, 0.7) * expEnv(t, 16.0);
        return 0.9 * n + 0.5 * o.sine(185.0 + 40.0 * std::exp(-t * 40.0)) * expEnv(t, 28.0);
    });
}

Mono hat(uint64_t seed, double decay) {
    Rng rng(seed);
    Svf s;
    return render(std::min(0.5, 6.0 / decay), [&](double t) { return s.high(rng.bi(), 7500.0, 0.8) * expEnv(t, decay); });
}

Mono rimClick(uint64_t seed) {
    Rng rng(seed);
    Svf s;
    Osc o;
    return render(0.08, [&](double t) {
        return (0.6 * o.sine(1700.0) + s.band(rng.bi(), 3000.0, 2.0)) * expEnv(t, 70.0);
    });
}

Mono sawBass(double f, double seconds, double cutoff) {
    Osc a, b;
    Svf s;
    return render(seconds, [&](double t) {
        double x = a.saw(f) + 0.6 * b.pulse(f * 0.5, 0.5);
        double fc = cutoff * (0.35 + 0.65 * std::exp(-t * 12.0));
        return s.low(x, fc, 1.6) * ahr(t, 0.004, seconds - 0.03, 0.025);
    });
}

Mono leadSynth(double f, double seconds) {
    Osc a, b, c;
    Svf s;
    return render(seconds + 0.12, [&](double t) {
        double vib = 1.0 + 0.006 * std::sin(TAU * 5.5 * t) * smooth((t - 0.12) / 0.2);
        double x = 0.5 * a.pulse(f * vib, 0.3) + 0.4 * b.saw(f * vib * 1.004) + 0.3 * c.saw(f * vib * 0.996);
        double fc = 1200.0 + 3500.0 * std::exp(-t * 6.0);
        return s.low(x, fc, 1.0) * ahr(t, 0.008, seconds - 0.02, 0.12);
    });
}

Mono pad(const std::vector<int>& chord, double seconds, double cutoff) {
    std::vector<Osc> osc(chord.size() * 2);
    for (size_t i = 0; i < osc.size(); ++i) osc[i].ph = 0.13 * i;
    Svf s;
    return render(seconds, [&](double t) {
        double x = 0.0;
        for (size_t i = 0; i < chord.size(); ++i) {
            double f = mtof(chord[i]);
            x += osc[2 * i].saw(f * 1.003) + osc[2 * i + 1].saw(f * 0.997);
        }
        return s.low(x / chord.size(), cutoff, 0.7) * ahr(t, 0.25, seconds - 0.6, 0.35);
    });
}

// Plucked string (Karplus-Strong); the seeded burst keeps it repeatable.
Mono pluck(double f, double seconds, uint64_t seed, double brightness) {
    Rng rng(seed);
    int period = std::max(2, static_cast<int>(std::lround(SR / f)));
    std::vector<float> line(period);
    Svf s;
    for (auto& v : line) v = static_cast<float>(s.low(rng.bi(), 1500.0 + 6000.0 * brightness, 0.7));
    Mono m(samples(seconds));
    size_t i = 0;
    float prev = 0.f;
    for (auto& out : m) {
        float v = line[i];
        float next = 0.5f * (v + prev) * 0.996f;
        prev = v;
        line[i] = next;
        i = (i + 1) % line.size();
        out = v;
    }
    size_t fo = samples(0.03);
    for (size_t k = 0; k < std::min(fo, m.size()); ++k) m[m.size() - 1 - k] *= float(k) / fo;
    return m;
}

Mono marimba(double f, double seconds) {
    return render(seconds, [f](double t) {
        return (std::sin(TAU * f * t) + 0.35 * std::sin(TAU * f * 3.99 * t) * std::exp(-t * 10.0) +
                0.15 * std::sin(TAU * f * 9.2 * t) * std::exp(-t * 25.0)) * hitEnv(t, 0.002, 4.5);
    });
}

Mono flute(double f, double seconds, uint64_t seed) {
    Rng rng(seed);
    Osc a, b;
    Svf s;
    return render(seconds + 0.1, [&](double t) {
        double vib = 1.0 + 0.005 * std::sin(TAU * 5.0 * t) * smooth((t - 0.15) / 0.3);
        double breath = s.band(rng.bi(), f * 2.0, 2.0) * 0.15;
        return (a.sine(f * vib) + 0.2 * b.tri(f * 2.0 * vib) + breath) * ahr(t, 0.04, seconds - 0.05, 0.1);
    });
}

std::vector<int> triad(int root, bool minor) { return {root, root + (minor ? 3 : 4), root + 7}; }

// Mixes down with a shared room, a gentle glue compressor and the final level.
std::vector<float> master(Stereo& dry, Stereo& send, double fadeOut) {
    size_t n = std::max(dry.l.size(), send.l.size()) + samples(2.0);
    dry.l.resize(n, 0.f); dry.r.resize(n, 0.f); send.l.resize(n, 0.f); send.r.resize(n, 0.f);
    Reverb rl(0.75, 0.35, 0), rr(0.75, 0.35, 23);
    std::vector<float> out(n * 2);
    double env = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double l = dry.l[i] + rr.run(send.l[i]) * 0.6 + send.l[i];
        double r = dry.r[i] + rl.run(send.r[i]) * 0.6 + send.r[i];
        double lvl = std::max(std::abs(l), std::abs(r));
        env = std::max(lvl, env * 0.99995);
        double g = env > 1.0 ? 1.0 / std::pow(env, 0.4) : 1.0;  // soft knee above unity
        out[2 * i] = float(l * g);
        out[2 * i + 1] = float(r * g);
    }
    // Trim the silent tail, fade out, set the peak at -1.5 dBFS for the encoder's headroom.
    size_t last = n;
    while (last > 0 && std::abs(out[2 * last - 1]) < 1e-4 && std::abs(out[2 * last - 2]) < 1e-4) --last;
    out.resize(2 * last);
    size_t fo = std::min(last, static_cast<size_t>(samples(fadeOut)));
    for (size_t k = 0; k < fo; ++k) {
        float g = float(k) / fo;
        out[2 * (last - 1 - k)] *= g * g;
        out[2 * (last - 1 - k) + 1] *= g * g;
    }
    for (size_t k = 0; k < std::min<size_t>(last, samples(0.01)); ++k) {
        float g = float(k) / samples(0.01);
        out[2 * k] *= g; out[2 * k + 1] *= g;
    }
    float peak = 0.f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    float g = float(std::pow(10.0, -1.5 / 20.0) / peak);
    for (float& v : out) v *= g;
    return out;
}

struct Chord {
    int root;
    bool minor;
};

// The bars of a piece: a chord, a melody line and the section's letter for each.
struct Arrangement {
    std::vector<Chord> chords;
    std::vector<std::string> lines;
    std::vector<char> part;
    void section(char p, const std::vector<Chord>& cs, const std::vector<std::string>& ls) {
        for (size_t i = 0; i < cs.size(); ++i) {
            chords.push_back(cs[i]);
            lines.push_back(i < ls.size() ? ls[i] : "");
            part.push_back(p);
        }
    }
};

// Level music: A minor, 140 bpm, driving rock-synth with a break and a last chorus.
std::vector<float> levelMusic() {
    const double bpm = 140.0, step = 60.0 / bpm / 2.0;  // eighth notes
    const double bar = step * 8;
    const Chord Am{45, true}, F{41, false}, C{48, false}, G{43, false}, Em{40, true}, E{40, false};
    Arrangement song;  // parts: i intro, a verse, b chorus, k break, o outro
    const auto& chords = song.chords;
    const auto& lead = song.lines;
    const auto& part = song.part;
    auto section = [&](char p, const std::vector<Chord>& cs, const std::vector<std::string>& ls) {
        song.section(p, cs, ls);
    };
    const std::vector<Chord> verse = {Am, F, C, G, Am, F, C, G};
    const std::vector<std::string> verseLead = {
        "A4:2 C5:1 E5:2 A5:1 G5:1 E5:1", "F5:3 E5:1 C5:2 A4:2", "G4:2 C5:1 E5:2 G5:1 E5:1 C5:1", "D5:3 B4:1 G4:2 r:2",
        "A4:2 C5:1 E5:2 A5:1 B5:1 C6:1", "A5:3 G5:1 F5:2 E5:2", "E5:2 G5:1 C6:2 B5:1 G5:1 E5:1", "D5:4 B4:2 D5:2"};
    const std::vector<Chord> chorus = {F, G, Em, Am, F, G, Em, E};
    const std::vector<std::string> chorusLead = {
        "C6:3 A5:1 F5:2 A5:2", "B5:3 G5:1 D5:2 G5:2", "G5:2 E5:1 B4:1 E5:2 G5:2", "A5:6 r:2",
        "A5:2 C6:2 A5:1 F5:1 A5:2", "B5:2 D6:2 B5:1 G5:1 B5:2", "E6:2 D6:1 B5:1 G5:2 E5:2", "G#5:4 B5:2 E6:2"};
    section('i', {Am, F, C, G}, {});
    section('a', verse, verseLead);
    section('b', chorus, chorusLead);
    section('a', verse, verseLead);
    section('k', {Am, F, Am, E}, {"", "", "", ""});
    section('b', chorus, chorusLead);
    section('o', {F, G, Am, Am}, {"C6:3 A5:1 F5:2 A5:2", "B5:3 G5:1 D5:2 B5:2", "A5:8", ""});

    Stereo dry, send;
    dry.reserve(chords.size() * bar + 3.0);
    Mono k = kick(1.0), sn = snare(311), hc = hat(312, 70.0), ho = hat(313, 14.0);
    for (size_t b = 0; b < chords.size(); ++b) {
        const double t0 = b * bar;
        const Chord ch = chords[b];
        const char p = part[b];
        const bool last = b + 1 == chords.size();
        // Drums.
        if (p != 'k' || b % 4 == 3) {
            for (int s = 0; s < 8; ++s) {
                double t = t0 + s * step;
                bool fill = (b % 8 == 3 && p == 'i') || (b + 1 < chords.size() && part[b + 1] != p && p != 'i');
                if (last && s > 0) break;
                if (s == 0 || s == 4 || (s == 3 && p != 'i') || (s == 7 && p == 'b')) dry.add(k, t, 0.9, 0.0);
                if ((s == 2 || s == 6) && (p != 'i' || b >= 2)) { dry.add(sn, t, 0.55, 0.05); send.add(sn, t, 0.12, 0.05); }
                if (fill && s >= 5) dry.add(sn, t + step / 2, 0.3 + 0.05 * s, -0.1);
                bool open = p == 'b' && s % 2 == 1;
                dry.add(open ? ho : hc, t, open ? 0.16 : 0.2 - 0.07 * (s % 2 == 0), 0.3);
            }
        } else {
            for (int s = 0; s < 8; ++s) dry.add(hc, t0 + s * step, 0.1, 0.3);
        }
        // Bass: driving eighths, octave jumps.
        const int pattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int s = 0; s < 8; ++s) {
            if (last && s > 0) break;
            int n = ch.root + (p == 'k' ? 0 : pattern[s]);
            double len = last ? bar : step * 0.9;
            double cut = p == 'k' ? 500.0 + 150.0 * s : (p == 'b' ? 2000.0 : 1400.0);
            dry.add(sawBass(mtof(n), len, cut), t0 + s * step, last ? 0.35 : 0.28, 0.0);
        }
        // Pad.
        if (p != 'i' || b >= 2) {
            auto tri = triad(ch.root + 12, ch.minor);
            double len = last ? bar * 1.5 : bar + 0.2;
            Mono pd = pad(tri, len, p == 'k' ? 900.0 + 400.0 * (b % 4) : 1600.0);
            dry.add(pd, t0, 0.08, -0.4);
            dry.add(pd, t0, 0.08, 0.4);
            send.add(pd, t0, 0.05, 0.0);
        }
        // Lead, doubled an octave down in the second verse and the last chorus.
        bool doubled = (p == 'a' && b > 20) || (p == 'b' && b > 30) || p == 'o';
        for (const Note& n : phrase(lead[b], 0)) {
            double t = t0 + n.step * step, len = n.len * step;
            if (last) len = bar;
            Mono ld = leadSynth(mtof(n.midi), len);
            dry.add(ld, t, 0.2, 0.15);
            send.add(ld, t, 0.07, 0.0);
            // Echo a dotted eighth later, to the other side.
            send.add(ld, t + step * 1.5, 0.06, -0.7);
            if (doubled) dry.add(leadSynth(mtof(n.midi - 12), len), t, 0.1, -0.2);
        }
        // Riser noise leading out of the break.
        if (p == 'k' && b + 1 < chords.size() && part[b + 1] != 'k') {
            Rng rng(400 + b);
            Svf s;
            Mono riser = render(bar, [&](double t) { return s.band(rng.bi(), 400.0 + 6000.0 * (t / bar), 2.0) * (t / bar); });
            send.add(riser, t0, 0.35, 0.0);
        }
        // Crash at the chorus starts.
        if (p == 'b' && (b == 0 || part[b - 1] != 'b')) {
            Mono crash = hat(500 + b, 3.0);
            Svf s;
            for (float& v : crash) v = static_cast<float>(s.low(v, 9000.0));
            dry.add(crash, t0, 0.1, -0.3);
            send.add(crash, t0, 0.04, 0.0);
        }
    }
    return master(dry, send, 2.0);
}

// Menu music: C major, 104 bpm, plucked arpeggios, marimba tune, a flute on the reprise.
std::vector<float> menuMusic() {
    const double bpm = 104.0, step = 60.0 / bpm / 2.0;
    const double bar = step * 8;
    const Chord C{48, false}, G{43, false}, Am{45, true}, F{41, false}, Em{40, true}, Dm{50, true};
    Arrangement song;
    const auto& chords = song.chords;
    const auto& tune = song.lines;
    const auto& part = song.part;
    auto section = [&](char p, const std::vector<Chord>& cs, const std::vector<std::string>& ls) {
        song.section(p, cs, ls);
    };
    const std::vector<Chord> aChords = {C, G, Am, F, C, F, G, C};
    const std::vector<std::string> aTune = {
        "E5:2 G5:2 C6:3 B5:1", "D6:2 B5:2 G5:4", "A5:2 C6:2 E6:2 D6:1 C6:1", "C6:2 A5:2 F5:4",
        "G5:2 E5:1 G5:1 C6:2 E6:2", "D6:2 C6:1 A5:1 F5:2 A5:2", "G5:2 B5:2 D6:2 B5:2", "C6:6 r:2"};
    const std::vector<Chord> bChords = {F, G, Em, Am, Dm, G, C, G};
    const std::vector<std::string> bTune = {
        "A5:3 G5:1 F5:2 C5:2", "D5:3 E5:1 G5:2 B5:2", "B5:3 A5:1 G5:2 E5:2", "A5:4 C6:2 E6:2",
        "F6:3 E6:1 D6:2 A5:2", "B5:2 D6:2 G5:2 B5:2", "C6:2 E6:2 G6:2 E6:2", "D6:2 C6:2 B5:2 G5:2"};
    section('i', {C, G}, {});
    section('a', aChords, aTune);
    section('b', bChords, bTune);
    section('r', aChords, aTune);
    section('o', {F, G, C, C}, {"A5:2 C6:2 F6:4", "D6:2 B5:2 G5:4", "C6:8", ""});

    Stereo dry, send;
    dry.reserve(chords.size() * bar + 4.0);
    Mono k = kick(0.6), rim = rimClick(601), sh = hat(602, 45.0);
    for (size_t b = 0; b < chords.size(); ++b) {
        const double t0 = b * bar;
        const Chord ch = chords[b];
        const char p = part[b];
        const bool last = b + 1 == chords.size();
        // Light drums from the first tune on.
        if (p != 'i' && !last) {
            for (int s = 0; s < 8; ++s) {
                double t = t0 + s * step;
                if (s == 0 || s == 4 || (s == 7 && p == 'b')) dry.add(k, t, 0.55, 0.0);
                if (s == 2 || s == 6) { dry.add(rim, t, 0.2, 0.25); send.add(rim, t, 0.08, 0.25); }
                dry.add(sh, t, 0.07, -0.35);
                dry.add(sh, t + step / 2, 0.04, -0.35);
            }
        }
        // Bass: round plucked root and fifth.
        {
            int r = ch.root - 12 + (ch.root > 47 ? 0 : 12);
            if (last) {
                dry.add(pluck(mtof(r), bar * 1.5, 700 + b, 0.1), t0, 0.5, 0.0);
            } else {
                dry.add(pluck(mtof(r), step * 3.8, 700 + b, 0.1), t0, 0.5, 0.0);
                dry.add(pluck(mtof(r + 7), step * 3.8, 750 + b, 0.1), t0 + step * 4, 0.4, 0.0);
            }
        }
        // Plucked arpeggio, up and back.
        {
            auto tri = triad(ch.root + 12, ch.minor);
            const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int s = 0; s < 8; ++s) {
                if (last && s > 0) break;
                int n = order[s] == 3 ? tri[0] + 12 : tri[order[s]];
                Mono pl = pluck(mtof(n), last ? bar * 1.5 : step * 2.5, 800 + b * 8 + s, 0.5);
                double pan = s % 2 ? 0.45 : -0.45;
                dry.add(pl, t0 + s * step, 0.18, pan);
                send.add(pl, t0 + s * step, 0.06, pan);
            }
        }
        // Soft pad under the second half.
        if (p == 'b' || p == 'r' || p == 'o') {
            Mono pd = pad(triad(ch.root + 12, ch.minor), last ? bar * 1.5 : bar + 0.2, 900.0);
            dry.add(pd, t0, 0.05, -0.3);
            dry.add(pd, t0, 0.05, 0.3);
            send.add(pd, t0, 0.05, 0.0);
        }
        // The tune: marimba, and on the reprise a flute an octave below it.
        for (const Note& n : phrase(tune[b], 0)) {
            double t = t0 + n.step * step, len = n.len * step;
            Mono mr = marimba(mtof(n.midi), std::max(0.6, len + 0.3));
            dry.add(mr, t, 0.3, 0.1);
            send.add(mr, t, 0.1, 0.1);
            if (p == 'r' || p == 'o') {
                Mono fl = flute(mtof(n.midi - 12), last ? bar : len, 900 + b * 8 + int(n.step));
                dry.add(fl, t, 0.12, -0.25);
                send.add(fl, t, 0.07, -0.25);
            }
        }
        // Chime to mark each new section.
        if (b > 0 && part[b - 1] != p) {
            Mono chime = render(1.5, [](double t) { return bell(t, 2093.0, {1.0, 2.76, 5.4}, 2.5); });
            send.add(chime, t0, 0.08, 0.5);
        }
    }
    return master(dry, send, 3.0);
}

}  // namespace

// ---- rockfall and climb stones ----

// A stone striking stone: a hard dull clack with a short gritty scatter.
Mono soundKamen() {
    Mono m = thump(0.18, 420.0, 160.0, 60.0, 30.0);
    addAt(m, noiseBurst(401, 0.08, 3200.0, 1400.0, 1.6, 55.0, true), 0.0, 1.3);
    Rng rng(402);
    for (int i = 0; i < 6; ++i) {
        double at = 0.02 + 0.12 * rng.uni();
        double fc = 2500.0 + 2500.0 * rng.uni();
        addAt(m, noiseBurst(403 + i, 0.03, fc, fc * 0.7, 3.0, 90.0, true), at, 0.35 * (1.0 - 0.1 * i));
    }
    addRoom(m, 0.25, 0.15, 0.08);
    finish(m, 0.001, 0.04);
    return m;
}

// A stone bursting: a crack, then rubble trickling down.
Mono soundKamDes() {
    Mono m = thump(0.35, 260.0, 70.0, 30.0, 12.0);
    addAt(m, noiseBurst(411, 0.12, 5000.0, 900.0, 1.2, 30.0, true), 0.0, 1.6);
    Rng rng(412);
    for (int i = 0; i < 14; ++i) {
        double at = 0.03 + 0.45 * rng.uni();
        double fc = 900.0 + 2600.0 * rng.uni();
        addAt(m, noiseBurst(413 + i, 0.05, fc * 1.3, fc, 2.5, 60.0, true), at, 0.5 * (0.5 + 0.5 * rng.uni()));
    }
    addAt(m, crackle(430, 0.5, 120.0, 2200.0, 7.0), 0.02, 0.9);
    addRoom(m, 0.35, 0.25, 0.15);
    finish(m, 0.001, 0.08);
    return m;
}
// ---- police, plane, cannon and monster truck ----

// The police siren: a two-tone wail rising and falling twice, with a little engine under it.
Mono soundPolice1() {
    Osc a, b, lfo;
    Svf s;
    Mono m = render(2.2, [&](double t) {
        double sweep = 0.5 - 0.5 * std::cos(TAU * t / 1.1);
        double f = 620.0 + 480.0 * sweep;
        double v = 0.7 * a.saw(f) + 0.3 * b.pulse(f * 0.5, 0.3);
        v = s.low(v, 2600.0, 0.9);
        double trem = 0.85 + 0.15 * lfo.sine(7.0);
        return v * trem * ahr(t, 0.05, 2.0, 0.15);
    });
    addRoom(m, 0.4, 0.2, 0.2);
    finish(m, 0.01, 0.1);
    return m;
}

// A jet passing low: a roar that swells and fades, a whine gliding down over it.
Mono soundPlaner() {
    Rng rng(501);
    Svf lo, hi;
    Osc w;
    Mono m = render(2.6, [&](double t) {
        double swell = std::sin(PI * std::min(1.0, t / 2.6));
        double roar = lo.low(rng.bi(), 500.0 + 900.0 * swell, 0.8) * 1.6;
        double hiss = hi.band(rng.bi(), 3000.0 + 1500.0 * swell, 1.5) * 0.5;
        double whine = w.sine(2400.0 - 700.0 * t / 2.6) * 0.12 * swell;
        return (roar + hiss + whine) * swell;
    });
    addRoom(m, 0.6, 0.25, 0.3);
    finish(m, 0.05, 0.2);
    return m;
}

// The cannon: a hard boom with a cracking report and a rolling echo.
Mono soundCanon1() {
    Mono m = thump(1.2, 180.0, 42.0, 18.0, 4.5);
    addAt(m, noiseBurst(511, 0.5, 4500.0, 300.0, 0.9, 9.0), 0.0, 2.2);
    addAt(m, noiseBurst(512, 0.06, 6000.0, 2500.0, 1.4, 60.0, true), 0.0, 1.2);
    addEcho(m, 0.22, 0.35, 0.4);
    addRoom(m, 0.8, 0.3, 0.35);
    finish(m, 0.001, 0.2);
    return m;
}

// The monster truck moving off: a huge lumpy V8 that revs up and settles.
Mono soundMonsCar() {
    Osc a, b, c;
    Svf s;
    Rng rng(521);
    Mono m = render(1.6, [&](double t) {
        double rev = 0.5 + 0.5 * std::sin(PI * std::min(1.0, t / 1.0));
        double f = 34.0 + 30.0 * rev;
        double lump = 0.6 + 0.4 * std::sin(TAU * f * 0.25 * t);
        double v = a.saw(f) * 0.8 + b.pulse(f * 2.0, 0.35) * 0.35 + c.saw(f * 0.5) * 0.5;
        v = s.low(v + 0.15 * rng.bi(), 700.0 + 900.0 * rev, 1.1);
        return v * lump * ahr(t, 0.04, 1.3, 0.26);
    });
    finish(m, 0.01, 0.15);
    return m;
}

// Glass and panels giving way under a hit: a crunch and a shower of bright shards.
Mono soundDamageGlass() {
    Mono m = thump(0.3, 300.0, 90.0, 40.0, 16.0);
    addAt(m, noiseBurst(531, 0.15, 6000.0, 2000.0, 1.0, 30.0, true), 0.0, 1.4);
    Rng rng(532);
    for (int i = 0; i < 16; ++i) {
        double at = 0.02 + 0.35 * rng.uni();
        double f = 2500.0 + 4500.0 * rng.uni();
        Mono shard = render(0.12, [&, f](double t) { return bell(t, f, {1.0, 2.31, 3.7}, 38.0); });
        addAt(m, shard, at, 0.25 * (0.4 + 0.6 * rng.uni()));
    }
    addRoom(m, 0.3, 0.2, 0.1);
    finish(m, 0.001, 0.05);
    return m;
}
// ---- end of police, plane, cannon and monster truck ----

// ---- one loudness for every sound and both pieces ----
// Gated mean power over 400 ms blocks (half overlapping; silence and blocks 10 dB under the
// mean left out), as loudness meters measure it, so that a screen change never jumps in level.
constexpr double LOUDNESS_DB = -20.0, CEILING_DB = -1.0;

double gatedLoudnessDb(const std::vector<float>& x, int channels) {
    const size_t frames = x.size() / static_cast<size_t>(channels);
    const size_t blk = std::min(frames, static_cast<size_t>(samples(0.4)));
    if (blk == 0) return -120.0;
    std::vector<double> power;
    for (size_t start = 0; start + blk <= frames; start += std::max<size_t>(1, blk / 2)) {
        double sum = 0;
        for (size_t i = start * channels; i < (start + blk) * channels; ++i) sum += double(x[i]) * x[i];
        power.push_back(sum / double(blk * channels));
    }
    auto meanOver = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double p : power)
            if (p >= gate) { sum += p; ++n; }
        return n ? sum / double(n) : 0.0;
    };
    double mean = meanOver(std::pow(10.0, -70.0 / 10));
    if (mean <= 0) return -120.0;
    double gated = meanOver(mean / 10);
    return 10 * std::log10(gated > 0 ? gated : mean);
}

// Brings x to LOUDNESS_DB; peaks the gain would push over the ceiling are rounded off softly.
void normaliseLoudness(std::vector<float>& x, int channels) {
    double now = gatedLoudnessDb(x, channels);
    if (now < -100) return;
    auto g = static_cast<float>(std::pow(10.0, (LOUDNESS_DB - now) / 20.0));
    const float ceiling = static_cast<float>(std::pow(10.0, CEILING_DB / 20.0)), knee = ceiling * 0.5f;
    for (float& v : x) {
        float a = std::abs(v * g);
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        v = std::copysign(a, v);
    }
}
// ---- end of loudness ----

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    fs::path soundDir = root / "assets" / "sounds";
    fs::create_directories(soundDir);

    // Engine sounds last about as long as the pause before the car plays them again.
    const std::map<std::string, Engine> engines = {
        // The veteran car: a slow single-cylinder putt-putt with a loose, clattering valve train.
        {"SoundEngineOld", {5.0, 9.0, 0.35, {1.0, 0.25}, 0.35, 180, 520, 3.5, 0.15, 0.25, 0.9, 2600, 2.0, 0, 1001}},
        // Heavy and unhurried: low, lumpy six.
        {"SoundCar02", {4.0, 34.0, 0.3, {1.0, 0.8, 0.9, 0.75, 1.0, 0.85}, 0.25, 110, 340, 3.0, 0.35, 0.2, 0.4, 1800, 2.2, 0, 1002}},
        // Popular air-cooled flat four: rattly and buzzy.
        {"SoundCar3", {3.0, 46.0, 0.4, {1.0, 0.7, 0.95, 0.6}, 0.22, 260, 900, 2.5, 0.2, 0.5, 0.5, 3200, 2.5, 0, 1003}},
        // Pre-war fast straight eight: smooth deep growl that climbs.
        {"SoundCar4_3", {5.0, 52.0, 0.9, {1.0, 0.9, 0.95, 0.9}, 0.12, 150, 460, 4.0, 0.3, 0.25, 0.15, 2400, 1.8, 0, 1004}},
        // The jumping, flying little car: eager buzzy twin.
        {"engine.mp3", {3.0, 70.0, 0.5, {1.0, 0.55}, 0.18, 320, 1100, 3.0, 0.15, 0.4, 0.2, 3800, 2.0, 2.0, 1005}},
        // Classic saloon four: plain and a bit rough.
        {"SoundCar6_2", {2.0, 48.0, 0.4, {1.0, 0.8, 0.9, 0.75}, 0.22, 200, 650, 3.0, 0.25, 0.35, 0.3, 2800, 2.0, 0, 1006}},
        // Lorry: big diesel, low and knocking.
        {"SoundCar7", {2.0, 30.0, 0.3, {1.0, 0.85, 0.95, 0.8, 0.9, 0.85}, 0.2, 95, 280, 3.0, 0.45, 0.35, 0.9, 1900, 2.8, 0, 1007}},
        // Sports car: high revs, raspy, rising.
        {"SoundCar8_2", {2.0, 115.0, 0.45, {1.0, 0.9, 0.95, 0.9}, 0.1, 420, 1400, 3.0, 0.2, 0.5, 0.1, 5500, 2.6, 3.0, 1008}},
        // Motorbike: sharp two-stroke buzz.
        {"SoundCar9", {3.0, 85.0, 0.6, {1.0}, 0.2, 500, 1700, 4.0, 0.1, 0.6, 0.15, 6000, 3.0, 0, 1009}},
        // Monster truck: huge lumpy V8.
        {"SoundCar11", {4.0, 38.0, 0.45, {1.0, 0.6, 0.9, 0.5, 1.0, 0.55, 0.85, 0.6}, 0.3, 90, 240, 2.5, 0.5, 0.45, 0.5, 1700, 3.2, 0, 1011}},
        // Racing car: a screaming high-rev engine.
        {"SoundCar12_2", {2.0, 190.0, 0.35, {1.0, 0.95}, 0.06, 700, 2300, 4.0, 0.15, 0.4, 0.05, 7500, 2.2, 2.0, 1012}},
        // Rock crawler: low torque, chugging.
        {"SoundCar13_2", {3.0, 36.0, 0.25, {1.0, 0.7, 0.85, 0.6}, 0.25, 120, 380, 3.0, 0.4, 0.3, 0.45, 2000, 2.4, 0, 1013}},
        // Minibus: small diesel, clattery, working hard.
        {"SoundCar14", {3.0, 42.0, 0.35, {1.0, 0.8, 0.9, 0.8}, 0.22, 170, 520, 3.0, 0.3, 0.3, 0.8, 2500, 2.4, 0, 1014}},
        // Powerful convertible: V8 burble.
        {"SoundCar15_1", {3.0, 58.0, 0.6, {1.0, 0.65, 0.9, 0.55, 1.0, 0.6, 0.85, 0.6}, 0.15, 160, 480, 3.5, 0.3, 0.3, 0.15, 3000, 2.4, 0, 1015}},
        // Armoured military truck: deep diesel with a turbo whistle.
        {"SoundCar16", {2.0, 28.0, 0.35, {1.0, 0.9, 0.95, 0.85, 0.9, 0.9}, 0.2, 85, 260, 3.0, 0.5, 0.35, 0.7, 1900, 2.8, 40.0, 1016}},
        // Rally car that runs even upside down: turbo four, snappy.
        {"SoundCar19_2", {5.0, 72.0, 0.8, {1.0, 0.85, 0.95, 0.8}, 0.14, 300, 1000, 3.5, 0.25, 0.45, 0.15, 4500, 2.6, 18.0, 1019}},
    };

    std::vector<std::pair<std::string, Mono>> sounds = {
        {"SoundLevCl", soundLevCl()},     {"SoundBtnCar", soundBtnCar()},     {"SoundBtn1", soundBtn1()},
        {"SoundCoin1", soundCoin1()},     {"SoundCoin2", soundCoin2()},       {"SoundCrush1", soundCrush1()},
        {"SoundCrush2", soundCrush2()},   {"SoundCrush4", soundCrush4()},     {"SoundStuk", soundStuk()},
        {"SoundBoxDes", soundBoxDes()},   {"SoundMetalB", soundMetalB()},     {"SoundMboom", soundMboom()},
        {"SoundDamage5", soundDamage5()}, {"SoundBoom1", soundBoom1()},       {"SoundUpSpd", soundUpSpd()},
        {"SoundNitro1", soundNitro1()},   {"SoundJump", soundJump()},         {"FlyMP3", flyMP3()},
        {"SoundGuard", soundGuard()},     {"SoundDanger1", soundDanger1()},   {"SoundDying", soundDying()},
        {"SoundPurchase", soundPurchase()}, {"SoundTuning", soundTuning()},   {"EngRevMP3", engRevMP3()},
        {"CarDoorMP3", carDoorMP3()},     {"SoundCar10", electricEngine(3.5)},
        {"SoundChekClick", soundChekClick()},
        {"SoundKamen", soundKamen()},     {"SoundKamDes", soundKamDes()},
        {"SoundPolice1", soundPolice1()}, {"SoundPlaner", soundPlaner()},     {"SoundCanon1", soundCanon1()},
        {"SoundMonsCar", soundMonsCar()}, {"SoundDamageGlass", soundDamageGlass()},
    };
    for (const auto& [name, engine] : engines) sounds.emplace_back(name, engineSound(engine));

    int failures = 0;
    for (auto& [name, m] : sounds) {
        normaliseLoudness(m, 1);
        fs::path p = soundDir / (name + ".wav");
        if (!writeWav(p, m, 1)) { std::fprintf(stderr, "cannot write %s\n", p.c_str()); ++failures; continue; }
        std::printf("%-16s %6.3f s\n", name.c_str(), double(m.size()) / SR);
    }

    if (argc > 2) {
        fs::path musicDir = argv[2];
        fs::create_directories(musicDir);
        std::pair<const char*, std::vector<float>> music[] = {{"muz1.wav", levelMusic()}, {"muz3.wav", menuMusic()}};
        for (auto& [file, data] : music) {
            normaliseLoudness(data, 2);
            if (!writeWav(musicDir / file, data, 2)) { std::fprintf(stderr, "cannot write %s\n", file); ++failures; continue; }
            std::printf("%-16s %6.3f s\n", file, double(data.size()) / 2 / SR);
        }
    }
    return failures == 0 ? 0 : 1;
}
