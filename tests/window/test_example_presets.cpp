// The preset files that ship with the program: written at build time beside the programs, whole
// current-format files, and holding the set-ups their users rely on (the performance test's
// messages describe the four signals of its file).
#include "storage/ExamplePresets.h"
#include "storage/PresetFile.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

#include <string>

namespace quelmar {
namespace {

using Kind = PresetFileContents::Kind;

// Resolves a name against the folder of the running test executable, not the working directory, so
// the test reads the files the build wrote there.
std::filesystem::path besideTheProgram(std::string_view name) {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / name;
}

// The fields of one memory that a test pins down. Texts are compared as stored strings, so "10"
// does not match "10.0". sweepLeft holds when the left channel is not constant.
struct Expected {
    std::string name;
    bool mono;
    std::string duration;
    int waveLeft;
    std::string frequencyLeft;
    bool sweepLeft;
    bool modulated;
};

// Checks one memory against its row. SCOPED_TRACE puts the set-up's name on every failure, so a
// mismatch points to the preset rather than only to a loop index.
void expectMemory(const MemoryPreset& memory, const Expected& expected) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(memory.text(PresetText::Name), expected.name);
    EXPECT_EQ(memory.flag(PresetFlag::Mono), expected.mono);
    EXPECT_EQ(memory.text(PresetText::Duration), expected.duration);
    EXPECT_EQ(memory.listItem(PresetItem::WaveFormLeft), expected.waveLeft);
    EXPECT_EQ(memory.text(PresetText::fInitLeft), expected.frequencyLeft);
    // The file stores a constant flag, and a sweep is its negation, so the stored flag is inverted
    // before the comparison.
    EXPECT_EQ(!memory.flag(PresetFlag::ConstantLeft), expected.sweepLeft);
    EXPECT_EQ(memory.flag(PresetFlag::ModulationOnLeft), expected.modulated);
    // Every list index a recall reads selects an item, and both channels are on.
    for (PresetItem item :
         {PresetItem::WaveFormLeft, PresetItem::WaveFormRight, PresetItem::ModFunctionLeft,
          PresetItem::ModFunctionRight, PresetItem::PeakRmsL, PresetItem::PeakRmsR})
        EXPECT_TRUE(memory.listItem(item).has_value());
    EXPECT_TRUE(memory.flag(PresetFlag::LeftTick));
    EXPECT_TRUE(memory.flag(PresetFlag::RightTick));
}

// Each of the four files, German and English examples and performance test, must read as the
// current format and hold exactly the bank the program builds.
TEST(ShippedPresetFiles, AreWholeFilesOfTheCurrentFormatBesideTheProgram) {
    constexpr InterfaceLanguage english = InterfaceLanguage::English;
    for (const auto& [name, bank] :
         {std::pair{kExamplePresetFileName, examplePresets()},
          std::pair{kCompatibilityTestFileName, compatibilityTestPresets()},
          std::pair{examplePresetFileName(english), examplePresets(english)},
          std::pair{compatibilityTestFileName(english), compatibilityTestPresets(english)}}) {
        SCOPED_TRACE(std::string(name));
        const PresetFileContents contents = readPresetFile(besideTheProgram(name));
        // ASSERT ends the whole test at the first file that is not current and reports the
        // reader's message, so the bank of a failed read is never compared.
        ASSERT_EQ(contents.kind, Kind::Current) << contents.message;
        EXPECT_EQ(contents.bank, bank);
    }
}

// The English files hold the same set-ups under English names.
TEST(ShippedPresetFiles, TheEnglishFilesDifferOnlyInTheNames) {
    constexpr InterfaceLanguage english = InterfaceLanguage::English;
    EXPECT_EQ(examplePresetFileName(english), "Examples.qlm");
    EXPECT_EQ(compatibilityTestFileName(english), "Performance Test.qlm");
    for (const auto& [german, translated] :
         {std::pair{examplePresets(), examplePresets(english)},
          std::pair{compatibilityTestPresets(), compatibilityTestPresets(english)}}) {
        // Only memories 0 to 3 are compared. Both copies get the same name, so any remaining
        // difference lies in the set-up itself.
        for (int i = 0; i < 4; ++i) {
            // A name of the field's whole length leaves none of the other name's bytes behind.
            const std::string sameName(255, 'x');
            // These are copies, so renaming them leaves the banks under comparison unchanged.
            MemoryPreset fromGerman = german.memories()[i];
            MemoryPreset fromEnglish = translated.memories()[i];
            fromGerman.setText(PresetText::Name, sameName);
            fromEnglish.setText(PresetText::Name, sameName);
            EXPECT_EQ(fromGerman, fromEnglish) << i;
        }
    }
    // The loop erases the names, so one name is checked in full to show that the English bank
    // really carries English names.
    EXPECT_EQ(examplePresets(english).memories()[0].text(PresetText::Name),
              "Reference tone 1 kHz");
}

// Rows follow memory order 0 to 3. waveLeft is the list index as stored, and frequencies are the
// edit texts.
TEST(ShippedPresetFiles, ExamplesAreTheFourEverydaySetUps) {
    const MemoryBank bank = examplePresets();
    const Expected expected[] = {
        {"Bezugston 1 kHz", true, "10", 0, "1000", false, false},
        {"Gleitsinus 20 Hz – 20 kHz log.", true, "10", 0, "20", true, false},
        {"Rosa Rauschen -20 dBFS", true, "10", 5, "1000", false, false},
        {"Stereo 1 kHz, 90° versetzt", false, "10", 0, "1000", false, false},
    };
    for (int i = 0; i < 4; ++i)
        expectMemory(bank.memories()[i], expected[i]);
    // The sweep's end frequency and logarithmic flag lie outside Expected, so they are checked
    // separately.
    const MemoryPreset& sweep = bank.memories()[1];
    EXPECT_EQ(sweep.text(PresetText::fFinalLeft), "20000");
    EXPECT_TRUE(sweep.flag(PresetFlag::LogarithmicLeft));
    EXPECT_EQ(bank.memories()[2].text(PresetText::AmplitudeLeft), "-20");
    EXPECT_EQ(bank.memories()[3].text(PresetText::PhaseEdit), "90");
}

// Expected covers only the left channel's modulation, so memory 2's right channel is checked after
// the loop.
TEST(ShippedPresetFiles, CompatibilityTestHoldsTheSignalsItsMessagesDescribe) {
    const MemoryBank bank = compatibilityTestPresets();
    const Expected expected[] = {
        {"Mono 1 kHz", true, "5", 0, "1000", false, false},
        {"Stereo 1 kHz / 1,5 kHz", false, "5", 0, "1000", false, false},
        {"Stereo 1 kHz moduliert", false, "5", 0, "1000", false, true},
        {"Stereo 10 s Zeitmessung", false, "10", 0, "1000", false, false},
    };
    for (int i = 0; i < 4; ++i)
        expectMemory(bank.memories()[i], expected[i]);
    EXPECT_TRUE(bank.memories()[2].flag(PresetFlag::ModulationOnRight));
}

} // namespace
} // namespace quelmar
