// The multitone and the periodic noises from the model's values to the exported samples: the
// samples against the tone sum of the stored bins, amplitudes and phases, the channels'
// independence, the values' rules (a power of two for N, the lists' bounds), the memories, and
// the crest factors the levels in volts use, against the rms of what is exported.
#include "ModelStores.h"

#include "model/Levels.h"
#include "storage/MemoryPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace quelmar;
using test::exportSamples;
using test::firstStart;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

void set(GeneratorModel& model, const std::string& name, const std::string& value) {
    const SetResult result = model.setByName(name, value);
    ASSERT_TRUE(result.ok) << result.problem;
}

// Peak to rms of one channel of interleaved samples.
double measuredCrest(const std::vector<std::int32_t>& samples, std::size_t channels,
                     std::size_t channel) {
    double peak = 0, power = 0;
    std::size_t count = 0;
    for (std::size_t at = channel; at < samples.size(); at += channels, ++count) {
        peak = std::max(peak, std::fabs(double(samples[at])));
        power += double(samples[at]) * samples[at];
    }
    return peak / std::sqrt(power / double(count));
}

TEST(Multitone, TheExportIsTheToneSumOfTheStoredPhasesLoopedAtItsLevel) {
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    set(model, "Duration", "1.024"); // three periods of 16384: the rms of whole periods
    set(model, "Mono", "1");
    set(model, "WaveFormLeft", "11");
    set(model, "fInitLeft", "20");
    set(model, "fFinalLeft", "20000");
    set(model, "TonesPerOctaveLeft", "3");
    set(model, "PeriodLengthLeft", "16384");
    set(model, "AmplitudeLeft", "-1");
    set(model, "WaveFormRight", "13");
    set(model, "fInitRight", "50");
    set(model, "fFinalRight", "15000");
    set(model, "PeriodLengthRight", "4096");
    set(model, "AmplitudeRight", "-6");
    const auto samples = exportSamples(model, 24);
    ASSERT_EQ(samples.size(), 2u * 49152);
    const auto left = model.period(Channel::Left);
    const auto right = model.period(Channel::Right);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->bins.size(), 31u);
    EXPECT_LT(20 * std::log10(left->crestFactor), 10.5);
    const long double full = 8388607.0L;
    const long double leftGain = std::pow(10.0L, -1 / 20.0L);
    const long double rightGain = std::pow(10.0L, -6 / 20.0L);
    for (std::size_t n = 0; n < 49152; ++n) {
        // The left: the sum of its tones, worked out here from the stored values.
        long double sum = 0;
        for (std::size_t i = 0; i < left->bins.size(); ++i) {
            const auto turn = (std::uint64_t(left->bins[i]) * n) % 16384;
            sum += left->amplitudes[i] * std::cos(2 * kPi * turn / 16384.0L + left->phases[i]);
        }
        const long double exact = full * leftGain * left->scale * sum;
        ASSERT_LE(std::fabs(samples[2 * n] - exact), 0.5L + 1e-6L) << "left sample " << n;
        // The right loops its period of 4096.
        const long double noise = full * rightGain * right->samples[n % 4096];
        ASSERT_LE(std::fabs(samples[2 * n + 1] - noise), 0.5L + 1e-6L) << "right sample " << n;
    }
    // The level is the peak: the period's peak reaches the level's sample.
    std::int32_t peak = 0;
    for (std::size_t n = 0; n < 16384; ++n)
        peak = std::max(peak, std::abs(samples[2 * n]));
    EXPECT_EQ(peak, std::int32_t(std::nearbyint(full * leftGain)));
    // The rms in volts uses the crest factor the period reached.
    EXPECT_NEAR(*model.crestFactorOf(Channel::Left), measuredCrest(samples, 2, 0), 1e-3);
    EXPECT_NEAR(*model.crestFactorOf(Channel::Right), measuredCrest(samples, 2, 1), 1e-3);
    EXPECT_NEAR(*rmsDbfs(-1, 11, 0, model.crestFactorOf(Channel::Left)),
                -1 - 20 * std::log10(left->crestFactor), 1e-12);
}

TEST(Multitone, NoisesOfTheTwoChannelsAreIndependentUnlessSameAsLeft) {
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    set(model, "Duration", "0.5");
    set(model, "Mono", "1");
    for (const char* side : {"Left", "Right"}) {
        set(model, std::string("WaveForm") + side, "12");
        set(model, std::string("fInit") + side, "20");
        set(model, std::string("fFinal") + side, "20000");
    }
    auto samples = exportSamples(model, 16);
    double product = 0, power = 0;
    for (std::size_t n = 0; n < samples.size(); n += 2) {
        product += double(samples[n]) * samples[n + 1];
        power += double(samples[n]) * samples[n];
    }
    EXPECT_LT(std::fabs(product / power), 0.05);
    set(model, "AsLeft", "1");
    samples = exportSamples(model, 16);
    EXPECT_EQ(model.period(Channel::Right), model.period(Channel::Left)); // one period, shared
    for (std::size_t n = 0; n < samples.size(); n += 2)
        ASSERT_EQ(samples[n], samples[n + 1]) << n;
    // Same as Left off again: the right channel's own noise at once, not at the next start.
    set(model, "AsLeft", "0");
    ASSERT_TRUE(model.period(Channel::Right));
    EXPECT_EQ(model.period(Channel::Right)->request.seed, 2u);
    EXPECT_NE(model.period(Channel::Right)->samples, model.period(Channel::Left)->samples);
}

