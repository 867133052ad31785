#include "GeneratorFixture.h"

#include "synthesis/BlockValues.h"
#include "synthesis/NoiseGenerators.h"
#include "synthesis/SampleFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace quelmar;
using namespace quelmar::synthtest;

namespace {

double rms(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v * v;
    return std::sqrt(sum / static_cast<double>(values.size()));
}

TEST(WhiteNoise, CrestFactorFollowsTheExponent) {
    // Full scale over RMS of sign(x)|x|^e for uniform x is sqrt(2e + 1).
    const double exponents[] = {1.0, 1.5, 4.0, 7.5, 17.0, 31.0, 49.0};
    for (double e : exponents) {
        RandomSource random(11);
        std::vector<double> values;
        double peak = 0;
        for (int i = 0; i < 200000; ++i) {
            values.push_back(shapeNoise(whiteNoise(random), e));
            peak = std::max(peak, std::fabs(values.back()));
        }
        EXPECT_NEAR(1.0 / rms(values), std::sqrt(2 * e + 1), 0.03 * std::sqrt(2 * e + 1)) << e;
        EXPECT_LE(peak, 1.0);
        EXPECT_GT(peak, 0.999);
    }
}

TEST(PinkNoise, CrestFactorsMatchTheListTexts) {
    // The texts are nominal (the exponent for "10:1" gives about 9.6); neighbours differ by
    // 20 % or more, so a 7 % band still tells every entry apart.
    const double crest[] = {1.42, 2, 3, 4, 6, 8, 10};
    for (int index = 0; index < kCrestFactorCount; ++index) {
        const double e = *crestExponent(WaveFunction::PinkNoise, index);
        RandomSource random(5);
        PinkRows rows;
        std::vector<double> values;
        for (std::int64_t n = 0; n < 300000; ++n) {
            const double v = shapeNoise(rows.next(n, random), e);
            if (n >= 2048) // every row drawn at least once
                values.push_back(v);
        }
        EXPECT_NEAR(1.0 / rms(values), crest[index], 0.07 * crest[index])
            << kCrestFactorTexts[index];
    }
}

// Iterative radix-2 FFT, enough for a spectrum check.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> unit(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= unit;
            }
        }
    }
}

TEST(PinkNoise, SpectrumFallsAboutThreeDecibelsPerOctave) {
    // Averaged, windowed spectra of the unshaped sum; mean power density per octave band.
    constexpr int kSegment = 1 << 14;
    constexpr int kSegments = 24;
    RandomSource random(3);
    PinkRows rows;
    std::int64_t n = 0;
    for (; n < 4096; ++n)
        rows.next(n, random);
    std::vector<double> power(kSegment / 2 + 1, 0.0);
    for (int s = 0; s < kSegments; ++s) {
        std::vector<std::complex<double>> block(kSegment);
        double mean = 0;
        for (auto& value : block) {
            value = rows.next(n++, random);
            mean += value.real();
        }
        mean /= kSegment;
        for (int i = 0; i < kSegment; ++i)
            block[i] =
                (block[i] - mean) * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kSegment));
        fft(block);
        for (int i = 0; i <= kSegment / 2; ++i)
            power[i] += std::norm(block[i]);
    }
    // Octave k holds bins [2^k, 2^(k+1)): at 44100 Hz from about 86 Hz (k = 5) to 11 kHz.
    std::vector<double> levels;
    for (int k = 5; k <= 11; ++k) {
        double sum = 0;
        for (int i = 1 << k; i < (2 << k); ++i)
            sum += power[i];
        levels.push_back(10 * std::log10(sum / (1 << k)));
    }
    for (std::size_t k = 1; k < levels.size(); ++k)
        EXPECT_NEAR(levels[k] - levels[k - 1], -3.0, 1.0) << "octave " << k + 5;
    const double slope = (levels.back() - levels.front()) / static_cast<double>(levels.size() - 1);
    EXPECT_NEAR(slope, -3.0, 0.4);
}

TEST(PinkNoise, StartsLowAfterPreparationAndSettlesOnceEveryRowIsDrawn) {
    RandomSource random(9);
    PinkRows rows;
    rows.clearForNewSignal();
    double earlyMean = 0, lateMean = 0;
    for (std::int64_t n = 0; n < 40000; ++n) {
        const double v = rows.next(n, random);
        if (n < 8)
            earlyMean += v / 8;
        if (n >= 1875)
            lateMean += v / (40000 - 1875);
    }
    EXPECT_LT(earlyMean, -0.7);
    EXPECT_NEAR(lateMean, 0.0, 0.1);
}

