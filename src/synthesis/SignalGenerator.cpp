#include "synthesis/SignalGenerator.h"

#include "synthesis/BandLimited.h"
#include "synthesis/BlockValues.h"
#include "synthesis/Derivations.h"
#include "synthesis/SampleFormat.h"
#include "synthesis/SteadyAccumulators.h"
#include "synthesis/SweepShape.h"
#include "synthesis/WaveShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quelmar {

namespace {

WaveFunction waveFromNumber(int number) {
    // Any number outside the list plays as Silence: the channel still advances.
    if (number < 0 || number >= kWaveFunctionCount)
        return WaveFunction::Silence;
    return static_cast<WaveFunction>(number);
}

// Calls f.template operator()<Wave>() with the wave function as a compile-time value, so a
// loop over many samples can be specialised for it. Numbers outside the list play as Silence.
template <class F> decltype(auto) withWaveFunction(WaveFunction wave, F&& f) {
    switch (wave) {
    case WaveFunction::Sine:
        return f.template operator()<WaveFunction::Sine>();
    case WaveFunction::Square:
        return f.template operator()<WaveFunction::Square>();
    case WaveFunction::Triangular:
        return f.template operator()<WaveFunction::Triangular>();
    case WaveFunction::Sawtooth:
        return f.template operator()<WaveFunction::Sawtooth>();
    case WaveFunction::WhiteNoise:
        return f.template operator()<WaveFunction::WhiteNoise>();
    case WaveFunction::PinkNoise:
        return f.template operator()<WaveFunction::PinkNoise>();
    case WaveFunction::SinePulse:
        return f.template operator()<WaveFunction::SinePulse>();
    case WaveFunction::DiracPulse:
        return f.template operator()<WaveFunction::DiracPulse>();
    case WaveFunction::Mls:
        return f.template operator()<WaveFunction::Mls>();
    case WaveFunction::TwinTone:
        return f.template operator()<WaveFunction::TwinTone>();
    case WaveFunction::Multitone:
        return f.template operator()<WaveFunction::Multitone>();
    case WaveFunction::PeriodicWhiteNoise:
        return f.template operator()<WaveFunction::PeriodicWhiteNoise>();
    case WaveFunction::PeriodicPinkNoise:
        return f.template operator()<WaveFunction::PeriodicPinkNoise>();
    case WaveFunction::Silence:
    default:
        return f.template operator()<WaveFunction::Silence>();
    }
}

} // namespace

SignalGenerator::SignalGenerator() : SignalGenerator(RandomSource::clockSeed()) {}

SignalGenerator::SignalGenerator(std::uint64_t randomSeed) : random_(randomSeed) {}

PrepareReport SignalGenerator::prepareSignal(const SignalSetup& setup) {
    PrepareReport report;
    pinkRows_.clearForNewSignal();
    values_.SampleCounter = 0;
    for (Channel ch : kChannels) {
        ChannelState& state = channels_[index(ch)];
        state.PhaseIncrement = state.TargetIncrement = kTwoPi * state.StartNorm;
        state.Phase = 0.0;
        state.TwinPhase[0] = state.TwinPhase[1] = 0.0;
        state.PeriodPosition = 0;
        state.ModGain = 1.0;
        // The modulation angle divides by the period; a period of 0 plays as 1 s, the value
        // the period edit falls back to.
        if (state.ModPeriod == 0.0) {
            state.ModPeriod = 1.0;
            report.modPeriodReset[index(ch)] = true;
        }
        state.MlsRegister = setup.mlsSeeds[index(ch)];
        const int length = cleanMlsLength(setup.mlsLengths[index(ch)]);
        state.MlsTopBit = std::uint32_t{1} << (length - 1);
    }
    channels_[index(Channel::Left)].SawValue = 0.0;
    // The right sawtooth starts shifted by the channel's phase, brought into (-1, 1]; for
    // 0 .. 359 degrees that is degrees / 180, less 2 above 1. Reducing any phase keeps the
    // first samples in range.
    double saw = setup.rightPhaseDegrees / 180.0;
    if (!std::isfinite(saw))
        saw = 0.0;
    saw -= 2.0 * std::ceil((saw - 1.0) / 2.0);
    channels_[index(Channel::Right)].SawValue = saw;

    const int bits = setup.bits == 24 || setup.bits == 32 ? setup.bits : 16;
    values_.FloatSamples = bits == 32;
    values_.BytesPerFrame = bits / 8 * (setup.stereo ? 2 : 1);
    values_.MaxSample = values_.FloatSamples ? 1 : (std::int32_t{1} << (bits - 1)) - 1;
    // Dither spreads the rounding to an integer word; float samples are not rounded.
    DitherSetup dither = setup.dither;
    if (values_.FloatSamples)
        dither.mode = DitherMode::Off;
    dither_.prepare(dither, values_.FloatSamples ? 24 : bits);
    return report;
}

