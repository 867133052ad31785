// Band-limited square, triangle and sawtooth, from the channel's switch to the samples: each
// sample against the Fourier series worked out here, with the harmonics below half the rate and
// the peak found by searching the series (not from where the program knows it to lie).
#include "ModelStores.h"

#include "synthesis/BandLimited.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace quelmar;
using test::exportSamples;
using test::firstStart;

using Real = long double;
const Real kPi = 3.141592653589793238462643383279502884L;

// The ideal wave's series at θ with the harmonics up to `highest`.
Real series(WaveFunction wave, int highest, Real theta) {
    Real sum = 0;
    for (int k = 1; k <= highest; ++k) {
        const Real s = std::sin(k * theta);
        if (wave == WaveFunction::Square && k % 2 == 1)
            sum += 4 / kPi * s / k;
        else if (wave == WaveFunction::Triangular && k % 2 == 1)
            sum += 8 / (kPi * kPi) * ((k / 2) % 2 == 0 ? 1 : -1) * s / (Real(k) * k);
        else if (wave == WaveFunction::Sawtooth)
            sum += 2 / kPi * (k % 2 == 1 ? 1 : -1) * s / k;
    }
    return sum;
}

// The largest value of the series over a period: a fine grid, then golden-section refinement
// around the best point.
Real seriesPeak(WaveFunction wave, int highest) {
    const int steps = 16 * highest + 256; // a sixteenth of the narrowest lobe apart
    Real best = -1e9, at = 0;
    for (int i = 0; i < steps; ++i) {
        const Real theta = 2 * kPi * i / steps;
        const Real v = series(wave, highest, theta);
        if (v > best) {
            best = v;
            at = theta;
        }
    }
    Real lo = at - 2 * kPi / steps, hi = at + 2 * kPi / steps;
    const Real g = (std::sqrt(5.0L) - 1) / 2;
    for (int i = 0; i < 80; ++i) {
        const Real a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (series(wave, highest, a) > series(wave, highest, b))
            hi = b;
        else
            lo = a;
    }
    return std::max(best, series(wave, highest, (lo + hi) / 2));
}

void set(GeneratorModel& model, const std::string& name, const std::string& value) {
    const SetResult result = model.setByName(name, value);
    ASSERT_TRUE(result.ok) << result.problem;
}

// `got` is `exact` rounded; within a hair of a tie either neighbour is right.
::testing::AssertionResult rounds(std::int32_t got, Real exact) {
    const Real fraction = std::fabs(exact - std::trunc(exact));
    const bool nearTie = std::fabs(fraction - 0.5L) < 1e-3L;
    if (got == std::int32_t(std::nearbyint(exact)) || (nearTie && std::fabs(got - exact) < 0.51L))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << double(exact) << " rounded";
}

struct Wave {
    WaveFunction function;
    const char* number;
};
constexpr Wave kWaves[] = {
    {WaveFunction::Square, "1"}, {WaveFunction::Triangular, "2"}, {WaveFunction::Sawtooth, "3"}};

TEST(BandLimited, AConstantToneIsItsSeriesBelowHalfTheRateWithThePeakAtTheLevel) {
    struct Case {
        int fs;
        int bits;
        double hz;
        double dbfs;
        double phaseDegrees; // the right channel's
    };
    const Case cases[] = {
        {48000, 16, 1000, 0, 90},    // a whole number of samples per period
        {44100, 24, 997, -1, 33.5},  // none
        {48000, 16, 15000, -3, 180}, // one harmonic below half the rate: the square is a sine
        {8000, 24, 55.5, -20, 0},    // many harmonics
    };
    for (const Case& c : cases) {
        for (const Wave& wave : kWaves) {
            SCOPED_TRACE(std::string("wave ") + wave.number + " at " + std::to_string(c.hz));
            GeneratorModel model('.');
            firstStart(model);
            model.setOutputValues(c.fs, 1.0);
            set(model, "Duration", "0.05");
            set(model, "Mono", "1");
            for (const char* side : {"Left", "Right"}) {
                set(model, std::string("WaveForm") + side, wave.number);
                set(model, std::string("BandLimited") + side, "1");
                set(model, std::string("fInit") + side, std::to_string(c.hz));
                set(model, std::string("Amplitude") + side, std::to_string(c.dbfs));
            }
            set(model, "PhaseEdit", std::to_string(c.phaseDegrees));
            const auto samples = exportSamples(model, c.bits);
            int highest = 0;
            while ((highest + 1) * c.hz < c.fs / 2.0)
                ++highest;
            const Real scale = (std::ldexp(1.0L, c.bits - 1) - 1) * std::pow(10.0L, c.dbfs / 20) /
                               seriesPeak(wave.function, highest);
            const Real offsets[2] = {0, c.phaseDegrees * kPi / 180};
            for (std::size_t n = 0; 2 * n + 1 < samples.size(); ++n) {
                const Real theta = 2 * kPi * std::fmod(c.hz * (n + 1) / c.fs, 1.0L);
                for (int ch = 0; ch < 2; ++ch) {
                    const Real exact = scale * series(wave.function, highest, theta + offsets[ch]);
                    ASSERT_TRUE(rounds(samples[2 * n + std::size_t(ch)], exact))
                        << "sample " << n << ", channel " << ch;
                }
            }
        }
    }
}

