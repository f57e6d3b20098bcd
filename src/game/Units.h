#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// A world position or a reading as the whole number the game shows or stores: truncated toward
// zero, clamped to what an int holds, 0 for a value that is not a number.
inline int wholeUnits(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2e9, 2e9)) : 0; }

// A body's turn as its picture shows it: degrees, modulo 360 with the sign kept; 0 for a value
// that is not a number.
inline double degreesOf(double radians) {
    const double d = std::fmod(radians * 180.0 / std::numbers::pi, 360.0);
    return std::isfinite(d) ? d : 0.0;
}
