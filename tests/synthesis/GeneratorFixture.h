#pragma once
// A generator set up the way the window sets one up before a signal: both frequency
// recalculations, then the preparation.

#include "synthesis/Derivations.h"
#include "synthesis/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace quelmar::synthtest {

struct ToneSetup {
    WaveFunction wave = WaveFunction::Sine;
    double startHz = 1000.0;
    double endHz = 1000.0;
    bool sweep = false;
    bool logarithmic = false;
    bool bidirectional = false;
};

struct TestSignal {
    std::int32_t fs = 44100;
    double durationSeconds = 1.0;
    int bits = 16;
    bool stereo = true;
    ToneSetup left;
    ToneSetup right;
    double rightPhaseDegrees = 0.0;
};

inline constexpr std::uint64_t kTestSeed = 20261213;

inline std::unique_ptr<SignalGenerator> makeGenerator(const TestSignal& sig,
                                                      std::uint64_t seed = kTestSeed) {
    auto generator = std::make_unique<SignalGenerator>(seed);
    generator->values().fs = sig.fs;
    const ToneSetup* tones[] = {&sig.left, &sig.right};
    for (Channel ch : kChannels) {
        const ToneSetup& tone = *tones[index(ch)];
        ChannelControls& controls = generator->controls(ch);
        controls.waveFunction = tone.wave;
        controls.sweep = tone.sweep;
        controls.logarithmic = tone.logarithmic;
        controls.bidirectional = tone.bidirectional;
        const FrequencyRequest request{tone.startHz, tone.endHz, sig.durationSeconds, tone.sweep,
                                       tone.logarithmic};
        EXPECT_EQ(recalculateFrequencies(generator->channel(ch), generator->values(), request),
                  RecalcStatus::Ok);
    }
    generator->channel(Channel::Right).PhaseOffset =
        sig.rightPhaseDegrees * std::numbers::pi / 180.0;
    SignalSetup setup;
    setup.rightPhaseDegrees = sig.rightPhaseDegrees;
    setup.bits = sig.bits;
    setup.stereo = sig.stereo;
    generator->prepareSignal(setup);
    return generator;
}

// The frequency in Hz that an increment in radians per sample stands for.
inline double incrementToHz(double increment, std::int32_t fs) {
    return increment * fs / (2.0 * std::numbers::pi);
}

// Little-endian two's-complement samples read back from a buffer.
inline std::vector<std::int32_t> decodeSamples(const std::vector<std::uint8_t>& bytes,
                                               int sampleBytes) {
    std::vector<std::int32_t> samples;
    for (std::size_t i = 0; i + sampleBytes <= bytes.size(); i += sampleBytes) {
        std::uint32_t raw = 0;
        for (int b = 0; b < sampleBytes; ++b)
            raw |= std::uint32_t{bytes[i + b]} << (8 * b);
        const int shift = 32 - 8 * sampleBytes;
        samples.push_back(static_cast<std::int32_t>(raw << shift) >> shift);
    }
    return samples;
}

} // namespace quelmar::synthtest
