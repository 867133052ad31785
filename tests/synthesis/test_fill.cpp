#include "GeneratorFixture.h"

#include "synthesis/SampleFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using namespace quelmar;
using namespace quelmar::synthtest;

namespace {

struct Fill {
    bool play;
    std::vector<std::uint8_t> bytes;
};

Fill fill(SignalGenerator& generator, std::size_t size, std::int64_t ringBytes = 4 * 8192) {
    Fill result{false, std::vector<std::uint8_t>(size, 0xAA)};
    result.play = generator.fillBuffer(result.bytes.data(), size, ringBytes);
    return result;
}

// Left and right samples of a stereo buffer.
struct StereoSamples {
    std::vector<std::int32_t> left, right;
};
StereoSamples split(const std::vector<std::int32_t>& interleaved) {
    StereoSamples s;
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        s.left.push_back(interleaved[i]);
        s.right.push_back(interleaved[i + 1]);
    }
    return s;
}

TEST(SampleBytes, RoundingTiesToEvenAndLimitsToFullScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::int32_t> cases[] = {
        {0.5, 0},       {1.5, 2},         {-2.5, -2},         {2.4999, 2},
        {-0.7, -1},     {40000.0, 32767}, {-1.0e300, -32767}, {inf, 32767},
        {-inf, -32767}, {nan, 0},         {32766.5, 32766},   {-32767.4, -32767}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundSample(value, 32767), expected) << value;
        EXPECT_EQ(roundSampleInLine(value, 32767.0), expected) << value;
    }
}

TEST(SampleBytes, TwentyFourBitImages) {
    struct Case {
        std::int32_t sample;
        std::uint8_t bytes[3];
    };
    const Case cases[] = {{-1, {0xFF, 0xFF, 0xFF}},
                          {8388607, {0xFF, 0xFF, 0x7F}},
                          {-8388607, {0x01, 0x00, 0x80}},
                          {0x123456, {0x56, 0x34, 0x12}},
                          {0, {0, 0, 0}}};
    for (const Case& c : cases) {
        std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(putSample<3>(out, c.sample), out + 3);
        EXPECT_EQ(out[0], c.bytes[0]) << c.sample;
        EXPECT_EQ(out[1], c.bytes[1]) << c.sample;
        EXPECT_EQ(out[2], c.bytes[2]) << c.sample;
        EXPECT_EQ(out[3], 0xAA); // nothing written past the sample
    }
    std::uint8_t out16[2];
    putSample<2>(out16, -32767);
    EXPECT_EQ(out16[0], 0x01);
    EXPECT_EQ(out16[1], 0x80);
}

// putSamples against putSample one by one over `count` samples, with a margin after the run
// that must stay untouched.
template <int SampleBytes> void expectRunImages(const std::int32_t* samples, int count) {
    std::vector<std::uint8_t> expected(SampleBytes * count + 8, 0xAA);
    std::vector<std::uint8_t> actual(expected);
    std::uint8_t* end = expected.data();
    for (int i = 0; i < count; ++i)
        end = putSample<SampleBytes>(end, samples[i]);
    EXPECT_EQ(putSamples<SampleBytes>(actual.data(), samples, count),
              actual.data() + (end - expected.data()))
        << count << " samples of " << SampleBytes << " bytes";
    EXPECT_EQ(actual, expected) << count << " samples of " << SampleBytes << " bytes";
}

TEST(SampleBytes, RunsOfSamplesAreTheImagesOfEachSampleAndEndAtTheLast) {
    // Runs of every length up to several four-sample groups, with samples whose upper bytes
    // differ (negative, positive, full scale), each against the sample-by-sample images, and
    // nothing written past the last sample.
    const std::int32_t pattern[] = {0x123456, -8388607, 0x10200, -1,      0,      -0x654321,
                                    0x7F00F0, -2,       1,       8388607, 0x10203};
    std::int32_t samples[37];
    for (std::size_t i = 0; i < std::size(samples); ++i)
        samples[i] = pattern[i % std::size(pattern)] ^ static_cast<std::int32_t>(i << 8);
    for (int count = 0; count <= static_cast<int>(std::size(samples)); ++count) {
        expectRunImages<3>(samples, count);
        expectRunImages<2>(samples, count);
    }
}

