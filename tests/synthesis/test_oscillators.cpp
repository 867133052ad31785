/*
 * Tests for the signal generator's periodic waves, pulses, modulation, glide, sweeps and pass
 * preparation. Each generator is built by makeGenerator from a TestSignal; the cases imply
 * defaults of 1000 Hz at 44100 Hz and 16 bits. WaveFunc returns one sample for one channel and
 * advances that channel's phase, while the shared frame counter in values() is stepped by the
 * caller between frames. Tests set gain, phase, modulation and period fields directly through
 * channel() and controls(). prepareSignal and restartPass both return the counter to frame 0.
 */
#include "GeneratorFixture.h"

#include "synthesis/Numbers.h"
#include "synthesis/SampleFormat.h"
#include "synthesis/WaveShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace quelmar;
using namespace quelmar::synthtest;

namespace {

// Short names for the channel arguments of WaveFunc.
constexpr Channel L = Channel::Left;
constexpr Channel R = Channel::Right;

// Collects count left-channel samples of one wave and steps SampleCounter after each, as playback
// would. Without that step every call would see frame 0, so pulses and modulation would never move
// on.
std::vector<std::int32_t> leftSamples(SignalGenerator& generator, WaveFunction wave, int count) {
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i) {
        samples.push_back(generator.WaveFunc(L, static_cast<int>(wave)));
        ++generator.values().SampleCounter;
    }
    return samples;
}

// sign counts 0 and -0 as positive; only strictly negative values give -1. triangle rises linearly
// with phase rather than following the sine: at π/6 it gives 1/3, where the sine gives 0.5. It
// peaks at 1 at π/2 and repeats every 2π, so 2π + 0.1 gives 0.1 · 2/π.
TEST(WaveShapes, SignAndTriangle) {
    EXPECT_EQ(sign(0.0), 1);
    EXPECT_EQ(sign(-0.0), 1);
    EXPECT_EQ(sign(-1e-300), -1);
    EXPECT_EQ(sign(3.0), 1);
    const double pi = std::numbers::pi;
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {
        {0.0, 0.0},         {pi / 2, 1.0},   {pi / 4, 0.5},     {pi, 0.0},
        {3 * pi / 2, -1.0}, {-pi / 4, -0.5}, {pi / 6, 1.0 / 3}, {2 * pi + 0.1, 0.1 * 2 / pi}};
    for (const Case& c : cases)
        EXPECT_NEAR(triangle(c.x), c.expected, 1e-12) << c.x;
}

// Inside ±maxSample, roundSample must match Round on 200000 random values. Outside, it clamps
// symmetrically, so -40000 gives -32767 rather than -32768. NaN gives 0.
TEST(SampleRounding, MatchesRoundAndSaturatesAtFullScale) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> inRange(-8388607.0, 8388607.0);
    for (int i = 0; i < 200000; ++i) {
        const double x = inRange(random);
        ASSERT_EQ(roundSample(x, 8388607), Round(x)) << x;
    }
    struct Case {
        double x;
        std::int32_t maxSample;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5, 32767, 2},           {3.5, 32767, 4},
        {-2.5, 32767, -2},         {32767.4, 32767, 32767},
        {65534.0, 32767, 32767},   {-40000.0, 32767, -32767},
        {1e300, 8388607, 8388607}, {std::numeric_limits<double>::quiet_NaN(), 32767, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundSample(c.x, c.maxSample), c.expected) << c.x;
}

// step is the phase advance per frame, 2π·1000/44100 ≈ 0.14248 rad. The phase advances before the
// sample is computed, so the first sine sample is 32767·sin(0.14248) ≈ 4653. The sawtooth's first
// sample is its rise per frame, 2·1000/44100 of full scale. The Phase check shows every wave,
// silence included, advanced the phase by exactly one step.
TEST(Oscillators, FirstSamplesOfThePeriodicFunctions) {
    // 1000 Hz, 0 dBFS, 44100 Hz, 16 bits: the first sample is taken one step after phase 0.
    const double step = 2.0 * std::numbers::pi * 1000.0 / 44100.0;
    struct Case {
        WaveFunction wave;
        std::int32_t first;
    };
    const Case cases[] = {
        {WaveFunction::Sine, 4653},
        {WaveFunction::Square, 32767},
        {WaveFunction::Triangular, Round(32767 * 2 / std::numbers::pi * std::asin(std::sin(step)))},
        {WaveFunction::Sawtooth, Round(32767 * 2 * 1000.0 / 44100.0)},
        {WaveFunction::SinePulse, 4653},
        {WaveFunction::DiracPulse, 32767},
        {WaveFunction::Silence, 0},
    };
    for (const Case& c : cases) {
        TestSignal sig;
        sig.left.wave = c.wave;
        auto generator = makeGenerator(sig);
        EXPECT_EQ(generator->WaveFunc(L, static_cast<int>(c.wave)), c.first)
            << static_cast<int>(c.wave);
        EXPECT_DOUBLE_EQ(generator->channel(Channel::Left).Phase, step);
    }
}

