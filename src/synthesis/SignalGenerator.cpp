#include "synthesis/SignalGenerator.h"

#include "synthesis/Derivations.h"
#include "synthesis/SampleFormat.h"
#include "synthesis/WaveShapes.h"

#include <cmath>
#include <cstring>

namespace quelmar {

namespace {

WaveFunction waveFromNumber(int number) {
    // Any number outside the list plays as Silence: the channel still advances.
    if (number < 0 || number >= kWaveFunctionCount)
        return WaveFunction::Silence;
    return static_cast<WaveFunction>(number);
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

    const int bits = setup.bits == 24 ? 24 : 16;
    values_.BytesPerFrame = bits / 8 * (setup.stereo ? 2 : 1);
    values_.MaxSample = (std::int32_t{1} << (bits - 1)) - 1;
    return report;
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

template <Channel Ch>
inline std::int32_t SignalGenerator::nextSample(WaveFunction wave,
                                                const ChannelControls& controls) {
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

    const std::int32_t maxSample = values_.MaxSample;
    const double amplitude = maxSample * s.Gain * s.ModGain;
    double p = s.Phase;
    if constexpr (Ch == Channel::Right)
        p += s.PhaseOffset;
    const std::int64_t n = values_.SampleCounter;

    switch (wave) {
    case WaveFunction::Sine:
        return roundSample(std::sin(p) * amplitude, maxSample);
    case WaveFunction::Square:
        return roundSample(sign(std::sin(p)) * amplitude, maxSample);
    case WaveFunction::Triangular:
        return roundSample(triangle(p) * amplitude, maxSample);
    case WaveFunction::Sawtooth:
        // A plain ramp whose slope follows the current frequency; the right channel's phase
        // offset is in its starting value, not here.
        s.SawValue += 2.0 * s.PhaseIncrement / kTwoPi;
        if (s.SawValue > 1.0)
            s.SawValue -= 2.0;
        return roundSample(maxSample * s.Gain * s.ModGain * s.SawValue, maxSample);
    case WaveFunction::WhiteNoise:
        return roundSample(whiteNoise(random_, s.CrestExponent) * amplitude, maxSample);
    case WaveFunction::PinkNoise:
        return roundSample(pinkRows_.next(n, random_, s.CrestExponent) * amplitude, maxSample);
    case WaveFunction::SinePulse: {
        if (n > s.PulseLength)
            return 0;
        const std::int32_t value = roundSample(std::sin(p) * amplitude, maxSample);
        return controls.logarithmic ? -value : value;
    }
    case WaveFunction::DiracPulse:
        // Always full scale: amplitude and modulation do not apply.
        if (n != 0)
            return 0;
        return controls.logarithmic ? -maxSample : maxSample;
    case WaveFunction::Mls:
        return roundSample((2 * mlsNextBit(s.MlsRegister, s.MlsTopBit) - 1) * amplitude, maxSample);
    case WaveFunction::Silence:
    default:
        return 0;
    }
}

std::int32_t SignalGenerator::WaveFunc(int no) {
    if (no >= kRightWaveOffset)
        return nextSample<Channel::Right>(waveFromNumber(no - kRightWaveOffset),
                                          controls_[index(Channel::Right)]);
    return nextSample<Channel::Left>(waveFromNumber(no), controls_[index(Channel::Left)]);
}

std::int32_t SignalGenerator::WaveFuncMono(int no) {
    return nextSample<Channel::Left>(waveFromNumber(no), controls_[index(Channel::Left)]);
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

template <int SampleBytes, bool Stereo>
void SignalGenerator::renderFrames(std::uint8_t* out, std::int64_t frames,
                                   const FrameRules& rules) {
    const ControlSnapshot controls = controls_;
    const ChannelControls& left = controls[index(Channel::Left)];
    const ChannelControls& right = controls[index(Channel::Right)];
    const std::int32_t leftOn = channels_[index(Channel::Left)].ChannelOn;
    const std::int32_t rightOn = channels_[index(Channel::Right)].ChannelOn;
    const bool copyLeft = rules.sameAsLeft && !rules.wholePass;
    const std::int64_t total = values_.TotalSamples;

    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const std::int64_t n = values_.SampleCounter;
        if (rules.wholePass || rules.repeat || n < total) {
            if constexpr (Stereo) {
                const std::int32_t l = nextSample<Channel::Left>(left.waveFunction, left) * leftOn;
                const std::int32_t r =
                    copyLeft ? l : nextSample<Channel::Right>(right.waveFunction, right) * rightOn;
                out = putSample<SampleBytes>(out, l);
                out = putSample<SampleBytes>(out, r);
            } else {
                out =
                    putSample<SampleBytes>(out, nextSample<Channel::Left>(left.waveFunction, left));
            }
        } else {
            constexpr int frameBytes = SampleBytes * (Stereo ? 2 : 1);
            std::memset(out, 0, frameBytes);
            out += frameBytes;
        }
        values_.SampleCounter = n + 1;
        // ">=" rather than "==": a pass shortened while playing, or Repeat switched on after
        // the end, starts a new pass instead of running on past its end.
        if (rules.repeat && !rules.wholePass && values_.SampleCounter >= total)
            restartPass(Stereo, controls);
    }
}

void SignalGenerator::renderFrames(std::uint8_t* out, std::int64_t frames,
                                   const FrameRules& rules) {
    switch (values_.BytesPerFrame) {
    case 2:
        return renderFrames<2, false>(out, frames, rules);
    case 3:
        return renderFrames<3, false>(out, frames, rules);
    case 4:
        return renderFrames<2, true>(out, frames, rules);
    case 6:
        return renderFrames<3, true>(out, frames, rules);
    default: // not prepared: nothing sensible to produce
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
