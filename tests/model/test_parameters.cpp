// The parameter table and the ways values enter the model from outside: --set (setByName) and
// the numbered messages. Each refusal must leave every value as it was.
#include "model/Parameters.h"
#include "ModelStores.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

using namespace quelmar;
using test::allValues;
using test::firstStart;

// Lowercases byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above
// 127. The sets below store these lowered names, so two names that differ only in case count as
// the same name.
std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A parameter's stored name and its --set name are checked separately. The lookup is done with the
// --set name (parameterName), in its own spelling and in lower case, and both must lead back to
// the same Param.
TEST(ParameterTable, EveryNameIsUniqueAndFindsItsValueInAnyCase) {
    std::set<std::string> stored;
    std::set<std::string> commandLine;
    for (const Param& param : allParams()) {
        const std::string name = storedName(param);
        // A parameter may have an empty stored name; only non-empty stored names take part in the
        // uniqueness check.
        if (!name.empty()) {
            EXPECT_TRUE(stored.insert(lower(name)).second) << "stored twice: " << name;
        }
        const std::string known = parameterName(param);
        ASSERT_FALSE(known.empty());
        EXPECT_TRUE(commandLine.insert(lower(known)).second) << "named twice: " << known;
        // For example "fInitLeft" and "finitleft" must both resolve to the fInitLeft parameter.
        for (const std::string& spelling : {known, lower(known)}) {
            const auto found = paramByStoredName(spelling);
            ASSERT_TRUE(found.has_value()) << spelling;
            EXPECT_EQ(*found, param) << spelling;
        }
    }
    // A bare field name without its channel suffix is not a parameter, and neither is the empty
    // string.
    EXPECT_FALSE(paramByStoredName("fInit").has_value());
    EXPECT_FALSE(paramByStoredName("").has_value());
}

// The first half builds the set of every text, item and flag slot in the record layout, for both
// channels and for the shared values. The second half collects the slot each parameter claims.
// Each layout slot must be claimed exactly once.
TEST(ParameterTable, EverySlotOfTheRecordHoldsExactlyOneValue) {
    // Every field of the record layout but the memory's name.
    std::set<std::pair<PresetSlotKind, int>> layout;
    for (const PresetChannelFields& fields : kPresetChannelFields) {
        for (PresetText text : {fields.fInit, fields.fFinal, fields.amplitude, fields.modPeriod,
                                fields.modDepth, fields.modPhase})
            layout.insert({PresetSlotKind::Text, int(text)});
        for (PresetItem item : {fields.waveForm, fields.modFunction, fields.peakRms})
            layout.insert({PresetSlotKind::Item, int(item)});
        for (PresetFlag flag : {fields.tick, fields.logarithmic, fields.bidirectional,
                                fields.constant, fields.modulationOn})
            layout.insert({PresetSlotKind::Flag, int(flag)});
    }
    for (PresetText text : {PresetText::Duration, PresetText::PhaseEdit})
        layout.insert({PresetSlotKind::Text, int(text)});
    for (PresetFlag flag : {PresetFlag::Loop, PresetFlag::Mono, PresetFlag::AsLeft})
        layout.insert({PresetSlotKind::Flag, int(flag)});

    // A multiset, so a slot claimed by two parameters shows up with a count of 2 instead of
    // vanishing.
    std::multiset<std::pair<PresetSlotKind, int>> used;
    for (const Param& param : allParams()) {
        const PresetSlot& slot = parameterRow(param.field).preset;
        // Parameters with no slot, or kept in the extension, have no place in this layout and are
        // not counted.
        if (slot.kind == PresetSlotKind::None || slot.kind == PresetSlotKind::Extension)
            continue;
        // Any parameter whose channel is not Right, including values shared by both channels,
        // takes the left slot.
        used.insert({slot.kind, param.channel == Channel::Right ? slot.right : slot.left});
    }
    for (const auto& field : layout)
        EXPECT_EQ(used.count(field), 1u) << "record field at byte " << field.second;
    // Each layout slot already has a count of 1, so equal sizes also mean that no parameter claims
    // a slot outside the layout.
    EXPECT_EQ(used.size(), layout.size());
}

