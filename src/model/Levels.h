#pragma once
// Levels in volts. A calibration states the rms voltage a full-scale sine produces at the output
// (the "full-scale voltage" Vfs); a channel's level is set as a peak level in dBFS, so its peak
// voltage is Vfs * sqrt(2) * 10^(dBFS / 20) and its rms voltage that peak divided by the wave's
// crest factor (peak to rms).

#include <optional>
#include <string_view>

namespace quelmar {

// In the order of the window's unit list; the stored unit of a level field is its number.
enum class LevelUnit { DbFs, DbU, DbV, VoltsRms, MilliVoltsRms, VoltsPeakToPeak };
inline constexpr int kLevelUnitItems = int(LevelUnit::VoltsPeakToPeak) + 1;
inline constexpr double kDbuReferenceVolts = 0.7745966692414834; // sqrt(0.6): 1 mW into 600 ohm

// Peak to rms of a wave function at full level (the noises by their crest-factor item); nothing
// for the pulses, whose rms depends on their rate, and for silence. The functions below take
// the channel's own crest factor where its values fix one the wave function alone does not
// (GeneratorModel::crestFactorOf: the twin tone's, a period's, a band-limited tone's); without
// it they use this one.
std::optional<double> crestFactor(int waveForm, int crestFactorItem);
// Whether the wave swings both ways, so its peak-to-peak voltage is twice its peak.
bool swingsBothWays(int waveForm);

// Whether the unit needs a calibration in volts (all but dBFS) and the wave's crest factor (all
// but dBFS and V peak-to-peak).
bool needsCrestFactor(LevelUnit unit);

// The level `dbfs` in `unit`; nothing when the unit needs a crest factor the wave has none of, and
// for silence and the Dirac pulse (always full scale) in any unit but dBFS.
std::optional<double> levelIn(LevelUnit unit, double dbfs, double fullScaleVolts, int waveForm,
                              int crestFactorItem, std::optional<double> ownCrest = {});
// The peak level in dBFS that gives `value` in `unit`; nothing as above, or for a voltage of 0
// or less.
std::optional<double> dbfsFrom(LevelUnit unit, double value, double fullScaleVolts, int waveForm,
                               int crestFactorItem, std::optional<double> ownCrest = {});
// The full-scale voltage from a meter's rms reading of the wave playing at `dbfs`.
std::optional<double> fullScaleFromReading(double readingVoltsRms, double dbfs, int waveForm,
                                           int crestFactorItem,
                                           std::optional<double> ownCrest = {});

// A level typed with its unit ("775 mV", "0 dBu", "-10dBV", "1.5 Vpp", "0,5 V", "-6 dBFS"; case
// and spaces ignored, "," or "." as decimal mark; "Vss" is Vpp and "V eff" V rms, as German
// meters write them); nothing for a plain number, which is in the field's own unit, and for any
// other text. Volts and millivolts are rms values.
struct TypedLevel {
    double value; // in the unit, millivolts already turned into volts
    LevelUnit unit;
};
std::optional<TypedLevel> parseTypedLevel(std::string_view text, char decimalSeparator);

// The rms voltage of a sine given in any unit but dBFS (a meter's reading, an interface's
// published full-scale level such as "+24 dBu"); nothing for dBFS and for no voltage above 0.
std::optional<double> sineVoltsRms(const TypedLevel& level);

// The rms level in dBFS of a wave at a peak level of `dbfs` (a full-scale sine: -3.01 dBFS).
std::optional<double> rmsDbfs(double dbfs, int waveForm, int crestFactorItem,
                              std::optional<double> ownCrest = {});

} // namespace quelmar
