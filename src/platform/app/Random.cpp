/*
 * Creates the shared generator on first use, seeded from two entropy draws.
 */
#include "platform/app/Random.h"

namespace pf {
Random& Random::instance() {
    static Random r;
    return r;
}

void Random::seedFromEntropy() {
    std::random_device rd;
    seed((std::uint64_t{rd()} << 32) ^ rd());
}
}  // namespace pf
