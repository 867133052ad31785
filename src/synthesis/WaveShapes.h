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

// The sample functions of a phase below, for the oscillators' phases (a few periods at most).
// They give what sin, sign(sin) and triangle give, without the library's sine or arctangent per
// sample: the sine to within a unit or two in the last place, the square exactly, the triangle
// closer to the true wave than the arctangent form, which loses digits next to its peaks. A
// rounded sample therefore comes out the same except within a hair of a rounding tie. Phases
// beyond kPhaseFunctionsRange fall back to the library.
inline constexpr double kPhaseFunctionsRange = 1.0e5;

namespace phase_detail {

// Truncation towards minus infinity of |q| < 2^62, without a library call.
inline std::int64_t floorToInt(double q) {
    auto k = static_cast<std::int64_t>(q);
    return q < static_cast<double>(k) ? k - 1 : k;
}

// Round to nearest of |q| < 2^51: adding and removing 1.5 × 2^52.
inline double roundToIntegral(double q) {
    constexpr double shifter = 6755399441055744.0;
    return (q + shifter) - shifter;
}

} // namespace phase_detail

// sin(x): x less the nearest multiple of π/2, taken away in two parts of which the first is
// short enough for its product with the multiple to be exact, then the sine or cosine
// polynomial of the classic fdlibm kernels on |r| <= π/4.
inline double sineOfPhase(double x) {
    if (!(std::fabs(x) < kPhaseFunctionsRange))
        return std::sin(x);
    constexpr double invPio2 = 6.36619772367581382433e-01;
    constexpr double pio2Head = 1.57079632673412561417e+00; // the first 33 bits of π/2
    constexpr double pio2Tail = 6.07710050650619224932e-11; // π/2 less the head
    const double n = phase_detail::roundToIntegral(x * invPio2);
    const double r = (x - n * pio2Head) - n * pio2Tail;
    const double z = r * r;
    const double sinR =
        r +
        r * z *
            (-1.66666666666666324348e-01 +
             z * (8.33333333332248946124e-03 +
                  z * (-1.98412698298579493134e-04 +
                       z * (2.75573137070700676789e-06 +
                            z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double cosR =
        1.0 - 0.5 * z +
        z * z *
            (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const auto quadrant = static_cast<std::int64_t>(n) & 3;
    const double value = (quadrant & 1) ? cosR : sinR;
    return (quadrant & 2) ? -value : value;
}

// sign(sin(x)): +1 in even half-periods, -1 in odd ones. Within a billionth of a half-period
// of a zero crossing the sine itself decides, so the rule at the crossings (sign(0) = +1, and
// where the rounded π lies against the true one) is the library's.
inline int squareOfPhase(double x) {
    constexpr double invPi = 1.0 / std::numbers::pi;
    constexpr double margin = 1.0e-9;
    const double q = x * invPi;
    if (std::fabs(q) < kPhaseFunctionsRange) {
        const std::int64_t k = phase_detail::floorToInt(q);
        const double within = q - static_cast<double>(k);
        if (within > margin && within < 1.0 - margin)
            return (k & 1) ? -1 : 1;
    }
    return sign(std::sin(x));
}

// triangle(x) as the piecewise-linear function of the phase it is: in quarter periods q,
// q itself from -1 to 1 and 2 - q from 1 to 3, repeating every 4.
inline double triangleOfPhase(double x) {
    constexpr double quartersPerRadian = 2.0 / std::numbers::pi;
    const double q = x * quartersPerRadian;
    if (!(std::fabs(q) < kPhaseFunctionsRange))
        return triangle(x);
    const double r = q - 4.0 * static_cast<double>(phase_detail::floorToInt((q + 1.0) * 0.25));
    return r <= 1.0 ? r : 2.0 - r;
}

} // namespace quelmar
