#pragma once

#include <bit>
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

// Adding 1.5 × 2^52 to |q| < 2^51 rounds it to an integer (ties to even) held in the low bits
// of the sum's mantissa, two's complement; removing it again gives the integer as a double.
inline constexpr double kShifter = 6755399441055744.0;

inline std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// sin(x) for |x| < kPhaseFunctionsRange, straight-line code a compiler can vectorise: x less the
// nearest multiple n of π/2, taken away in two parts of which the first is short enough for its
// product with n to be exact, then the sine or cosine polynomial of the classic fdlibm kernels on
// |r| <= π/4, chosen and signed by the quadrant n mod 4 with bit operations. Only the chosen
// polynomial is evaluated: its coefficients are picked per value, not both polynomials computed.
inline double sineInRange(double x) {
    constexpr double invPio2 = 6.36619772367581382433e-01;
    constexpr double pio2Head = 1.57079632673412561417e+00; // the first 33 bits of π/2
    constexpr double pio2Tail = 6.07710050650619224932e-11; // π/2 less the head
    const double shifted = x * invPio2 + kShifter;
    const std::uint64_t quadrant = bitsOf(shifted);
    const double n = shifted - kShifter;
    const double r = (x - n * pio2Head) - n * pio2Tail;
    const double z = r * r;
    // The sine's r + (r·z)·S(z) or the cosine's (1 - z/2) + (z·z)·C(z) as one expression whose
    // parts are picked by bit masks (a branch would keep the loop from vectorising); every
    // operation is the one of the polynomial it stands for, so the value is the same.
    const std::uint64_t cosine = std::uint64_t{0} - (quadrant & 1);
    const auto pick = [cosine](double forCosine, double forSine) {
        return std::bit_cast<double>((bitsOf(forCosine) & cosine) | (bitsOf(forSine) & ~cosine));
    };
    const double head = pick(1.0 - 0.5 * z, r);
    const double scale = pick(z * z, r * z);
    const double series =
        pick(4.16666666666666019037e-02, -1.66666666666666324348e-01) +
        z * (pick(-1.38888888888741095749e-03, 8.33333333332248946124e-03) +
             z * (pick(2.48015872894767294178e-05, -1.98412698298579493134e-04) +
                  z * (pick(-2.75573143513906633035e-07, 2.75573137070700676789e-06) +
                       z * (pick(2.08757232129817482790e-09, -2.50507602534068634195e-08) +
                            z * pick(-1.13596475577881948265e-11, 1.58969099521155010221e-10)))));
    const double value = head + scale * series;
    const std::uint64_t negate = (quadrant & 2) << 62;
    return std::bit_cast<double>(bitsOf(value) ^ negate);
}

// triangle(x) for |x| < kPhaseFunctionsRange (see triangleOfPhase), straight-line code. r is the
// phase in quarter periods less a multiple of 4, in [-1, 3] (the rounding of the multiple may
// put r a hair past either end, where both give -1); the wave is r up to 1 and 2 - r after,
// 1 - |1 - r|.
inline double triangleInRange(double x) {
    constexpr double quartersPerRadian = 2.0 / std::numbers::pi;
    const double q = x * quartersPerRadian;
    const double periods = ((q + 1.0) * 0.25 - 0.5 + kShifter) - kShifter;
    const double r = q - 4.0 * periods;
    const double distance = std::fabs(1.0 - r);
    return 1.0 - (distance < 2.0 ? distance : 2.0); // a hair past either end stays at -1
}

// Where sign(sin(x)) is plain for |x| < kPhaseFunctionsRange: more than a billionth of a
// half-period away from a zero crossing.
inline constexpr double kSquareMargin = 1.0e-9;

// sign(sin(x)) for |x| < kPhaseFunctionsRange away from the zero crossings (squareIsPlain):
// +1 in even half-periods, -1 in odd ones. Straight-line code.
inline double squareInRange(double x) {
    constexpr double invPi = 1.0 / std::numbers::pi;
    const std::uint64_t halfPeriod = bitsOf(x * invPi - 0.5 + kShifter);
    return std::bit_cast<double>(bitsOf(1.0) | ((halfPeriod & 1) << 63));
}

inline bool squareIsPlain(double x) {
    constexpr double invPi = 1.0 / std::numbers::pi;
    const double q = x * invPi;
    const double within = q - ((q - 0.5 + kShifter) - kShifter);
    return within > kSquareMargin && within < 1.0 - kSquareMargin;
}

} // namespace phase_detail

// sin(x); see sineInRange.
inline double sineOfPhase(double x) {
    if (!(std::fabs(x) < kPhaseFunctionsRange))
        return std::sin(x);
    return phase_detail::sineInRange(x);
}

// sign(sin(x)), exactly: the rule at the crossings (sign(0) = +1, and where the rounded π lies
// against the true one) is the library's.
inline int squareOfPhase(double x) {
    if (std::fabs(x) < kPhaseFunctionsRange && phase_detail::squareIsPlain(x))
        return phase_detail::squareInRange(x) < 0.0 ? -1 : 1;
    return sign(std::sin(x));
}

// triangle(x) as the piecewise-linear function of the phase it is: in quarter periods q,
// q itself from -1 to 1 and 2 - q from 1 to 3, repeating every 4.
inline double triangleOfPhase(double x) {
    if (!(std::fabs(x) < kPhaseFunctionsRange))
        return triangle(x);
    return phase_detail::triangleInRange(x);
}

} // namespace quelmar
