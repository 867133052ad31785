// The multitone and the periodic noises: every sample of a period against the tone sum worked
// out here from the stored bins, amplitudes and phases; the bins against the spacing rule; the
// exclusion of intermodulation products against a search of all pairs; the spectrum of the
// noises against a plain DFT; and the loop, sample for sample, across buffers of odd sizes.
#include "synthesis/PeriodicSignals.h"
#include "synthesis/SignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace quelmar;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Σ a cos(2π k n / N + φ) · scale, in long double, one cosine per tone and sample.
long double toneSum(const Period& period, std::size_t n) {
    const std::size_t length = period.samples.size();
    long double sum = 0;
    for (std::size_t i = 0; i < period.bins.size(); ++i) {
        // k n mod N first: the angle stays small and exact.
        const auto turn = (std::uint64_t(period.bins[i]) * n) % length;
        sum += period.amplitudes[i] *
               std::cos(2 * kPi * (long double)turn / (long double)length + period.phases[i]);
    }
    return sum * period.scale;
}

void expectSamplesAreTheToneSum(const Period& period) {
    ASSERT_FALSE(period.bins.empty());
    double peak = 0;
    for (std::size_t n = 0; n < period.samples.size(); ++n) {
        ASSERT_NEAR(period.samples[n], double(toneSum(period, n)), 1e-12) << "sample " << n;
        peak = std::max(peak, std::fabs(period.samples[n]));
    }
    EXPECT_NEAR(peak, 1.0, 1e-15); // the level is the peak of the period
    long double power = 0;
    for (double a : period.amplitudes)
        power += 0.5L * a * a;
    EXPECT_NEAR(period.crestFactor, double(1 / (period.scale * std::sqrt(power))), 1e-12);
}

PeriodRequest thirdOctaves() {
    PeriodRequest request;
    request.kind = PeriodicKind::Multitone;
    request.fs = 48000;
    request.startHz = 20;
    request.endHz = 20000;
    request.tonesPerOctave = 3;
    request.length = 16384;
    return request;
}

TEST(Multitone, ThirtyOneThirdOctaveTonesOnTheirBinsWithALowCrestFactor) {
    const auto period = makePeriod(thirdOctaves());
    // 20 Hz · 10^(i/10) up to 20 kHz: 31 tones, each on its nearest bin.
    ASSERT_EQ(period->bins.size(), 31u);
    for (int i = 0; i < 31; ++i) {
        const double hertz = 20 * std::pow(10.0, i / 10.0);
        EXPECT_EQ(period->bins[std::size_t(i)], std::lround(hertz * 16384 / 48000)) << i;
    }
    EXPECT_EQ(period->samples.size(), 16384u);
    expectSamplesAreTheToneSum(*period);
    const double crestDb = 20 * std::log10(period->crestFactor);
    RecordProperty("crest_factor_db", std::to_string(crestDb));
    std::printf("31-tone multitone, 20 Hz-20 kHz, N = 16384 at 48 kHz: crest factor %.2f dB\n",
                crestDb);
    EXPECT_LT(crestDb, 10.5);
    // Made again, the same phases and samples to the bit: nothing depends on the run.
    const auto again = makePeriod(thirdOctaves());
    EXPECT_EQ(again->phases, period->phases);
    EXPECT_EQ(again->samples, period->samples);
}

TEST(Multitone, SpacingsLevelsAndLengths) {
    struct Case {
        double tonesPerOctave;
        double startHz;
        double endHz;
        int length;
        bool falling;
        std::vector<int> bins; // expected
    };
    const Case cases[] = {
        // The start frequency's multiples: 1000 Hz is bin 85.33 of 4096 at 48 kHz, so 85.
        {0, 1000, 4000, 4096, false, {85, 170, 255, 340}},
        // One per base-ten octave (ratio 10^0.3 = 1.995): 1000, 1995, 3981 Hz.
        {1, 1000, 4000, 1 << 15, true, {683, 1362, 2718}},
        // Low tones closer than a bin apart fall on one bin, which is kept once.
        {12, 10, 14, 4096, false, {1}},
    };
    for (const Case& c : cases) {
        PeriodRequest request = thirdOctaves();
        request.tonesPerOctave = c.tonesPerOctave;
        request.startHz = c.startHz;
        request.endHz = c.endHz;
        request.length = c.length;
        request.falling = c.falling;
        const auto period = makePeriod(request);
        EXPECT_EQ(period->bins, c.bins) << c.tonesPerOctave;
        for (std::size_t i = 0; i < period->bins.size(); ++i) {
            // -3 dB per octave: the power goes as 1/f.
            const double expected =
                c.falling ? std::sqrt(double(period->bins[0]) / period->bins[i]) : 1.0;
            EXPECT_DOUBLE_EQ(period->amplitudes[i], expected);
        }
        expectSamplesAreTheToneSum(*period);
    }
    // The length is a power of two from 2^12 to 2^20, the nearest in octaves.
    for (const auto& [asked, clean] :
         {std::pair{16384.0, 16384}, std::pair{1000.0, 4096}, std::pair{3e6, 1 << 20},
          std::pair{24000.0, 32768}, std::pair{22000.0, 16384}, std::pair{-1.0, 4096}})
        EXPECT_EQ(cleanPeriodLength(asked), clean) << asked;
}