TEST(BandLimited, ASweepsHarmonicsFollowItsFrequency) {
    // The phase and frequency of the sweep are the program's (tested with the sweeps), and so is
    // the peak (checked against a search below); here each sample is the series for the
    // harmonics below half the rate at the frequency the sweep has reached.
    for (const Wave& wave : kWaves) {
        for (const char* logarithmic : {"0", "1"}) {
            GeneratorModel model('.');
            firstStart(model);
            model.setOutputValues(48000, 1.0);
            set(model, "Duration", "0.1");
            set(model, "WaveFormLeft", wave.number);
            set(model, "BandLimitedLeft", "1");
            set(model, "chkConstantLeft", "0");
            set(model, "LogarithmicLeft", logarithmic);
            set(model, "fInitLeft", "20");
            set(model, "fFinalLeft", "20000");
            model.prepareSignal();
            SignalGenerator& generator = model.generator();
            const ChannelState& state = generator.channel(Channel::Left);
            int changes = 0, last = -1;
            Real peak = 1;
            for (int n = 0; n < 4800; ++n) {
                const std::int32_t got = generator.WaveFuncMono(int(wave.function));
                ++generator.values().SampleCounter;
                const Real cycles = state.PhaseIncrement / (2 * kPi);
                int highest = 0;
                while ((highest + 1) * cycles < 0.5L)
                    ++highest;
                if (highest != last) {
                    peak = bandSeriesPeak(wave.function, highest);
                    last = highest;
                    ++changes;
                }
                const Real exact = 32767 * series(wave.function, highest, state.Phase) / peak;
                ASSERT_TRUE(rounds(got, exact)) << "sample " << n << ", wave " << wave.number;
            }
            EXPECT_GT(changes, 20) << "the harmonic count followed the sweep";
        }
    }
}

TEST(BandLimited, OffByDefaultAndOnlyForTheThreeWaves) {
    GeneratorModel model('.');
    firstStart(model);
    EXPECT_FALSE(model.channel(Channel::Left).bandLimited);
    EXPECT_EQ(model.valueText(*paramByStoredName("BandLimitedRight")), "0");
    // The switch is kept for the sine too, which it does not change.
    set(model, "BandLimitedLeft", "1");
    model.setOutputValues(48000, 1.0);
    set(model, "Duration", "0.01");
    const auto withSwitch = exportSamples(model, 16);
    set(model, "BandLimitedLeft", "0");
    EXPECT_EQ(exportSamples(model, 16), withSwitch);
    // Same as Left carries it over; a memory keeps it in the record's extension.
    set(model, "Mono", "1");
    set(model, "AsLeft", "1");
    set(model, "BandLimitedLeft", "1");
    EXPECT_TRUE(model.channel(Channel::Right).bandLimited);
    model.store(2);
    EXPECT_EQ(model.memoryBank().memory(2)->extensionValue("BandLimitedLeft"), "1");
    EXPECT_FALSE(model.setByName("BandLimitedLeft", "2").ok);
}

TEST(BandLimited, ThePeaksLieWhereTheSeriesFirstTurns) {
    // The scale is 1 over the series' value at the first zero of its derivative; a search over
    // the whole period finds the same peak.
    for (const Wave& wave : kWaves) {
        for (int highest : {1, 2, 3, 7, 23, 24, 60, 121}) {
            EXPECT_NEAR(bandSeriesPeak(wave.function, highest),
                        double(seriesPeak(wave.function, highest)), 1e-12)
                << wave.number << " with " << highest << " harmonics";
        }
    }
    EXPECT_EQ(bandHarmonics(1000.0 / 48000), 23);
    EXPECT_EQ(bandHarmonics(0.25), 1); // the 2nd harmonic would lie at half the rate
    EXPECT_EQ(bandHarmonics(0.5), 0);
}

} // namespace