void SignalGenerator::setPeriod(Channel ch, std::shared_ptr<const Period> period) {
    ChannelState& state = channels_[index(ch)];
    const std::int64_t length = period ? std::int64_t(period->samples.size()) : 0;
    state.PeriodSamples = length > 0 ? period->samples.data() : nullptr;
    if (length != state.PeriodLength)
        state.PeriodPosition = 0;
    state.PeriodLength = state.PeriodSamples ? length : 0;
    periods_[index(ch)] = std::move(period);
}

double SignalGenerator::modulationGain(const ChannelState& state, ModFunction function) const {
    const double angle =
        static_cast<double>(values_.SampleCounter) / values_.fs * kTwoPi / state.ModPeriod +
        state.ModPhase;
    double m;
    switch (function) {
    case ModFunction::Sine:
        m = std::sin(angle);
        break;
    case ModFunction::Cosine:
        m = std::cos(angle);
        break;
    case ModFunction::Square:
        m = sign(std::sin(angle));
        break;
    case ModFunction::Triangular:
        m = triangle(angle);
        break;
    default: // a list without a selection: the previous gain stands in for m
        m = state.ModGain;
        break;
    }
    return 1.0 - state.ModDepth * 0.5 * (m + 1.0);
}

template <Channel Ch> inline double SignalGenerator::advance(const ChannelControls& controls) {
    ChannelState& s = channels_[index(Ch)];
    s.Phase += s.PhaseIncrement;
    if (!controls.sweep) {
        // A constant frequency changed while playing glides to its new value, closing 0.5 % of
        // the gap per sample.
        if (s.PhaseIncrement != s.TargetIncrement)
            s.PhaseIncrement = 0.995 * s.PhaseIncrement + 0.005 * s.TargetIncrement;
    } else {
        s.PhaseIncrement = s.PhaseIncrement * s.SweepFactor + s.SweepStep;
    }
    if (s.Phase > kTwoPi)
        s.Phase -= kTwoPi;
    if (controls.modulationOn)
        s.ModGain = modulationGain(s, controls.modFunction);
    return values_.MaxSample * s.Gain * s.ModGain;
}

template <Channel Ch, WaveFunction Wave>
inline double SignalGenerator::rawNoise(RandomSource& random) {
    if constexpr (Wave == WaveFunction::WhiteNoise)
        return whiteNoise(random);
    else
        return pinkRows_.next(values_.SampleCounter, random);
}

namespace {

// The band-limited wave at phase p, its peak 1. The scale is worked out again only when the
// harmonic count changes (a sweep crossing a fraction of half the rate).
template <WaveFunction Wave> inline double bandLimitedValue(ChannelState& s, double p) {
    const int harmonics = bandHarmonics(s.PhaseIncrement / kTwoPi);
    if (harmonics != s.BandHarmonics || static_cast<int>(Wave) != s.BandWave) {
        const double peak = bandSeriesPeak(Wave, harmonics);
        s.BandScale = peak > 0.0 ? 1.0 / peak : 0.0;
        s.BandHarmonics = harmonics;
        s.BandWave = static_cast<int>(Wave);
    }
    return bandSeries(Wave, harmonics, p) * s.BandScale;
}

} // namespace

template <Channel Ch, WaveFunction Wave>
inline double SignalGenerator::scaledValue(const ChannelControls& controls, RandomSource& random) {
    if (controls.shaping != ChannelControls::Shaping::None) [[unlikely]]
        return shapedValue<Ch, Wave>(controls, random);
    return channelValue<Ch, Wave>(controls, random);
}

// Outside its sweep's frames the channel is silent and its phase stands still, so the sweep
// starts from its start frequency after the silence; within them the fades weigh it. The
// synchronised sweep takes its phase from its formula at every frame instead of summing the
// increments, so that the harmonics' phases stay exact however long it runs.
template <Channel Ch, WaveFunction Wave>
double SignalGenerator::shapedValue(const ChannelControls& controls, RandomSource& random) {
    const SweepTiming& t = values_.Sweep;
    ChannelState& s = channels_[index(Ch)];
    const std::int64_t n = values_.SampleCounter;
    const bool markerHere = controls.shaping == ChannelControls::Shaping::MarkerOnly ||
                            t.marker == SweepMarker::ClickBefore ||
                            t.marker == SweepMarker::ChirpBefore;
    const double marker = markerHere ? markerValue(t.marker, n - t.markerFrame, values_.fs) *
                                           values_.MaxSample * s.Gain
                                     : 0.0;
    if (controls.shaping == ChannelControls::Shaping::MarkerOnly)
        return marker;
    const std::int64_t k = n - t.start;
    if (k < 0 || k >= s.SweepFrames)
        return marker;
    if (s.SyncLength > 0.0) {
        // The step adds the increment back: the phase used is the formula's.
        s.PhaseIncrement = kTwoPi * s.StartNorm * std::exp(double(k) / s.SyncLength);
        s.Phase = std::fmod(syncSweepPhase(s.StartNorm, s.SyncLength, double(k)), kTwoPi) -
                  s.PhaseIncrement;
    }
    return channelValue<Ch, Wave>(controls, random) *
               sweepFadeWeight(k, s.SweepFrames, t.fadeIn, t.fadeOut) +
           marker;
}

