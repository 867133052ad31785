// The unit a level field shows travels with the settings and the memories, while the level itself
// stays in dBFS: a memory shown in dBFS is the record it always was, so preset files without
// another unit keep their bytes; one shown in volts carries the unit after the records.
#include "model/Levels.h"
#include "ModelStores.h"
#include "storage/PresetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace quelmar;
using test::firstStart;
using test::MapSettingsStore;

const Param kLeftUnit{Field::LevelUnit, Channel::Left};
const Param kRightUnit{Field::LevelUnit, Channel::Right};

TEST(LevelUnit, TheUnitTravelsInTheSettingsStoreAndAnOlderStoreIsStillWhole) {
    GeneratorModel first('.');
    firstStart(first);
    ASSERT_TRUE(first.setByName("AmplitudeLeft", "-12").ok);
    ASSERT_TRUE(first.setByName("LevelUnitLeft", "4").ok); // mV
    MapSettingsStore store;
    first.saveSettings(store);
    EXPECT_EQ(store.values.at("levelunitleft"), "4");
    EXPECT_EQ(store.values.at("levelunitright"), "0");

    GeneratorModel second('.');
    firstStart(second);
    EXPECT_TRUE(second.loadSettings(store));
    EXPECT_EQ(second.value(kLeftUnit).number, 4);
    EXPECT_EQ(second.value({Field::Amplitude, Channel::Left}).text, "-12");

    // A store written before the unit existed is complete: nothing is reset for its absence.
    store.values.erase("levelunitleft");
    store.values.erase("levelunitright");
    GeneratorModel older('.');
    firstStart(older);
    EXPECT_TRUE(older.loadSettings(store));
    EXPECT_EQ(older.value(kLeftUnit).number, 0);
    EXPECT_EQ(older.value({Field::Amplitude, Channel::Left}).text, "-12");

    // A unit the list does not have is not taken, from the store or from outside.
    store.values["levelunitleft"] = "6";
    GeneratorModel damaged('.');
    firstStart(damaged);
    damaged.loadSettings(store);
    EXPECT_EQ(damaged.value(kLeftUnit).number, 0);
    EXPECT_FALSE(damaged.setByName("LevelUnitRight", "6").ok);
    EXPECT_FALSE(damaged.setByName("LevelUnitRight", "-1").ok);
    EXPECT_EQ(damaged.value(kRightUnit).number, 0);
}

TEST(LevelUnit, MemoriesInDbfsKeepTheFileBytesAndOthersCarryTheUnitAfterTheRecords) {
    GeneratorModel model('.');
    firstStart(model);
    ASSERT_TRUE(model.setByName("AmplitudeLeft", "-6").ok);
    for (int number = 1; number <= 4; ++number)
        model.store(number);
    const std::vector<std::uint8_t> plain = presetFileImage(model.memoryBank());
    EXPECT_EQ(plain.size(), kPresetFileSize);

    // Shown in dBu and back in dBFS: the memory is the same record again.
    ASSERT_TRUE(model.setByName("LevelUnitLeft", "1").ok);
    model.store(3);
    ASSERT_TRUE(model.setByName("LevelUnitLeft", "0").ok);
    model.store(3);
    EXPECT_EQ(presetFileImage(model.memoryBank()), plain);

    ASSERT_TRUE(model.setByName("LevelUnitRight", "5").ok); // Vpp
    model.store(2);
    const std::vector<std::uint8_t> extended = presetFileImage(model.memoryBank());
    ASSERT_GT(extended.size(), kPresetFileSize);
    // The records are the same bytes; a reader that takes only the records finds them.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), extended.begin()));
    const PresetFileContents oldView = parsePresetFile(std::span(extended).first(kPresetFileSize));
    ASSERT_EQ(oldView.kind, PresetFileContents::Kind::Current);

    const PresetFileContents full = parsePresetFile(extended);
    ASSERT_EQ(full.kind, PresetFileContents::Kind::Current);
    EXPECT_EQ(full.bank.memory(2)->extensionValue("LevelUnitRight"), "5");
    EXPECT_FALSE(full.bank.memory(1)->extensionValue("LevelUnitRight").has_value());

    GeneratorModel second('.');
    firstStart(second);
    second.takePresetFile(full);
    ASSERT_TRUE(second.recall(2));
    EXPECT_EQ(second.value(kRightUnit).number, 5);
    EXPECT_EQ(second.value({Field::Amplitude, Channel::Left}).text, "-6");
    // A memory without a unit is shown in dBFS again.
    ASSERT_TRUE(second.recall(1));
    EXPECT_EQ(second.value(kRightUnit).number, 0);
    // The reset shows dBFS.
    ASSERT_TRUE(second.recall(2));
    second.reset();
    EXPECT_EQ(second.value(kRightUnit).number, 0);

    // An extension cut short or of lines without three parts refuses the file, with a message.
    std::vector<std::uint8_t> cut(extended.begin(), extended.end() - 2);
    const PresetFileContents shortened = parsePresetFile(cut);
    EXPECT_EQ(shortened.kind, PresetFileContents::Kind::Truncated);
    EXPECT_FALSE(shortened.message.empty());
    // A unit a later program might write that this one does not know shows dBFS.
    MemoryBank bank = full.bank;
    bank.memory(2)->setExtensionValue("LevelUnitRight", "9");
    GeneratorModel third('.');
    firstStart(third);
    third.takePresetFile(parsePresetFile(presetFileImage(bank)));
    ASSERT_TRUE(third.recall(2));
    EXPECT_EQ(third.value(kRightUnit).number, 0);
}

