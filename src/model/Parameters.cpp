/*
 * Holds one row per setting, and every lookup here reads that table. Each row gives its field,
 * value kind, stored names and read-back names (one per channel for channel fields), preset slot,
 * default text, clean-up rule, message rule and a description. parameterRow indexes the rows by
 * field, and allParams spreads them into one Param per channel where a field has two. storedName,
 * parameterName and paramByStoredName map between a Param and its names. The index and the Param
 * list are built on first use from the array and do not change afterwards.
 */
#include "model/Parameters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <vector>

namespace quelmar {

namespace {

// The largest finite double, used as the bound on the open side of a clean-up rule's first two
// numbers, as for the phase offset and the modulation period.
constexpr double kUnbounded = std::numeric_limits<double>::max();

// These build a row's preset slot, storing the enum values as 16-bit indices for the left and
// right channel. The one-argument forms put the same index in both halves, for rows with a single
// value such as Duration, Loop or AsLeft.
constexpr PresetSlot text(PresetText left, PresetText right) {
    return {PresetSlotKind::Text, std::uint16_t(left), std::uint16_t(right)};
}
constexpr PresetSlot text(PresetText both) {
    return {PresetSlotKind::Text, std::uint16_t(both), std::uint16_t(both)};
}
constexpr PresetSlot flag(PresetFlag left, PresetFlag right) {
    return {PresetSlotKind::Flag, std::uint16_t(left), std::uint16_t(right)};
}
constexpr PresetSlot flag(PresetFlag both) {
    return {PresetSlotKind::Flag, std::uint16_t(both), std::uint16_t(both)};
}
// Items exist only in per-channel form here; Mono, an item in the window, is kept in a flag slot
// instead.
constexpr PresetSlot item(PresetItem left, PresetItem right) {
    return {PresetSlotKind::Item, std::uint16_t(left), std::uint16_t(right)};
}

// These build a row's message rule, and the defaults INT64_MIN and INT64_MAX leave a value
// unbounded. The level's perChannel(1040, 1.0, -100, 0, true) is the only rule with signedValue
// set. The modulation depth's pair(1043, 0, 100) carries the same range as the first two numbers
// of its clean-up rule.
constexpr MessageRule perChannel(std::uint32_t number, double scale = 1.0,
                                 std::int64_t lowest = INT64_MIN, std::int64_t highest = INT64_MAX,
                                 bool signedValue = false) {
    return {MessageShape::PerChannel, number, scale, lowest, highest, signedValue};
}
// A pair rule always keeps scale 1 and is never signed; only its range can be set.
constexpr MessageRule pair(std::uint32_t number, std::int64_t lowest = INT64_MIN,
                           std::int64_t highest = INT64_MAX) {
    return {MessageShape::Pair, number, 1.0, lowest, highest, false};
}
// A single rule never has a range; Duration's single(1034, 0.1) is the only one that also sets a
// scale.
constexpr MessageRule single(std::uint32_t number, double scale = 1.0) {
    return {MessageShape::Single, number, scale, INT64_MIN, INT64_MAX, false};
}

// Gives a slot of kind Extension with both indices 0. Every row from the twin tone standard down
// to the sweep marker uses it, unlike the rows whose slot is left as {}.
constexpr PresetSlot extension() {
    return {PresetSlotKind::Extension, 0, 0};
}

using K = ValueKind;
using F = Field;

// The frequency edits' upper bound is half the sampling rate and the duration's lower bound one
// frame; the model puts those in when it cleans up (see GeneratorModel).
const ParameterRow kRows[] = {
    {F::WaveDevice,
     K::Item,
     {"WaveDevice"},
     {"WaveDevice"},
     {},
     "0",
     {},
     {},
     "output device, 0 the system's default"},
    {F::Duration,
     K::Text,
     {"Duration"},
     {"Duration"},
     text(PresetText::Duration),
     "10",
     CleanupRule{0, 1e100, 10, 1},
     single(1034, 0.1),
     "length of one pass, seconds"},
    {F::Loop,
     K::Check,
     {"Loop"},
     {"Loop"},
     flag(PresetFlag::Loop),
     "0",
     {},
     single(1035),
     "repeat the pass endlessly"},
    {F::Bidirectional,
     K::Check,
     {"BidirectionalLeft", "BidirectionalRight"},
     {"BidirectionalLeft", "BidirectionalRight"},
     flag(PresetFlag::BidirectionalLeft, PresetFlag::BidirectionalRight),
     "0",
     {},
     perChannel(1037),
     "a repeated sweep runs back and forth"},
    {F::Logarithmic,
     K::Check,
     {"LogarithmicLeft", "LogarithmicRight"},
     {"LogarithmicLeft", "LogarithmicRight"},
     flag(PresetFlag::LogarithmicLeft, PresetFlag::LogarithmicRight),
     "1",
     {},
     perChannel(1036),
     "logarithmic sweep; negative polarity of a pulse"},
    {F::CrestFactor,
     K::Item,
     {"PeakRmsL", "PeakRmsR"},
     {"cboCrestFactorL", "cboCrestFactorR"},
     item(PresetItem::PeakRmsL, PresetItem::PeakRmsR),
     nullptr,
     {},
     {},
     "noise crest factor, 0 (1.42:1) to 6 (10:1)"},
    {F::Mono,
     K::Item,
     {"Mono"},
     {"cboChannels"},
     flag(PresetFlag::Mono),
     "0",
     {},
     {},
     "channel mode, 0 mono, 1 stereo"},
    {F::Tick,
     K::Check,
     {"LeftTick", "RightTick"},
     {"Lefttick", "RightTick"},
     flag(PresetFlag::LeftTick, PresetFlag::RightTick),
     nullptr,
     {},
     {},
     "channel on"},
    {F::PhaseOffset,
     K::Text,
     {"PhaseEdit"},
     {"PhaseEdit"},
     text(PresetText::PhaseEdit),
     nullptr,
     CleanupRule{-kUnbounded, kUnbounded, 2, 0},
     single(1039),
     "phase of the right channel relative to the left, degrees"},
    {F::Amplitude,
     K::Text,
     {"AmplitudeLeft", "AmplitudeRight"},
     {"AmplitudeLeft", "AmplitudeRight"},
     text(PresetText::AmplitudeLeft, PresetText::AmplitudeRight),
     nullptr,
     CleanupRule{-100, 0, 2, 0},
     perChannel(1040, 1.0, -100, 0, true),
     "level, dBFS"},
    {F::ModulationOn,
     K::Check,
     {"ModulationOnLeft", "ModulationOnRight"},
     {"ModulationOnLeft", "ModulationOnRight"},
     flag(PresetFlag::ModulationOnLeft, PresetFlag::ModulationOnRight),
     "0",
     {},
     perChannel(1041),
     "amplitude modulation on"},
    {F::ModPeriod,
     K::Text,
     {"ModPeriodLeftEdit", "ModPeriodRightEdit"},
     {"ModPeriodLeftEdit", "ModPeriodRightEdit"},
     text(PresetText::ModPeriodLeft, PresetText::ModPeriodRight),
     "1",
     CleanupRule{-kUnbounded, kUnbounded, 3, 1},
     pair(1042),
     "modulation period, seconds"},
    {F::ModDepth,
     K::Text,
     {"ModDepthLeftEdit", "ModDepthRightEdit"},
     {"ModDepthLeftEdit", "ModDepthRightEdit"},
     text(PresetText::ModDepthLeft, PresetText::ModDepthRight),
     "100",
     CleanupRule{0, 100, 10, 100},
     pair(1043, 0, 100),
     "modulation depth, percent"},
    {F::ModFunction,
     K::Item,
     {"ModFunctionLeft", "ModFunctionRight"},
     {"ModFunctionLeft", "ModFunctionRight"},
     item(PresetItem::ModFunctionLeft, PresetItem::ModFunctionRight),
     "0",
     {},
     pair(1044),
     "modulation function, 0 sine, 1 cosine, 2 square, 3 triangle"},
    {F::ModPhase,
     K::Text,
     {"ModPhaseLeftEdit", "ModPhaseRightEdit"},
     {"ModPhaseLeftEdit", "ModPhaseRightEdit"},
     text(PresetText::ModPhaseLeft, PresetText::ModPhaseRight),
     "0",
     CleanupRule{1e-98, 1e100, 10, 0},
     pair(1045, 0), // the clean-up turns a negative phase into 0: refused instead
     "modulation phase, degrees"},
    {F::WaveForm,
     K::Item,
     {"WaveFormLeft", "WaveFormRight"},
     {"WaveFormLeft", "WaveFormRight"},
     item(PresetItem::WaveFormLeft, PresetItem::WaveFormRight),
     "0",
     {},
     perChannel(1046),
     "wave function: 0 sine, 1 square, 2 triangle, 3 sawtooth, 4 white noise, 5 pink "
     "noise, 6 sine pulse, 7 Dirac pulse, 8 silence, 9 MLS, 10 twin tone, 11 multitone, 12 "
     "periodic white noise, 13 periodic pink noise"},
    {F::Autostart,
     K::Check,
     {"PresetAutoStart"},
     {"PresetRecallAutostart1"},
     {},
     nullptr,
     {},
     {},
     "a recalled memory switches the output on"},
    {F::Constant,
     K::Check,
     {"chkConstantLeft", "chkConstantRight"},
     {"chkConstantLeft", "chkConstantRight"},
     flag(PresetFlag::ConstantLeft, PresetFlag::ConstantRight),
     "1",
     {},
     perChannel(1030),
     "constant frequency (1) or sweep (0)"},
    {F::FInit,
     K::Text,
     {"fInitLeft", "fInitRight"},
     {"fInitLeft", "fInitRight"},
     text(PresetText::fInitLeft, PresetText::fInitRight),
     "1000",
     CleanupRule{0.1, kUnbounded, 10, 1000},
     perChannel(1031, 0.01, 10),
     "frequency, or a sweep's start frequency, Hz"},
    {F::FFinal,
     K::Text,
     {"fFinalLeft", "fFinalRight"},
     {"fFinalLeft", "fFinalRight"},
     text(PresetText::fFinalLeft, PresetText::fFinalRight),
     "10000",
     CleanupRule{0.1, kUnbounded, 10, 1000},
     perChannel(1033, 0.01, 10),
     "end frequency of a sweep, Hz"},
    {F::AsLeft,
     K::Check,
     {"AsLeft"},
     {"chkAsLeft"},
     flag(PresetFlag::AsLeft),
     nullptr,
     {},
     {},
     "the right channel follows the left"},
    // Not in the settings store nor in the memories.
    {F::BarAmplitude,
     K::Item,
     {},
     {"barAmplitudeLeft", "barAmplitudeRight"},
     {},
     "0",
     {},
     {},
     "level track bar, hundredths of a dB below full scale"},
    {F::MlsLength,
     K::Text,
     {},
     {"txtMLSLengthLeft", "txtMLSLengthRight"},
     {},
     nullptr,
     CleanupRule{1, 32, 0, 16},
     {},
     "MLS register length, bits"},
    {F::MlsSeed,
     K::Text,
     {},
     {"txtMLSSeedLeft", "txtMLSSeedRight"},
     {},
     nullptr,
     {},
     {},
     "MLS seed"},
    {F::Sync,
     K::Check,
     {},
     {"chkSync"},
     {},
     nullptr,
     {},
     single(1027),
     "switch on and off together with the other generators"},
    // The twin tone: the standard first, so that the frequencies and the ratio read after it
    // stand as they were stored (a standard's own values agree with them).
    {F::TwinTone,
     K::Item,
     {"TwinToneLeft", "TwinToneRight"},
     {"TwinToneLeft", "TwinToneRight"},
     extension(),
     "0",
     {},
     {},
     "twin tone standard: 0 SMPTE RP120, 1 DIN, 2 CCIF/ITU-R, 3 AES17 difference frequency, "
     "4 AES17 modulation, 5 IEC difference frequency, 6 own"},
    {F::TwinToneF1,
     K::Text,
     {"TwinToneF1Left", "TwinToneF1Right"},
     {"TwinToneF1Left", "TwinToneF1Right"},
     extension(),
     "60",
     CleanupRule{0.1, kUnbounded, 10, 60},
     {},
     "twin tone's first frequency, Hz"},
    {F::TwinToneF2,
     K::Text,
     {"TwinToneF2Left", "TwinToneF2Right"},
     {"TwinToneF2Left", "TwinToneF2Right"},
     extension(),
     "7000",
     CleanupRule{0.1, kUnbounded, 10, 7000},
     {},
     "twin tone's second frequency, Hz"},
    {F::TwinToneRatio,
     K::Text,
     {"TwinToneRatioLeft", "TwinToneRatioRight"},
     {"TwinToneRatioLeft", "TwinToneRatioRight"},
     extension(),
     "4",
     CleanupRule{0, 1000, 4, 1},
     {},
     "twin tone's amplitude ratio r:1 of the first tone to the second (the peaks add up to "
     "the level)"},
    {F::BandLimited,
     K::Check,
     {"BandLimitedLeft", "BandLimitedRight"},
     {"BandLimitedLeft", "BandLimitedRight"},
     extension(),
     "0",
     {},
     {},
     "square, triangle and sawtooth band-limited: their harmonics below half the sampling "
     "rate, the peak at the level"},
    // The multitone and the periodic noises; their band is the start and end frequency.
    {F::TonesPerOctave,
     K::Text,
     {"TonesPerOctaveLeft", "TonesPerOctaveRight"},
     {"TonesPerOctaveLeft", "TonesPerOctaveRight"},
     extension(),
     "3",
     CleanupRule{0, 48, 2, 3},
     {},
     "multitone's tones per octave (base ten, 3: the third-octave centres); 0 puts them on "
     "the multiples of the start frequency"},
    {F::PeriodLength,
     K::Text,
     {"PeriodLengthLeft", "PeriodLengthRight"},
     {"PeriodLengthLeft", "PeriodLengthRight"},
     extension(),
     "16384",
     CleanupRule{4096, 1048576, 0, 16384},
     {},
     "period N of the multitone and the periodic noises, samples: a power of two, 4096 to "
     "1048576 (every component on a bin of an FFT of length N)"},
    {F::MultitoneSlope,
     K::Item,
     {"MultitoneSlopeLeft", "MultitoneSlopeRight"},
     {"MultitoneSlopeLeft", "MultitoneSlopeRight"},
     extension(),
     "0",
     {},
     {},
     "multitone's levels: 0 equal, 1 falling 3 dB per octave"},
    {F::ExcludeProducts,
     K::Check,
     {"ExcludeProductsLeft", "ExcludeProductsRight"},
     {"ExcludeProductsLeft", "ExcludeProductsRight"},
     extension(),
     "0",
     {},
     {},
     "multitone without the tones on which a 2nd- or 3rd-order product of two others falls"},
    {F::Dither,
     K::Item,
     {"Dither"},
     {"Dither"},
     extension(),
     "0",
     {},
     {},
     "dither of the output word: 0 off, 1 TPDF, 2 TPDF high-pass"},
    {F::DitherBits,
     K::Text,
     {"DitherBits"},
     {"DitherBits"},
     extension(),
     "16",
     CleanupRule{16, 24, 0, 16},
     {},
     "word the dither is for, 16 or 24 bits (16 inside a 24-bit output gives 16-bit samples)"},
    {F::DitherSeed,
     K::Text,
     {"DitherSeed"},
     {"DitherSeed"},
     extension(),
     "1",
     CleanupRule{0, 4294967295.0, 0, 1},
     {},
     "seed of the dither's random numbers, 0 to 4294967295"},
    {F::LevelUnit,
     K::Item,
     {"LevelUnitLeft", "LevelUnitRight"},
     {"cboLevelUnitLeft", "cboLevelUnitRight"},
     extension(),
     "0",
     {},
     {},
     "unit the level field shows: 0 dBFS, 1 dBu, 2 dBV, 3 V rms, 4 mV rms, 5 V peak-to-peak "
     "(the level itself stays in dBFS)"},
    // A sweep for measurements: synchronised, faded, with silence around it and a marker.
    {F::SyncSweep,
     K::Check,
     {"SyncSweepLeft", "SyncSweepRight"},
     {"SyncSweepLeft", "SyncSweepRight"},
     extension(),
     "0",
     {},
     {},
     "logarithmic sweep synchronised: L = round(f1 T / ln(f2 / f1)) / f1, its length L ln(f2 / "
     "f1), so its harmonics keep their phase (an upward sweep)"},
    {F::SweepFadeIn,
     K::Text,
     {"SweepFadeIn"},
     {"SweepFadeIn"},
     extension(),
     "0",
     CleanupRule{0, 3600000, 3, 0},
     {},
     "half-Hann fade at a sweep's start, ms"},
    {F::SweepFadeOut,
     K::Text,
     {"SweepFadeOut"},
     {"SweepFadeOut"},
     extension(),
     "0",
     CleanupRule{0, 3600000, 3, 0},
     {},
     "half-Hann fade at a sweep's end, ms"},
    {F::SweepSilenceBefore,
     K::Text,
     {"SweepSilenceBefore"},
     {"SweepSilenceBefore"},
     extension(),
     "0",
     CleanupRule{0, 3600000, 3, 0},
     {},
     "silence before a sweep, ms"},
    {F::SweepSilenceAfter,
     K::Text,
     {"SweepSilenceAfter"},
     {"SweepSilenceAfter"},
     extension(),
     "0",
     CleanupRule{0, 3600000, 3, 0},
     {},
     "silence after a sweep, ms"},
    {F::SweepMarker,
     K::Item,
     {"SweepMarker"},
     {"SweepMarker"},
     extension(),
     "0",
     {},
     {},
     "timing marker of a sweep: 0 off, 1 click before the sweep, 2 chirp before the sweep, 3 "
     "click on the right channel at the sweep's start, 4 chirp there"},
};

// Compares character by character after std::tolower, so it folds only what the C locale in force
// folds. The size check comes first, so std::equal never reads past b. The cast to unsigned char
// keeps a negative char, which would be undefined there, out of std::tolower.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Returns the rows in the order written, which allParams and paramByStoredName follow.
std::span<const ParameterRow> parameterTable() {
    return kRows;
}

// The index is built once, on the first call, as an array indexed by the field's number; the
// static initialisation runs once even with several threads. Each Field below kFieldCount must
// have a row here. If two rows named the same field, the later one would win.
const ParameterRow& parameterRow(Field field) {
    static const auto byField = [] {
        std::array<const ParameterRow*, kFieldCount> rows{};
        for (const ParameterRow& row : kRows)
            rows[std::size_t(row.field)] = &row;
        return rows;
    }();
    return *byField[std::size_t(field)];
}

// Channel fields pick their name by channel; every other field takes the first entry, whatever
// channel the Param holds. A row without a stored name, such as BarAmplitude, MlsLength, MlsSeed
// or Sync, gives the empty string.
std::string storedName(Param param) {
    const ParameterRow& row = parameterRow(param.field);
    const char* name = row.storedName[isChannelField(param.field) ? index(param.channel) : 0];
    return name ? name : "";
}

// Falls back to the read-back name when there is no stored name, so BarAmplitude on the right
// gives "barAmplitudeRight". Where both names exist the stored one wins, so the left Tick is
// "LeftTick", not "Lefttick".
std::string parameterName(Param param) {
    if (std::string name = storedName(param); !name.empty())
        return name;
    return parameterRow(param.field)
        .readBackName[isChannelField(param.field) ? index(param.channel) : 0];
}

// Built once: each channel field gives a Left then a Right Param, and every other field gives one
// Param holding only the field, all in table order.
std::span<const Param> allParams() {
    static const std::vector<Param> params = [] {
        std::vector<Param> all;
        for (const ParameterRow& row : kRows) {
            if (isChannelField(row.field)) {
                all.push_back({row.field, Channel::Left});
                all.push_back({row.field, Channel::Right});
            } else {
                all.push_back({row.field});
            }
        }
        return all;
    }();
    return params;
}

// Searches allParams in order, trying the stored name and then the read-back name of the Param's
// side, ignoring case. The first match returns and null names are skipped. "cbochannels" finds
// Mono by its read-back name, and "LEFTTICK" finds the left Tick by its stored name. Text that
// matches no name, the empty string included, gives nothing.
std::optional<Param> paramByStoredName(std::string_view name) {
    for (const Param& param : allParams()) {
        const ParameterRow& row = parameterRow(param.field);
        const int side = isChannelField(param.field) ? index(param.channel) : 0;
        for (const char* candidate : {row.storedName[side], row.readBackName[side]}) {
            if (candidate && equalsIgnoringCase(candidate, name))
                return param;
        }
    }
    return std::nullopt;
}

} // namespace quelmar