template <Channel Ch, WaveFunction Wave>
inline double SignalGenerator::channelValue(const ChannelControls& controls, RandomSource& random) {
    const double amplitude = advance<Ch>(controls);
    ChannelState& s = channels_[index(Ch)];
    double p = s.Phase;
    if constexpr (Ch == Channel::Right)
        p += s.PhaseOffset;
    const std::int64_t n = values_.SampleCounter;

    if constexpr (Wave == WaveFunction::Square || Wave == WaveFunction::Triangular) {
        if (controls.bandLimited)
            return bandLimitedValue<Wave>(s, p) * amplitude;
    } else if constexpr (Wave == WaveFunction::Sawtooth) {
        if (controls.bandLimited) {
            // The ramp runs on beside the series, so switching back continues it.
            s.SawValue += 2.0 * s.PhaseIncrement / kTwoPi;
            if (s.SawValue > 1.0)
                s.SawValue -= 2.0;
            return bandLimitedValue<Wave>(s, p) * amplitude;
        }
    }

    if constexpr (Wave == WaveFunction::Sine) {
        return sineOfPhase(p) * amplitude;
    } else if constexpr (Wave == WaveFunction::Square) {
        return squareOfPhase(p) * amplitude;
    } else if constexpr (Wave == WaveFunction::Triangular) {
        return triangleOfPhase(p) * amplitude;
    } else if constexpr (Wave == WaveFunction::Sawtooth) {
        // A plain ramp whose slope follows the current frequency; the right channel's phase
        // offset is in its starting value, not here.
        s.SawValue += 2.0 * s.PhaseIncrement / kTwoPi;
        if (s.SawValue > 1.0)
            s.SawValue -= 2.0;
        return values_.MaxSample * s.Gain * s.ModGain * s.SawValue;
    } else if constexpr (Wave == WaveFunction::WhiteNoise || Wave == WaveFunction::PinkNoise) {
        // The shaper's exponent is brought up to date before a run of samples.
        return shapers_[index(Ch)].shape(rawNoise<Ch, Wave>(random)) * amplitude;
    } else if constexpr (Wave == WaveFunction::SinePulse) {
        if (n > s.PulseLength)
            return 0.0;
        // Rounding is symmetric (ties to even), so the negated value rounds to the negated
        // sample.
        const double value = sineOfPhase(p) * amplitude;
        return controls.logarithmic ? -value : value;
    } else if constexpr (Wave == WaveFunction::DiracPulse) {
        // Always full scale: amplitude and modulation do not apply.
        if (n != 0)
            return 0.0;
        return controls.logarithmic ? -values_.MaxSample : values_.MaxSample;
    } else if constexpr (Wave == WaveFunction::Mls) {
        return (2 * mlsNextBit(s.MlsRegister, s.MlsTopBit) - 1) * amplitude;
    } else if constexpr (Wave == WaveFunction::TwinTone) {
        // Two sines whose peaks add up to the level's: the shares sum to 1. The right
        // channel's phase offset applies to both tones.
        double value = 0.0;
        for (int k = 0; k < 2; ++k) {
            s.TwinPhase[k] += s.TwinIncrement[k];
            if (s.TwinPhase[k] >= kTwoPi)
                s.TwinPhase[k] -= kTwoPi;
            double q = s.TwinPhase[k];
            if constexpr (Ch == Channel::Right)
                q += s.PhaseOffset;
            value += s.TwinShare[k] * sineOfPhase(q);
        }
        return value * amplitude;
    } else if constexpr (isPeriodic(Wave)) {
        // The period's samples in turn, its first again after its last: a loop exact to the
        // sample whatever the buffers. Neither the phase offset nor the modulation applies: a
        // modulated period would no longer repeat.
        if (s.PeriodLength == 0)
            return 0.0;
        const double value = s.PeriodSamples[s.PeriodPosition];
        if (++s.PeriodPosition >= s.PeriodLength)
            s.PeriodPosition = 0;
        return value * (values_.MaxSample * s.Gain);
    } else {
        return 0.0; // Silence
    }
}

template <Channel Ch>
inline double SignalGenerator::scaledValue(WaveFunction wave, const ChannelControls& controls,
                                           RandomSource& random) {
    return withWaveFunction(
        wave, [&]<WaveFunction Wave>() { return scaledValue<Ch, Wave>(controls, random); });
}

template <Channel Ch, WaveFunction Wave>
inline std::int32_t SignalGenerator::nextSample(const ChannelControls& controls,
                                                RandomSource& random) {
    return roundSample(scaledValue<Ch, Wave>(controls, random), values_.MaxSample);
}

template <Channel Ch>
inline std::int32_t SignalGenerator::nextSample(WaveFunction wave, const ChannelControls& controls,
                                                RandomSource& random) {
    return withWaveFunction(
        wave, [&]<WaveFunction Wave>() { return nextSample<Ch, Wave>(controls, random); });
}