TEST(LevelUnit, EveryUnitGoesThereAndBack) {
    // 2 V rms at full scale; a sine at -12.04 dBFS is 0.5 V rms.
    const struct {
        LevelUnit unit;
        double value;
    } cases[] = {
        {LevelUnit::DbFs, -12.0412},
        {LevelUnit::DbU, 20 * std::log10(0.5 / kDbuReferenceVolts)},
        {LevelUnit::DbV, 20 * std::log10(0.5)},
        {LevelUnit::VoltsRms, 0.5},
        {LevelUnit::MilliVoltsRms, 500},
        {LevelUnit::VoltsPeakToPeak, 2 * 0.5 * std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.unit));
        const auto level = levelIn(c.unit, -12.0412, 2.0, 0, 0);
        ASSERT_TRUE(level.has_value());
        EXPECT_NEAR(*level, c.value, 1e-3);
        const auto back = dbfsFrom(c.unit, c.value, 2.0, 0, 0);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(*back, -12.0412, 1e-3);
        EXPECT_EQ(needsCrestFactor(c.unit),
                  c.unit != LevelUnit::DbFs && c.unit != LevelUnit::VoltsPeakToPeak);
    }
}

} // namespace

namespace {

TEST(LevelUnit, TypedUnitsAndSineFiguresInVolts) {
    const struct {
        const char* typed;
        std::optional<quelmar::LevelUnit> unit;
        double value;
        double sineRms; // 0: none
    } cases[] = {
        {"775 mV", quelmar::LevelUnit::VoltsRms, 0.775, 0.775},
        {"0,5 V eff", quelmar::LevelUnit::VoltsRms, 0.5, 0.5},
        {"500 mV eff", quelmar::LevelUnit::VoltsRms, 0.5, 0.5},
        {"2.828 Vss", quelmar::LevelUnit::VoltsPeakToPeak, 2.828, 1.0},
        {"2.828vpp", quelmar::LevelUnit::VoltsPeakToPeak, 2.828, 1.0},
        {"+24 dBu", quelmar::LevelUnit::DbU, 24, 12.277},
        {"- 6 dBV", quelmar::LevelUnit::DbV, -6, 0.501},
        {"-6 dBFS", quelmar::LevelUnit::DbFs, -6, 0},
        {"-6", std::nullopt, 0, 0},
        {"V", std::nullopt, 0, 0},
        {"0 V", quelmar::LevelUnit::VoltsRms, 0, 0},
        {"abc mV", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto typed = quelmar::parseTypedLevel(c.typed, ',');
        ASSERT_EQ(typed.has_value(), c.unit.has_value());
        if (!typed)
            continue;
        EXPECT_EQ(typed->unit, *c.unit);
        EXPECT_NEAR(typed->value, c.value, 1e-9);
        const auto rms = quelmar::sineVoltsRms(*typed);
        EXPECT_EQ(rms.has_value(), c.sineRms > 0);
        if (rms) {
            EXPECT_NEAR(*rms, c.sineRms, 1e-3);
        }
    }
}

} // namespace

namespace {

TEST(LevelUnit, PulsesAndSilenceHaveOnlyTheVoltagesTheyReallyGive) {
    using quelmar::LevelUnit;
    using quelmar::WaveFunction;
    // 1 V rms at full scale: -6.02 dBFS is a peak of 0.7071 V.
    const double dbfs = -6.0206;
    const struct {
        WaveFunction wave;
        std::optional<double> peakToPeak;
    } cases[] = {
        {WaveFunction::Sine, 1.4142},
        {WaveFunction::Square, 1.4142},
        {WaveFunction::SinePulse, 0.7071},        // one half-wave: from 0 to its peak
        {WaveFunction::DiracPulse, std::nullopt}, // always full scale, whatever the level
        {WaveFunction::Silence, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.wave));
        const auto vpp = quelmar::levelIn(LevelUnit::VoltsPeakToPeak, dbfs, 1.0, int(c.wave), 0);
        ASSERT_EQ(vpp.has_value(), c.peakToPeak.has_value());
        if (vpp) {
            EXPECT_NEAR(*vpp, *c.peakToPeak, 1e-3);
            const auto back =
                quelmar::dbfsFrom(LevelUnit::VoltsPeakToPeak, *vpp, 1.0, int(c.wave), 0);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(*back, dbfs, 1e-6);
        } else {
            EXPECT_FALSE(quelmar::dbfsFrom(LevelUnit::VoltsPeakToPeak, 1.0, 1.0, int(c.wave), 0)
                             .has_value());
        }
        EXPECT_EQ(quelmar::levelIn(LevelUnit::DbFs, dbfs, 1.0, int(c.wave), 0), dbfs);
    }
}

} // namespace
