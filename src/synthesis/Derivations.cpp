#include "synthesis/Derivations.h"

#include "synthesis/Numbers.h"
#include "synthesis/SweepShape.h"

#include <cmath>

namespace quelmar {

namespace {

bool isValidFrequency(double hz, std::int32_t fs) {
    return std::isfinite(hz) && hz > 0.0 && hz <= fs / 2.0;
}

constexpr double kWhiteExponents[kCrestFactorCount] = {1.0, 1.5, 4.0, 7.5, 17.0, 31.0, 49.0};
constexpr double kPinkExponents[kCrestFactorCount] = {0.15, 0.3166, 0.535, 0.7, 0.955, 1.17, 1.31};

} // namespace

std::optional<std::int64_t> framesForDuration(double durationSeconds, std::int32_t fs) {
    const double frames = durationSeconds * fs;
    if (!std::isfinite(frames) || frames > static_cast<double>(kMaxTotalSamples))
        return std::nullopt;
    const std::int64_t total = Round64(frames);
    if (total < 1)
        return std::nullopt;
    return total;
}

RecalcStatus recalculateFrequencies(ChannelState& state, GeneratorValues& values,
                                    const FrequencyRequest& request) {
    // A constant tone never reads its end frequency, and the user cannot see that field: only a
    // sweep's end is checked. Switching to sweep runs this again with the end in force.
    if (!isValidFrequency(request.startHz, values.fs) ||
        (request.sweep && !isValidFrequency(request.endHz, values.fs)))
        return RecalcStatus::InvalidFrequency;
    const double startNorm = request.startHz * values.c / values.fs;
    const double endNorm = request.sweep ? request.endHz * values.c / values.fs : startNorm;
    // A correction factor of 0 or below would give no frequency (and the logarithm of a
    // negative one); refuse it like an invalid frequency.
    if (!(startNorm > 0.0) || !(endNorm > 0.0) || !std::isfinite(startNorm) ||
        !std::isfinite(endNorm))
        return RecalcStatus::InvalidFrequency;
    const auto totalSamples = framesForDuration(request.durationSeconds, values.fs);
    if (!totalSamples)
        return RecalcStatus::InvalidDuration;

    values.TotalSamples = values.DurationFrames = *totalSamples;
    state.SweepFrames = *totalSamples;
    state.SyncLength = 0.0;
    state.StartNorm = startNorm;
    state.PulseLength = Round64(0.5 / state.StartNorm);
    state.TargetIncrement = kTwoPi * state.StartNorm;
    if (!request.sweep) {
        state.EndNorm = state.StartNorm;
        state.SweepStep = 0.0;
        state.SweepFactor = 1.0;
        return RecalcStatus::Ok;
    }
    state.EndNorm = endNorm;
    state.PhaseIncrement = kTwoPi * state.StartNorm;
    if (request.synchronised && request.logarithmic) {
        if (const auto length =
                syncSweepLength(startNorm, endNorm, request.durationSeconds * values.fs)) {
            state.SyncLength = *length;
            state.SweepFrames = syncSweepFrames(startNorm, endNorm, *length);
        }
    }
    setSweepCoefficients(state, state.SweepFrames, request.logarithmic);
    return RecalcStatus::Ok;
}

void setSweepCoefficients(ChannelState& state, std::int64_t totalSamples, bool logarithmic) {
    // With one frame per pass the divisor (frames - 1) is 0; the coefficients would be infinite
    // and the increment would turn to NaN at the first reversal.
    if (totalSamples <= 1) {
        state.SweepFactor = 1.0;
        state.SweepStep = 0.0;
        return;
    }
    const auto steps = static_cast<double>(totalSamples - 1);
    if (logarithmic) {
        state.SweepFactor = std::exp((std::log(state.EndNorm) - std::log(state.StartNorm)) / steps);
        state.SweepStep = 0.0;
    } else {
        state.SweepFactor = 1.0;
        state.SweepStep = kTwoPi * (state.EndNorm - state.StartNorm) / steps;
    }
}

void restartSweepLaw(ChannelState& state, GeneratorValues& values, bool logarithmic) {
    values.SampleCounter = 0;
    state.PhaseIncrement = state.TargetIncrement = kTwoPi * state.StartNorm;
    setSweepCoefficients(state, state.SyncLength > 0.0 ? state.SweepFrames : values.DurationFrames,
                         logarithmic);
}

std::optional<double> crestExponent(WaveFunction ownWaveFunction, int crestIndex) {
    if (crestIndex < 0 || crestIndex >= kCrestFactorCount)
        return std::nullopt;
    return ownWaveFunction == WaveFunction::WhiteNoise ? kWhiteExponents[crestIndex]
                                                       : kPinkExponents[crestIndex];
}

int cleanMlsLength(std::optional<double> length) {
    if (!length || std::isnan(*length))
        return kStandardMlsLength;
    double v = *length;
    if (v > 32.0)
        v = 32.0;
    if (v < 1.0)
        v = 1.0;
    return Round(v);
}

std::uint32_t mlsSeedValue(std::optional<double> seed, Channel channel) {
    if (!seed || !std::isfinite(*seed))
        return standardMlsSeed(channel);
    return static_cast<std::uint32_t>(Round64(*seed)); // the low 32 bits
}

void setTwinTone(ChannelState& state, const GeneratorValues& values, double f1, double f2,
                 double ratio) {
    const double frequencies[2] = {f1, f2};
    for (int k = 0; k < 2; ++k) {
        const double cycles = frequencies[k] * values.c / values.fs;
        // Whole cycles per sample change nothing: the increment stays below 2π, so one
        // subtraction keeps the phase in range.
        state.TwinIncrement[k] =
            std::isfinite(cycles) && cycles > 0 ? kTwoPi * (cycles - std::floor(cycles)) : 0.0;
    }
    if (!std::isfinite(ratio) || ratio < 0)
        ratio = 1.0;
    state.TwinShare[0] = ratio / (ratio + 1.0);
    state.TwinShare[1] = 1.0 / (ratio + 1.0);
}

} // namespace quelmar