void SignalGenerator::updateShapers() {
    for (Channel ch : kChannels)
        shapers_[index(ch)].setExponent(channels_[index(ch)].CrestExponent);
}

std::int32_t SignalGenerator::WaveFunc(Channel channel, int no) {
    updateShapers();
    if (channel == Channel::Right)
        return nextSample<Channel::Right>(waveFromNumber(no), controls_[index(Channel::Right)],
                                          random_);
    return nextSample<Channel::Left>(waveFromNumber(no), controls_[index(Channel::Left)], random_);
}

std::int32_t SignalGenerator::WaveFuncMono(int no) {
    updateShapers();
    return nextSample<Channel::Left>(waveFromNumber(no), controls_[index(Channel::Left)], random_);
}

double SignalGenerator::WaveValue(Channel channel, int no) {
    updateShapers();
    if (channel == Channel::Right)
        return scaledValue<Channel::Right>(waveFromNumber(no), controls_[index(Channel::Right)],
                                           random_);
    return scaledValue<Channel::Left>(waveFromNumber(no), controls_[index(Channel::Left)], random_);
}

void SignalGenerator::restartPass(bool stereo) {
    restartPass(stereo, controls_);
}

void SignalGenerator::restartPass(bool stereo, const ControlSnapshot& controls) {
    values_.SampleCounter = 0;
    for (Channel ch : kChannels) {
        if (ch == Channel::Right && !stereo)
            break;
        if (!controls[index(ch)].sweep)
            continue;
        ChannelState& s = channels_[index(ch)];
        if (controls[index(ch)].bidirectional) {
            s.SweepFactor = 1.0 / s.SweepFactor;
            s.SweepStep = -s.SweepStep;
        } else {
            s.PhaseIncrement = s.TargetIncrement = kTwoPi * s.StartNorm;
        }
    }
}

// The samples of a block of a steady tone from its phases (a sawtooth: its ramp values) and
// amplitudes, all finite, the phases inside the phase functions' range.
template <WaveFunction Wave, class Out>
void SignalGenerator::phaseValues(const double* phases, const double* amplitudes, Out* samples,
                                  int count) const {
    block_values::samplesOf<Wave, Out>(phases, amplitudes, samples, count, values_.MaxSample);
}