// Rows whose resetValue is nullptr are skipped; every other value must show its reset text right
// after firstStart.
TEST(ParameterTable, TheResetGivesEveryValueItsResetValue) {
    GeneratorModel model('.');
    firstStart(model);
    for (const Param& param : allParams()) {
        const char* reset = parameterRow(param.field).resetValue;
        if (reset != nullptr) {
            EXPECT_EQ(model.valueText(param), reset) << parameterName(param);
        }
    }
}

// The model uses ',' as its decimal mark, so reset texts containing a decimal are passed back in
// that form.
TEST(SetByName, EveryResetValueIsTakenAsItIs) {
    // What --list-parameters shows must be accepted back by --set, unchanged.
    GeneratorModel model(',');
    firstStart(model);
    for (const Param& param : allParams()) {
        const std::string before = model.valueText(param);
        // Feeding a value its own current text must succeed and must leave the text unchanged.
        const SetResult result = model.setByName(parameterName(param), before);
        EXPECT_TRUE(result.ok) << result.problem;
        EXPECT_EQ(model.valueText(param), before) << parameterName(param);
    }
}

// Setting a value by name runs the same handlers as an edit, so dependent values follow. An
// amplitude of -20 moves the track bar to 2000, and an MLS length of 10 sets the duration, written
// with the model's comma.
TEST(SetByName, TakesValuesWithTheirHandlers) {
    GeneratorModel model(',');
    firstStart(model);
    EXPECT_TRUE(model.setByName("finitleft", "997,5").ok);
    EXPECT_EQ(model.channel(Channel::Left).fInit, "997,5");
    EXPECT_TRUE(model.setByName("AmplitudeLeft", "-20").ok);
    EXPECT_EQ(model.channel(Channel::Left).barAmplitude, 2000); // the level's track bar followed
    EXPECT_TRUE(model.setByName("ModPhaseLeftEdit", "0").ok);
    EXPECT_TRUE(model.setByName("Mono", "1").ok);
    EXPECT_TRUE(model.isStereo());
    EXPECT_TRUE(model.setByName("WaveFormLeft", "6").ok); // a sine pulse is always constant
    EXPECT_TRUE(model.channel(Channel::Left).constant);
    EXPECT_TRUE(model.setByName("txtMLSLengthLeft", "10").ok); // the pass is one MLS period
    EXPECT_EQ(model.wide().duration, "0,0231972789");
}

// Each problem text must match exactly. Bounds are printed with the model's ',' mark, and
// "1.000,5" is refused because '.' is not taken as digit grouping.
TEST(SetByName, RefusesWhatTheWindowWouldNotKeepAndChangesNothing) {
    struct Case {
        const char* name;
        const char* value;
        const char* problem;
    };
    const Case cases[] = {
        {"fInit", "1000", "unknown parameter \"fInit\""},
        {"fInitLeft", "abc", "fInitLeft=abc: not a number"},
        {"fInitLeft", "", "fInitLeft=: not a number"},
        {"fInitLeft", "1.000,5", "fInitLeft=1.000,5: not a number"},
        {"fInitLeft", "30000", "fInitLeft=30000: outside 0,1 to 22050"},
        {"fFinalRight", "0,01", "fFinalRight=0,01: outside 0,1 to 22050"},
        {"AmplitudeLeft", "3", "AmplitudeLeft=3: outside -100 to 0"},
        {"AmplitudeRight", "-120", "AmplitudeRight=-120: outside -100 to 0"},
        {"ModDepthLeftEdit", "150", "ModDepthLeftEdit=150: outside 0 to 100"},
        {"ModPhaseRightEdit", "-90", "ModPhaseRightEdit=-90: outside 0 to 1E100"},
        {"ModPeriodLeftEdit", "0",
         "ModPeriodLeftEdit=0: a modulation period of 0 has no "
         "modulation frequency"},
        {"Duration", "0", "Duration=0: outside 2,26757E-5 to 1E100"},
        {"txtMLSLengthRight", "40", "txtMLSLengthRight=40: outside 1 to 32"},
        {"Loop", "2", "Loop=2: not 0 or 1"},
        {"LeftTick", "yes please", "LeftTick=yes please: not 0 or 1"},
        {"WaveFormLeft", "14", "WaveFormLeft=14: not an item of its list (0 to 13)"},
        {"WaveFormLeft", "1,5", "WaveFormLeft=1,5: not an item of its list (0 to 13)"},
        {"PeriodLengthLeft", "10000",
         "PeriodLengthLeft=10000: not a power of two from 4096 to "
         "1048576"},
        {"MultitoneSlopeRight", "2", "MultitoneSlopeRight=2: not an item of its list (0 to 1)"},
        {"PeakRmsR", "-1", "PeakRmsR=-1: not an item of its list (0 to 6)"},
        {"Mono", "2", "Mono=2: not an item of its list (0 to 1)"},
    };
    // Each case gets a fresh model, so one refusal cannot hide a change left behind by another.
    // allValues compares every value before and after the call.
    for (const Case& c : cases) {
        GeneratorModel model(',');
        firstStart(model);
        const auto before = allValues(model);
        const SetResult result = model.setByName(c.name, c.value);
        EXPECT_FALSE(result.ok) << c.name << "=" << c.value;
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(allValues(model), before) << c.name << "=" << c.value;
    }
}

