// The rendered samples against a plain evaluation of the sample formulas: double precision, the
// C library's sin, atan, sqrt and pow, one sample after the other, nothing precomputed. Every
// faster way of computing a signal has to keep to this: at least 99.9 % of the samples
// identical, none off by more than one step. Each signal is rendered through the export path
// for 10 s at 44.1 kHz (QUELMAR_EXACTNESS_SECONDS sets another length, e.g. 600) and for a
// shorter time at 384 kHz, 24 bits, where one step is 256 times finer.

#include "GeneratorFixture.h"

#include "synthesis/NoiseGenerators.h"
#include "synthesis/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace quelmar::synthtest {
namespace {

constexpr double kTwoPiPlain = 6.283185307179586477;

// One channel's sample formulas, step by step as written: phase, increment, wrap, value.
struct PlainChannel {
    WaveFunction wave;
    double phase = 0.0;
    double increment;
    double sweepFactor;
    double sweepStep;
    bool sweep;
    double offset;
    double saw;
    double amplitude;
    double crestExponent;

    std::int32_t next(double noise) {
        phase += increment;
        if (sweep)
            increment = increment * sweepFactor + sweepStep;
        if (phase > kTwoPiPlain)
            phase -= kTwoPiPlain;
        const double p = phase + offset;
        double value = 0.0;
        switch (wave) {
        case WaveFunction::Sine:
            value = std::sin(p);
            break;
        case WaveFunction::Square:
            value = std::sin(p) < 0.0 ? -1.0 : 1.0;
            break;
        case WaveFunction::Triangular: {
            const double s = std::sin(p);
            value = std::fabs(s) == 1.0
                        ? s
                        : 2.0 / std::numbers::pi * std::atan(s / std::sqrt(1.0 - s * s));
            break;
        }
        case WaveFunction::Sawtooth:
            saw += 2.0 * increment / kTwoPiPlain;
            if (saw > 1.0)
                saw -= 2.0;
            value = saw;
            break;
        case WaveFunction::WhiteNoise:
        case WaveFunction::PinkNoise: {
            const double magnitude = std::pow(std::fabs(noise), crestExponent);
            value = noise < 0.0 ? -magnitude : magnitude;
            break;
        }
        default:
            break;
        }
        return static_cast<std::int32_t>(std::nearbyint(value * amplitude));
    }
};

// Pink noise as its 13 rows are described: row 0 every sample, the others when the frame
// counter meets their condition, in row order; the plain sum of all rows.
struct PlainPinkRows {
    struct Due {
        std::int64_t modulus, remainder;
    };
    static constexpr Due kDue[12] = {{2, 1},     {4, 2},     {8, 4},      {16, 14},
                                     {32, 15},   {64, 31},   {128, 64},   {256, 129},
                                     {256, 238}, {512, 474}, {1024, 875}, {2048, 1875}};
    double rows[13] = {};

    double next(std::int64_t n, RandomSource& random) {
        rows[0] = random.uniform();
        for (int row = 1; row < 13; ++row)
            if (n % kDue[row - 1].modulus == kDue[row - 1].remainder)
                rows[row] = random.uniform();
        double sum = 0.0;
        for (double row : rows)
            sum += row;
        return sum / 6.5 - 1.0;
    }
};

struct Case {
    const char* name;
    ToneSetup tone;
    int crestIndex = 0;
    double rightPhaseDegrees = 90.0; // 0: both channels alike
};

struct Format {
    std::int32_t fs;
    int bits;
    double seconds;
};

double lengthFromEnvironment(double fallback) {
    const char* text = std::getenv("QUELMAR_EXACTNESS_SECONDS");
    if (text == nullptr)
        return fallback;
    const double seconds = std::atof(text);
    return seconds > 0.0 ? seconds : fallback;
}

class Exactness : public ::testing::Test {
protected:
    // Renders the case in stereo through the export path (the right channel 90 degrees ahead,
    // unless the case says otherwise) and compares every sample of both channels with the
    // plain formulas.
    static void check(const Case& c, const Format& format) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(format.fs) + " Hz, " +
                     std::to_string(format.bits) + " bits");
        TestSignal signal;
        signal.fs = format.fs;
        signal.bits = format.bits;
        signal.durationSeconds = format.seconds;
        signal.left = signal.right = c.tone;
        signal.rightPhaseDegrees = c.rightPhaseDegrees;
        auto generator = makeGenerator(signal);
        for (Channel ch : kChannels)
            generator->channel(ch).CrestExponent = *crestExponent(c.tone.wave, c.crestIndex);