// A 90° offset adds π/2 to the right channel's phase, so wave 0, which gives the sine's 4653 on
// the left, gives the cosine of the same step on the right.
TEST(Oscillators, RightChannelAddsItsPhaseOffset) {
    TestSignal sig;
    sig.rightPhaseDegrees = 90.0;
    auto generator = makeGenerator(sig);
    const double step = 2.0 * std::numbers::pi * 1000.0 / 44100.0;
    EXPECT_EQ(generator->WaveFunc(L, 0), 4653);
    EXPECT_EQ(generator->WaveFunc(R, 0), Round(32767 * std::cos(step)));
}

// Setting Phase to minus the increment makes the next phase exactly 0, where sin is 0. The square
// then follows sign's rule for zero and gives +32767, not 0.
TEST(Oscillators, SquareIsPositiveWhereTheSineIsExactlyZero) {
    TestSignal sig;
    auto generator = makeGenerator(sig);
    ChannelState& state = generator->channel(Channel::Left);
    state.Phase = -state.PhaseIncrement; // the next phase is exactly 0
    EXPECT_EQ(generator->WaveFunc(L, static_cast<int>(WaveFunction::Square)), 32767);
}

// At 48000 Hz a 1000 Hz period is 48 frames, so the saw climbs 2/48 = 1/24 per frame across -1..1.
// The right channel's 90° offset starts its saw at 90/180 = 0.5. Its first sample is 0.5 + 1/24 of
// full scale, so the start value is advanced before it is used.
TEST(Oscillators, SawtoothRisesByTheIncrementAndWraps) {
    TestSignal sig;
    sig.fs = 48000;
    sig.left.wave = sig.right.wave = WaveFunction::Sawtooth;
    sig.rightPhaseDegrees = 90.0;
    auto generator = makeGenerator(sig);
    EXPECT_EQ(generator->channel(Channel::Right).SawValue, 0.5);

    double previous = 0.0;
    int wraps = 0;
    // 96 frames are two periods. On each wrap the value falls by 2 minus one rise, which keeps it
    // above -1.
    for (int i = 0; i < 96; ++i) {
        generator->WaveFunc(L, static_cast<int>(WaveFunction::Sawtooth));
        const double saw = generator->channel(Channel::Left).SawValue;
        const double rise = saw - previous;
        if (rise < 0) {
            ++wraps;
            // From just above 1 to just above -1.
            EXPECT_NEAR(rise, 1.0 / 24 - 2.0, 1e-12);
            EXPECT_GT(saw, -1.0);
        } else {
            EXPECT_NEAR(rise, 1.0 / 24, 1e-12);
        }
        previous = saw;
    }
    EXPECT_EQ(wraps, 2); // one period is 48 samples
    EXPECT_EQ(generator->WaveFunc(R, static_cast<int>(WaveFunction::Sawtooth)),
              Round(32767 * (0.5 + 1.0 / 24)));
}

// The cases fit a start of degrees/180 wrapped into (-1, 1]. For example, 270° gives 1.5 − 2 =
// -0.5, 900° gives 5 wrapped to 1.0, and -270° gives 0.5. 180° stays at exactly 1.0, so the upper
// bound is included.
TEST(Oscillators, RightSawtoothStartStaysInRangeForAnyPhase) {
    struct Case {
        double degrees;
        double start;
    };
    const Case cases[] = {{0, 0.0},   {90, 0.5},  {180, 1.0},  {270, -0.5}, {359, 359.0 / 180 - 2},
                          {450, 0.5}, {900, 1.0}, {-90, -0.5}, {-270, 0.5}, {-720, 0.0}};
    for (const Case& c : cases) {
        TestSignal sig;
        sig.rightPhaseDegrees = c.degrees;
        auto generator = makeGenerator(sig);
        EXPECT_NEAR(generator->channel(Channel::Right).SawValue, c.start, 1e-12) << c.degrees;
    }
}