TEST(PinkNoise, PreparationKeepsOnlyTheSlowestRow) {
    RandomSource random(1);
    PinkRows rows;
    for (std::int64_t n = 0; n < 4096; ++n)
        rows.next(n, random);
    const double slowest = rows.rows()[12];
    rows.clearForNewSignal();
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(rows.rows()[row], 0.0);
    EXPECT_EQ(rows.rows()[12], slowest);
    EXPECT_NE(slowest, 0.0);
}

double correlation(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
    double ab = 0, aa = 0, bb = 0, ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(PinkNoise, HeldSumAlwaysEqualsTheSumOfTheRows) {
    RandomSource random(4);
    PinkRows rows;
    for (std::int64_t n = 0; n < 5000; ++n) {
        const double x = rows.next(n, random);
        double plain = 0;
        for (double row : rows.rows())
            plain += row;
        ASSERT_NEAR(rows.sum(), plain, 1e-13) << n;
        ASSERT_EQ(x, rows.sum() / 6.5 - 1.0);
        if (n == 3000)
            rows.clearForNewSignal();
    }
}

TEST(PinkNoise, BlocksOfSumsAreTheSumsOfOneCallAtATime) {
    // One or two calls a frame, blocks of several lengths from odd starting frames, over more
    // than the 2048-frame cycle in which every row is due, with a new signal in between: every
    // sum, the random source and the rows left behind are those of nextSum.
    for (const int channels : {1, 2}) {
        for (const int blockFrames : {1, 7, 256}) {
            SCOPED_TRACE(::testing::Message() << channels << " calls, blocks of " << blockFrames);
            RandomSource blockRandom(17), callRandom(17);
            PinkRows blockRows, callRows;
            std::vector<double> sums(static_cast<std::size_t>(blockFrames * channels));
            std::int64_t n = 1873; // row 12 is due at 1875
            for (int block = 0; n < 1873 + 5000; ++block, n += blockFrames) {
                if (block == 300 / blockFrames + 1) {
                    blockRows.clearForNewSignal();
                    callRows.clearForNewSignal();
                }
                if (channels == 1)
                    blockRows.nextSums<1>(n, blockFrames, sums.data(), blockRandom);
                else
                    blockRows.nextSums<2>(n, blockFrames, sums.data(), blockRandom);
                for (int frame = 0; frame < blockFrames; ++frame)
                    for (int call = 0; call < channels; ++call)
                        ASSERT_EQ(sums[frame * channels + call],
                                  callRows.nextSum(n + frame, callRandom))
                            << "frame " << n + frame << ", call " << call;
                ASSERT_EQ(blockRows.rows(), callRows.rows()) << "after frame " << n;
                ASSERT_EQ(blockRows.sum(), callRows.sum()) << "after frame " << n;
            }
            EXPECT_EQ(blockRandom.next(), callRandom.next());
        }
    }
}

TEST(PinkNoise, StereoChannelsShareTheSlowRows) {
    struct Case {
        WaveFunction wave;
        double minimum, maximum;
    };
    const Case cases[] = {{WaveFunction::PinkNoise, 0.8, 1.0},
                          {WaveFunction::WhiteNoise, -0.05, 0.05}};
    for (const Case& c : cases) {
        TestSignal sig;
        sig.left.wave = sig.right.wave = c.wave;
        auto generator = makeGenerator(sig);
        generator->channel(Channel::Left).CrestExponent = 1.0;
        generator->channel(Channel::Right).CrestExponent = 1.0;
        std::vector<std::int32_t> left, right;
        for (int n = 0; n < 100000; ++n) {
            left.push_back(generator->WaveFunc(Channel::Left, static_cast<int>(c.wave)));
            right.push_back(generator->WaveFunc(Channel::Right, static_cast<int>(c.wave)));
            ++generator->values().SampleCounter;
        }
        const double r = correlation(left, right);
        EXPECT_GE(r, c.minimum) << static_cast<int>(c.wave);
        EXPECT_LE(r, c.maximum) << static_cast<int>(c.wave);
    }
}

TEST(Noise, SameSeedSameNoiseOtherSeedOtherNoise) {
    auto run = [](std::uint64_t seed) {
        TestSignal sig;
        sig.left.wave = WaveFunction::WhiteNoise;
        auto generator = makeGenerator(sig, seed);
        generator->channel(Channel::Left).CrestExponent = 1.0;
        std::vector<std::int32_t> samples;
        for (int i = 0; i < 64; ++i)
            samples.push_back(
                generator->WaveFunc(Channel::Left, static_cast<int>(WaveFunction::WhiteNoise)));
        return samples;
    };
    EXPECT_EQ(run(1), run(1));
    EXPECT_NE(run(1), run(2));
}

TEST(NoiseShaper, AgreesWithThePowerFunctionWithinAFewUnitsInTheLastPlace) {
    const double exponents[] = {0.15, 0.3166, 0.535, 0.7, 0.955, 1.17, 1.31,
                                1.0,  1.5,    2.0,   0.0, 4.0,   49.0, 1e-3};
    const double special[] = {0.0,           -0.0,
                              1.0,           -1.0,
                              0.5,           -0.25,
                              1e-300,        -4e-320,
                              0.999999999,   std::ldexp(1.0, -1022),
                              1.0 - 0x1p-53, 0x1.0040000000001p-1};
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (double e : exponents) {
        NoiseShaper shaper;
        shaper.setExponent(e);
        auto check = [&](double x) {
            const double expected = shapeNoise(x, e);
            const double actual = shaper.shape(x);
            // Relative, except in the subnormal range, far below any sample's resolution.
            const double tolerance = std::max(4 * std::fabs(expected) * 0x1p-52, 1e-300);
            ASSERT_NEAR(actual, expected, tolerance) << "e " << e << " x " << x;
        };
        for (double x : special)
            check(x);
        for (int i = 0; i < 200000; ++i)
            check(uniform(random));
        // Small magnitudes, where the power of two carries the value.
        for (int i = 0; i < 20000; ++i)
            check(uniform(random) * std::ldexp(1.0, -static_cast<int>(random() % 1000)));
    }
}

TEST(NoiseShaper, ExponentOneLeavesEveryValueExactlyAsThePowerFunctionDoes) {
    // White noise at "1.42:1" is unshaped: not within a few units, but equal.
    NoiseShaper shaper;
    shaper.setExponent(1.0);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        const double x = uniform(random) * std::ldexp(1.0, -static_cast<int>(random() % 60));
        ASSERT_EQ(shaper.shape(x), shapeNoise(x, 1.0)) << x;
    }
    for (double x : {0.0, -0.0, 1.0, -1.0, 4e-320, -0x1p-1022})
        EXPECT_EQ(shaper.shape(x), shapeNoise(x, 1.0)) << x;
}