TEST(Fill, FramesMatchTheSampleFunctionsInEveryLayout) {
    // The fill writes what the sample functions give, frame by frame: for two different wave
    // functions, for the same one on both channels (a loop specialised for it), and for noise
    // (shaped in a second stage), with a modulated or switched-off channel.
    using W = WaveFunction;
    struct Case {
        int bits;
        bool stereo;
        std::size_t size;
        std::size_t frames;
        W left, right;
        bool modulateRight;
        bool rightOff;
        bool sameAsLeft = false;
    };
    const Case cases[] = {
        {16, true, 8192, 2048, W::Sine, W::Triangular, false, false},
        {24, true, 8190, 1365, W::Sine, W::Triangular, false, false},
        {16, false, 4096, 2048, W::Sine, W::Triangular, false, false},
        {24, false, 6000, 2000, W::Square, W::Square, false, false},
        {24, true, 8192, 1365, W::Sawtooth, W::Sawtooth, true,
         false}, // 2 bytes after the last frame
        {16, true, 8192, 2048, W::PinkNoise, W::PinkNoise, true, false},
        {24, true, 6000, 1000, W::PinkNoise, W::PinkNoise, false, true},
        {16, true, 8192, 2048, W::WhiteNoise, W::WhiteNoise, false, false},
        {16, false, 4096, 2048, W::PinkNoise, W::Sine, false, false},
        {16, true, 8192, 2048, W::PinkNoise, W::WhiteNoise, true, false},
        {16, true, 8192, 2048, W::Mls, W::Mls, false, false},
        // A steady sawtooth is made a block at a time: both channels, one switched off, mono.
        {16, true, 8192, 2048, W::Sawtooth, W::Sawtooth, false, false},
        {24, true, 6000, 1000, W::Sawtooth, W::Sawtooth, false, true},
        {16, false, 4096, 2048, W::Sawtooth, W::Sine, false, false},
        // Noise made a block at a time, the right channel a copy of the left.
        {16, true, 8192, 2048, W::PinkNoise, W::Sine, false, false, true},
        {24, true, 6000, 1000, W::WhiteNoise, W::PinkNoise, false, false, true},
        // Float samples are the values themselves, in every stage a fill has.
        {32, true, 8192, 1024, W::Sine, W::Triangular, true, false},
        {32, true, 8192, 1024, W::Sine, W::Sine, false, false},
        {32, false, 8192, 2048, W::Square, W::Square, false, false},
        {32, true, 8196, 1024, W::Sawtooth, W::Sawtooth, false, true}, // 4 bytes after
        {32, true, 8192, 1024, W::PinkNoise, W::PinkNoise, true, false},
        {32, true, 8192, 1024, W::WhiteNoise, W::PinkNoise, false, false, true},
        {32, true, 8192, 1024, W::Mls, W::Sine, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bits << " bits, stereo " << c.stereo << ", waves "
                     << static_cast<int>(c.left) << "/" << static_cast<int>(c.right));
        TestSignal sig;
        sig.bits = c.bits;
        sig.stereo = c.stereo;
        sig.left.wave = c.left;
        sig.right = {c.right, 440.0, 440.0};
        std::unique_ptr<SignalGenerator> generators[] = {makeGenerator(sig), makeGenerator(sig)};
        for (auto& generator : generators) {
            generator->channel(Channel::Left).CrestExponent = 0.15;
            generator->channel(Channel::Right).CrestExponent = 1.5;
            generator->controls(Channel::Right).modulationOn = c.modulateRight;
            generator->channel(Channel::Right).ModPeriod = 0.01;
            generator->channel(Channel::Right).ChannelOn = c.rightOff ? 0 : 1;
            generator->generatorControls().sameAsLeft = c.sameAsLeft;
        }
        SignalGenerator& played = *generators[0];
        SignalGenerator& reference = *generators[1];

        const Fill result = fill(played, c.size);
        EXPECT_TRUE(result.play);
        EXPECT_EQ(played.values().SampleCounter, static_cast<std::int64_t>(c.frames));
        const int sampleBytes = c.bits / 8;
        const auto samples = decodeSamples(result.bytes, sampleBytes);
        const int leftNumber = static_cast<int>(c.left);
        const int rightNumber = static_cast<int>(c.right);
        // A float sample is compared as its bits: the value, not merely something close to it.
        const auto expected = [&](Channel ch, int number) -> std::int32_t {
            if (c.bits == 32)
                return std::bit_cast<std::int32_t>(floatSample(reference.WaveValue(ch, number)));
            return c.stereo ? reference.WaveFunc(ch, number) : reference.WaveFuncMono(number);
        };
        std::size_t at = 0;
        for (std::size_t frame = 0; frame < c.frames; ++frame) {
            const std::int32_t left = expected(Channel::Left, leftNumber);
            ASSERT_EQ(samples[at++], left);
            if (c.stereo && c.sameAsLeft) {
                ASSERT_EQ(samples[at++], left);
            } else if (c.stereo) {
                const std::int32_t right = expected(Channel::Right, rightNumber);
                ASSERT_EQ(samples[at++], c.rightOff ? 0 : right);
            }
            ++reference.values().SampleCounter;
        }
        // The phases ran on as the sample functions run them, also under noise.
        for (Channel ch : kChannels)
            EXPECT_EQ(played.channel(ch).Phase, reference.channel(ch).Phase);
        const std::size_t written = c.frames * sampleBytes * (c.stereo ? 2 : 1);
        for (std::size_t i = written; i < c.size; ++i)
            EXPECT_EQ(result.bytes[i], 0);
    }
}

