// TPDF dither of the output word, checked sample by sample against the formula: the scaled
// value plus (u1 + u2 - 1) LSB, or u(n) - u(n - 1) for the high-pass shape, rounded to the
// target word and clipped, with the uniform numbers of each channel's own source.

#include "GeneratorFixture.h"

#include "synthesis/Dither.h"
#include "synthesis/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quelmar::synthtest {
namespace {

// Minus 1 dB leaves room below full scale: 32767 × 0.8913 is about 29204, far below the clip
// limit, so a dither of about one step cannot reach the clamp on a square.
constexpr double kMinusOneDb = 0.89125093813374556; // 10^(-1/20)

// The dither values of one channel, from the stream the seed names: seed × 2 + channel.
std::vector<double> expectedDither(DitherMode mode, std::uint64_t seed, int channel,
                                   std::size_t count) {
    // Each seed gets two adjacent streams, one per channel. For seed 4711 the left uses 9422 and
    // the right 9423, and seeds 5 and 6 give 10/11 and 12/13, which never overlap.
    RandomSource random(seed * 2 + static_cast<std::uint64_t>(channel));
    std::vector<double> d;
    // The high-pass shape draws one value before the first sample, so the first dither is u1 − u0.
    // The order of the draws has to match the generator's, or every value shifts.
    double previous = mode == DitherMode::TpdfHighPass ? random.uniform() : 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (mode == DitherMode::TpdfHighPass) {
            const double u = random.uniform();
            d.push_back(u - previous);
            previous = u;
        } else {
            // Two draws per sample, in this order, so the stream stays aligned with the
            // generator's own draws.
            const double u1 = random.uniform();
            const double u2 = random.uniform();
            d.push_back(u1 + u2 - 1.0);
        }
    }
    return d;
}

// round(x / step + d), ties to even, clipped to the word, times step.
std::int32_t expectedSample(double x, double d, int outputBits, int ditherBits) {
    // The dither rounds to a word of min(outputBits, ditherBits) bits. For 24-bit output with
    // 16-bit dither, target is 16, step is 2^8 = 256, and limit is floor(8388607 / 256) = 32767.
    // For 16-bit output with 24-bit dither, step is 1 and limit is 32767.
    const int target = std::min(outputBits, ditherBits);
    const double step = std::ldexp(1.0, outputBits - target);
    const double limit = std::floor((std::ldexp(1.0, outputBits - 1) - 1.0) / step);
    // nearbyint follows the current rounding mode, which by default rounds ties to even.
    const double rounded = std::clamp(std::nearbyint(x / step + d), -limit, limit);
    return static_cast<std::int32_t>(rounded * step);
}

// Renders the whole pass through the export path. Both channels get −1 dB gain after
// prepareSignal, and the right channel can be switched off. The bytes are decoded at bits / 8
// bytes per sample.
std::vector<std::int32_t> render(const TestSignal& sig, const DitherSetup& dither,
                                 bool rightOn = true) {
    auto generator = makeGenerator(sig);
    SignalSetup setup;
    setup.bits = sig.bits;
    setup.stereo = sig.stereo;
    setup.dither = dither;
    generator->prepareSignal(setup);
    for (Channel ch : kChannels)
        generator->channel(ch).Gain = kMinusOneDb;
    generator->channel(Channel::Right).ChannelOn = rightOn ? 1 : 0;
    const std::int64_t frames = generator->values().TotalSamples;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(frames * generator->values().BytesPerFrame));
    generator->renderExportFrames(bytes.data(), frames);
    return decodeSamples(bytes, sig.bits / 8);
}

struct DitherCase {
    const char* name;
    int bits;
    bool stereo;
    DitherMode mode;
    int ditherBits;
    WaveFunction right; // another wave on the right takes the per-sample path
};

// A square's scaled values are ±MaxSample × gain exactly, and the undithered file tells the
// sign of each; so the dithered file is known sample by sample.
TEST(Dither, SquareSamplesAreTheFormulaWithEachChannelsOwnStream) {
    const DitherCase cases[] = {
        {"tpdf 16 stereo", 16, true, DitherMode::Tpdf, 16, WaveFunction::Square},
        {"tpdf 16 mono", 16, false, DitherMode::Tpdf, 16, WaveFunction::Square},
        {"high-pass 16 stereo", 16, true, DitherMode::TpdfHighPass, 16, WaveFunction::Square},
        {"tpdf 24 stereo, per-sample path", 24, true, DitherMode::Tpdf, 24, WaveFunction::Sine},
        {"16-bit dither in 24 bits", 24, true, DitherMode::Tpdf, 16, WaveFunction::Square},
        {"24-bit dither in 16 bits is 16", 16, true, DitherMode::TpdfHighPass, 24,
         WaveFunction::Square},
    };
    for (const DitherCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSignal sig;
        sig.fs = 48000;
        sig.durationSeconds = 0.05;
        sig.bits = c.bits;
        sig.stereo = c.stereo;
        sig.left.wave = WaveFunction::Square;
        sig.left.startHz = sig.left.endHz = 997.0;
        sig.right.wave = c.right;
        const DitherSetup dither{c.mode, c.ditherBits, 4711};
        // The plain render is used only for the sign of each square sample. Its magnitude is known
        // exactly from amplitude.
        const auto plain = render(sig, {});
        const auto dithered = render(sig, dither);
        ASSERT_EQ(plain.size(), dithered.size());
        const int channels = c.stereo ? 2 : 1;
        const std::size_t frames = plain.size() / std::size_t(channels);
        // The left channel, or the only channel in mono, draws from stream seed × 2 + 0.
        const auto d = expectedDither(c.mode, 4711, 0, frames);
        // For 16 bits this is 32767 × 0.8913, about 29204.2. The fractional part is what the
        // dither decides.
        const double amplitude = double((1 << (c.bits - 1)) - 1) * kMinusOneDb;
        int differing = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const std::int32_t before = plain[i * std::size_t(channels)];
            // A sample that is zero would count as negative here. A square at this gain is never
            // zero.
            const double x = before > 0 ? amplitude : -amplitude;
            ASSERT_EQ(dithered[i * std::size_t(channels)],
                      expectedSample(x, d[i], c.bits, c.ditherBits))
                << "frame " << i;
            differing += dithered[i * std::size_t(channels)] != before;
        }
        // Without dither every sample would equal the plain one, so a count above a quarter shows
        // the dither changed the output.
        EXPECT_GT(differing, int(frames) / 4); // the dither is really there
        // When the right channel carries a sine, its value is not ±amplitude, so it cannot be
        // predicted from the sign. Only square right channels are checked.
        if (c.stereo && c.right == WaveFunction::Square) {
            // The right channel has a stream of its own.
            const auto dr = expectedDither(c.mode, 4711, 1, frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const double x = plain[2 * i + 1] > 0 ? amplitude : -amplitude;
                ASSERT_EQ(dithered[2 * i + 1], expectedSample(x, dr[i], c.bits, c.ditherBits))
                    << "right frame " << i;
            }
        }
    }
}

