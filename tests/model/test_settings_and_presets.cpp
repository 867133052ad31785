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
        {"Dither", "2"},
        {"DitherBits", "24"},
        {"DitherSeed", "123456"},
    };
    for (const auto& [name, value] : values) {
        const SetResult result = model.setByName(name, value);
        ASSERT_TRUE(result.ok) << result.problem;
    }
}

// The twin tone's values, away from their reset values: they travel as added values. The right
// channel's first, as the window takes them (with Same as Left it follows the left).
void setTwinToneValues(GeneratorModel& model) {
    for (const auto& [name, value] :
         {std::pair{"TwinToneRight", "3"}, std::pair{"TwinToneLeft", "1"},
          std::pair{"TwinToneF2Left", "8500"}, std::pair{"TwinToneRatioLeft", "2,5"}}) {
        const SetResult result = model.setByName(name, value);
        ASSERT_TRUE(result.ok) << result.problem;
    }
}

TEST(SettingsStore, WhatIsSavedIsLoadedAndSavedAgainUnchanged) {
    for (const bool sameAsLeft : {false, true}) {
        GeneratorModel first(',');
        firstStart(first);
        setUnusualValues(first, sameAsLeft);
        setTwinToneValues(first);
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

TEST(SettingsStore, AStoreFromBeforeTheDitherLoadsWholeWithTheDitherOff) {
    GeneratorModel first('.');
    firstStart(first);
    setUnusualValues(first, false);
    MapSettingsStore store;
    first.saveSettings(store);
    ASSERT_EQ(store.values.at("dither"), "2");
    for (const char* added : {"dither", "ditherbits", "ditherseed"})
        store.values.erase(added);
    GeneratorModel model('.');
    firstStart(model);
    model.setOutputValues(44100, 1.0);
    EXPECT_TRUE(model.loadSettings(store));
    EXPECT_EQ(model.valueText(*paramByStoredName("AmplitudeLeft")), "-12.5");
    EXPECT_EQ(model.valueText(*paramByStoredName("Dither")), "0");
    EXPECT_EQ(model.valueText(*paramByStoredName("DitherBits")), "16");
    EXPECT_EQ(model.valueText(*paramByStoredName("DitherSeed")), "1");
    EXPECT_EQ(model.ditherSetup().mode, DitherMode::Off);
}

TEST(Presets, AFileWithoutAddedValuesIsTheOldLayoutAndOneWithThemExtendsIt) {
    GeneratorModel model('.');
    firstStart(model);
    setUnusualValues(model, false);
    model.setByName("Dither", "0");
    model.setByName("DitherBits", "16");
    model.setByName("DitherSeed", "1");
    for (int number = 1; number <= 4; ++number)
        model.store(number);
    const std::vector<std::uint8_t> plain = presetFileImage(model.memoryBank());
    EXPECT_EQ(plain.size(), kPresetFileSize); // no extension: the bytes of the old format

    model.setByName("Dither", "1");
    model.setByName("DitherSeed", "99");
    model.store(2);
    const std::vector<std::uint8_t> extended = presetFileImage(model.memoryBank());
    ASSERT_GT(extended.size(), kPresetFileSize);
    // A reader of the old format takes the first 15541 bytes and ignores the rest: it finds
    // the same four records as in the file without the extension.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), extended.begin()));
    const PresetFileContents oldView = parsePresetFile(std::span(extended).first(kPresetFileSize));
    ASSERT_EQ(oldView.kind, PresetFileContents::Kind::Current);
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(oldView.bank.memory(number)->image(), model.memoryBank().memory(number)->image());
    // This program reads all of it.
    const PresetFileContents full = parsePresetFile(extended);
    ASSERT_EQ(full.kind, PresetFileContents::Kind::Current);
    EXPECT_EQ(full.bank, model.memoryBank());
    EXPECT_EQ(full.bank.memory(2)->extensionValue("Dither"), "1");
    EXPECT_EQ(full.bank.memory(2)->extensionValue("DitherSeed"), "99");
    EXPECT_FALSE(full.bank.memory(1)->extensionValue("Dither").has_value());
    // Memory 1 holds no dither: recalling it after memory 2 turns the dither off again.
    GeneratorModel second('.');
    firstStart(second);
    second.takePresetFile(full);
    ASSERT_TRUE(second.recall(2));
    EXPECT_EQ(second.ditherSetup().mode, DitherMode::Tpdf);
    EXPECT_EQ(second.ditherSetup().seed, 99u);
    ASSERT_TRUE(second.recall(1));
    EXPECT_EQ(second.ditherSetup().mode, DitherMode::Off);
    EXPECT_EQ(second.ditherSetup().seed, 1u);

    // A damaged extension refuses the file with a message, as a short file is refused.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{6}}) {
        std::vector<std::uint8_t> damaged(extended.begin(), extended.end() - long(cut));
        const PresetFileContents contents = parsePresetFile(damaged);
        EXPECT_EQ(contents.kind, PresetFileContents::Kind::Truncated) << cut;
        EXPECT_NE(contents.message.find("Erweiterung"), std::string::npos) << cut;
    }
}

TEST(Presets, AStoredMemoryComesBackFromAFileUnchanged) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("model_presets_" + std::to_string(getpid()) + ".qlm");
    for (const bool sameAsLeft : {false, true}) {
        GeneratorModel first(',');
        firstStart(first);
        setUnusualValues(first, sameAsLeft);
        setTwinToneValues(first);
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