TEST(Fill, FloatSamplesAreTheTwentyFourBitValuesUnroundedAndUndithered) {
    // The same signal prepared for 24 bits and for float: each float sample is the 24-bit
    // path's value before rounding, over full scale, as a float. A logarithmic sweep on the left
    // (made sample by sample) and a steady sine at -6 dB on the right (made a block at a time).
    TestSignal sig;
    sig.left = {WaveFunction::Sine, 20.0, 20000.0, true, true};
    sig.right = {WaveFunction::Sine, 997.0, 997.0};
    sig.durationSeconds = 0.1;
    const auto prepared = [&sig](int bits, DitherMode dither) {
        sig.bits = bits;
        auto generator = makeGenerator(sig);
        generator->channel(Channel::Right).Gain = 0.5;
        SignalSetup setup;
        setup.bits = bits;
        setup.dither.mode = dither;
        generator->prepareSignal(setup);
        return generator;
    };
    auto reference = prepared(24, DitherMode::Off);
    auto floatOutput = prepared(32, DitherMode::Off);
    auto ditheredFloat = prepared(32, DitherMode::Tpdf);
    EXPECT_TRUE(floatOutput->values().FloatSamples);
    EXPECT_EQ(floatOutput->values().BytesPerFrame, 8);

    const std::size_t frames = 2048;
    const Fill result = fill(*floatOutput, frames * 8);
    // Dither belongs to rounding: with it asked for, a float output is the same, byte for byte.
    EXPECT_EQ(fill(*ditheredFloat, frames * 8).bytes, result.bytes);
    const auto samples = decodeSamples(result.bytes, 4);
    const double fullScale = 8388607.0;
    int onTheGrid = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (Channel ch : kChannels) {
            const double value = reference->WaveValue(ch, 0) / fullScale;
            const std::int32_t sample = samples[2 * frame + std::size_t(index(ch))];
            ASSERT_EQ(sample, std::bit_cast<std::int32_t>(floatSample(value)))
                << "frame " << frame << " channel " << index(ch);
            const double scaled = std::bit_cast<float>(sample) * fullScale;
            onTheGrid += scaled == std::round(scaled);
        }
        ++reference->values().SampleCounter;
    }
    // Not rounded to any 24-bit step (a few samples fall on one by chance, zero among them).
    EXPECT_LT(onTheGrid, 10);
}

