#pragma once
// The generator's parameters, each declared once. Every user of a parameter (the settings store,
// the memory presets, the reset, the numbered messages, the read-back, the command line's
// --set and the proposed wave-file name) walks this table instead of naming the parameter
// itself. A channel parameter is one row for both channels: its names differ only by side.

#include "storage/MemoryPreset.h"
#include "synthesis/SynthesisTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelmar {

// What a parameter is held as: the text of an edit as typed, a check state, or a list index.
enum class ValueKind : std::uint8_t { Text, Check, Item };

// Every value of the generator. The first group exists once per channel, the second once.
enum class Field : std::uint8_t {
    // per channel
    WaveForm,
    Tick,
    Constant, // the Constant/Sweep radio pair: checked is Constant
    FInit,
    FFinal,
    Logarithmic, // for the pulses: negative polarity
    Bidirectional,
    Amplitude,
    BarAmplitude, // the level's track bar, 0 .. 10000 in hundredths of a dB below full scale
    ModulationOn,
    ModFunction,
    ModDepth,
    ModPeriod,
    ModPhase,
    CrestFactor,
    MlsLength,
    MlsSeed,
    LevelUnit,       // the unit the level field shows (model/Levels.h); the level stays in dBFS
    TwinTone,        // the twin tone's standard, in the order of kTwinToneTable; the last is own
    TwinToneF1,      // the twin tone's first frequency, Hz
    TwinToneF2,      // ... and its second
    TwinToneRatio,   // the first tone's amplitude to the second's, r:1
    BandLimited,     // square, triangle and sawtooth as their harmonics below half the rate
    TonesPerOctave,  // the multitone's tones per base-ten octave; 0: the start's multiples
    PeriodLength,    // N, the samples of one period of the multitone and the periodic noises
    MultitoneSlope,  // 0 equal levels, 1 falling 3 dB per octave
    ExcludeProducts, // the multitone leaves out the tones two others' products fall on
    SyncSweep,       // the logarithmic sweep synchronised: its harmonics keep their phase
    // generator-wide
    Duration,
    Loop,
    Mono, // the channel mode list: item 0 Mono, 1 Stereo; stored as the check "mono"
    WaveDevice,
    AsLeft,
    Sync,
    Autostart,
    PhaseOffset, // the right channel's phase relative to the left, degrees
    Dither,      // 0 off, 1 TPDF, 2 TPDF high-pass
    DitherBits,  // the word the dither is for: 16 or 24 bits
    DitherSeed,  // the dither's random seed, so a dithered file is made again bit for bit
    // A sweep's pass (synthesis/SweepShape.h), milliseconds
    SweepFadeIn,
    SweepFadeOut,
    SweepSilenceBefore,
    SweepSilenceAfter,
    SweepMarker, // the timing marker, in the order of synthesis' SweepMarker
};
inline constexpr int kFieldCount = int(Field::SweepMarker) + 1;

constexpr bool isChannelField(Field field) {
    return field <= Field::SyncSweep;
}

// One value: a field, and for a channel field its side (ignored otherwise).
struct Param {
    Field field;
    Channel channel = Channel::Left;
    bool operator==(const Param&) const = default;
};

// The exit clean-up of an edit: read, fall back to `standard`, clamp, round to `decimals`.
struct CleanupRule {
    double minimum;
    double maximum;
    int decimals;
    double standard;
};

// Where a value lies in a memory record. A channel field names the left side's slot; the
// right's is its twin in kPresetChannelFields. A value added after the record's layout was
// fixed (Extension) travels by its stored name in the record's extension, and only when it
// differs from its reset value; a settings store without it is not incomplete.
enum class PresetSlotKind : std::uint8_t { None, Text, Flag, Item, Extension };
struct PresetSlot {
    PresetSlotKind kind = PresetSlotKind::None;
    std::uint16_t left = 0; // PresetText, PresetFlag or PresetItem of the left side
    std::uint16_t right = 0;
};

// A parameter set by a numbered message: the value arrives in wParam (for a pair of channel
// values, the left in wParam and the right in lParam) as a whole number, scaled to the field's
// unit by `scale`, and is refused outside [lowest, highest] (in the message's own units).
enum class MessageShape : std::uint8_t {
    None,
    PerChannel, // one message per channel, the right one `RightChannelMessageOffset` above
    Pair,       // one message, left value in wParam and right value in lParam
    Single,     // a generator-wide value
};
struct MessageRule {
    MessageShape shape = MessageShape::None;
    std::uint32_t number = 0;
    double scale = 1.0;
    std::int64_t lowest = INT64_MIN;
    std::int64_t highest = INT64_MAX;
    bool signedValue = false; // the value is the signed 32-bit number the bits stand for
};
inline constexpr std::uint32_t kRightChannelMessageOffset = 100;

struct ParameterRow {
    Field field;
    ValueKind kind;
    // The value's names in the settings store (left, right; generator-wide values use the
    // first). The store matches names without regard to case; nullptr: not stored.
    const char* storedName[2];
    // The control's name that the read-back reports the value under.
    const char* readBackName[2];
    PresetSlot preset;
    // The value the reset gives it (a text, "1"/"0" for a check, the index for an item);
    // nullptr: the reset leaves it alone.
    const char* resetValue;
    std::optional<CleanupRule> cleanup;
    MessageRule message;
    // A few words on its meaning, for --list-parameters.
    const char* meaning;
};

// Every parameter, in the order the stored settings are read and the command line's --set
// values are applied: a value's handlers may depend on values read before it.
std::span<const ParameterRow> parameterTable();
const ParameterRow& parameterRow(Field field);

// The name of a value in the settings store ("AmplitudeLeft"), or "" when it is not stored.
std::string storedName(Param param);
// The name the command line knows a value by: its stored name, or for a value the store does not
// hold, its control's name ("txtMLSLengthLeft").
std::string parameterName(Param param);
// The value a stored name (or a control's name) addresses, without regard to case.
std::optional<Param> paramByStoredName(std::string_view name);

// Each parameter with its side: channel fields twice (left, right), the rest once, in table
// order.
std::span<const Param> allParams();

} // namespace quelmar
