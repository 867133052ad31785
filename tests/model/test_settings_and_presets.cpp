// The model's values leave it and come back unchanged: through a settings store (written,
// read, written again) and through a memory, a preset file and a recall.
#include "ModelStores.h"
#include "storage/PresetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace quelmar;
using test::allValues;
using test::firstStart;
using test::MapSettingsStore;

// Values far from the reset's, each set as typed into the window; applied in the table's order.
void setUnusualValues(GeneratorModel& model, bool sameAsLeft) {
    const std::pair<const char*, const char*> values[] = {
        {"Duration", "2,5"},
        {"Loop", "1"},
        {"BidirectionalRight", "1"},
        {"LogarithmicLeft", "0"},
        {"PeakRmsR", "4"},
        {"Mono", "1"},
        {"PhaseEdit", "33,25"},
        {"AmplitudeLeft", "-12,5"},
        {"AmplitudeRight", "-3"},
        {"ModulationOnRight", "1"},
        {"ModPeriodRightEdit", "0,25"},
        {"ModDepthRightEdit", "40"},
        {"ModFunctionRight", "3"},
        {"ModPhaseRightEdit", "45"},
        {"WaveFormLeft", "2"},
        {"WaveFormRight", "5"},
        {"PresetAutoStart", "1"},
        {"chkConstantLeft", "0"},
        {"fInitLeft", "20"},
        {"fFinalLeft", "19000,5"},
        {"fInitRight", "440"},
        {"AsLeft", sameAsLeft ? "1" : "0"},
    };
    for (const auto& [name, value] : values) {
        const SetResult result = model.setByName(name, value);
        ASSERT_TRUE(result.ok) << result.problem;
    }
}

TEST(SettingsStore, WhatIsSavedIsLoadedAndSavedAgainUnchanged) {
    for (const bool sameAsLeft : {false, true}) {
        GeneratorModel first(',');
        firstStart(first);
        setUnusualValues(first, sameAsLeft);
        MapSettingsStore store;
        first.saveSettings(store);
        // The channel mode is written as "mono", as the window always wrote it.
        EXPECT_EQ(store.values.at("mono"), "0");

        GeneratorModel second(',');
        second.setOutputValues(44100, 1.0);
        EXPECT_TRUE(second.loadSettings(store));
        MapSettingsStore again;
        second.saveSettings(again);
        EXPECT_EQ(again.values, store.values) << "Same as Left " << sameAsLeft;
        for (const Param& param : allParams()) {
            if (!storedName(param).empty()) {
                EXPECT_EQ(second.valueText(param), first.valueText(param)) << parameterName(param);
            }
        }
    }
}

TEST(SettingsStore, AValueMissingOrOfAnotherKindHandsOverToTheReset) {
    GeneratorModel first('.');
    firstStart(first);
    setUnusualValues(first, false);
    MapSettingsStore store;
    first.saveSettings(store);
    GeneratorModel reset('.');
    firstStart(reset);
    for (const char* spoilt : {"loop", "chkconstantleft", "peakrmsl"}) {
        MapSettingsStore damaged = store;
        damaged.values[spoilt] = "x";
        GeneratorModel model('.');
        model.setOutputValues(44100, 1.0);
        EXPECT_FALSE(model.loadSettings(damaged)) << spoilt;
        // The reset gives the values it has; a value it leaves alone keeps what was read before
        // the damaged one (the level is read after the crest factors, before the Constant box).
        EXPECT_EQ(model.valueText(*paramByStoredName("fInitLeft")), "1000") << spoilt;
        EXPECT_EQ(model.valueText(*paramByStoredName("Duration")), "10") << spoilt;
        EXPECT_EQ(model.valueText(*paramByStoredName("AmplitudeLeft")),
                  std::string(spoilt) == "chkconstantleft" ? "-12.5" : "0")
            << spoilt;
    }
}

TEST(Presets, AStoredMemoryComesBackFromAFileUnchanged) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("model_presets_" + std::to_string(getpid()) + ".qlm");
    for (const bool sameAsLeft : {false, true}) {
        GeneratorModel first(',');
        firstStart(first);
        setUnusualValues(first, sameAsLeft);
        first.store(3);
        ASSERT_TRUE(writePresetFile(file, first.memoryBank()).ok());

        GeneratorModel second(',');
        firstStart(second);
        const PresetFileContents contents = readPresetFile(file);
        ASSERT_EQ(contents.kind, PresetFileContents::Kind::Current);
        EXPECT_EQ(contents.bank, first.memoryBank());
        second.takePresetFile(contents);
        ASSERT_TRUE(second.recall(3));
        for (const Param& param : allParams()) {
            if (parameterRow(param.field).preset.kind != PresetSlotKind::None) {
                EXPECT_EQ(second.valueText(param), first.valueText(param))
                    << parameterName(param) << ", Same as Left " << sameAsLeft;
            }
        }
        second.store(4);
        second.memoryBank().memory(4)->setText(
            PresetText::Name, first.memoryBank().memory(3)->text(PresetText::Name));
        EXPECT_EQ(*second.memoryBank().memory(4), *first.memoryBank().memory(3));
    }
    std::filesystem::remove(file);
}

} // namespace
