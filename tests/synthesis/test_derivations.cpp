#include "synthesis/Derivations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

using namespace quelmar;

namespace {

constexpr double kTwoPiExact = 2.0 * std::numbers::pi;

TEST(FrequencyRecalculation, SweepCoefficientsMatchTheClosedForms) {
    // 100 Hz to 1000 Hz over 1 s at 44100 Hz.
    struct Case {
        bool logarithmic;
        double expectedFactor;
        double expectedStep;
    };
    const Case cases[] = {
        {false, 1.0, kTwoPiExact * 900.0 / 44100.0 / 44099.0},
        {true, std::pow(10.0, 1.0 / 44099.0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logarithmic ? "logarithmic" : "linear");
        ChannelState state;
        GeneratorValues values;
        const FrequencyRequest request{100.0, 1000.0, 1.0, true, c.logarithmic};
        ASSERT_EQ(recalculateFrequencies(state, values, request), RecalcStatus::Ok);
        EXPECT_EQ(values.TotalSamples, 44100);
        EXPECT_NEAR(state.SweepFactor, c.expectedFactor, 1e-15);
        EXPECT_NEAR(state.SweepStep, c.expectedStep, 1e-18);
        EXPECT_DOUBLE_EQ(state.StartNorm, 100.0 / 44100.0);
        EXPECT_DOUBLE_EQ(state.EndNorm, 1000.0 / 44100.0);
        // A sweep restarts from its start frequency.
        EXPECT_DOUBLE_EQ(state.PhaseIncrement, kTwoPiExact * 100.0 / 44100.0);
    }
}

TEST(FrequencyRecalculation, ConstantModeLeavesTheRunningIncrementToGlide) {
    ChannelState state;
    GeneratorValues values;
    state.PhaseIncrement = 0.123;
    state.SweepFactor = 1.5;
    state.SweepStep = 0.25;
    const FrequencyRequest request{1000.0, 5000.0, 5.0, false, true};
    ASSERT_EQ(recalculateFrequencies(state, values, request), RecalcStatus::Ok);
    EXPECT_EQ(state.PhaseIncrement, 0.123);
    EXPECT_EQ(state.TargetIncrement, kTwoPiExact * (1000.0 / 44100.0));
    EXPECT_EQ(state.EndNorm, state.StartNorm);
    EXPECT_EQ(state.SweepFactor, 1.0);
    EXPECT_EQ(state.SweepStep, 0.0);
    EXPECT_EQ(state.PulseLength, 22); // Round(22.05)
    EXPECT_EQ(values.TotalSamples, 220500);
}

// A constant tone plays its start frequency whatever the hidden end field holds: the field is
// not shown, so a value there that no sweep could play must not refuse the tone.
TEST(FrequencyRecalculation, ConstantToneIgnoresItsEndFrequency) {
    const double ends[] = {10000.0, 4000.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    for (const double end : ends) {
        SCOPED_TRACE(end);
        ChannelState state;
        GeneratorValues values;
        values.fs = 8000;
        ASSERT_EQ(recalculateFrequencies(state, values, {1000.0, end, 1.0, false, true}),
                  RecalcStatus::Ok);
        EXPECT_DOUBLE_EQ(state.StartNorm, 1000.0 / 8000.0);
        EXPECT_EQ(state.EndNorm, state.StartNorm);
        // The same end refuses a sweep.
        EXPECT_EQ(recalculateFrequencies(state, values, {1000.0, end, 1.0, true, true}),
                  RecalcStatus::InvalidFrequency);
    }
}

TEST(FrequencyRecalculation, CorrectionFactorScalesEveryFrequency) {
    ChannelState state;
    GeneratorValues values;
    values.fs = 48000;
    values.c = 1.01; // +1 %
    ASSERT_EQ(recalculateFrequencies(state, values, {1000.0, 2000.0, 1.0, true, false}),
              RecalcStatus::Ok);
    EXPECT_DOUBLE_EQ(state.StartNorm, 1010.0 / 48000.0);
    EXPECT_DOUBLE_EQ(state.EndNorm, 2020.0 / 48000.0);
    EXPECT_EQ(state.PulseLength, 24); // Round(23.76...)
}

TEST(FrequencyRecalculation, InvalidValuesDeriveNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        FrequencyRequest request;
        double c;
        RecalcStatus expected;
    };
    const Case cases[] = {
        {"start 0", {0.0, 1000.0, 1.0, false, false}, 1.0, RecalcStatus::InvalidFrequency},
        {"start negative", {-5.0, 1000.0, 1.0, false, false}, 1.0, RecalcStatus::InvalidFrequency},
        {"end above fs/2 in a sweep",
         {1000.0, 22050.5, 1.0, true, false},
         1.0,
         RecalcStatus::InvalidFrequency},
        {"start not a number",
         {nan, 1000.0, 1.0, true, false},
         1.0,
         RecalcStatus::InvalidFrequency},
        {"correction factor 0",
         {1000.0, 1000.0, 1.0, false, false},
         0.0,
         RecalcStatus::InvalidFrequency},
        {"duration 0", {1000.0, 1000.0, 0.0, false, false}, 1.0, RecalcStatus::InvalidDuration},
        {"duration under half a frame",
         {1000.0, 1000.0, 1e-5, false, false},
         1.0,
         RecalcStatus::InvalidDuration},
        {"duration 1e100",
         {1000.0, 1000.0, 1e100, false, false},
         1.0,
         RecalcStatus::InvalidDuration},
        {"duration infinite",
         {1000.0, 1000.0, std::numeric_limits<double>::infinity(), false, false},
         1.0,
         RecalcStatus::InvalidDuration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChannelState state;
        state.StartNorm = 0.5;
        state.TargetIncrement = 0.25;
        state.SweepStep = 0.125;
        GeneratorValues values;
        values.c = c.c;
        values.TotalSamples = 777;
        EXPECT_EQ(recalculateFrequencies(state, values, c.request), c.expected);
        EXPECT_EQ(state.StartNorm, 0.5);
        EXPECT_EQ(state.TargetIncrement, 0.25);
        EXPECT_EQ(state.SweepStep, 0.125);
        EXPECT_EQ(values.TotalSamples, 777);
    }
}

TEST(FrequencyRecalculation, FrameCountsBeyondThe32BitRangeDoNotWrap) {
    struct Case {
        double seconds;
        std::int32_t fs;
        std::int64_t frames;
    };
    const Case cases[] = {
        {14.0 * 3600.0, 44100, 2222640000LL},         // beyond 2^31
        {3.0 * 3600.0 * 24.0, 384000, 99532800000LL}, // three days at 384 kHz
        {1.0 / 44100.0, 44100, 1},
        {0.1, 44100, 4410},
    };
    for (const Case& c : cases) {
        ChannelState state;
        GeneratorValues values;
        values.fs = c.fs;
        ASSERT_EQ(recalculateFrequencies(state, values, {100.0, 1000.0, c.seconds, true, true}),
                  RecalcStatus::Ok);
        EXPECT_EQ(values.TotalSamples, c.frames);
        // The logarithmic sweep still spans exactly one decade over the whole pass.
        if (c.frames > 1) {
            EXPECT_NEAR(std::log(state.SweepFactor) * static_cast<double>(c.frames - 1),
                        std::log(10.0), 1e-6);
        }
    }
}

TEST(FrequencyRecalculation, SingleFramePassHasNeutralSweepCoefficients) {
    ChannelState state;
    GeneratorValues values;
    ASSERT_EQ(recalculateFrequencies(state, values, {100.0, 1000.0, 1.0 / 44100.0, true, false}),
              RecalcStatus::Ok);
    EXPECT_EQ(values.TotalSamples, 1);
    EXPECT_EQ(state.SweepFactor, 1.0);
    EXPECT_EQ(state.SweepStep, 0.0);
    EXPECT_TRUE(std::isfinite(state.PhaseIncrement));
}

TEST(FrequencyRecalculation, VeryLowFrequencyKeepsAPositivePulseLength) {
    ChannelState state;
    GeneratorValues values;
    ASSERT_EQ(recalculateFrequencies(state, values, {1e-12, 1000.0, 1.0, false, false}),
              RecalcStatus::Ok);
    EXPECT_GT(state.PulseLength, std::int64_t{1} << 40);
}

TEST(LogarithmicRestart, RestartsThePassWithTheNewLaw) {
    ChannelState state;
    GeneratorValues values;
    ASSERT_EQ(recalculateFrequencies(state, values, {100.0, 1000.0, 1.0, true, false}),
              RecalcStatus::Ok);
    state.PhaseIncrement = 0.3; // somewhere in a running sweep
    values.SampleCounter = 12345;

    restartSweepLaw(state, values, true);
    EXPECT_EQ(values.SampleCounter, 0);
    EXPECT_EQ(state.PhaseIncrement, kTwoPiExact * state.StartNorm);
    EXPECT_EQ(state.TargetIncrement, state.PhaseIncrement);
    EXPECT_NEAR(state.SweepFactor, std::pow(10.0, 1.0 / 44099.0), 1e-15);
    EXPECT_EQ(state.SweepStep, 0.0);

    restartSweepLaw(state, values, false);
    EXPECT_EQ(state.SweepFactor, 1.0);
    EXPECT_NEAR(state.SweepStep, kTwoPiExact * 900.0 / 44100.0 / 44099.0, 1e-18);
}

TEST(CrestExponent, TableFollowsTheChannelsOwnWaveFunction) {
    const double white[] = {1.0, 1.5, 4.0, 7.5, 17.0, 31.0, 49.0};
    const double pink[] = {0.15, 0.3166, 0.535, 0.7, 0.955, 1.17, 1.31};
    for (int i = 0; i < kCrestFactorCount; ++i) {
        EXPECT_EQ(crestExponent(WaveFunction::WhiteNoise, i), white[i]) << i;
        EXPECT_EQ(crestExponent(WaveFunction::PinkNoise, i), pink[i]) << i;
        // Any other wave function gets the pink table (the list is only shown for noise).
        EXPECT_EQ(crestExponent(WaveFunction::Sine, i), pink[i]) << i;
    }
    EXPECT_EQ(crestExponent(WaveFunction::WhiteNoise, -1), std::nullopt);
    EXPECT_EQ(crestExponent(WaveFunction::PinkNoise, kCrestFactorCount), std::nullopt);
}

TEST(MlsValues, LengthsAreCleanedAndUnreadableValuesGetTheStandards) {
    struct LengthCase {
        std::optional<double> value;
        int expected;
    };
    const LengthCase lengths[] = {
        {std::nullopt, 16}, {12.0, 12}, {40.0, 32}, {0.0, 1},    {-3.0, 1},
        {1.5, 2},           {2.5, 2},   {32.0, 32}, {1e300, 32}, {std::nan(""), 16},
    };
    for (const LengthCase& c : lengths)
        EXPECT_EQ(cleanMlsLength(c.value), c.expected) << c.value.value_or(-999);

    struct SeedCase {
        std::optional<double> value;
        Channel channel;
        std::uint32_t expected;
    };
    const SeedCase seeds[] = {
        {std::nullopt, Channel::Left, 1u},       {std::nullopt, Channel::Right, 34757u},
        {std::nan(""), Channel::Right, 34757u},  {0.0, Channel::Left, 0u},
        {34757.0, Channel::Left, 34757u},        {-1.0, Channel::Left, 0xFFFFFFFFu},
        {4294967296.0 + 5.0, Channel::Left, 5u}, {2.5, Channel::Left, 2u},
    };
    for (const SeedCase& c : seeds)
        EXPECT_EQ(mlsSeedValue(c.value, c.channel), c.expected) << c.value.value_or(-999);
}

} // namespace