// The cases trace how message arguments become values. For 1031, wParam is taken in hundredths:
// 100000 gives 1000 and 9 gives 0.09, which is below 0.1. For 1034, wParam is in tenths: 25 gives
// 2.5. For 1043 and 1042, wParam goes to the left channel and lParam to the right. So the 1043
// case leaves the right depth alone, because 150 is outside 0 to 100, and a left period of 0 is
// refused.
TEST(Messages, RefuseValuesOutsideTheirBoundsAndTakeTheRest) {
    struct Case {
        std::uint32_t msg;
        std::uint32_t wParam;
        std::int32_t lParam;
        const char* name;
        const char* expected; // nullptr: the value stays as it was
    };
    // Carries a negative level through the unsigned wParam as its two's-complement bits, so -50
    // arrives as 0xFFFFFFCE.
    const auto negative = [](int value) { return std::uint32_t(std::int32_t(value)); };
    const Case cases[] = {
        {1040, negative(-50), 0, "AmplitudeLeft", "-50"},
        {1140, negative(-100), 0, "AmplitudeRight", "-100"},
        {1040, negative(-101), 0, "AmplitudeLeft", nullptr},
        {1040, 1, 0, "AmplitudeLeft", nullptr},
        {1031, 100000, 0, "fInitLeft", "1000"},
        {1131, 2205000, 0, "fInitRight", "22050"},
        {1031, 2205001, 0, "fInitLeft", nullptr}, // above half the rate
        {1031, 9, 0, "fInitLeft", nullptr},       // below 0.1 Hz
        {1043, 50, 150, "ModDepthLeftEdit", "50"},
        {1043, 50, 150, "ModDepthRightEdit", nullptr},
        {1034, 0, 0, "Duration", nullptr},
        {1034, 25, 0, "Duration", "2.5"},
        {1046, 9, 0, "WaveFormLeft", "9"},
        {1046, 10, 0, "WaveFormLeft", "10"},
        {1046, 13, 0, "WaveFormLeft", "13"},
        {1046, 14, 0, "WaveFormLeft", nullptr},
        {1042, 0, 2, "ModPeriodLeftEdit", nullptr},
        {1042, 0, 2, "ModPeriodRightEdit", "2"},
    };
    for (const Case& c : cases) {
        GeneratorModel model('.');
        firstStart(model);
        // Every name in the case table must be a known parameter; the optional is dereferenced
        // without a check.
        const Param param = *paramByStoredName(c.name);
        const std::string before = model.valueText(param);
        // message returns true for every known message number, even when the value is refused and
        // left unchanged.
        EXPECT_TRUE(model.message(c.msg, c.wParam, c.lParam)) << c.msg;
        EXPECT_EQ(model.valueText(param), c.expected ? c.expected : before)
            << c.msg << " " << c.wParam << " " << c.lParam;
    }
    GeneratorModel model('.');
    firstStart(model);
    // An unknown message number is reported as not handled.
    EXPECT_FALSE(model.message(1099, 1, 0));
}

} // namespace