TEST(Multitone, ItsValuesFollowTheirRulesAndMakeThePeriodAnew) {
    GeneratorModel model(',');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    set(model, "WaveFormLeft", "11");
    set(model, "fInitLeft", "100");
    set(model, "fFinalLeft", "10000");
    const auto before = model.period(Channel::Left);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->request.length, 16384);
    // Refused with the reason, nothing changed.
    for (const auto& [name, value] :
         {std::pair{"PeriodLengthLeft", "10000"}, std::pair{"PeriodLengthLeft", "2048"},
          std::pair{"TonesPerOctaveLeft", "49"}, std::pair{"MultitoneSlopeLeft", "2"},
          std::pair{"TonesPerOctaveRight", "-1"}}) {
        const SetResult result = model.setByName(name, value);
        EXPECT_FALSE(result.ok) << name << "=" << value;
    }
    EXPECT_EQ(model.period(Channel::Left), before);
    // The edit takes the power of two nearest in octaves.
    model.setText({Field::PeriodLength, Channel::Left}, "10000");
    model.exit({Field::PeriodLength, Channel::Left});
    EXPECT_EQ(model.channel(Channel::Left).periodLength, "8192");
    EXPECT_EQ(model.period(Channel::Left)->samples.size(), 8192u);
    // Each value asks for another period.
    const std::pair<const char*, const char*> changes[] = {{"TonesPerOctaveLeft", "6"},
                                                           {"MultitoneSlopeLeft", "1"},
                                                           {"ExcludeProductsLeft", "1"},
                                                           {"fFinalLeft", "5000"}};
    for (const auto& [name, value] : changes) {
        const auto previous = model.period(Channel::Left);
        set(model, name, value);
        EXPECT_NE(model.period(Channel::Left), previous) << name;
    }
    const Period& now = *model.period(Channel::Left);
    EXPECT_EQ(now.request.tonesPerOctave, 6);
    EXPECT_TRUE(now.request.falling);
    EXPECT_TRUE(now.request.excludeProducts);
    EXPECT_EQ(now.bins, multitoneBins(now.request));
    // Another wave drops the period.
    set(model, "WaveFormLeft", "0");
    EXPECT_EQ(model.period(Channel::Left), nullptr);
}

TEST(Multitone, AMemoryKeepsItsValuesInTheExtensionAndMakesTheSamePeriod) {
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    model.store(1);
    set(model, "WaveFormLeft", "11");
    set(model, "TonesPerOctaveLeft", "6");
    set(model, "PeriodLengthLeft", "32768");
    set(model, "MultitoneSlopeLeft", "1");
    set(model, "ExcludeProductsLeft", "1");
    model.store(2);
    const MemoryPreset& plain = *model.memoryBank().memory(1);
    for (const char* name : {"TonesPerOctaveLeft", "PeriodLengthLeft", "MultitoneSlopeLeft",
                             "ExcludeProductsLeft", "PeriodLengthRight"})
        EXPECT_EQ(plain.extensionValue(name), std::nullopt) << name;
    const MemoryPreset& memory = *model.memoryBank().memory(2);
    EXPECT_EQ(memory.item(PresetItem::WaveFormLeft), 11);
    EXPECT_EQ(memory.extensionValue("TonesPerOctaveLeft"), "6");
    EXPECT_EQ(memory.extensionValue("PeriodLengthLeft"), "32768");
    EXPECT_EQ(memory.extensionValue("MultitoneSlopeLeft"), "1");
    EXPECT_EQ(memory.extensionValue("ExcludeProductsLeft"), "1");
    EXPECT_EQ(memory.extensionValue("TonesPerOctaveRight"), std::nullopt);

    GeneratorModel other('.');
    firstStart(other);
    other.setOutputValues(48000, 1.0);
    other.recallRecord(memory, true);
    EXPECT_EQ(test::allValues(other), test::allValues(model));
    ASSERT_TRUE(other.period(Channel::Left));
    EXPECT_EQ(other.period(Channel::Left)->samples, model.period(Channel::Left)->samples);
    // The memory made before: no multitone, no period.
    other.recallRecord(plain, true);
    EXPECT_EQ(other.channel(Channel::Left).tonesPerOctave, "3");
    EXPECT_EQ(other.period(Channel::Left), nullptr);
}

TEST(Levels, TheTwinToneAndABandLimitedToneHaveTheirOwnCrestFactors) {
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    set(model, "Duration", "1");
    // Two sines whose peaks add up to the level: 4:1 gives 1 / sqrt((0.8² + 0.2²) / 2).
    set(model, "WaveFormLeft", "10");
    EXPECT_NEAR(*model.crestFactorOf(Channel::Left), 1 / std::sqrt(0.34), 1e-12);
    EXPECT_NEAR(*model.crestFactorOf(Channel::Left), measuredCrest(exportSamples(model, 24), 1, 0),
                2e-3);
    set(model, "TwinToneLeft", "2"); // CCIF, 1:1
    EXPECT_NEAR(*model.crestFactorOf(Channel::Left), 2.0, 1e-12);
    // A band-limited square of 1 kHz at 48 kHz: 23 harmonics, its peak at the level.
    set(model, "WaveFormLeft", "1");
    set(model, "fInitLeft", "1000");
    EXPECT_EQ(*model.crestFactorOf(Channel::Left), 1.0); // the plain square
    set(model, "BandLimitedLeft", "1");
    const double crest = *model.crestFactorOf(Channel::Left);
    EXPECT_GT(crest, 1.05);
    EXPECT_NEAR(crest, measuredCrest(exportSamples(model, 24), 1, 0), 1e-4);
}

} // namespace