TEST(NoiseShaper, SamplesMatchThePlainFormulaApartFromRareTies) {
    // 24-bit pink and white noise at every pink crest factor, against Round(shape(x) × A)
    // computed with the library's power function on the same random sequence.
    for (WaveFunction wave : {WaveFunction::PinkNoise, WaveFunction::WhiteNoise}) {
        for (int crest = 0; crest < kCrestFactorCount; ++crest) {
            const double e = *crestExponent(WaveFunction::PinkNoise, crest);
            TestSignal sig;
            sig.bits = 24;
            sig.stereo = false;
            sig.left.wave = wave;
            auto generator = makeGenerator(sig, 99);
            generator->channel(Channel::Left).CrestExponent = e;
            RandomSource random(99);
            PinkRows rows;
            rows.clearForNewSignal();
            const double amplitude = 8388607.0;
            constexpr int kFrames = 100000;
            std::vector<std::uint8_t> bytes(3 * kFrames);
            generator->renderExportFrames(bytes.data(), kFrames);
            const auto samples = decodeSamples(bytes, 3);
            int differences = 0;
            for (std::int64_t n = 0; n < kFrames; ++n) {
                const double x =
                    wave == WaveFunction::PinkNoise ? rows.next(n, random) : whiteNoise(random);
                const auto expected =
                    static_cast<std::int32_t>(std::nearbyint(shapeNoise(x, e) * amplitude));
                const std::int32_t actual = samples[static_cast<std::size_t>(n)];
                if (actual != expected) {
                    ++differences;
                    ASSERT_EQ(std::abs(actual - expected), 1) << n;
                }
            }
            EXPECT_LE(differences, 1) << "crest " << kCrestFactorTexts[crest];
        }
    }
}

std::int64_t mlsPeriod(int length, std::uint32_t seed) {
    std::uint32_t reg = seed;
    const std::uint32_t top = std::uint32_t{1} << (length - 1);
    // Run past any transient of seed bits above the register, then find the state again.
    for (int i = 0; i < 64; ++i)
        mlsNextBit(reg, top);
    const std::uint32_t start = reg;
    std::int64_t period = 0;
    do {
        mlsNextBit(reg, top);
        ++period;
    } while (reg != start && period < (std::int64_t{1} << 33));
    return period;
}