// A half period at 1000 Hz and 44100 Hz is 22.05 frames, so PulseLength is 22. Here the channel's
// logarithmic flag selects the negative pulse. Frames 0–21 use phases of 1 to 22 steps, all below
// π. Frame 22, at 23 steps (2π·23/44.1 > π), is still emitted and already has the opposite sign.
// Every later frame is 0.
TEST(Oscillators, SinePulseIsTheFirstHalfWaveThenSilence) {
    for (bool negative : {false, true}) {
        TestSignal sig;
        sig.left.wave = WaveFunction::SinePulse;
        sig.left.logarithmic = negative;
        auto generator = makeGenerator(sig);
        EXPECT_EQ(generator->channel(Channel::Left).PulseLength, 22);
        const auto samples = leftSamples(*generator, WaveFunction::SinePulse, 100);
        const int polarity = negative ? -1 : 1;
        for (int n = 0; n <= 21; ++n)
            EXPECT_GT(polarity * samples[n], 0) << n;
        // Frame 22 lies just past the zero crossing.
        EXPECT_EQ(samples[22],
                  polarity * Round(32767 * std::sin(2 * std::numbers::pi * 23 / 44.1)));
        EXPECT_LT(polarity * samples[22], 0);
        for (int n = 23; n < 100; ++n)
            EXPECT_EQ(samples[n], 0) << n;
    }
}

// Gain is lowered to 0.01 after setup, yet frame 0 must still be ± full scale for the bit depth
// (32767 or 8388607), and all later frames must be 0.
TEST(Oscillators, DiracPulseIsOneFullScaleFrameWhateverTheAmplitude) {
    for (bool negative : {false, true}) {
        for (int bits : {16, 24}) {
            TestSignal sig;
            sig.bits = bits;
            sig.left.wave = WaveFunction::DiracPulse;
            sig.left.logarithmic = negative;
            auto generator = makeGenerator(sig);
            generator->channel(Channel::Left).Gain = 0.01;
            const auto samples = leftSamples(*generator, WaveFunction::DiracPulse, 50);
            const std::int32_t full = bits == 16 ? 32767 : 8388607;
            EXPECT_EQ(samples[0], negative ? -full : full);
            for (int n = 1; n < 50; ++n)
                EXPECT_EQ(samples[n], 0);
        }
    }
}

// With a square wave at 0 dBFS, each sample is 32767 times the modulation gain. The default cosine
// starts the gain at 0, reaches 0.5 at a quarter of 44100 frames and 1 at half, and returns to 0
// at frame 44100.
TEST(Modulation, FullDepthCosineStartsSilentAndPeaksAtHalfThePeriod) {
    TestSignal sig;
    sig.left.wave = WaveFunction::Square; // the level is then the modulation gain itself
    auto generator = makeGenerator(sig);
    generator->controls(Channel::Left).modulationOn = true;
    const auto samples = leftSamples(*generator, WaveFunction::Square, 44101);
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(std::abs(samples[22050]), 32767);
    EXPECT_EQ(std::abs(samples[11025]), Round(32767 * 0.5));
    EXPECT_EQ(samples[44100], 0);
}

// Every case fits gain = 1 − depth·(1 + f(phase))/2 at frame 0. For example, Triangular at π/6 has
// f = 1/3, so the gain is 1 − (4/3)/2 = 1/3. Square at -π/2 has f = -1, giving 1 at any depth.
TEST(Modulation, FunctionsAndDepth) {
    const double quarter = std::numbers::pi / 2;
    struct Case {
        ModFunction function;
        double depth;
        double phase;
        double expectedGain; // at n = 0
    };
    const Case cases[] = {
        {ModFunction::Sine, 1.0, 0.0, 0.5},
        {ModFunction::Sine, 1.0, quarter, 0.0},
        {ModFunction::Cosine, 0.5, 0.0, 0.5},
        {ModFunction::Square, 1.0, 0.0, 0.0}, // sign(sin 0) = +1
        {ModFunction::Square, 0.3, -quarter, 1.0},
        {ModFunction::Triangular, 1.0, quarter / 3, 0.5 - 0.5 / 3},
    };
    for (const Case& c : cases) {
        TestSignal sig;
        auto generator = makeGenerator(sig);
        ChannelControls& controls = generator->controls(Channel::Left);
        controls.modulationOn = true;
        controls.modFunction = c.function;
        generator->channel(Channel::Left).ModDepth = c.depth;
        generator->channel(Channel::Left).ModPhase = c.phase;
        generator->WaveFunc(L, 0);
        EXPECT_NEAR(generator->channel(Channel::Left).ModGain, c.expectedGain, 1e-12)
            << static_cast<int>(c.function) << " " << c.phase;
    }
}

