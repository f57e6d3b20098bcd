#pragma once
#include <cstdint>
#include <random>

namespace pf {

// The game's one source of chance; tests seed it.
class Random {
public:
    static Random& instance();
    void seed(std::uint64_t s) { _gen.seed(s); }
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(_gen); }  // [0, 1)
    int nextInt(int lo, int hi) {  // inclusive
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(_gen);
    }

private:
    std::mt19937_64 _gen{20261227};
};

inline double random() { return Random::instance().next(); }

}  // namespace pf