// An off channel or a silent wave must stay exactly zero even with dither on, while the other
// channel must move.
TEST(Dither, ChannelsOffAndSilenceStayExactZeros) {
    struct Case {
        const char* name;
        WaveFunction left, right;
        bool rightOn;
    } const cases[] = {
        {"right channel off", WaveFunction::PinkNoise, WaveFunction::PinkNoise, false},
        {"right silence", WaveFunction::Sine, WaveFunction::Silence, true},
        {"left silence", WaveFunction::Silence, WaveFunction::WhiteNoise, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSignal sig;
        sig.durationSeconds = 0.02;
        sig.left.wave = c.left;
        sig.right.wave = c.right;
        const auto samples = render(sig, {DitherMode::Tpdf, 16, 9}, c.rightOn);
        const bool leftQuiet = c.left == WaveFunction::Silence;
        const bool rightQuiet = !c.rightOn || c.right == WaveFunction::Silence;
        bool leftMoves = false, rightMoves = false;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            if (leftQuiet) {
                ASSERT_EQ(samples[i], 0);
            }
            if (rightQuiet) {
                ASSERT_EQ(samples[i + 1], 0);
            }
            leftMoves |= samples[i] != 0;
            rightMoves |= samples[i + 1] != 0;
        }
        // Both directions are checked: quiet channels never move, and the others do.
        EXPECT_EQ(leftMoves, !leftQuiet);
        EXPECT_EQ(rightMoves, !rightQuiet);
    }
}

// Played without Repeat, the frames after the pass are silence, dithered or not; the frames
// before it are the export's.
TEST(Dither, PlaybackMatchesTheExportAndEndsInExactSilence) {
    TestSignal sig;
    sig.fs = 8000;
    sig.durationSeconds = 0.1; // 800 frames
    sig.left.wave = WaveFunction::Sine;
    sig.right.wave = WaveFunction::Triangular;
    const DitherSetup dither{DitherMode::Tpdf, 16, 77};
    const auto exported = render(sig, dither);

    auto generator = makeGenerator(sig);
    SignalSetup setup;
    setup.dither = dither;
    generator->prepareSignal(setup);
    for (Channel ch : kChannels)
        generator->channel(ch).Gain = kMinusOneDb;
    // 16-bit stereo is 4 bytes per frame. 1000 frames give 2000 slots, against the pass of 800
    // frames, which is 1600 slots.
    std::vector<std::uint8_t> bytes(4 * 1000);
    // A ring far larger than the buffer keeps the end of the pass from depending on the ring size.
    generator->fillBuffer(bytes.data(), bytes.size(), 1 << 20);
    const auto played = decodeSamples(bytes, 2);
    ASSERT_EQ(played.size(), 2000u);
    for (std::size_t i = 0; i < 1600; ++i)
        ASSERT_EQ(played[i], exported[i]) << "slot " << i;
    // Frames 800 to 999 lie after the pass and must be exact zeros, with no dither.
    for (std::size_t i = 1600; i < 2000; ++i)
        ASSERT_EQ(played[i], 0) << "slot " << i;
}

// Seeds 5 and 6 map to disjoint streams, 10/11 and 12/13, so the outputs should differ.
TEST(Dither, TheSameSeedMakesTheSameFileAndAnotherSeedAnother) {
    TestSignal sig;
    sig.durationSeconds = 0.02;
    sig.left.wave = WaveFunction::Sine;
    sig.right.wave = WaveFunction::Sine;
    const auto a = render(sig, {DitherMode::Tpdf, 16, 5});
    EXPECT_EQ(a, render(sig, {DitherMode::Tpdf, 16, 5}));
    EXPECT_NE(a, render(sig, {DitherMode::Tpdf, 16, 6}));
}

} // namespace
} // namespace quelmar::synthtest
