/*
 * Turns a channel's peak level in dBFS into the level field's other units and back, and reads
 * levels typed with a unit. Each voltage goes through the peak voltage Vfs * sqrt(2) * 10^(dBFS /
 * 20). Rms units then divide that peak by a crest factor: the caller's ownCrest when given,
 * crestFactor's otherwise. levelIn and dbfsFrom invert each other for the same unit, wave and
 * calibration, and fullScaleFromReading solves the same relation for Vfs. parseTypedLevel and
 * sineVoltsRms turn a typed meter reading into rms volts.
 */
#include "model/Levels.h"

#include "synthesis/Numbers.h"
#include "synthesis/SynthesisTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace quelmar {

namespace {

// The noise crest-factor list's ratios, in list order ("1.42:1" ... "10:1").
constexpr std::array kNoiseCrestFactors = {1.42, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0};

// At 0 dBFS and Vfs 1 V the peak is 1.414 V; at -20 dBFS it is a tenth of that, 0.1414 V.
double peakVolts(double dbfs, double fullScaleVolts) {
    return fullScaleVolts * std::sqrt(2.0) * std::pow(10.0, dbfs / 20.0);
}

} // namespace

// Square and MLS sit at plus or minus the peak, so their peak equals their rms. A noise's ratio is
// picked by its item, and an item outside 0 to 6 gives nothing. Every other wave number, and any
// number outside the enum, falls to the default and gives nothing, so callers need ownCrest for
// those.
std::optional<double> crestFactor(int waveForm, int crestFactorItem) {
    switch (WaveFunction(waveForm)) {
    case WaveFunction::Sine:
        return std::sqrt(2.0);
    case WaveFunction::Square:
    case WaveFunction::Mls:
        return 1.0;
    case WaveFunction::Triangular:
    case WaveFunction::Sawtooth:
        return std::sqrt(3.0);
    case WaveFunction::WhiteNoise:
    case WaveFunction::PinkNoise:
        if (crestFactorItem >= 0 && crestFactorItem < int(kNoiseCrestFactors.size()))
            return kNoiseCrestFactors[std::size_t(crestFactorItem)];
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool swingsBothWays(int waveForm) {
    // A sine pulse is one half-wave, a Dirac pulse one sample: both go one way only.
    return WaveFunction(waveForm) != WaveFunction::SinePulse &&
           WaveFunction(waveForm) != WaveFunction::DiracPulse;
}

namespace {

// Silence has no voltage, and the Dirac pulse is always one full-scale sample whatever the level
// says: neither has a level in volts.
bool hasLevelInVolts(int waveForm) {
    return WaveFunction(waveForm) != WaveFunction::Silence &&
           WaveFunction(waveForm) != WaveFunction::DiracPulse;
}

} // namespace

bool needsCrestFactor(LevelUnit unit) {
    return unit != LevelUnit::DbFs && unit != LevelUnit::VoltsPeakToPeak;
}

std::optional<double> levelIn(LevelUnit unit, double dbfs, double fullScaleVolts, int waveForm,
                              int crestFactorItem, std::optional<double> ownCrest) {
    if (unit == LevelUnit::DbFs)
        return dbfs;
    if (!hasLevelInVolts(waveForm))
        return std::nullopt;
    const double peak = peakVolts(dbfs, fullScaleVolts);
    if (unit == LevelUnit::VoltsPeakToPeak)
        return swingsBothWays(waveForm) ? 2 * peak : peak;
    const auto crest = ownCrest ? ownCrest : crestFactor(waveForm, crestFactorItem);
    if (!crest)
        return std::nullopt;
    const double rms = peak / *crest;
    switch (unit) {
    case LevelUnit::VoltsRms:
        return rms;
    case LevelUnit::MilliVoltsRms:
        return rms * 1000;
    case LevelUnit::DbU:
        return 20 * std::log10(rms / kDbuReferenceVolts);
    case LevelUnit::DbV:
        return 20 * std::log10(rms);
    default:
        return std::nullopt;
    }
}

// Runs levelIn's steps backwards. Example with Vfs 1 V, a sine and 0 dBu: rms 0.7746 V, peak
// 1.0954 V, and 20 log10(1.0954 / 1.4142) = -2.22 dBFS.
std::optional<double> dbfsFrom(LevelUnit unit, double value, double fullScaleVolts, int waveForm,
                               int crestFactorItem, std::optional<double> ownCrest) {
    if (unit == LevelUnit::DbFs)
        return value;
    // Written as !(x > 0) so that a NaN calibration is refused as well; it also keeps the final
    // division off zero.
    if (!(fullScaleVolts > 0) || !hasLevelInVolts(waveForm))
        return std::nullopt;
    double peak = 0;
    if (unit == LevelUnit::VoltsPeakToPeak) {
        peak = swingsBothWays(waveForm) ? value / 2 : value;
    } else {
        const auto crest = ownCrest ? ownCrest : crestFactor(waveForm, crestFactorItem);
        if (!crest)
            return std::nullopt;
        double rms = value;
        if (unit == LevelUnit::DbU)
            rms = kDbuReferenceVolts * std::pow(10.0, value / 20);
        else if (unit == LevelUnit::DbV)
            rms = std::pow(10.0, value / 20);
        else if (unit == LevelUnit::MilliVoltsRms)
            rms = value / 1000;
        peak = rms * *crest;
    }
    // Zero, negative, infinite or NaN peaks, such as 0 Vpp, have no logarithm and give nothing.
    if (!(peak > 0) || !std::isfinite(peak))
        return std::nullopt;
    return 20 * std::log10(peak / (fullScaleVolts * std::sqrt(2.0)));
}

// Solves reading = Vfs * sqrt(2) * 10^(dbfs / 20) / crest for Vfs. A sine read at 0.5 V rms while
// playing at -6.02 dBFS gives 0.5 * 1.414 / (1.414 * 0.5) = 1 V.
std::optional<double> fullScaleFromReading(double readingVoltsRms, double dbfs, int waveForm,
                                           int crestFactorItem, std::optional<double> ownCrest) {
    const auto crest = ownCrest ? ownCrest : crestFactor(waveForm, crestFactorItem);
    if (!crest || !(readingVoltsRms > 0) || !std::isfinite(readingVoltsRms))
        return std::nullopt;
    return readingVoltsRms * *crest / (std::sqrt(2.0) * std::pow(10.0, dbfs / 20.0));
}

// Only spaces are dropped, and the rest is lowercased. The first table word that ends the text
// decides the unit, and what stands before that word must be a number. "775 mV" becomes "775mv",
// matches "mv" and gives 0.775 with LevelUnit::VoltsRms, since the millivolt words carry a factor
// rather than a unit of their own.
std::optional<TypedLevel> parseTypedLevel(std::string_view text, char decimalSeparator) {
    std::string lower;
    for (char c : text) {
        if (c != ' ')
            lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Unit {
        const char* word;
        LevelUnit unit;
        double factor;
    };
    // Longer words first, so "dbfs" is not read as a number followed by "fs".
    static const Unit units[] = {
        {"dbfs", LevelUnit::DbFs, 1},
        {"dbu", LevelUnit::DbU, 1},
        {"dbv", LevelUnit::DbV, 1},
        {"mveff", LevelUnit::VoltsRms, 1e-3},
        {"mvrms", LevelUnit::VoltsRms, 1e-3},
        {"veff", LevelUnit::VoltsRms, 1},
        {"vrms", LevelUnit::VoltsRms, 1},
        {"vpp", LevelUnit::VoltsPeakToPeak, 1},
        {"vss", LevelUnit::VoltsPeakToPeak, 1},
        {"mv", LevelUnit::VoltsRms, 1e-3},
        {"v", LevelUnit::VoltsRms, 1},
    };
    for (const Unit& unit : units) {
        const std::string_view word = unit.word;
        if (lower.size() <= word.size() ||
            lower.compare(lower.size() - word.size(), word.size(), word) != 0)
            continue;
        const std::string number = lower.substr(0, lower.size() - word.size());
        const auto value = IntlStrToFloat(number, decimalSeparator);
        // The first matching word is final: if the text before it is no finite number, no shorter
        // word is tried.
        if (!value || !std::isfinite(*value))
            return std::nullopt;
        return TypedLevel{*value * unit.factor, unit.unit};
    }
    return std::nullopt;
}

// V peak-to-peak divides by 2 sqrt(2), half the swing over a sine's crest factor. "+24 dBu" gives
// 0.7746 * 10^1.2 = 12.28 V.
std::optional<double> sineVoltsRms(const TypedLevel& level) {
    double volts = level.value;
    switch (level.unit) {
    case LevelUnit::DbFs:
        return std::nullopt;
    case LevelUnit::DbU:
        volts = kDbuReferenceVolts * std::pow(10.0, level.value / 20);
        break;
    case LevelUnit::DbV:
        volts = std::pow(10.0, level.value / 20);
        break;
    case LevelUnit::VoltsRms:
        break;
    case LevelUnit::MilliVoltsRms:
        volts = level.value / 1000;
        break;
    case LevelUnit::VoltsPeakToPeak:
        volts = level.value / (2 * std::sqrt(2.0));
        break;
    }
    if (!(volts > 0) || !std::isfinite(volts))
        return std::nullopt;
    return volts;
}

// A square at 0 dBFS stays at 0 dBFS rms, while a sine drops by 20 log10(sqrt 2) = 3.01 dB.
std::optional<double> rmsDbfs(double dbfs, int waveForm, int crestFactorItem,
                              std::optional<double> ownCrest) {
    const auto crest = ownCrest ? ownCrest : crestFactor(waveForm, crestFactorItem);
    if (!crest)
        return std::nullopt;
    return dbfs - 20 * std::log10(*crest);
}

} // namespace quelmar
