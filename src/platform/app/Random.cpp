#include "platform/app/Random.h"

namespace pf {
Random& Random::instance() {
    static Random r;
    return r;
}
}  // namespace pf