TEST(Multitone, NoKeptToneCarriesAProductOfTwoOthers) {
    struct Case {
        double tonesPerOctave;
        double startHz;
    };
    for (const Case c : {Case{0, 100}, Case{3, 20}, Case{6, 20}, Case{12, 50}}) {
        PeriodRequest request = thirdOctaves();
        request.tonesPerOctave = c.tonesPerOctave;
        request.startHz = c.startHz;
        const std::vector<int> all = multitoneBins(request);
        request.excludeProducts = true;
        const std::vector<int> kept = multitoneBins(request);
        ASSERT_GE(kept.size(), 2u);
        EXPECT_LT(kept.size(), all.size()) << "nothing left out at " << c.tonesPerOctave;
        EXPECT_TRUE(std::includes(all.begin(), all.end(), kept.begin(), kept.end()));
        const std::set<int> tones(kept.begin(), kept.end());
        for (int a : kept) {
            for (int b : kept) {
                if (a == b)
                    continue;
                for (int p : {a + b, b - a, 2 * a + b, 2 * a - b, a + 2 * b, 2 * b - a}) {
                    const int product = std::abs(p);
                    EXPECT_TRUE(product == a || product == b || !tones.count(product))
                        << a << " and " << b << " fall on " << product;
                }
            }
        }
        // Each tone left out has a reason: with it, some kept tone or it would carry a product.
        for (int t : all) {
            if (tones.count(t))
                continue;
            bool reason = false;
            std::set<int> with = tones;
            with.insert(t);
            for (int a : with)
                for (int b : with)
                    for (int p : {a + b, b - a, 2 * a + b, 2 * a - b, a + 2 * b, 2 * b - a})
                        reason = reason || (a != b && std::abs(p) != a && std::abs(p) != b &&
                                            with.count(std::abs(p)) &&
                                            (a == t || b == t || std::abs(p) == t));
            EXPECT_TRUE(reason) << "bin " << t << " left out for nothing";
        }
        const auto period = makePeriod(request);
        EXPECT_EQ(period->bins, kept);
    }
}

TEST(PeriodicNoise, EveryBinOfTheBandHasItsMagnitudeAndNoOtherBinHasAny) {
    for (const PeriodicKind kind : {PeriodicKind::WhiteNoise, PeriodicKind::PinkNoise}) {
        PeriodRequest request;
        request.kind = kind;
        request.fs = 48000;
        request.startHz = 100;
        request.endHz = 18000;
        request.length = 4096;
        const auto period = makePeriod(request);
        // Bins 9 (105.5 Hz) to 1536 (18 kHz exactly).
        ASSERT_EQ(period->bins.front(), 9);
        ASSERT_EQ(period->bins.back(), 1536);
        ASSERT_EQ(period->bins.size(), 1536u - 9 + 1);
        expectSamplesAreTheToneSum(*period);
        // A plain DFT of the samples: N/2 · a · scale on the band's bins, nothing elsewhere.
        const int length = 4096;
        std::vector<double> c(length), s(length);
        for (int n = 0; n < length; ++n) {
            c[std::size_t(n)] = double(std::cos(2 * kPi * n / length));
            s[std::size_t(n)] = double(std::sin(2 * kPi * n / length));
        }
        for (int k = 1; k < length / 2; ++k) {
            double re = 0, im = 0;
            for (int n = 0; n < length; ++n) {
                const auto at = std::size_t((std::int64_t(k) * n) % length);
                re += period->samples[std::size_t(n)] * c[at];
                im -= period->samples[std::size_t(n)] * s[at];
            }
            const double magnitude = std::sqrt(re * re + im * im);
            double expected = 0;
            if (k >= 9 && k <= 1536) {
                const double a = kind == PeriodicKind::PinkNoise ? std::sqrt(9.0 / k) : 1.0;
                expected = length / 2.0 * a * period->scale;
            }
            ASSERT_NEAR(double(magnitude), expected, 1e-9) << "bin " << k;
        }
    }
}