TEST(NoiseShaper, BlocksGiveTheSamplesOfTheShaperValueByValue) {
    // A block of noise is shaped through the tables whole and its other values mended after:
    // every sample must be what shape() and roundSample give one by one, also for the values
    // the tables do not serve (0, subnormal, above 1, not a number), placed in later chunks and
    // in a last short chunk, for exponents with tables, without (4) and the identity (1).
    const double exponents[] = {0.15, 0.7, 1.0, 1.31, 4.0, 49.0};
    std::vector<double> values;
    std::vector<double> amplitudes;
    RandomSource random(7);
    for (int i = 0; i < 203; ++i) {
        values.push_back(2.0 * random.uniform() - 1.0);
        amplitudes.push_back(i % 17 == 0 ? 0.0 : 32767.0);
    }
    const std::pair<int, double> odd[] = {{40, 0.0},   {41, -0.0},         {77, 4.9e-324},
                                          {120, 1.0},  {121, -1.0},        {150, 1.5},
                                          {151, -3.0}, {199, std::nan("")}};
    for (const auto& [at, value] : odd)
        values[at] = value;
    amplitudes[100] = std::numeric_limits<double>::infinity();
    const int maxSample = 32767;
    for (double e : exponents) {
        NoiseShaper shaper;
        shaper.setExponent(e);
        std::vector<std::int32_t> block(values.size());
        block_values::noiseSamplesOf<false>(shaper, values.data(), amplitudes.data(), block.data(),
                                            static_cast<int>(values.size()), maxSample);
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(block[i], roundSample(shaper.shape(values[i]) * amplitudes[i], maxSample))
                << "exponent " << e << ", value " << values[i] << " at " << i;

        // Pink noise hands over the sums of its rows, in 0 .. 13.
        std::vector<double> sums;
        for (double v : values)
            sums.push_back((v + 1.0) * 6.5);
        block_values::noiseSamplesOf<true>(shaper, sums.data(), amplitudes.data(), block.data(),
                                           static_cast<int>(sums.size()), maxSample);
        for (std::size_t i = 0; i < sums.size(); ++i)
            ASSERT_EQ(
                block[i],
                roundSample(shaper.shape(PinkRows::valueOfSum(sums[i])) * amplitudes[i], maxSample))
                << "pink, exponent " << e << ", sum " << sums[i] << " at " << i;
    }
}

TEST(Mls, PeriodsOfTheTwoTapRegister) {
    struct Case {
        int length;
        std::uint32_t seed;
        std::int64_t period;
    };
    const Case cases[] = {
        {2, 1, 3},      {3, 1, 7},    {4, 1, 15},       {6, 1, 63},       {7, 1, 127},
        {15, 1, 32767}, {16, 1, 255}, {22, 1, 4194303}, {16, 34757, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mlsPeriod(c.length, c.seed), c.period) << "length " << c.length;
}

TEST(Mls, BitsFollowTheRecurrence) {
    // s(k + L) = s(k) xor s(k + 1)
    std::uint32_t reg = 1;
    const int length = 15;
    std::vector<int> bits;
    for (int i = 0; i < 1000; ++i)
        bits.push_back(mlsNextBit(reg, 1u << (length - 1)));
    for (int k = 0; k + length < 1000; ++k)
        ASSERT_EQ(bits[k + length], bits[k] ^ bits[k + 1]) << k;
}

TEST(Mls, SeedZeroPlaysConstantNegativeFullAmplitude) {
    TestSignal sig;
    sig.left.wave = WaveFunction::Mls;
    auto generator = makeGenerator(sig);
    SignalSetup setup;
    setup.mlsSeeds = {0u, 1u};
    generator->prepareSignal(setup);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(generator->WaveFunc(Channel::Left, static_cast<int>(WaveFunction::Mls)), -32767);
}

TEST(Mls, SequenceRunsOnAcrossPassRestarts) {
    // Left MLS length 12 at 48000 Hz: one pass is 4095 frames, as the length edit sets it.
    TestSignal sig;
    sig.fs = 48000;
    sig.stereo = false;
    sig.durationSeconds = 4095.0 / 48000;
    sig.left.wave = WaveFunction::Mls;
    auto generator = makeGenerator(sig);
    SignalSetup setup;
    setup.stereo = false;
    setup.mlsLengths = {12, 16};
    generator->prepareSignal(setup);
    generator->generatorControls().repeat = true;
    ASSERT_EQ(generator->values().TotalSamples, 4095);

    std::vector<std::uint8_t> bytes(2 * 10000);
    ASSERT_TRUE(generator->fillBuffer(bytes.data(), bytes.size(), 4 * 8192));
    const auto samples = decodeSamples(bytes, 2);
    std::uint32_t reg = 1;
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], mlsNextBit(reg, 1u << 11) ? 32767 : -32767) << i;
    EXPECT_EQ(generator->values().SampleCounter, 10000 - 2 * 4095);
}

} // namespace
