// The twin tone, from its parameters to the samples: every standard's pair, compared sample by
// sample with the two sines worked out here from the standard's figures, and the list's rules
// (a standard puts its values in, a changed value makes the pair the user's own).
#include "ModelStores.h"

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

// The standards as the list names them: first and second frequency, amplitude ratio r:1.
struct Pair {
    double f1;
    double f2;
    double ratio;
};
constexpr Pair kStandards[] = {
    {60, 7000, 4},     // SMPTE RP120
    {250, 8000, 4},    // DIN
    {19000, 20000, 1}, // CCIF/ITU-R
    {18000, 20000, 1}, // AES17 difference frequency
    {41, 7993, 4},     // AES17 modulation
    {19920, 20000, 1}, // IEC difference frequency: 80 Hz apart
};
constexpr int kOwn = 6;

void set(GeneratorModel& model, const std::string& name, const std::string& value) {
    const SetResult result = model.setByName(name, value);
    ASSERT_TRUE(result.ok) << result.problem;
}

// The n-th sample (from 0) of a twin tone at `dbfs`: the first sample is one step into the
// period, as a sine's is. Where the exact value lies within a hair of a rounding tie, either
// neighbour is right.
void expectTwinTone(const std::vector<std::int32_t>& samples, std::size_t channels,
                    std::size_t channel, const Pair& pair, double dbfs, int bits, int fs,
                    double phaseDegrees) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double full = std::ldexp(1.0L, bits - 1) - 1;
    const long double gain = std::pow(10.0L, dbfs / 20.0L);
    const long double a1 = pair.ratio / (pair.ratio + 1.0L);
    const long double a2 = 1.0L / (pair.ratio + 1.0L);
    const long double offset = phaseDegrees * pi / 180.0L;
    for (std::size_t n = 0; n * channels + channel < samples.size(); ++n) {
        const long double t = (long double)(n + 1) / fs;
        const long double exact = full * gain *
                                  (a1 * std::sin(2 * pi * std::fmod(pair.f1 * t, 1.0L) + offset) +
                                   a2 * std::sin(2 * pi * std::fmod(pair.f2 * t, 1.0L) + offset));
        const std::int32_t got = samples[n * channels + channel];
        const long double distance = std::fabs(exact - std::nearbyint(exact));
        if (std::fabs(distance - 0.5L) < 1e-6L) {
            ASSERT_LE(std::fabs(got - exact), 0.5L + 1e-6L) << "sample " << n;
        } else {
            ASSERT_EQ(got, std::int32_t(std::nearbyint(exact)))
                << "sample " << n << ", f1 " << pair.f1 << ", f2 " << pair.f2;
        }
    }
}

TEST(TwinTone, EveryStandardIsItsTwoSinesSampleBySample) {
    struct Case {
        int fs;
        int bits;
    };
    for (const Case c : {Case{48000, 16}, Case{44100, 24}, Case{96000, 24}}) {
        for (int standard = 0; standard < kOwn; ++standard) {
            SCOPED_TRACE("standard " + std::to_string(standard) + " at " + std::to_string(c.fs));
            GeneratorModel model('.');
            firstStart(model);
            model.setOutputValues(c.fs, 1.0);
            set(model, "Duration", "0.25");
            set(model, "Mono", "1"); // stereo
            set(model, "WaveFormLeft", "10");
            set(model, "TwinToneLeft", std::to_string(standard));
            set(model, "AmplitudeLeft", "-1");
            // The right channel plays the next standard, shifted by the phase offset.
            const int other = (standard + 1) % kOwn;
            set(model, "WaveFormRight", "10");
            set(model, "TwinToneRight", std::to_string(other));
            set(model, "AmplitudeRight", "-6,5");
            set(model, "PhaseEdit", "30");
            EXPECT_EQ(model.channel(Channel::Left).twinTone, standard);
            const auto samples = exportSamples(model, c.bits);
            ASSERT_EQ(samples.size(), std::size_t(c.fs / 4 * 2));
            expectTwinTone(samples, 2, 0, kStandards[standard], -1, c.bits, c.fs, 0);
            expectTwinTone(samples, 2, 1, kStandards[other], -6.5, c.bits, c.fs, 30);
        }
    }
}