TEST(PeriodicNoise, SeedsMakeIndependentNoisesAndTheSameSeedTheSameNoise) {
    PeriodRequest request;
    request.kind = PeriodicKind::WhiteNoise;
    request.length = 4096;
    const auto first = makePeriod(request);
    EXPECT_EQ(makePeriod(request)->samples, first->samples);
    request.seed = 2;
    const auto second = makePeriod(request);
    double product = 0;
    for (std::size_t n = 0; n < 4096; ++n)
        product += first->samples[n] * second->samples[n];
    double power = 0;
    for (double v : first->samples)
        power += v * v;
    // Correlation of two independent noises of 4096 samples: of the order of 1/64.
    EXPECT_LT(std::fabs(product / power), 0.06);
}

// Samples of the generator's buffers, 16-bit stereo, with buffers of `bytes` bytes.
std::vector<std::int16_t> playBuffers(SignalGenerator& generator, std::size_t bytes, int count) {
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> buffer(bytes);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(generator.fillBuffer(buffer.data(), bytes, 1 << 16));
        const std::size_t whole = bytes / 4 * 4;
        for (std::size_t at = 0; at < whole; at += 2) {
            std::int16_t v;
            std::memcpy(&v, buffer.data() + at, 2);
            samples.push_back(v);
        }
    }
    return samples;
}

TEST(PeriodicSignals, ThePeriodLoopsSampleExactlyAcrossBuffersAndPasses) {
    PeriodRequest tones = thirdOctaves();
    tones.length = 4096;
    PeriodRequest noise;
    noise.kind = PeriodicKind::PinkNoise;
    noise.length = 8192;
    const auto left = makePeriod(tones);
    const auto right = makePeriod(noise);
    SignalGenerator generator(7);
    generator.values().fs = 48000;
    // A pass of 1000 frames with Repeat: the pass restarts often, the periods run on.
    generator.values().TotalSamples = 1000;
    generator.generatorControls().repeat = true;
    generator.controls(Channel::Left).waveFunction = WaveFunction::Multitone;
    generator.controls(Channel::Right).waveFunction = WaveFunction::PeriodicPinkNoise;
    generator.setPeriod(Channel::Left, left);
    generator.setPeriod(Channel::Right, right);
    SignalSetup setup;
    setup.bits = 16;
    generator.prepareSignal(setup);
    generator.channel(Channel::Left).Gain = 1.0;
    generator.channel(Channel::Right).Gain = std::pow(10.0, -6.0 / 20);
    // 1234 bytes: 308 frames and two bytes left over, so the buffers cut the periods anywhere.
    const auto samples = playBuffers(generator, 1234, 100);
    ASSERT_EQ(samples.size(), 308u * 100 * 2);
    for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
        const double l = 32767.0 * left->samples[frame % 4096];
        const double r = 32767.0 * std::pow(10.0, -6.0 / 20) * right->samples[frame % 8192];
        ASSERT_EQ(samples[2 * frame], std::int16_t(std::nearbyint(l))) << frame;
        ASSERT_EQ(samples[2 * frame + 1], std::int16_t(std::nearbyint(r))) << frame;
    }
    // A copy renders ahead on the same period without moving the original.
    SignalGenerator copy = generator;
    const auto ahead = playBuffers(copy, 1234, 3);
    EXPECT_EQ(playBuffers(generator, 1234, 3), ahead);
    // Without a period the wave is silent.
    generator.setPeriod(Channel::Left, nullptr);
    const auto silent = playBuffers(generator, 400, 1);
    for (std::size_t i = 0; i < silent.size(); i += 2)
        EXPECT_EQ(silent[i], 0) << i;
}

} // namespace
