#include "storage/LevelCalibration.h"

#include "storage/SettingsKey.h"

#include <cmath>

namespace {

// One value name per device, channel and rate. A device's name may hold any character; those
// that the store reads as a group separator are replaced.
QString valueName(const QString& device, quelmar::Channel channel, int samplingRate) {
    QString name = device;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("Calibration/%1 %2 %3")
        .arg(name, channel == quelmar::Channel::Left ? QStringLiteral("L") : QStringLiteral("R"))
        .arg(samplingRate);
}

} // namespace

std::optional<double> storedFullScaleVolts(const QString& device, quelmar::Channel channel,
                                           int samplingRate) {
    const SettingsKey key;
    const auto text = key.readString(valueName(device, channel, samplingRate));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double volts = text->toDouble(&ok);
    if (!ok || !(volts > 0) || !std::isfinite(volts))
        return std::nullopt;
    return volts;
}

bool storeFullScaleVolts(const QString& device, quelmar::Channel channel, int samplingRate,
                         double volts, QString& problem) {
    SettingsKey key;
    key.writeString(valueName(device, channel, samplingRate), QString::number(volts, 'g', 15));
    if (key.commit())
        return true;
    problem = key.errorText();
    return false;
}
