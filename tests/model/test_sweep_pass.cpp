// The sweep for measurements: the synchronised sweep and the pass's fades, silences and marker
// are values of the table like any other (store, memories, --set), off by default, and when off
// the signal and the preset files are what they always were. The samples' formulas are checked
// against an independent evaluation in tests/app/test_sync_sweep.py.
#include "model/WaveExport.h"
#include "ModelStores.h"
#include "storage/PresetFile.h"
#include "synthesis/SweepShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace quelmar;
using test::exportSamples;
using test::firstStart;
using test::MapSettingsStore;

// A logarithmic sweep of 20 Hz to 20 kHz over 1 s on the left channel, mono, 48 kHz.
void logSweep(GeneratorModel& model) {
    model.setOutputValues(48000, 1.0);
    model.setBits(24);
    model.loadSettings(MapSettingsStore());
    for (const auto& [name, value] : {std::pair{"Duration", "1"},
                                      {"Mono", "0"},
                                      {"chkConstantLeft", "0"},
                                      {"LogarithmicLeft", "1"},
                                      {"fInitLeft", "20"},
                                      {"fFinalLeft", "20000"}})
        ASSERT_TRUE(model.setByName(name, value).ok) << name;
}

const std::pair<const char*, const char*> kSweepValues[] = {
    {"SyncSweepLeft", "1"}, {"SyncSweepRight", "1"},       {"SweepFadeIn", "12.5"},
    {"SweepFadeOut", "20"}, {"SweepSilenceBefore", "100"}, {"SweepSilenceAfter", "50"},
    {"SweepMarker", "4"},
};

TEST(SweepPass, ItsValuesTravelInStoreAndMemoriesAndPresetFilesWithoutThemKeepTheirBytes) {
    GeneratorModel model('.');
    firstStart(model);
    for (int number = 1; number <= 4; ++number)
        model.store(number);
    const std::vector<std::uint8_t> plain = presetFileImage(model.memoryBank());
    EXPECT_EQ(plain.size(), kPresetFileSize);

    for (const auto& [name, value] : kSweepValues)
        ASSERT_TRUE(model.setByName(name, value).ok) << name;
    model.store(2);
    const std::vector<std::uint8_t> extended = presetFileImage(model.memoryBank());
    ASSERT_GT(extended.size(), kPresetFileSize);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), extended.begin()));

    MapSettingsStore store;
    model.saveSettings(store);
    GeneratorModel restored('.');
    firstStart(restored);
    EXPECT_TRUE(restored.loadSettings(store));
    GeneratorModel recalled('.');
    firstStart(recalled);
    recalled.takePresetFile(parsePresetFile(extended));
    ASSERT_TRUE(recalled.recall(2));
    for (const auto& [name, value] : kSweepValues) {
        const Param param = *paramByStoredName(name);
        EXPECT_EQ(restored.valueText(param), value) << name;
        EXPECT_EQ(recalled.valueText(param), value) << name;
    }
    // A memory without them has them off; so has the reset.
    ASSERT_TRUE(recalled.recall(1));
    for (const auto& [name, value] : kSweepValues)
        EXPECT_EQ(recalled.valueText(*paramByStoredName(name)), "0") << name;
    ASSERT_TRUE(recalled.recall(2));
    recalled.reset();
    for (const auto& [name, value] : kSweepValues)
        EXPECT_EQ(recalled.valueText(*paramByStoredName(name)), "0") << name;

    // What the lists and fields do not hold is refused.
    EXPECT_FALSE(model.setByName("SweepMarker", "5").ok);
    EXPECT_FALSE(model.setByName("SweepFadeIn", "-1").ok);
    EXPECT_FALSE(model.setByName("SyncSweepLeft", "2").ok);
}

TEST(SweepPass, OffOrAtZeroTheSweepIsTheOneItAlwaysWas) {
    GeneratorModel model('.');
    logSweep(model);
    const std::vector<std::int32_t> before = exportSamples(model, 24);
    ASSERT_EQ(before.size(), 48000u);
    for (const auto& [name, value] : kSweepValues)
        ASSERT_TRUE(model.setByName(name, value).ok) << name;
    EXPECT_NE(exportSamples(model, 24), before);
    for (const auto& [name, value] : kSweepValues)
        ASSERT_TRUE(model.setByName(name, "0").ok) << name;
    EXPECT_EQ(exportSamples(model, 24), before);
    for (Channel ch : kChannels)
        EXPECT_EQ(model.generator().controls(ch).shaping, ChannelControls::Shaping::None);
}

