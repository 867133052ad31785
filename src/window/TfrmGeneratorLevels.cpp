// Levels in volts in the generator window: a level typed with its unit, and the rms level beside
// the peak level that the field sets. The model keeps the level in dBFS as always; the volts come
// from the calibration of the output device, channel and sampling rate in use.
#include "window/TfrmGenerator.h"

#include "model/Levels.h"
#include "storage/LevelCalibration.h"
#include "storage/ResourceText.h"
#include "synthesis/Numbers.h"
#include "widgets/DialogService.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

using quelmar::Field;
using quelmar::LevelUnit;
using quelmar::Param;

namespace {

std::optional<double> fullScaleVoltsInUse(const TfrmGenerator& generator, Channel channel) {
    return storedFullScaleVolts(generator.WaveDevice->currentText(), channel,
                                generator.currentOutputSettings().samplingRate());
}

} // namespace

void TfrmGenerator::levelExit(Channel channel) {
    const Param param{Field::Amplitude, channel};
    const char separator = decimalSeparator(model_.decimalSeparator());
    const auto typed = quelmar::parseTypedLevel(model_.value(param).text, separator);
    if (typed) {
        std::optional<double> dbfs;
        QString problem;
        if (typed->unit == LevelUnit::DbFs) {
            dbfs = typed->value;
        } else if (const auto fullScale = fullScaleVoltsInUse(*this, channel)) {
            const quelmar::ChannelValues& values = model_.channel(channel);
            dbfs = quelmar::dbfsFrom(typed->unit, typed->value, *fullScale, values.waveForm,
                                     values.crestFactor);
            if (!dbfs)
                problem = tr("Diese Kurvenform hat keinen eigenen Effektivwert: ihr Pegel gilt "
                             "in dBFS oder Vss.");
        } else {
            problem = tr("Für dieses Ausgabegerät, diesen Kanal und diese Abtastrate ist keine "
                         "Kalibrierung in Volt gespeichert, der Pegel gilt nur in dBFS. Wie man "
                         "kalibriert, steht in der Hilfe unter \"Pegel in Volt\".");
        }
        if (dbfs) {
            // Held in hundredths of a dB, as the field's clean-up keeps it.
            *dbfs = std::round(*dbfs * 100) / 100;
            if (*dbfs > 0 || *dbfs < -100) {
                problem =
                    tr("Dieser Pegel wäre %1 dBFS; möglich sind -100 bis 0 dBFS.")
                        .arg(QString::fromStdString(quelmar::FloatToGeneralText(*dbfs, separator)));
                dbfs.reset();
            }
        }
        // A level that cannot be had goes back to the one in force, never to another one.
        const double level = dbfs ? *dbfs : model_.channel(channel).barAmplitude * -0.01;
        model_.setText(param, quelmar::FloatToGeneralText(level, separator));
        if (!problem.isEmpty())
            dialogs().information(resText(ResId::ProductName), problem);
    }
    model_.exit(param);
}

void TfrmGenerator::showRmsLevel(Channel channel) {
    ChannelPanel& p = panel(channel);
    const quelmar::ChannelValues& values = model_.channel(channel);
    const char separator = decimalSeparator(model_.decimalSeparator());
    const auto peak = quelmar::IntlStrToFloat(values.amplitude, separator);
    const auto rms =
        peak ? quelmar::rmsDbfs(*peak, values.waveForm, values.crestFactor) : std::nullopt;
    if (!rms) {
        p.rms->clear();
        return;
    }
    const auto shown = [separator](double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return QString::fromStdString(
            quelmar::FloatToGeneralText(std::round(value * scale) / scale, separator));
    };
    QString text = tr("eff. %1 dBFS").arg(shown(*rms, 2));
    if (const auto fullScale = fullScaleVoltsInUse(*this, channel)) {
        const auto volts = quelmar::levelIn(LevelUnit::VoltsRms, *peak, *fullScale, values.waveForm,
                                            values.crestFactor);
        if (volts)
            text += QLatin1Char('\n') + (*volts < 1 ? tr("%1 mV").arg(shown(*volts * 1000, 1))
                                                    : tr("%1 V").arg(shown(*volts, 3)));
    }
    p.rms->setText(text);
}