// Per frame, the samples of both channels in call order (left first: the noise generators
// share one random source and the pink rows). With a fixed wave function for the whole run the
// dispatch disappears from the loop; kAnyWave dispatches per sample.
//
// Dithered, the block holds the scaled values instead of samples, and the dither stage rounds
// them at the end of each block. Float, it holds the values too, which are written as they are.
template <int SampleBytes, bool Stereo, int FixedWave, bool Dithered, bool Float>
void SignalGenerator::renderFrames(std::uint8_t* out, std::int64_t frames,
                                   const FrameRules& rules) {
    static_assert(!(Dithered && Float));
    constexpr bool kScaled = Dithered || Float;
    using Value = std::conditional_t<kScaled, double, std::int32_t>;
    const ControlSnapshot controls = controls_;
    const ChannelControls& left = controls[index(Channel::Left)];
    const ChannelControls& right = controls[index(Channel::Right)];
    const std::int32_t leftOn = channels_[index(Channel::Left)].ChannelOn;
    const std::int32_t rightOn = channels_[index(Channel::Right)].ChannelOn;
    const bool copyLeft = rules.sameAsLeft && !rules.wholePass;
    const std::int64_t total = values_.TotalSamples;
    updateShapers();
    // A local copy of the random source can live in registers for the whole run.
    RandomSource random = random_;

    constexpr int kChannelsPerFrame = Stereo ? 2 : 1;
    // Samples are computed into a local block and written out as bytes afterwards: byte stores
    // may alias any object, and interleaved with the computation they would force the state
    // to be reloaded from memory for every sample.
    constexpr std::int64_t kBlockFrames = kMaxBlockSlots / 2;
    constexpr int kBlockSlots = kBlockFrames * kChannelsPerFrame;
    Value block[kBlockSlots];
    [[maybe_unused]] std::int32_t dithered[Dithered ? kBlockSlots : 1];
    // A channel that is off or silent stays exact zeros; so does the silence after a pass.
    [[maybe_unused]] const std::array<bool, kChannelCount> ditherLive = {
        (!Stereo || leftOn != 0) && left.waveFunction != WaveFunction::Silence,
        rightOn != 0 && right.waveFunction != WaveFunction::Silence};
    const auto writeBlock = [&](int frameCount, int liveFrames) {
        const int slots = frameCount * kChannelsPerFrame;
        if constexpr (Dithered) {
            dither_.quantiseBlock(block, dithered, frameCount, kChannelsPerFrame, ditherLive,
                                  liveFrames, Stereo && copyLeft);
            out = putSamples<SampleBytes>(out, dithered, slots);
        } else if constexpr (Float) {
            out = putFloatSamples(out, block, slots);
        } else {
            out = putSamples<SampleBytes>(out, block, slots);
        }
    };
    // Noise is made in two stages: the raw values in call order (they share the random source
    // and the pink rows), then the shaping of the whole block, whose samples are independent
    // of each other and so overlap in the processor.
    constexpr bool kNoiseStages = FixedWave == static_cast<int>(WaveFunction::WhiteNoise) ||
                                  FixedWave == static_cast<int>(WaveFunction::PinkNoise);
    double noise[kNoiseStages ? kBlockSlots : 1];
    double noiseAmplitude[kNoiseStages ? kBlockSlots : 1];
    // A steady tone of a periodic wave (no sweep, no glide, no modulation) is made in stages
    // too: the phases in order (each depends on the one before), then the wave values of the
    // whole block, which are independent of each other and vectorise.
    constexpr bool kPhaseStages = FixedWave == static_cast<int>(WaveFunction::Sine) ||
                                  FixedWave == static_cast<int>(WaveFunction::Square) ||
                                  FixedWave == static_cast<int>(WaveFunction::Triangular);
    // A steady sawtooth is made in the same stages, from its ramp instead of the phases.
    constexpr bool kRampStages = FixedWave == static_cast<int>(WaveFunction::Sawtooth);
    double phases[kPhaseStages || kRampStages ? kBlockSlots : 1];
    double phaseAmplitude[kPhaseStages || kRampStages ? kBlockSlots : 1];
    // A channel whose phase only steps on (no sweep, glide or modulation) and whose amplitude
    // stays.
    const auto stepsOnly = [&](Channel ch) {
        const ChannelState& s = channels_[index(ch)];
        const ChannelControls& c = controls[index(ch)];
        return !c.sweep && !c.modulationOn && s.PhaseIncrement == s.TargetIncrement;
    };
    const auto steadyTone = [&](Channel ch) {
        const ChannelState& s = channels_[index(ch)];
        const double amplitude = values_.MaxSample * s.Gain * s.ModGain;
        const double offset = ch == Channel::Right ? s.PhaseOffset : 0.0;
        // The phase then stays below the larger of its start and 2π, plus one increment and
        // the offset: well inside the range of the phase functions.
        constexpr double kBound = 1.0e4;
        // A band-limited wave is summed per sample (its harmonics follow the frequency).
        return stepsOnly(ch) && !controls[index(ch)].bandLimited && s.PhaseIncrement >= 0.0 &&
               s.PhaseIncrement < kBound && std::fabs(s.Phase) < kBound &&
               std::fabs(offset) < kBound && std::isfinite(amplitude);
    };
    bool steady = false;
    // Two channels set alike (the same steady tone, level and channel-on factor, no phase
    // offset; the wave is the same, as it is fixed for the run) give the same samples, so the
    // left one's are made once and written to both. The states are compared anew for each
    // block: any difference between them, however small, has both made again.
    const auto twinChannels = [&] {
        const ChannelState& l = channels_[index(Channel::Left)];
        const ChannelState& r = channels_[index(Channel::Right)];
        return leftOn == rightOn && r.PhaseOffset == 0.0 && l.Phase == r.Phase &&
               l.PhaseIncrement == r.PhaseIncrement && l.Gain == r.Gain && l.ModGain == r.ModGain &&
               (!kRampStages || l.SawValue == r.SawValue);
    };
    Value single[kPhaseStages || kRampStages ? kBlockFrames : 1];
    // The phases (a sawtooth: its ramp values) of `count` frames of a steady tone, with their
    // amplitudes: both channels of a stereo block in one loop, so their two accumulators, each
    // waiting only on its own last sum, run side by side in the processor.
    using SteadyAccumulator = std::conditional_t<kRampStages, SteadyRamp, SteadyPhase>;
    // The same for a steady phase, two steps at a time wherever they are exact (ExactStride).
    const auto steadyStrides = [&](SteadyPhase& leftPhase, double leftAmplitude,
                                   double rightAmplitude, int count, bool oneChannel) {
        // Locals the compiler can keep in registers: the stores into the block cannot touch them.
        SteadyPhase left = leftPhase;
        ExactStride leftStride = left.stride();
        int i = 0;
        if (oneChannel) {
            for (; i + 2 <= count; i += 2) {
                const SteadyPhase::Two two = left.nextTwo(leftStride);
                phases[i] = two.first;
                phases[i + 1] = two.second;
                phaseAmplitude[i] = leftAmplitude;
                phaseAmplitude[i + 1] = leftAmplitude;
            }
            for (; i < count; ++i) {
                phases[i] = left.next();
                phaseAmplitude[i] = leftAmplitude;
            }
        } else {
            ChannelState& r = channels_[index(Channel::Right)];
            SteadyPhase right = SteadyPhase::of(r, r.PhaseOffset);
            ExactStride rightStride = right.stride();
            // The amplitudes are stored in the same loop: beside the chain of sums they cost
            // nothing, in a loop of their own they would.
            for (; i + 2 <= count; i += 2) {
                const SteadyPhase::Two leftTwo = left.nextTwo(leftStride);
                const SteadyPhase::Two rightTwo = right.nextTwo(rightStride);
                phases[2 * i] = leftTwo.first;
                phases[2 * i + 1] = rightTwo.first;
                phases[2 * i + 2] = leftTwo.second;
                phases[2 * i + 3] = rightTwo.second;
                for (int f = i; f < i + 2; ++f) {
                    phaseAmplitude[2 * f] = leftAmplitude;
                    phaseAmplitude[2 * f + 1] = rightAmplitude;
                }
            }
            for (; i < count; ++i) {
                phases[2 * i] = left.next();
                phases[2 * i + 1] = right.next();
                phaseAmplitude[2 * i] = leftAmplitude;
                phaseAmplitude[2 * i + 1] = rightAmplitude;
            }
            right.store(r);
        }
        leftPhase = left;
    };
    // A steady channel's amplitude, as the per-sample step and its channel-on factor give it.
    const auto amplitudeOf = [&](const ChannelState& s, std::int32_t channelOn) {
        return values_.MaxSample * s.Gain * s.ModGain * channelOn;
    };
    // With oneChannel only the left channel's values are made, one per frame.
    const auto steadyValues = [&](int count, bool oneChannel) {
        ChannelState& l = channels_[index(Channel::Left)];
        ChannelState& r = channels_[index(Channel::Right)];
        SteadyAccumulator left = SteadyAccumulator::of(l, 0.0);
        const double leftAmplitude = amplitudeOf(l, Stereo ? leftOn : 1);
        if constexpr (kPhaseStages) {
            // At a high rate against the tone's frequency the binades are crossed seldom.
            if (stridesPay(l.PhaseIncrement) && (oneChannel || stridesPay(r.PhaseIncrement))) {
                steadyStrides(left, leftAmplitude, amplitudeOf(r, rightOn), count, oneChannel);
                left.store(l);
                return;
            }
        }
        if (oneChannel) {
            for (int i = 0; i < count; ++i) {
                phases[i] = left.next();
                phaseAmplitude[i] = leftAmplitude;
            }
        } else {
            SteadyAccumulator right = SteadyAccumulator::of(r, r.PhaseOffset);
            const double rightAmplitude = amplitudeOf(r, rightOn);
            for (int i = 0; i < count; ++i) {
                phases[2 * i] = left.next();
                phases[2 * i + 1] = right.next();
                phaseAmplitude[2 * i] = leftAmplitude;
                phaseAmplitude[2 * i + 1] = rightAmplitude;
            }
            right.store(r);
        }
        left.store(l);
    };

    // Noise of a steady channel: a block of it is the raw values drawn in call order, in a loop
    // of their own beside the phase steps.
    const auto steadyNoiseValues = [&](int count) {
        constexpr bool kPink = FixedWave == static_cast<int>(WaveFunction::PinkNoise);
        ChannelState& l = channels_[index(Channel::Left)];
        ChannelState& r = channels_[index(Channel::Right)];
        const bool rightDrawn = Stereo && !copyLeft;
        const double leftAmplitude = amplitudeOf(l, Stereo ? leftOn : 1);
        const double rightAmplitude = rightDrawn ? amplitudeOf(r, rightOn) : leftAmplitude;
        SteadyPhase leftPhase = SteadyPhase::of(l, 0.0);
        SteadyPhase rightPhase = SteadyPhase::of(r, 0.0);
        const std::int64_t start = values_.SampleCounter;
        if constexpr (kPink) {
            if (rightDrawn) {
                pinkRows_.nextSums<2>(start, count, noise, random);
            } else if constexpr (Stereo) {
                double leftSums[kBlockFrames];
                pinkRows_.nextSums<1>(start, count, leftSums, random);
                for (int i = 0; i < count; ++i)
                    noise[2 * i] = noise[2 * i + 1] = leftSums[i];
            } else {
                pinkRows_.nextSums<1>(start, count, noise, random);
            }
        }
        for (int i = 0; i < count; ++i) {
            leftPhase.step();
            if constexpr (!kPink)
                noise[i * kChannelsPerFrame] = whiteNoise(random);
            noiseAmplitude[i * kChannelsPerFrame] = leftAmplitude;
            if constexpr (Stereo) {
                if (rightDrawn) {
                    rightPhase.step();
                    if constexpr (!kPink)
                        noise[2 * i + 1] = whiteNoise(random);
                } else if constexpr (!kPink) {
                    noise[2 * i + 1] = noise[2 * i];
                }
                noiseAmplitude[2 * i + 1] = rightAmplitude;
            }
        }
        leftPhase.store(l);
        if (rightDrawn)
            rightPhase.store(r);
        values_.SampleCounter = start + count;
    };

    const auto produce = [&]<Channel Ch>(const ChannelControls& channelControls, int slot,
                                         std::int32_t channelOn) {
        if constexpr (kNoiseStages) {
            constexpr auto wave = static_cast<WaveFunction>(FixedWave);
            noiseAmplitude[slot] = advance<Ch>(channelControls) * channelOn;
            // Pink noise keeps its row sums; the block's values come from them all together.
            if constexpr (wave == WaveFunction::PinkNoise)
                noise[slot] = pinkRows_.nextSum(values_.SampleCounter, random);
            else
                noise[slot] = rawNoise<Ch, wave>(random);
        } else if (kPhaseStages && steady) {
            phaseAmplitude[slot] = advance<Ch>(channelControls) * channelOn;
            const ChannelState& s = channels_[index(Ch)];
            phases[slot] = Ch == Channel::Right ? s.Phase + s.PhaseOffset : s.Phase;
        } else if constexpr (FixedWave == kAnyWave) {
            if constexpr (kScaled)
                block[slot] =
                    scaledValue<Ch>(channelControls.waveFunction, channelControls, random) *
                    channelOn;
            else
                block[slot] =
                    nextSample<Ch>(channelControls.waveFunction, channelControls, random) *
                    channelOn;
        } else {
            constexpr auto wave = static_cast<WaveFunction>(FixedWave);
            if constexpr (kScaled)
                block[slot] = scaledValue<Ch, wave>(channelControls, random) * channelOn;
            else
                block[slot] = nextSample<Ch, wave>(channelControls, random) * channelOn;
        }
    };
    const auto copy = [&](int to, int from) {
        if constexpr (kNoiseStages) {
            noise[to] = noise[from];
            noiseAmplitude[to] = noiseAmplitude[from];
        } else if (kPhaseStages && steady) {
            phases[to] = phases[from];
            phaseAmplitude[to] = phaseAmplitude[from];
        } else {
            block[to] = block[from];
        }
    };
    const auto silence = [&](int slot) {
        if constexpr (kNoiseStages) {
            noise[slot] = 1.0; // any value in the shaper's fast range
            noiseAmplitude[slot] = 0.0;
        } else if (kPhaseStages && steady) {
            phases[slot] = 0.0;
            phaseAmplitude[slot] = 0.0;
        } else {
            block[slot] = 0;
        }
    };

    for (std::int64_t done = 0; done < frames;) {
        const int count = static_cast<int>(std::min(kBlockFrames, frames - done));
        if constexpr (kPhaseStages || kRampStages) {
            const bool steadyBlock =
                steadyTone(Channel::Left) && (!Stereo || copyLeft || steadyTone(Channel::Right));
            if constexpr (kPhaseStages)
                steady = steadyBlock;
            // A block that neither reaches the end of the pass nor restarts it is only the
            // phases (or the ramp): both channels in one tight loop, then their values.
            const std::int64_t n = values_.SampleCounter;
            if (steadyBlock && (rules.wholePass || n + count < total)) {
                constexpr auto wave = static_cast<WaveFunction>(FixedWave);
                const bool twins = Stereo && !copyLeft && twinChannels();
                const bool oneChannel = !Stereo || copyLeft || twins;
                steadyValues(count, oneChannel);
                values_.SampleCounter = n + count;
                if (twins) {
                    // The right channel went the same way as the left.
                    ChannelState& l = channels_[index(Channel::Left)];
                    ChannelState& r = channels_[index(Channel::Right)];
                    r.Phase = l.Phase;
                    if constexpr (kRampStages)
                        r.SawValue = l.SawValue;
                }
                if (Stereo && oneChannel) {
                    phaseValues<wave>(phases, phaseAmplitude, single, count);
                    for (int i = 0; i < count; ++i) {
                        block[2 * i] = single[i];
                        block[2 * i + 1] = single[i];
                    }
                } else {
                    phaseValues<wave>(phases, phaseAmplitude, block, count * kChannelsPerFrame);
                }
                writeBlock(count, count);
                done += count;
                continue;
            }
        }
        bool drawnWhole = false;
        if constexpr (kNoiseStages) {
            const std::int64_t n = values_.SampleCounter;
            drawnWhole = stepsOnly(Channel::Left) &&
                         (!Stereo || copyLeft || stepsOnly(Channel::Right)) &&
                         (rules.wholePass || n + count < total);
            if (drawnWhole)
                steadyNoiseValues(count);
        }
        int liveFrames = count;
        for (int i = 0; i < count && !drawnWhole; ++i) {
            const int slot = i * kChannelsPerFrame;
            const std::int64_t n = values_.SampleCounter;
            if (rules.wholePass || rules.repeat || n < total) {
                if constexpr (Stereo) {
                    produce.template operator()<Channel::Left>(left, slot, leftOn);
                    if (copyLeft)
                        copy(slot + 1, slot);
                    else
                        produce.template operator()<Channel::Right>(right, slot + 1, rightOn);
                } else {
                    // Mono plays the left channel without its channel-on factor.
                    produce.template operator()<Channel::Left>(left, slot, 1);
                }
            } else {
                // Without Repeat, once silent the rest of the block stays silent.
                liveFrames = std::min(liveFrames, i);
                for (int c = 0; c < kChannelsPerFrame; ++c)
                    silence(slot + c);
            }
            values_.SampleCounter = n + 1;
            // ">=" rather than "==": a pass shortened while playing, or Repeat switched on
            // after the end, starts a new pass instead of running on past its end.
            if (rules.repeat && !rules.wholePass && values_.SampleCounter >= total)
                restartPass(Stereo, controls);
        }
        const int slots = count * kChannelsPerFrame;
        if constexpr (kPhaseStages) {
            if (steady)
                phaseValues<static_cast<WaveFunction>(FixedWave)>(phases, phaseAmplitude, block,
                                                                  slots);
        }
        if constexpr (kNoiseStages) {
            constexpr bool kPink = FixedWave == static_cast<int>(WaveFunction::PinkNoise);
            const double limit = values_.MaxSample;
            if (!Stereo || copyLeft || shapers_[0].exponent() == shapers_[1].exponent()) {
                // A copied right sample is shaped like the left one it copies.
                block_values::noiseSamplesOf<kPink>(shapers_[0], noise, noiseAmplitude, block,
                                                    slots, limit);
            } else {
                for (int slot = 0; slot < slots; ++slot) {
                    const NoiseShaper& shaper = shapers_[slot % kChannelsPerFrame];
                    block[slot] = block_values::anyResult<Value>(
                        shaper.shape(block_values::noiseValue<kPink>(noise[slot])) *
                            noiseAmplitude[slot],
                        limit);
                }
            }
        }
        writeBlock(count, liveFrames);
        done += count;
    }
    random_ = random;
}

