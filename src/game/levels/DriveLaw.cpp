/*
 * Computes pedal-driven wheel spin and the displayed speed from plain numbers, leaving it to the
 * caller to apply them. The brake works on the spins that gas or decay has just produced, so a
 * braking run also decays.
 */
#include "levels/DriveLaw.h"

#include <cmath>
#include <algorithm>
#include <limits>

namespace drive {

SpinResult spinStep(const DriveLawParams& p, const SpinInput& in) {
    SpinResult r{in.w1, in.w2};
    const double top = topSpin(in.s1, in.s2);
    if (in.g == 1 && r.w1 < top && r.w2 < top) {
        r.w1 += p.gasStep * in.s1;
        r.w2 += p.gasStep * in.s2;
        r.gasActed = true;
    } else {
        r.w1 /= p.decay;
        r.w2 /= p.decay;
    }
    const double limit1 = p.brakeLimit + (p.brakeLimitByRadius ? in.r1 : 0.0);
    const double limit2 = p.brakeLimit + (p.brakeLimitByRadius ? in.r2 : 0.0);
    if (in.g == -1 && r.w1 > limit1 && r.w2 > limit2) {
        r.w1 -= p.brakeStep * in.s1;
        r.w2 -= p.brakeStep * in.s2;
        if (r.w1 > 0 || r.w2 > 0) {
            // Under the frame law with increments of 1, two spins of 30 decay to 29.4 and brake to
            // 28.4, and 56.8 / 2.2 gives 25.8 for both. A result below 24 would become 0.
            const double m = (r.w1 + r.w2) / p.averaging;
            r.w1 = r.w2 = (m < p.reverseThreshold) ? p.reverseValue : m;
        }
        r.brakeActed = true;
    }
    return r;
}

int hudSpeed(double vx) {
    const double v = vx / 14.0;
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(v, lo, hi)));
}

}  // namespace drive