TEST(SampleBytes, FloatSamplesKeepTheValueWithinFullScale) {
    struct Case {
        double value;
        float sample;
    };
    const Case cases[] = {
        {0.25, 0.25f},
        {-1.0, -1.0f},
        {0.1, 0.1f},  // the nearest float, not a step of any integer word
        {1.5, 1.0f},  // above full scale: held at it, as the integer samples are
        {-7.0, -1.0f},
        {-0.0, 0.0f}, // a channel that is off: the bytes of silence
        {std::numeric_limits<double>::quiet_NaN(), 0.0f},
        {-std::numeric_limits<double>::infinity(), -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::uint8_t bytes[4];
        EXPECT_EQ(putFloatSamples(bytes, &c.value, 1), bytes + 4);
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 | bytes[b];
        EXPECT_EQ(bits, std::bit_cast<std::uint32_t>(c.sample));
    }
}

TEST(Fill, ChannelsSetAlikeGiveWhatEachChannelGivesAlone) {
    // Two channels playing the same steady tone are made once and written twice. Any
    // difference between them, also one that appears while playing, must have each made on
    // its own again, and the right channel's state must go on as if it had been.
    using W = WaveFunction;
    struct Change {
        const char* what;
        void (*apply)(ChannelState& right);
        bool fromTheStart; // else after the first buffer, as an edit while playing
    };
    const Change changes[] = {
        {"none", [](ChannelState&) {}, true},
        {"phase", [](ChannelState& r) { r.Phase += 1e-3; }, true},
        {"phase offset", [](ChannelState& r) { r.PhaseOffset = 1e-3; }, true},
        {"level", [](ChannelState& r) { r.Gain *= 0.999; }, true},
        {"level while playing", [](ChannelState& r) { r.Gain *= 0.999; }, false},
        {"modulation gain", [](ChannelState& r) { r.ModGain = 0.5; }, true},
        {"channel off", [](ChannelState& r) { r.ChannelOn = 0; }, true},
        {"frequency", [](ChannelState& r) { r.PhaseIncrement = r.TargetIncrement *= 1.001; }, true},
        {"sawtooth ramp", [](ChannelState& r) { r.SawValue = 0.25; }, true},
    };
    struct Format {
        std::int32_t fs;
        int bits;
    };
    for (const Format format : {Format{44100, 16}, Format{384000, 24}}) {
        for (const W wave : {W::Sine, W::Square, W::Triangular, W::Sawtooth}) {
            for (const Change& change : changes) {
                SCOPED_TRACE(::testing::Message() << format.fs << " Hz, wave "
                                                  << static_cast<int>(wave) << ", " << change.what);
                TestSignal sig;
                sig.fs = format.fs;
                sig.bits = format.bits;
                sig.left.wave = sig.right.wave = wave;
                std::unique_ptr<SignalGenerator> generators[] = {makeGenerator(sig),
                                                                 makeGenerator(sig)};
                SignalGenerator& played = *generators[0];
                SignalGenerator& reference = *generators[1];
                const int sampleBytes = format.bits / 8;
                const std::size_t size = 2 * sampleBytes * 1500;
                for (int buffer = 0; buffer < 3; ++buffer) {
                    if (change.fromTheStart == (buffer == 0)) {
                        change.apply(played.channel(Channel::Right));
                        change.apply(reference.channel(Channel::Right));
                    }
                    const auto s = split(decodeSamples(fill(played, size).bytes, sampleBytes));
                    for (std::size_t frame = 0; frame < s.left.size(); ++frame) {
                        ASSERT_EQ(s.left[frame],
                                  reference.WaveFunc(Channel::Left, static_cast<int>(wave)))
                            << "frame " << frame << " of buffer " << buffer;
                        const std::int32_t right =
                            reference.WaveFunc(Channel::Right, static_cast<int>(wave));
                        ASSERT_EQ(s.right[frame],
                                  reference.channel(Channel::Right).ChannelOn * right)
                            << "frame " << frame << " of buffer " << buffer;
                        ++reference.values().SampleCounter;
                    }
                    EXPECT_EQ(played.channel(Channel::Right).Phase,
                              reference.channel(Channel::Right).Phase);
                    EXPECT_EQ(played.channel(Channel::Right).SawValue,
                              reference.channel(Channel::Right).SawValue);
                }
            }
        }
    }
}

TEST(Fill, SameAsLeftCopiesTheLeftSampleAlsoForNoise) {
    for (WaveFunction wave : {WaveFunction::WhiteNoise, WaveFunction::Sawtooth}) {
        SCOPED_TRACE(static_cast<int>(wave));
        TestSignal sig;
        sig.left.wave = wave;
        sig.right.wave = WaveFunction::Sine;
        auto generator = makeGenerator(sig);
        generator->channel(Channel::Left).CrestExponent = 1.0;
        generator->generatorControls().sameAsLeft = true;
        const double rightPhase = generator->channel(Channel::Right).Phase;
        const auto s = split(decodeSamples(fill(*generator, 8192).bytes, 2));
        EXPECT_EQ(s.left, s.right);
        EXPECT_GT(*std::max_element(s.left.begin(), s.left.end()), 16000);
        // The right channel's own state did not advance.
        EXPECT_EQ(generator->channel(Channel::Right).Phase, rightPhase);
    }
}

TEST(Fill, ChannelOffWritesZerosAndLeavesTheOtherComplete) {
    for (Channel off : kChannels) {
        TestSignal sig;
        sig.bits = 24;
        sig.right.wave = WaveFunction::Square;
        auto generator = makeGenerator(sig);
        auto reference = makeGenerator(sig);
        generator->channel(off).ChannelOn = 0;
        const auto s = split(decodeSamples(fill(*generator, 6 * 1000).bytes, 3));
        const auto r = split(decodeSamples(fill(*reference, 6 * 1000).bytes, 3));
        const bool leftOff = off == Channel::Left;
        EXPECT_EQ(leftOff ? s.right : s.left, leftOff ? r.right : r.left);
        for (std::int32_t sample : leftOff ? s.left : s.right)
            ASSERT_EQ(sample, 0);
    }
}

TEST(Fill, MonoIgnoresTheChannelOnFlag) {
    TestSignal sig;
    sig.stereo = false;
    auto generator = makeGenerator(sig);
    generator->channel(Channel::Left).ChannelOn = 0;
    const auto samples = decodeSamples(fill(*generator, 2000).bytes, 2);
    EXPECT_EQ(samples[0], 4653);
}

TEST(Fill, EndOfASignalWithoutRepeat) {
    // 44100 Hz, stereo 16 bits, a ring of 4 buffers of 8192 bytes (2048 frames each).
    struct Case {
        double seconds;
        int fills;
        int lastPlayedFill; // 1-based: fills after it decline
    };
    const Case cases[] = {
        // 4410 frames fit into the ring: three fills hold signal, the fourth (silence) is
        // declined but still played as a priming buffer, the fifth ends the output.
        {0.1, 5, 3},
        // 220500 frames: fill 108 holds the last frames (219136 .. 220499) and plays.
        {5.0, 110, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TestSignal sig;
        sig.durationSeconds = c.seconds;
        sig.left.startHz = 997.17; // no zero crossing on the last frame
        auto generator = makeGenerator(sig);
        const std::int64_t total = generator->values().TotalSamples;
        std::int64_t firstFrame = 0;
        for (int k = 1; k <= c.fills; ++k) {
            const Fill result = fill(*generator, 8192);
            EXPECT_EQ(result.play, k <= c.lastPlayedFill) << "fill " << k;
            const auto s = split(decodeSamples(result.bytes, 2));
            for (std::size_t i = 0; i < s.left.size(); ++i) {
                const std::int64_t frame = firstFrame + static_cast<std::int64_t>(i);
                if (frame >= total) {
                    ASSERT_EQ(s.left[i], 0) << frame;
                    ASSERT_EQ(s.right[i], 0) << frame;
                } else if (frame == total - 1) {
                    // The last frame of the pass is in the played buffer.
                    EXPECT_NE(s.left[i], 0);
                }
            }
            firstFrame += 2048;
        }
    }
}

TEST(Fill, RepeatRestartsWithoutAGap) {
    TestSignal sig;
    sig.left.wave = WaveFunction::DiracPulse;
    sig.right = {WaveFunction::Sine, 100.0, 1000.0, true, false, true};
    auto generator = makeGenerator(sig);
    generator->generatorControls().repeat = true;
    std::vector<std::int64_t> pulses;
    std::vector<double> rightHzAtPassStart;
    std::int64_t frame = 0;
    for (int k = 0; k < 70; ++k) { // about 3.25 s
        const Fill result = fill(*generator, 8192);
        ASSERT_TRUE(result.play);
        const auto s = split(decodeSamples(result.bytes, 2));
        for (std::size_t i = 0; i < s.left.size(); ++i, ++frame) {
            if (s.left[i] != 0)
                pulses.push_back(frame);
        }
    }
    EXPECT_EQ(pulses, (std::vector<std::int64_t>{0, 44100, 88200, 132300}));
    // The right sweep went up, back down and up again: 70 × 2048 frames lie 11060 frames into
    // the fourth pass, which again sweeps downwards from just above 1000 Hz.
    const double hz = incrementToHz(generator->channel(Channel::Right).PhaseIncrement, 44100);
    const double step = 900.0 / 44099;
    EXPECT_NEAR(hz, 1000.0 + step - 11060 * step, 1e-6);
}

TEST(Fill, RepeatSwitchedOnAfterTheEndStartsANewPass) {
    TestSignal sig;
    sig.durationSeconds = 0.01; // 441 frames
    sig.left.wave = WaveFunction::DiracPulse;
    auto generator = makeGenerator(sig);
    fill(*generator, 4000); // 1000 frames: the pass ended at 441
    generator->generatorControls().repeat = true;
    const auto s = split(decodeSamples(fill(*generator, 4000).bytes, 2));
    EXPECT_EQ(s.left[1], 32767); // a new pass after one frame beyond the end
    EXPECT_EQ(s.left[442], 32767);
}

TEST(Export, RightChannelUsesItsOwnGeneratorAndTheChannelFlags) {
    TestSignal sig;
    sig.left.wave = sig.right.wave = WaveFunction::WhiteNoise;
    auto generator = makeGenerator(sig);
    generator->generatorControls().sameAsLeft = true;
    generator->generatorControls().repeat = true; // a file always holds one pass
    generator->channel(Channel::Left).CrestExponent = 1.0;
    generator->channel(Channel::Right).CrestExponent = 1.0;
    generator->values().TotalSamples = 100;
    std::vector<std::uint8_t> bytes(4 * 300);
    generator->renderExportFrames(bytes.data(), 300);
    EXPECT_EQ(generator->values().SampleCounter, 300);
    const auto s = split(decodeSamples(bytes, 2));
    int equal = 0;
    for (std::size_t i = 0; i < s.left.size(); ++i)
        equal += s.left[i] == s.right[i];
    EXPECT_LT(equal, 5);       // independent draws
    EXPECT_NE(s.left[250], 0); // no end of signal, no silence

    generator->channel(Channel::Left).ChannelOn = 0;
    generator->renderExportFrames(bytes.data(), 300);
    const auto off = split(decodeSamples(bytes, 2));
    EXPECT_TRUE(std::all_of(off.left.begin(), off.left.end(), [](auto v) { return v == 0; }));
    EXPECT_FALSE(std::all_of(off.right.begin(), off.right.end(), [](auto v) { return v == 0; }));
}

} // namespace