// The report flags each channel whose period was replaced: the untouched left stays false, and the
// right, set to 0, becomes 1.0. A sample at frame 1000 afterwards must give a finite modulation
// gain.
TEST(Modulation, ZeroPeriodIsPreparedAsOneSecond) {
    TestSignal sig;
    auto generator = makeGenerator(sig);
    generator->channel(Channel::Right).ModPeriod = 0.0;
    generator->controls(Channel::Right).modulationOn = true;
    SignalSetup setup;
    const PrepareReport report = generator->prepareSignal(setup);
    EXPECT_FALSE(report.modPeriodReset[0]);
    EXPECT_TRUE(report.modPeriodReset[1]);
    EXPECT_EQ(generator->channel(Channel::Right).ModPeriod, 1.0);
    generator->values().SampleCounter = 1000;
    generator->WaveFunc(R, 0);
    EXPECT_TRUE(std::isfinite(generator->channel(Channel::Right).ModGain));
}

// A gain of 10^(6/20) ≈ 1.995 drives the sine to nearly twice full scale. Over 441 frames, ten
// periods, samples must clamp at ±32767, and more than 100 of them sit at the limit.
TEST(Oscillators, SamplesAboveFullScaleSaturateInsteadOfWrapping) {
    TestSignal sig;
    auto generator = makeGenerator(sig);
    generator->channel(Channel::Left).Gain = std::pow(10.0, 6.0 / 20); // +6 dB while typing
    int atLimit = 0;
    for (std::int32_t sample : leftSamples(*generator, WaveFunction::Sine, 441)) {
        EXPECT_LE(std::abs(sample), 32767);
        atLimit += std::abs(sample) == 32767;
    }
    EXPECT_GT(atLimit, 100);
}

// A new 2000 Hz target leaves PhaseIncrement at 1000 Hz, and each frame then closes 0.5% of the
// remaining gap. After 1000 frames the gap is 1000·0.995^1000 ≈ 6.65 Hz, giving about 1993.3 Hz.
TEST(Glide, ConstantFrequencyChangeClosesTheGapSmoothly) {
    TestSignal sig;
    auto generator = makeGenerator(sig);
    leftSamples(*generator, WaveFunction::Sine, 10);
    EXPECT_EQ(generator->channel(Channel::Left).PhaseIncrement,
              generator->channel(Channel::Left).TargetIncrement); // nothing glides
    ASSERT_EQ(recalculateFrequencies(generator->channel(Channel::Left), generator->values(),
                                     {2000.0, 2000.0, 1.0, false, false}),
              RecalcStatus::Ok);
    leftSamples(*generator, WaveFunction::Sine, 1000);
    const double hz = incrementToHz(generator->channel(Channel::Left).PhaseIncrement, 44100);
    EXPECT_NEAR(hz, 2000.0 - 1000.0 * std::pow(0.995, 1000), 1e-6);
    EXPECT_NEAR(hz, 1993.3, 0.1);
}

// After total − 1 frames of a 2 s sweep at 48000 Hz, the increment that the last frame will add
// must be 20 kHz's. At the midpoint, a logarithmic sweep sits at the geometric mean √(20·20000) ≈
// 632.5 Hz. A linear sweep sits at the arithmetic mean, 10010 Hz.
TEST(Sweep, ReachesTheEndFrequencyOnTheLastFrame) {
    for (bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
        TestSignal sig;
        sig.fs = 48000;
        sig.durationSeconds = 2.0;
        sig.left = {WaveFunction::Sine, 20.0, 20000.0, true, logarithmic, false};
        auto generator = makeGenerator(sig);
        const std::int64_t total = generator->values().TotalSamples;
        ChannelState& state = generator->channel(Channel::Left);
        double middleHz = 0;
        for (std::int64_t n = 0; n < total - 1; ++n) {
            generator->WaveFunc(L, 0);
            ++generator->values().SampleCounter;
            if (n == total / 2 - 1)
                middleHz = incrementToHz(state.PhaseIncrement, 48000);
        }
        // The increment the last frame adds is the end frequency's.
        EXPECT_NEAR(incrementToHz(state.PhaseIncrement, 48000), 20000.0, 1e-6);
        EXPECT_NEAR(middleHz, logarithmic ? std::sqrt(20.0 * 20000.0) : 10010.0, 0.5);
    }
}

