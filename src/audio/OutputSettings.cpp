#include "audio/OutputSettings.h"

#include <QCoreApplication>

#include "storage/SettingsKey.h"
#include "synthesis/Numbers.h"

#include <cmath>
#include <optional>
#include <QLocale>

namespace {

template <std::size_t N> int itemValue(const std::array<int, N>& items, int index) {
    return index >= 0 && index < static_cast<int>(N) ? items[static_cast<std::size_t>(index)] : 0;
}

// Each read stores its value and tells whether it could be read: an index must select an item of
// its list of `count` items.
bool readIndex(const SettingsKey& key, const char* name, std::size_t count, int& index) {
    const std::optional<int> value = key.readInteger(QLatin1String(name));
    if (!value || *value < 0 || *value >= static_cast<int>(count))
        return false;
    index = *value;
    return true;
}

bool readBoolean(const SettingsKey& key, const char* name, bool& flag) {
    const std::optional<bool> value = key.readBoolean(QLatin1String(name));
    if (value)
        flag = *value;
    return value.has_value();
}

bool readString(const SettingsKey& key, const char* name, QString& text) {
    const std::optional<QString> value = key.readString(QLatin1String(name));
    if (value)
        text = *value;
    return value.has_value();
}

// Reads the values in their order, stopping at the first one that cannot be read.
bool readStoredValues(const SettingsKey& key, OutputSettings& s) {
    return readIndex(key, "Fs", OutputSettings::SamplingRates.size(), s.fsIndex) &&
           readIndex(key, "Buffers", OutputSettings::BufferCounts.size(), s.buffersIndex) &&
           readIndex(key, "Quant", OutputSettings::Quantisations.size(), s.quantIndex) &&
           readIndex(key, "BufferSize", OutputSettings::BufferSizes.size(), s.bufferSizeIndex) &&
           readBoolean(key, "DisableSS", s.disableScreenSaver) &&
           readString(key, "txtCorrectionFactor", s.correctionText) &&
           readIndex(key, "cboCorrectionUnits", OutputSettings::correctionUnitTexts().size(),
                     s.correctionUnitIndex) &&
           readString(key, "txtPort", s.port);
}

// The names the record is stored under, in the order they are read.
const char* const StoredNames[] = {"Fs",
                                   "Buffers",
                                   "Quant",
                                   "BufferSize",
                                   "DisableSS",
                                   "txtCorrectionFactor",
                                   "cboCorrectionUnits",
                                   "txtPort"};

bool storesAnyOutputSetting(const SettingsKey& key) {
    for (const char* name : StoredNames) {
        if (key.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

// A store that never held output settings (a first start) takes the CD rate the generator window
// starts with; a store whose values are damaged takes the historic 11025 Hz.
constexpr int FirstStartFsIndex = 3;   // 44100 Hz
constexpr int DamagedStoreFsIndex = 1; // 11025 Hz

} // namespace

int OutputSettings::samplingRate() const {
    return itemValue(SamplingRates, fsIndex);
}
int OutputSettings::quantisation() const {
    return itemValue(Quantisations, quantIndex);
}
QStringList OutputSettings::quantisationTexts() {
    QStringList texts;
    for (int bits : Quantisations)
        texts << (bits == 32 ? QCoreApplication::translate("OutputSettings", "32 Gleitkomma")
                             : QString::number(bits));
    return texts;
}
int OutputSettings::bufferSize() const {
    return itemValue(BufferSizes, bufferSizeIndex);
}
int OutputSettings::bufferCount() const {
    return itemValue(BufferCounts, buffersIndex);
}

quelmar::CorrectionUnit OutputSettings::correctionUnit() const {
    return correctionUnitIndex == 1 ? quelmar::CorrectionUnit::Cent
                                    : quelmar::CorrectionUnit::Percent;
}

OutputSettings loadOutputSettings(const SettingsKey& key) {
    OutputSettings s;
    const bool firstStart = !storesAnyOutputSetting(key);
    if (!readStoredValues(key, s)) {
        s.fsIndex = firstStart ? FirstStartFsIndex : DamagedStoreFsIndex;
        s.buffersIndex = 2;
        s.bufferSizeIndex = 2;
        s.correctionText = QStringLiteral("0");
        s.port = QStringLiteral("1193");
    }
    if (s.quantIndex < 0)
        s.quantIndex = 0;
    // Stored apart from the record's historic values: a store without it has it off.
    s.remoteControl = key.readBoolean(QStringLiteral("RemoteControl")).value_or(false);
    if (!updateCorrectionFactor(s.correctionText, s.correctionUnit(), s.c)) {
        s.correctionText = QStringLiteral("0");
        s.c = 1.0;
    }
    s.fs = s.samplingRate();
    return s;
}

void storeOutputSettings(const OutputSettings& s, SettingsKey& key) {
    key.writeInteger(QStringLiteral("Fs"), s.fsIndex);
    key.writeInteger(QStringLiteral("Buffers"), s.buffersIndex);
    key.writeInteger(QStringLiteral("Quant"), s.quantIndex);
    key.writeInteger(QStringLiteral("BufferSize"), s.bufferSizeIndex);
    key.writeBoolean(QStringLiteral("DisableSS"), s.disableScreenSaver);
    key.writeString(QStringLiteral("txtCorrectionFactor"), s.correctionText);
    key.writeInteger(QStringLiteral("cboCorrectionUnits"), s.correctionUnitIndex);
    key.writeString(QStringLiteral("txtPort"), s.port);
    key.writeBoolean(QStringLiteral("RemoteControl"), s.remoteControl);
}

bool updateCorrectionFactor(const QString& text, quelmar::CorrectionUnit unit, double& c) {
    using Kind = quelmar::CorrectionReading::Kind;
    const auto reading =
        quelmar::ReadCorrectionFactor(text.toStdString(), unit, userDecimalSeparator());
    switch (reading.kind) {
    case Kind::KeepCurrent:
        return true;
    case Kind::Unreadable:
        return false;
    case Kind::Factor:
        c = reading.factor;
        return true;
    }
    return false;
}

QString samplingRateCaption(int fs) {
    const std::string kilohertz = quelmar::FloatToGeneralText(fs / 1000.0, userDecimalSeparator());
    return QStringLiteral("fs=") + QString::fromStdString(kilohertz) + QStringLiteral("kHz");
}

bool correctionInForce(const QString& correctionText) {
    return correctionText != QStringLiteral("0");
}

QString correctionAlertCaption(const QString& correctionText, quelmar::CorrectionUnit unit) {
    return QCoreApplication::translate("OutputSettings", "Frequenzkorrektur aktiv: ") +
           correctionText +
           (unit == quelmar::CorrectionUnit::Percent ? QStringLiteral(" %")
                                                     : QStringLiteral(" cent"));
}

int frequencySliderMaximum(int fs) {
    const int quarter = fs / 4;
    return quarter > 0 ? quelmar::Round(1000.0 * std::log10(quarter)) : 0;
}

char userDecimalSeparator() {
    const QString separator = QLocale().decimalPoint();
    const char mark = separator.isEmpty() ? '.' : separator.at(0).toLatin1();
    return mark ? mark : '.';
}