        // The plain channels start from the prepared state: derived values are inputs here.
        const std::int32_t maxSample = generator->values().MaxSample;
        std::vector<PlainChannel> plain;
        for (Channel ch : kChannels) {
            const ChannelState& s = generator->channel(ch);
            plain.push_back({c.tone.wave, s.Phase, s.PhaseIncrement, s.SweepFactor, s.SweepStep,
                             c.tone.sweep, ch == Channel::Right ? s.PhaseOffset : 0.0, s.SawValue,
                             maxSample * s.Gain, s.CrestExponent});
        }
        RandomSource random(kTestSeed);
        PlainPinkRows pink;

        const std::int64_t total = generator->values().TotalSamples;
        const int sampleBytes = format.bits / 8;
        constexpr std::int64_t kChunkFrames = 16384; // the export's writes are of this order
        std::int64_t compared = 0, identical = 0, worst = 0, worstAt = -1;
        std::vector<std::uint8_t> bytes;
        for (std::int64_t done = 0; done < total; done += kChunkFrames) {
            const std::int64_t frames = std::min(kChunkFrames, total - done);
            bytes.assign(static_cast<std::size_t>(frames * 2 * sampleBytes), 0);
            generator->renderExportFrames(bytes.data(), frames);
            const std::vector<std::int32_t> samples = decodeSamples(bytes, sampleBytes);
            for (std::int64_t f = 0; f < frames; ++f) {
                const std::int64_t n = done + f;
                for (int ch = 0; ch < 2; ++ch) {
                    double noise = 0.0;
                    if (c.tone.wave == WaveFunction::WhiteNoise)
                        noise = 2.0 * random.uniform() - 1.0;
                    else if (c.tone.wave == WaveFunction::PinkNoise)
                        noise = pink.next(n, random);
                    const std::int32_t expected = plain[ch].next(noise);
                    const std::int64_t off =
                        std::llabs(std::int64_t{samples[2 * f + ch]} - expected);
                    identical += off == 0;
                    if (off > worst) {
                        worst = off;
                        worstAt = 2 * n + ch;
                    }
                    ++compared;
                }
            }
        }
        ASSERT_EQ(compared, 2 * total);
        EXPECT_LE(worst, 1) << "worst at sample " << worstAt;
        EXPECT_GE(static_cast<double>(identical), 0.999 * static_cast<double>(compared))
            << identical << " of " << compared << " identical";
    }
};

const Case kCases[] = {
    {"sine 1 kHz", {WaveFunction::Sine}},
    {"square 1 kHz", {WaveFunction::Square}},
    {"triangle 1 kHz", {WaveFunction::Triangular}},
    {"sawtooth 1 kHz", {WaveFunction::Sawtooth}},
    {"white noise", {WaveFunction::WhiteNoise}},
    {"white noise 4:1", {WaveFunction::WhiteNoise}, 3},
    {"pink noise", {WaveFunction::PinkNoise}},
    {"pink noise 4:1", {WaveFunction::PinkNoise}, 3},
    {"log sweep 20 Hz - 20 kHz", {WaveFunction::Sine, 20.0, 20000.0, true, true}},
    // Frequencies whose period is not a whole number of samples, and one that is.
    {"sine 997 Hz", {WaveFunction::Sine, 997.0, 997.0}},
    {"square 441 Hz", {WaveFunction::Square, 441.0, 441.0}},
    {"triangle 3 kHz", {WaveFunction::Triangular, 3000.0, 3000.0}},
    // Both channels alike, as a stereo test tone mostly is.
    {"sine 1 kHz on both channels", {WaveFunction::Sine}, 0, 0.0},
    {"square 1 kHz on both channels", {WaveFunction::Square}, 0, 0.0},
    {"triangle 1 kHz on both channels", {WaveFunction::Triangular}, 0, 0.0},
    {"sawtooth 1 kHz on both channels", {WaveFunction::Sawtooth}, 0, 0.0},
};

TEST_F(Exactness, EverySignalKeepsToThePlainFormulasAt44100Hz16Bits) {
    const Format format{44100, 16, lengthFromEnvironment(10.0)};
    for (const Case& c : kCases)
        check(c, format);
}

TEST_F(Exactness, EverySignalKeepsToThePlainFormulasAt384000Hz24Bits) {
    const Format format{384000, 24, lengthFromEnvironment(1.5)};
    for (const Case& c : kCases)
        check(c, format);
}

} // namespace
} // namespace quelmar::synthtest