TEST(Sweep, PassRestartReversesOrRestarts) {
    // 100 -> 1000 Hz over 5 s; frequencies at the start and end of three passes.
    struct Case {
        bool bidirectional;
        double expected[3][2];
    };
    // Five seconds at 44100 Hz is 220500 frames, so the linear step is 900/220499 per frame and
    // frame 220499 reaches 1000 Hz.
    const double step = 900.0 / 220499;
    // A bi-directional second pass runs downward, beginning one step above 1000 Hz and ending one
    // step above 100 Hz. The third pass rises again. A one-way sweep restarts at 100 Hz on every
    // pass.
    const Case cases[] = {
        {true, {{100, 1000}, {1000 + step, 100 + step}, {100, 1000}}},
        {false, {{100, 1000}, {100, 1000}, {100, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bidirectional ? "bi-directional" : "one way");
        TestSignal sig;
        sig.durationSeconds = 5.0;
        sig.left = {WaveFunction::Sine, 100.0, 1000.0, true, false, c.bidirectional};
        auto generator = makeGenerator(sig);
        ChannelState& state = generator->channel(Channel::Left);
        for (int pass = 0; pass < 3; ++pass) {
            for (std::int64_t n = 0; n < 220500; ++n) {
                if (n == 0 || n == 220499) {
                    EXPECT_NEAR(incrementToHz(state.PhaseIncrement, 44100),
                                c.expected[pass][n == 0 ? 0 : 1], 1e-6)
                        << "pass " << pass << " frame " << n;
                }
                const double phaseBefore = state.Phase;
                const double increment = state.PhaseIncrement;
                generator->WaveFunc(L, 0);
                // Phase never jumps, not even across a restart.
                EXPECT_NEAR(
                    std::remainder(state.Phase - phaseBefore - increment, 2 * std::numbers::pi),
                    0.0, 1e-9);
                ++generator->values().SampleCounter;
            }
            // restartPass(true) must return SampleCounter to 0, while the remainder check above
            // proves the phase still advanced by exactly the increment read before each call.
            generator->restartPass(true);
            EXPECT_EQ(generator->values().SampleCounter, 0);
        }
    }
}

// Although 1234 samples have already played and ModGain was changed, each prepareSignal must
// restore frame 0, phase 0, no glide and a gain of 1, and load the seeds into the MLS registers.
// Bytes per frame are bytes per sample times channels: 2, 3, 4 or 6. A bit depth of 0 falls back
// to the 16-bit values. A length of 12 gives top bit 1 << 11, and 40 gives 1 << 31, the top bit of
// a 32-bit register.
TEST(PrepareSignal, ResetsThePassAndLoadsTheFormat) {
    TestSignal sig;
    auto generator = makeGenerator(sig);
    leftSamples(*generator, WaveFunction::Sine, 1234);
    generator->channel(Channel::Left).ModGain = 0.25;
    struct Case {
        int bits;
        bool stereo;
        std::int32_t maxSample;
        std::int32_t bytesPerFrame;
    };
    const Case cases[] = {{16, false, 32767, 2},
                          {24, false, 8388607, 3},
                          {16, true, 32767, 4},
                          {24, true, 8388607, 6},
                          {0, true, 32767, 4}};
    for (const Case& c : cases) {
        SignalSetup setup;
        setup.bits = c.bits;
        setup.stereo = c.stereo;
        setup.mlsSeeds = {7u, 9u};
        setup.mlsLengths = {12, 40};
        generator->prepareSignal(setup);
        EXPECT_EQ(generator->values().MaxSample, c.maxSample);
        EXPECT_EQ(generator->values().BytesPerFrame, c.bytesPerFrame);
        EXPECT_EQ(generator->values().SampleCounter, 0);
        const ChannelState& left = generator->channel(Channel::Left);
        EXPECT_EQ(left.Phase, 0.0);
        EXPECT_EQ(left.PhaseIncrement, left.TargetIncrement);
        EXPECT_EQ(left.ModGain, 1.0);
        EXPECT_EQ(left.MlsRegister, 7u);
        EXPECT_EQ(left.MlsTopBit, 1u << 11);
        EXPECT_EQ(generator->channel(Channel::Right).MlsRegister, 9u);
        // The right length is cleaned like the left one.
        EXPECT_EQ(generator->channel(Channel::Right).MlsTopBit, 1u << 31);
    }
}

} // namespace
