#pragma once

// The wave values of a block of a steady tone, from its phases (or ramp values) and amplitudes,
// rounded to samples, and the samples of a block of noise from its raw values. The loops are
// straight-line code that the compiler vectorises; on a processor with AVX2 they run in a copy
// built for it, twice as wide. AVX2 brings no fused multiply-add, so every operation and every
// sample stays exactly what the plain copy gives.

#include "synthesis/NoiseGenerators.h"
#include "synthesis/SampleFormat.h"
#include "synthesis/SynthesisTypes.h"
#include "synthesis/WaveShapes.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace quelmar::block_values {

// A value stored as a block's result: rounded to a sample (the plain output), or kept as the
// scaled value for the dither stage, which rounds it itself. Finite values only for the first
// form; the second also turns NaN into 0.
template <class Out> [[gnu::always_inline]] inline Out finiteResult(double x, double limit) {
    if constexpr (std::is_same_v<Out, double>)
        return x;
    else
        return roundFiniteSample(x, limit);
}
template <class Out> [[gnu::always_inline]] inline Out anyResult(double x, double limit) {
    if constexpr (std::is_same_v<Out, double>)
        return x;
    else
        return roundSampleInLine(x, limit);
}

// samples[i] = fast(i) for a block, in one vectorised pass a chunk of 32 at a time, noting in the
// same pass whether the chunk holds a value `fast` does not serve (rare(i)); only such a chunk
// is gone through again, and its rare values take slow(i). The rare values of a steady signal
// may come back in many blocks (a tone whose period is a whole number of samples returns to
// the same phases), so finding them must not cost a pass of its own.
template <class Out, class Fast, class Rare, class Slow>
[[gnu::always_inline]] inline void fillMendingRareValues(Out* samples, int count, Fast fast,
                                                         Rare rare, Slow slow) {
    constexpr int kChunk = 32;
    for (int chunk = 0; chunk < count; chunk += kChunk) {
        const int end = count - chunk < kChunk ? count : chunk + kChunk;
        int rareValues = 0;
        for (int i = chunk; i < end; ++i) {
            samples[i] = fast(i);
            rareValues |= rare(i) ? 1 : 0;
        }
        if (rareValues == 0)
            continue;
        for (int i = chunk; i < end; ++i)
            if (rare(i))
                samples[i] = slow(i);
    }
}

// Which wave a block holds: the periodic waves from phases, the sawtooth from its ramp.
template <WaveFunction Wave, class Out>
[[gnu::always_inline]] inline void compute(const double* inputs, const double* amplitudes,
                                           Out* samples, int count, double limit) {
    if constexpr (Wave == WaveFunction::Sine) {
        for (int i = 0; i < count; ++i)
            samples[i] =
                finiteResult<Out>(phase_detail::sineInRange(inputs[i]) * amplitudes[i], limit);
    } else if constexpr (Wave == WaveFunction::Triangular) {
        for (int i = 0; i < count; ++i)
            samples[i] =
                finiteResult<Out>(phase_detail::triangleInRange(inputs[i]) * amplitudes[i], limit);
    } else if constexpr (Wave == WaveFunction::Square) {
        // Next to a zero crossing the sine itself decides.
        fillMendingRareValues(
            samples, count,
            [&](int i) {
                return finiteResult<Out>(phase_detail::squareInRange(inputs[i]) * amplitudes[i],
                                         limit);
            },
            [&](int i) { return !phase_detail::squareIsPlain(inputs[i]); },
            [&](int i) {
                return finiteResult<Out>(sign(std::sin(inputs[i])) * amplitudes[i], limit);
            });
    } else {
        static_assert(Wave == WaveFunction::Sawtooth);
        for (int i = 0; i < count; ++i)
            samples[i] = finiteResult<Out>(amplitudes[i] * inputs[i], limit);
    }
}

// Noise: white noise's values, or pink noise's row sums (Pink), all shaped by one shaper.
template <bool Pink> [[gnu::always_inline]] inline double noiseValue(double raw) {
    if constexpr (Pink)
        return PinkRows::valueOfSum(raw);
    else
        return raw;
}

template <bool Pink, class Out>
[[gnu::always_inline]] inline void computeNoise(const NoiseShaper& shaper, const double* raw,
                                                const double* amplitudes, Out* samples, int count,
                                                double limit) {
    if (shaper.identity()) {
        for (int i = 0; i < count; ++i)
            samples[i] = anyResult<Out>(noiseValue<Pink>(raw[i]) * amplitudes[i], limit);
        return;
    }
    if (!shaper.hasTables()) {
        for (int i = 0; i < count; ++i)
            samples[i] =
                anyResult<Out>(shaper.shape(noiseValue<Pink>(raw[i])) * amplitudes[i], limit);
        return;
    }
    // The values the tables do not serve (0, above 1) take the power function.
    fillMendingRareValues(
        samples, count,
        [&](int i) {
            return anyResult<Out>(shaper.shapeFast(noiseValue<Pink>(raw[i])) * amplitudes[i],
                                  limit);
        },
        [&](int i) { return !NoiseShaper::takesFastPath(noiseValue<Pink>(raw[i])); },
        [&](int i) {
            return anyResult<Out>(shaper.shape(noiseValue<Pink>(raw[i])) * amplitudes[i], limit);
        });
}

#if defined(__x86_64__) && defined(__GNUC__)
template <bool Pink, class Out>
[[gnu::target("avx2")]] void computeNoiseAvx2(const NoiseShaper& shaper, const double* raw,
                                              const double* amplitudes, Out* samples, int count,
                                              double limit) {
    computeNoise<Pink, Out>(shaper, raw, amplitudes, samples, count, limit);
}

template <WaveFunction Wave, class Out>
[[gnu::target("avx2")]] void computeAvx2(const double* inputs, const double* amplitudes,
                                         Out* samples, int count, double limit) {
    compute<Wave, Out>(inputs, amplitudes, samples, count, limit);
}

inline bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

template <WaveFunction Wave, class Out>
void samplesOf(const double* inputs, const double* amplitudes, Out* samples, int count,
               double limit) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveAvx2()) {
        computeAvx2<Wave, Out>(inputs, amplitudes, samples, count, limit);
        return;
    }
#endif
    compute<Wave, Out>(inputs, amplitudes, samples, count, limit);
}

template <bool Pink, class Out>
void noiseSamplesOf(const NoiseShaper& shaper, const double* raw, const double* amplitudes,
                    Out* samples, int count, double limit) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveAvx2()) {
        computeNoiseAvx2<Pink, Out>(shaper, raw, amplitudes, samples, count, limit);
        return;
    }
#endif
    computeNoise<Pink, Out>(shaper, raw, amplitudes, samples, count, limit);
}

} // namespace quelmar::block_values