template <int SampleBytes, bool Stereo, bool Float>
void SignalGenerator::renderFrames(std::uint8_t* out, std::int64_t frames,
                                   const FrameRules& rules) {
    const WaveFunction leftWave = controls_[index(Channel::Left)].waveFunction;
    const bool oneWave = !Stereo || (rules.sameAsLeft && !rules.wholePass) ||
                         controls_[index(Channel::Right)].waveFunction == leftWave;
    // A shaped pass is made sample by sample: its silences, fades and marker are no steady tone.
    const bool shaped = std::any_of(controls_.begin(), controls_.end(), [](const auto& c) {
        return c.shaping != ChannelControls::Shaping::None;
    });
    const auto render = [&]<int FixedWave>() {
        if constexpr (Float)
            renderFrames<SampleBytes, Stereo, FixedWave, false, true>(out, frames, rules);
        else if (dither_.active())
            renderFrames<SampleBytes, Stereo, FixedWave, true, false>(out, frames, rules);
        else
            renderFrames<SampleBytes, Stereo, FixedWave, false, false>(out, frames, rules);
    };
    if (!oneWave || shaped)
        return render.template operator()<kAnyWave>();
    withWaveFunction(leftWave, [&]<WaveFunction Wave>() {
        render.template operator()<static_cast<int>(Wave)>();
    });
}

