#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace quelmar {

// -1 for negative x, else +1: a square wave built on sign(sin(x)) is +1 at its zero crossings.
inline int sign(double x) {
    return x < 0.0 ? -1 : 1;
}

// A triangle wave of peak ±1 in phase with sin(x), rising through 0 at x = 0:
// (2/π) arcsin(sin x), written with the arctangent.
inline double triangle(double x) {
    const double s = std::sin(x);
    if (std::fabs(s) == 1.0)
        return s;
    return 2.0 / std::numbers::pi * std::atan(s / std::sqrt(1.0 - s * s));
}

} // namespace quelmar
