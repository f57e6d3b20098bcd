/*
 * Judges one set of readings against the limits, changing only the state passed in. The car and
 * the driver are tested independently, so one run can report both a wreck and a death; each test
 * stops once its own end is reached.
 */
#include "levels/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace damage {

double hitThreshold(const DamageParams& p, int m) {
    if (m <= 0) return std::numeric_limits<double>::infinity();
    // A lighter car needs a harder knock: with the default values, mass 10 gives 1500 + 8000 =
    // 9500.
    return p.hitBase + p.hitMassFactor / m;
}

double damageLimit(const DamageParams& p, int m) { return p.limitBase + p.limitPerMass * m; }

int addClamped(int sum, double reading) {
    if (!std::isfinite(reading)) return sum;
    const double total = std::clamp(static_cast<double>(sum) + reading, 0.0,
                                    static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(total);
}

Outcome assess(const DamageParams& p, DamageState& s, const Readings& r) {
    Outcome o;
    // A non-finite reading is no reading at all.
    const double c = std::isfinite(r.carCrush) ? r.carCrush : 0.0;
    if (!s.wrecked(p) && c > hitThreshold(p, r.carMass)) {
        o.hit = true;
        o.hitCrush = c;
        s.carDamage = addClamped(s.carDamage, c);
        // The sum is not reset, so past the limit each further hit costs a step. By default the
        // factor goes 1, 0.6, 0.2, and the second step wrecks the car.
        if (s.carDamage > damageLimit(p, r.carMass)) {
            s.carFilter -= p.step;
            o.damageStep = true;
        }
        if (s.wrecked(p)) o.wreck = true;
    }

    if (r.hasDriver && !s.driverDown) {
        const double dc = std::isfinite(r.driverCrush) ? r.driverCrush : 0.0;
        if (p.driverSum && dc > p.driverSum->floor) s.driverDamage = addClamped(s.driverDamage, dc);
        const bool crushed = dc > p.driverCrush;
        const bool fell = std::isfinite(r.driverY) && r.driverY > p.fallLine;
        const bool worn = p.driverSum && s.driverDamage > p.driverSum->limit;
        if (crushed || fell || worn) {
            s.driverDown = true;
            o.driverDeath = true;
        }
    }
    return o;
}

}  // namespace damage