void SignalGenerator::renderFrames(std::uint8_t* out, std::int64_t frames,
                                   const FrameRules& rules) {
    if (values_.FloatSamples) {
        switch (values_.BytesPerFrame) {
        case 4:
            return renderFrames<4, false, true>(out, frames, rules);
        case 8:
            return renderFrames<4, true, true>(out, frames, rules);
        }
    }
    switch (values_.FloatSamples ? 0 : values_.BytesPerFrame) {
    case 2:
        return renderFrames<2, false, false>(out, frames, rules);
    case 3:
        return renderFrames<3, false, false>(out, frames, rules);
    case 4:
        return renderFrames<2, true, false>(out, frames, rules);
    case 6:
        return renderFrames<3, true, false>(out, frames, rules);
    default: // not a prepared format: nothing sensible to produce
        if (frames > 0 && values_.BytesPerFrame > 0)
            std::memset(out, 0, static_cast<std::size_t>(frames * values_.BytesPerFrame));
        return;
    }
}

bool SignalGenerator::fillBuffer(std::uint8_t* buffer, std::size_t size, std::int64_t ringBytes) {
    const GeneratorControls generator = generatorControls_;
    const std::int64_t frameBytes = values_.BytesPerFrame;
    if (frameBytes <= 0) {
        std::memset(buffer, 0, size);
        return false;
    }
    const std::int64_t frames = static_cast<std::int64_t>(size) / frameBytes;
    const bool passEndedBefore = !generator.repeat && values_.SampleCounter >= values_.TotalSamples;

    renderFrames(buffer, frames, {generator.repeat, generator.sameAsLeft, false});
    std::memset(buffer + frames * frameBytes, 0,
                size - static_cast<std::size_t>(frames * frameBytes));

    if (generator.repeat || !passEndedBefore)
        return true;
    // Only silence in this buffer: it is still played while the whole signal so far is
    // shorter than the ring, so a short signal plays as the priming buffers.
    const std::int64_t ringFrames = (ringBytes + frameBytes - 1) / frameBytes;
    return values_.SampleCounter < ringFrames;
}

void SignalGenerator::renderExportFrames(std::uint8_t* out, std::int64_t frames) {
    renderFrames(out, frames, {false, false, true});
}

} // namespace quelmar