TEST(TwinTone, ItsLevelIsThatOfTheSineWithTheSamePeak) {
    // "0 dBFS" SMPTE is 0.8 + 0.2 of full scale: over a second the peaks of the two tones meet
    // within a hair, and nothing is clipped.
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(48000, 1.0);
    set(model, "Duration", "1");
    set(model, "WaveFormLeft", "10");
    const auto samples = exportSamples(model, 24);
    std::int32_t peak = 0;
    for (std::int32_t s : samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 8388607);
    EXPECT_GE(peak, 8388607 * 0.999);
    // A ratio of 0 leaves only the second tone, a sine of the full level.
    set(model, "TwinToneRatioLeft", "0");
    expectTwinTone(exportSamples(model, 16), 1, 0, {60, 7000, 0}, 0, 16, 48000, 0);
}

TEST(TwinTone, AStandardPutsInItsValuesAndAChangedValueMakesThePairOwn) {
    GeneratorModel model(',');
    firstStart(model);
    const ChannelValues& left = model.channel(Channel::Left);
    EXPECT_EQ(left.twinTone, 0);
    EXPECT_EQ(left.twinToneF1 + " " + left.twinToneF2 + " " + left.twinToneRatio, "60 7000 4");
    set(model, "TwinToneLeft", "4");
    EXPECT_EQ(left.twinToneF1 + " " + left.twinToneF2 + " " + left.twinToneRatio, "41 7993 4");
    // The standard's own value typed again keeps it; another one makes the pair the user's.
    set(model, "TwinToneF2Left", "7993");
    EXPECT_EQ(left.twinTone, 4);
    set(model, "TwinToneRatioLeft", "2,5");
    EXPECT_EQ(left.twinTone, kOwn);
    // Choosing "own" keeps what the fields hold.
    set(model, "TwinToneLeft", std::to_string(kOwn));
    EXPECT_EQ(left.twinToneF1 + " " + left.twinToneF2 + " " + left.twinToneRatio, "41 7993 2,5");

    // At 32 kHz the CCIF pair lies above half the rate: it is put down to 16 kHz, and what
    // plays is no longer the standard.
    model.samplingRateChanged(32000, 1.0);
    set(model, "TwinToneLeft", "2");
    EXPECT_EQ(left.twinToneF1 + " " + left.twinToneF2, "16000 16000");
    EXPECT_EQ(left.twinTone, kOwn);

    // Out of range or not in the list: refused with the reason, nothing changed.
    for (const auto& [name, value] :
         {std::pair{"TwinToneLeft", "7"}, std::pair{"TwinToneF1Right", "16000,5"},
          std::pair{"TwinToneRatioRight", "-1"}}) {
        const SetResult result = model.setByName(name, value);
        EXPECT_FALSE(result.ok) << name;
    }
    EXPECT_EQ(model.channel(Channel::Right).twinToneRatio, "4");
}

TEST(TwinTone, ASweepIsNotOfferedAndSameAsLeftCopiesThePair) {
    GeneratorModel model('.');
    firstStart(model);
    set(model, "Mono", "1");
    set(model, "chkConstantLeft", "0");
    set(model, "WaveFormLeft", "10");
    EXPECT_TRUE(model.channel(Channel::Left).constant);
    set(model, "AsLeft", "1");
    set(model, "TwinToneLeft", "1");
    set(model, "TwinToneRatioLeft", "3");
    const ChannelValues& right = model.channel(Channel::Right);
    EXPECT_EQ(right.waveForm, 10);
    EXPECT_EQ(right.twinTone, kOwn);
    EXPECT_EQ(right.twinToneF1 + " " + right.twinToneF2 + " " + right.twinToneRatio, "250 8000 3");
}

TEST(TwinTone, AMemoryKeepsItInTheRecordAndItsExtension) {
    GeneratorModel model('.');
    firstStart(model);
    set(model, "WaveFormLeft", "10");
    set(model, "TwinToneLeft", "1");
    model.store(1);
    const MemoryPreset& memory = *model.memoryBank().memory(1);
    EXPECT_EQ(memory.item(PresetItem::WaveFormLeft), 10);
    EXPECT_EQ(memory.extensionValue("TwinToneLeft"), "1");
    EXPECT_EQ(memory.extensionValue("TwinToneF1Left"), "250");
    // The reset values are not written: a memory without a twin tone is the record of today.
    EXPECT_EQ(memory.extensionValue("TwinToneRatioLeft"), std::nullopt);
    EXPECT_EQ(memory.extensionValue("TwinToneRight"), std::nullopt);

    GeneratorModel other('.');
    firstStart(other);
    other.recallRecord(memory, true);
    EXPECT_EQ(test::allValues(other), test::allValues(model));
}

} // namespace