TEST(SweepPass, TheSynchronisedSweepsLengthFollowsFromL) {
    GeneratorModel model('.');
    logSweep(model);
    ASSERT_TRUE(model.setByName("SyncSweepLeft", "1").ok);
    model.prepareSignal();
    const ChannelState& state = model.generator().channel(Channel::Left);
    const double f1 = 20.0 / 48000.0;
    const double span = std::log(1000.0);
    const double length = std::round(f1 * 48000.0 / span) / f1; // L = round(f1 T / ln(f2/f1)) / f1
    EXPECT_DOUBLE_EQ(state.SyncLength, length);
    EXPECT_EQ(state.SweepFrames, std::llround(length * span) + 1);
    EXPECT_EQ(model.generator().values().TotalSamples, state.SweepFrames);
    EXPECT_EQ(std::round(f1 * state.SyncLength), f1 * state.SyncLength);
    EXPECT_EQ(model.synchronisedSweepChannel(), Channel::Left);

    // Only a logarithmic sweep upwards is synchronised.
    ASSERT_TRUE(model.setByName("LogarithmicLeft", "0").ok);
    EXPECT_EQ(model.generator().channel(Channel::Left).SyncLength, 0.0);
    EXPECT_EQ(model.synchronisedSweepChannel(), std::nullopt);
    ASSERT_TRUE(model.setByName("LogarithmicLeft", "1").ok);
    EXPECT_GT(model.generator().channel(Channel::Left).SyncLength, 0.0);
    ASSERT_TRUE(model.setByName("fFinalLeft", "10").ok);
    model.prepareSignal();
    EXPECT_EQ(model.synchronisedSweepChannel(), std::nullopt);
    EXPECT_EQ(model.generator().values().TotalSamples, 48000);
}

TEST(SweepPass, TheMarkerLiesWhereTheTimingSaysOnTheRightChannelOrBeforeTheSweep) {
    GeneratorModel model('.');
    logSweep(model);
    for (const auto& [name, value] : {std::pair{"Mono", "1"},
                                      {"SweepSilenceBefore", "10"},
                                      {"SweepSilenceAfter", "5"},
                                      {"SweepMarker", "3"},
                                      {"chkConstantRight", "1"},
                                      {"fInitRight", "1000"}})
        ASSERT_TRUE(model.setByName(name, value).ok) << name;
    std::vector<std::int32_t> samples = exportSamples(model, 24);
    const SweepTiming& timing = model.generator().values().Sweep;
    EXPECT_EQ(timing.start, 480);
    EXPECT_EQ(timing.markerFrame, 480);
    ASSERT_EQ(samples.size(), 2u * (480 + 48000 + 240));
    // The right channel holds the click at the sweep's first frame and nothing else; the left
    // is silent before its sweep and after it.
    for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
        EXPECT_EQ(samples[2 * frame + 1], frame == 480 ? 8388607 : 0) << frame;
        if (frame < 480 || frame >= 480 + 48000) {
            ASSERT_EQ(samples[2 * frame], 0) << frame;
        }
    }
    EXPECT_NE(samples[2 * 481], 0);

    // In mono there is no other channel: the click opens the pass, before the sweep.
    ASSERT_TRUE(model.setByName("Mono", "0").ok);
    samples = exportSamples(model, 24);
    ASSERT_EQ(samples.size(), 480u + 48000 + 240);
    EXPECT_EQ(samples[0], 8388607);
    EXPECT_EQ(model.generator().values().Sweep.markerFrame, 0);
    for (std::size_t frame = 1; frame < 480; ++frame)
        ASSERT_EQ(samples[frame], 0) << frame;

    // The chirp before the sweep: the sweep waits until it is over.
    ASSERT_TRUE(model.setByName("SweepSilenceBefore", "0").ok);
    ASSERT_TRUE(model.setByName("SweepMarker", "2").ok);
    model.prepareSignal();
    EXPECT_EQ(model.generator().values().Sweep.start,
              markerFrames(SweepMarker::ChirpBefore, 48000));
}

TEST(SweepPass, TheSidecarDescribesTheShapedPass) {
    GeneratorModel model('.');
    logSweep(model);
    ASSERT_TRUE(model.setByName("SyncSweepLeft", "1").ok);
    ASSERT_TRUE(model.setByName("SweepFadeOut", "5").ok);
    model.prepareSignal();
    const auto frames = std::uint64_t(model.generator().values().TotalSamples);
    const std::string json = sweepSidecarJson(model, frames, "a \"b\".wav");
    EXPECT_NE(json.find("\"wave\": \"a \\\"b\\\".wav\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"fadeOutMs\": 5,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"synchronised\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"startFrame\": 0, \"frames\": " + std::to_string(frames)),
              std::string::npos)
        << json;
}

} // namespace
