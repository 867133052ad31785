#pragma once

// The wave values of a block of a steady tone, from its phases (or ramp values) and amplitudes,
// rounded to samples. The loops are straight-line code that the compiler vectorises; on a
// processor with AVX2 they run in a copy built for it, twice as wide. AVX2 brings no fused
// multiply-add, so every operation and every sample stays exactly what the plain copy gives.

#include "synthesis/SampleFormat.h"
#include "synthesis/SynthesisTypes.h"
#include "synthesis/WaveShapes.h"

#include <cmath>
#include <cstdint>

namespace quelmar::block_values {

// Which wave a block holds: the periodic waves from phases, the sawtooth from its ramp.
template <WaveFunction Wave>
[[gnu::always_inline]] inline void compute(const double* inputs, const double* amplitudes,
                                           std::int32_t* samples, int count, double limit) {
    if constexpr (Wave == WaveFunction::Sine) {
        for (int i = 0; i < count; ++i)
            samples[i] =
                roundFiniteSample(phase_detail::sineInRange(inputs[i]) * amplitudes[i], limit);
    } else if constexpr (Wave == WaveFunction::Triangular) {
        for (int i = 0; i < count; ++i)
            samples[i] =
                roundFiniteSample(phase_detail::triangleInRange(inputs[i]) * amplitudes[i], limit);
    } else if constexpr (Wave == WaveFunction::Square) {
        // A steady tone meets its zero crossings at a few samples of a block, but may meet
        // them in many blocks (a tone whose period is a whole number of samples returns to
        // the same phases): the samples near one are flagged in the vectorised pass, a short
        // chunk at a time, and only a chunk with one is gone through again.
        constexpr int kChunk = 32;
        for (int chunk = 0; chunk < count; chunk += kChunk) {
            const int end = count - chunk < kChunk ? count : chunk + kChunk;
            int nearCrossings = 0;
            for (int i = chunk; i < end; ++i) {
                samples[i] = roundFiniteSample(phase_detail::squareInRange(inputs[i]) *
                                                   amplitudes[i],
                                               limit);
                nearCrossings |= phase_detail::squareIsPlain(inputs[i]) ? 0 : 1;
            }
            if (nearCrossings == 0)
                continue;
            // Next to a zero crossing the sine itself decides.
            for (int i = chunk; i < end; ++i)
                if (!phase_detail::squareIsPlain(inputs[i]))
                    samples[i] =
                        roundFiniteSample(sign(std::sin(inputs[i])) * amplitudes[i], limit);
        }
    } else {
        static_assert(Wave == WaveFunction::Sawtooth);
        for (int i = 0; i < count; ++i)
            samples[i] = roundFiniteSample(amplitudes[i] * inputs[i], limit);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
template <WaveFunction Wave>
[[gnu::target("avx2")]] void computeAvx2(const double* inputs, const double* amplitudes,
                                         std::int32_t* samples, int count, double limit) {
    compute<Wave>(inputs, amplitudes, samples, count, limit);
}

inline bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

template <WaveFunction Wave>
void samplesOf(const double* inputs, const double* amplitudes, std::int32_t* samples, int count,
               double limit) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveAvx2()) {
        computeAvx2<Wave>(inputs, amplitudes, samples, count, limit);
        return;
    }
#endif
    compute<Wave>(inputs, amplitudes, samples, count, limit);
}

} // namespace quelmar::block_values
