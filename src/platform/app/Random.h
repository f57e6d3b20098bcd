#pragma once
#include <cstdint>
#include <map>
#include <random>

namespace pf {

// The game's one source of chance. It starts from the system's entropy, so every launch draws
// anew; tests and tools seed it to draw the same again.
class Random {
public:
    static Random& instance();
    void seed(std::uint64_t s) {
        _seed = s;
        _gen.seed(s);
        _streams.clear();
    }
    void seedFromEntropy();
    std::uint64_t currentSeed() const { return _seed; }
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(_gen); }  // [0, 1)
    int nextInt(int lo, int hi) {  // inclusive
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(_gen);
    }

    // The seed of a stream of its own for one user (a course generator, say), derived from the
    // game's seed and how many streams that user took since: what it draws never depends on what
    // others drew before it, and each new stream (a new visit of a level) draws anew.
    std::uint64_t streamSeed(std::uint64_t salt) {
        const std::uint64_t taken = _streams[salt]++;
        std::uint64_t z = _seed + 0x9E3779B97F4A7C15ull * (salt + 1) + 0xD1B54A32D192ED03ull * taken;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    Random() { seedFromEntropy(); }

    std::uint64_t _seed = 0;
    std::mt19937_64 _gen;
    std::map<std::uint64_t, std::uint64_t> _streams;  // streams taken per salt since the seed
};

inline double random() { return Random::instance().next(); }

}  // namespace pf
