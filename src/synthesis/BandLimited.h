#pragma once
// Band-limited square, triangle and sawtooth: the Fourier series of the wave up to the last
// harmonic below half the sampling rate, summed per sample, so that the harmonic count follows
// a sweep's frequency. The series is scaled so that its peak is the level, as every level of
// this program is a peak level: Gibbs' overshoot of the square and the sawtooth is taken out of
// the level instead of clipping, and a square of few harmonics (whose fundamental alone would
// rise to 4/π) is not louder at its peak than the level either.
//
//   square    (4/π)  Σ k odd        sin(kθ) / k
//   triangle  (8/π²) Σ k odd  (-1)^((k-1)/2) sin(kθ) / k²
//   sawtooth  (2/π)  Σ k      (-1)^(k+1)    sin(kθ) / k     (rising, 0 at θ = 0)
//
// The peaks lie where the derivative of the partial sum first vanishes: the square's at
// θ = π / (2N) for N odd harmonics, the triangle's at π/2, the sawtooth's at π - π / (K + 1).

#include "synthesis/SynthesisTypes.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace quelmar {

// The harmonics of a tone of `cycles` per sample that lie below half the sampling rate (one
// exactly at half the rate is left out); 0 for a tone at or above it, or not above 0.
inline int bandHarmonics(double cycles) {
    if (!(cycles > 0.0) || cycles >= 0.5)
        return 0;
    return static_cast<int>(std::ceil(0.5 / cycles)) - 1;
}

// The unscaled series of `wave` (Square, Triangular or Sawtooth) with harmonics 1 .. `harmonics`
// at phase θ. The harmonics' sines come from rotating e^(iθ) (or e^(2iθ) for the odd ones),
// whose error grows only with the harmonic's number.
inline double bandSeries(WaveFunction wave, int harmonics, double theta) {
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    double sum = 0.0;
    if (wave == WaveFunction::Sawtooth) {
        double re = c, im = s; // e^(ikθ), k = 1
        for (int k = 1; k <= harmonics; ++k) {
            sum += (k % 2 == 1 ? im : -im) / k;
            const double next = re * c - im * s;
            im = re * s + im * c;
            re = next;
        }
        return 2.0 / std::numbers::pi * sum;
    }
    const double c2 = c * c - s * s; // e^(2iθ)
    const double s2 = 2.0 * s * c;
    double re = c, im = s;
    for (int k = 1; k <= harmonics; k += 2) {
        if (wave == WaveFunction::Square)
            sum += im / k;
        else
            sum += ((k / 2) % 2 == 0 ? im : -im) / (double(k) * k);
        const double next = re * c2 - im * s2;
        im = re * s2 + im * c2;
        re = next;
    }
    return wave == WaveFunction::Square ? 4.0 / std::numbers::pi * sum
                                        : 8.0 / (std::numbers::pi * std::numbers::pi) * sum;
}

// The peak of the series above; 0 without harmonics.
inline double bandSeriesPeak(WaveFunction wave, int harmonics) {
    if (harmonics <= 0)
        return 0.0;
    switch (wave) {
    case WaveFunction::Square:
        return bandSeries(wave, harmonics, std::numbers::pi / (2.0 * ((harmonics + 1) / 2)));
    case WaveFunction::Triangular:
        return bandSeries(wave, harmonics, std::numbers::pi / 2.0);
    default:
        return bandSeries(wave, harmonics, std::numbers::pi - std::numbers::pi / (harmonics + 1));
    }
}

// Peak to rms of the series scaled to its peak; nothing without harmonics.
inline std::optional<double> bandSeriesCrestFactor(WaveFunction wave, int harmonics) {
    const double peak = bandSeriesPeak(wave, harmonics);
    if (!(peak > 0))
        return std::nullopt;
    constexpr double pi = std::numbers::pi;
    double power = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
        double c = 0.0;
        if (wave == WaveFunction::Sawtooth)
            c = 2.0 / (pi * k);
        else if (k % 2 == 1)
            c = wave == WaveFunction::Square ? 4.0 / (pi * k) : 8.0 / (pi * pi * k * k);
        power += 0.5 * c * c;
    }
    return peak / std::sqrt(power);
}

} // namespace quelmar
