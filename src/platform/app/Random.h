#pragma once
#include <cstdint>
#include <random>

namespace pf {

// The game's one source of chance; tests seed it.
class Random {
public:
    static Random& instance();
    void seed(std::uint64_t s) {
        _seed = s;
        _gen.seed(s);
    }
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(_gen); }  // [0, 1)
    int nextInt(int lo, int hi) {  // inclusive
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(_gen);
    }

    // The seed of a stream of its own for one user (a course generator, say), derived from the
    // game's seed alone: what that user draws never depends on what others drew before it.
    std::uint64_t streamSeed(std::uint64_t salt) const {
        std::uint64_t z = _seed + 0x9E3779B97F4A7C15ull * (salt + 1);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t _seed = 20261227;
    std::mt19937_64 _gen{20261227};
};

inline double random() { return Random::instance().next(); }

}  // namespace pf
