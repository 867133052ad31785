#pragma once

// The phase and the sawtooth ramp of a steady tone, stepped exactly as the sample-by-sample
// path steps them: x → x + increment, less one span once above the ceiling.

#include "synthesis/ChannelState.h"
#include "synthesis/SynthesisTypes.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quelmar {

// Inside one binade (the same sign and power of two) every sum x + increment is rounded to the
// same spacing u, so each step adds the same double, the increment rounded to a multiple of u,
// exactly; two steps then add twice that, exactly too, and need only one addition in a row.
// Where the increment lies half-way between two multiples of u the rounding depends on x (ties
// to even) and nothing is vouched for.
struct ExactStride {
    double step = 0.0;
    // The last value the steps may reach; -infinity where none is vouched for.
    double last = -std::numeric_limits<double>::infinity();

    [[gnu::always_inline]] static ExactStride from(double x, double increment, double ceiling) {
        const double magnitude = std::fabs(x);
        // The sum must stay within a factor of two of x for the step to be read back exactly.
        if (!(increment > 0.0) || !(magnitude >= 2.0 * increment) || !(magnitude >= DBL_MIN) ||
            !(magnitude < DBL_MAX))
            return {};
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const double binadeStart = std::bit_cast<double>(bits & 0xFFF0'0000'0000'0000u); // ±2^e
        const double spacing = std::fabs(binadeStart) * 0x1p-52;
        // Going up from a positive x the values stay below 2^(e+1); from a negative one below
        // -2^e, as a sum at or above -2^e would be rounded to the finer spacing beneath it.
        const double binadeEnd = x > 0.0 ? 2.0 * binadeStart - spacing : binadeStart - spacing;
        const double first = x + increment;
        const double step = first - x; // exact: first is within a factor of two of x
        if (!(step > 0.0) || std::fabs(increment - step) == 0.5 * spacing)
            return {};
        return {step, binadeEnd < ceiling ? binadeEnd : ceiling};
    }
};

// Above this many samples in a period the binades are crossed seldom enough for the two-step
// stride to pay for finding it anew at each crossing.
inline constexpr double kStridesFromSamplesPerPeriod = 128.0;

inline bool stridesPay(double phaseIncrement) {
    return phaseIncrement * kStridesFromSamplesPerPeriod < kTwoPi;
}

// A steady channel's phase accumulator and its wrap, exactly as advance() runs them; its values
// carry the channel's phase offset (the right channel's, 0 on the left).
struct SteadyPhase {
    double phase;
    double increment;
    double offset;

    static SteadyPhase of(const ChannelState& s, double offset) {
        return {s.Phase, s.PhaseIncrement, offset};
    }
    double step() {
        phase += increment;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        return phase;
    }
    double next() { return step() + offset; }
    void store(ChannelState& s) const { s.Phase = phase; }

    [[gnu::always_inline]] ExactStride stride() const {
        return ExactStride::from(phase, increment, kTwoPi);
    }

    struct Two {
        double first;
        double second;
    };

    // The next two values, as next() twice gives them: within the stride one addition in the
    // chain instead of two; else two plain steps and the stride found anew from where they end.
    [[gnu::always_inline]] Two nextTwo(ExactStride& stride) {
        const double twoSteps = phase + 2.0 * stride.step;
        if (twoSteps <= stride.last) {
            const double first = (phase + stride.step) + offset;
            phase = twoSteps;
            return {first, phase + offset};
        }
        const double first = next();
        const double second = next();
        stride = this->stride();
        return {first, second};
    }
};

// A steady sawtooth's ramp as nextSample() runs it, with the phase going on beside it; the right
// channel's offset is in its starting value.
struct SteadyRamp {
    SteadyPhase phase;
    double saw;
    double slope;

    static SteadyRamp of(const ChannelState& s, double) {
        return {SteadyPhase::of(s, 0.0), s.SawValue, 2.0 * s.PhaseIncrement / kTwoPi};
    }
    double next() {
        phase.step();
        saw += slope;
        if (saw > 1.0)
            saw -= 2.0;
        return saw;
    }
    void store(ChannelState& s) const {
        phase.store(s);
        s.SawValue = saw;
    }
};

} // namespace quelmar
