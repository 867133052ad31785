// Levels in volts in the generator window: the unit list beside each level field, a level typed
// with its unit, the rms level beside the peak level that the field sets, and the calibration
// tone. The model keeps the level in dBFS as always; the volts come from the calibration of the
// output device, channel and sampling rate in use. A unit that needs a calibration or a crest
// factor the channel has not got is greyed in the list with the reason, and the field shows dBFS.
#include "window/TfrmGenerator.h"

#include "model/Levels.h"
#include "storage/LevelCalibration.h"
#include "storage/ResourceText.h"
#include "synthesis/Numbers.h"
#include "widgets/DialogService.h"
#include "window/GeneratorMessages.h"
#include "window/TfrmCalibration.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStandardItemModel>

#include <cmath>

using quelmar::Field;
using quelmar::LevelUnit;
using quelmar::Param;

namespace {

// The unit list's captions, in LevelUnit order.
const char* const kUnitCaptions[quelmar::kLevelUnitItems] = {
    QT_TRANSLATE_NOOP("TfrmGenerator", "dBFS"),   QT_TRANSLATE_NOOP("TfrmGenerator", "dBu"),
    QT_TRANSLATE_NOOP("TfrmGenerator", "dBV"),    QT_TRANSLATE_NOOP("TfrmGenerator", "V eff"),
    QT_TRANSLATE_NOOP("TfrmGenerator", "mV eff"), QT_TRANSLATE_NOOP("TfrmGenerator", "Vss"),
};

// These three units are rounded to a hundredth; the volt units get three significant digits.
bool isDecibels(LevelUnit unit) {
    return unit == LevelUnit::DbFs || unit == LevelUnit::DbU || unit == LevelUnit::DbV;
}

// Decibels to a hundredth, as the level field keeps dBFS; volts to three significant digits,
// which is what a level held to a hundredth of a dB can tell.
double shownFigure(double value, LevelUnit unit) {
    // Zero stays 0 for the volt units, because log10 of 0 would have no finite value.
    double rounded = 0;
    if (isDecibels(unit)) {
        rounded = std::round(value * 100) / 100;
    } else if (value != 0) {
        // The scale keeps three significant digits. For 12.345, floor(log10) is 1, the scale is
        // 10, and the result is 12.3. For 0.012345, floor(log10) is -2, the scale is 10000, and
        // the result is 0.0123.
        const double scale = std::pow(10.0, 2 - std::floor(std::log10(std::fabs(value))));
        rounded = std::round(value * scale) / scale;
    }
    // A tiny negative such as -0.004 dB rounds to -0, which compares equal to 0 and is returned as
    // +0.
    return rounded == 0 ? 0.0 : rounded; // never "-0"
}

} // namespace

// The calibration is looked up by the device name the list shows, the channel and the current
// sampling rate. The result is empty when none is stored for that combination.
std::optional<double> TfrmGenerator::fullScaleVoltsInUse(Channel channel) const {
    return storedFullScaleVolts(WaveDevice->currentText(), channel,
                                currentOutputSettings().samplingRate());
}

// On failure, problem carries the reason and the shown levels are left as they were; on success
// every channel's shown level and rms follow the new calibration.
bool TfrmGenerator::storeFullScaleVoltsInUse(Channel channel, double volts, QString& problem) {
    if (!storeFullScaleVolts(WaveDevice->currentText(), channel,
                             currentOutputSettings().samplingRate(), volts, problem))
        return false;
    calibrationInUseChanged();
    return true;
}

// An empty string means the unit can be used; otherwise the string is the reason shown as a tip.
// The checks run in a fixed order: dBFS always works, then the calibration, silence, the Dirac
// pulse, and finally a trial conversion.
QString TfrmGenerator::levelUnitUnavailable(Channel channel, LevelUnit unit) const {
    if (unit == LevelUnit::DbFs)
        return {};
    if (!fullScaleVoltsInUse(channel))
        return tr("Für dieses Ausgabegerät, diesen Kanal und diese Abtastrate ist keine "
                  "Kalibrierung in Volt gespeichert, der Pegel gilt nur in dBFS. Kalibrieren: "
                  "Optionen > Pegel in Volt kalibrieren.");
    const quelmar::ChannelValues& values = model_.channel(channel);
    if (values.waveForm == int(quelmar::WaveFunction::Silence))
        return tr("Stille hat keinen Pegel in Volt.");
    if (values.waveForm == int(quelmar::WaveFunction::DiracPulse))
        return tr("Der Diracpuls ist immer ein Abtastwert mit Vollaussteuerung; der Pegel wirkt "
                  "auf ihn nicht.");
    // A trial conversion at -20 dBFS with 1 V full scale only asks whether this wave form and
    // crest factor yield a value in the unit at all.
    if (!quelmar::levelIn(unit, -20, 1.0, values.waveForm, values.crestFactor,
                          model_.crestFactorOf(channel)))
        return tr("Diese Kurvenform hat keinen eigenen Effektivwert: ihr Pegel gilt in dBFS oder "
                  "Vss.");
    return {};
}

// A stored value outside the list gives dBFS. So does a chosen unit that is unavailable now, but
// the stored choice is kept and comes back once the unit is available again.
LevelUnit TfrmGenerator::shownLevelUnit(Channel channel) const {
    const int chosen = model_.channel(channel).levelUnit;
    if (chosen <= 0 || chosen >= quelmar::kLevelUnitItems)
        return LevelUnit::DbFs;
    const auto unit = LevelUnit(chosen);
    return levelUnitUnavailable(channel, unit).isEmpty() ? unit : LevelUnit::DbFs;
}

void TfrmGenerator::fillLevelUnitLists() {
    for (Channel channel : quelmar::kChannels) {
        QComboBox* list = panel(channel).levelUnit;
        list->clear();
        // Captions are translated when the lists are filled, in LevelUnit order, so an item's
        // index equals its unit.
        for (const char* caption : kUnitCaptions)
            list->addItem(tr(caption));
        // The user's choice only: what the window selects to show dBFS in place of an
        // unavailable unit is not a choice.
        connect(list, &QComboBox::activated, this, [this, channel](int item) {
            model_.selectItem({Field::LevelUnit, channel}, item);
            showValue({Field::LevelUnit, channel});
        });
    }
}

// The model keeps the level as dBFS text, which is shown as it stands when the unit is dBFS.
// Otherwise that text is converted and rounded with shownFigure; if it cannot be read or
// converted, the dBFS text is shown instead.
QString TfrmGenerator::levelText(Channel channel) const {
    const quelmar::ChannelValues& values = model_.channel(channel);
    const LevelUnit unit = shownLevelUnit(channel);
    if (unit == LevelUnit::DbFs)
        return QString::fromStdString(values.amplitude);
    const char separator = decimalSeparator(model_.decimalSeparator());
    const auto dbfs = quelmar::IntlStrToFloat(values.amplitude, separator);
    const auto fullScale = fullScaleVoltsInUse(channel);
    const auto level = dbfs && fullScale
                           ? quelmar::levelIn(unit, *dbfs, *fullScale, values.waveForm,
                                              values.crestFactor, model_.crestFactorOf(channel))
                           : std::nullopt;
    if (!level)
        return QString::fromStdString(values.amplitude);
    return QString::fromStdString(
        quelmar::FloatToGeneralText(shownFigure(*level, unit), separator));
}

// Each list entry is enabled or greyed with its reason as a tip. The list's own tip shows the
// first reason found in unit order. The field text is rewritten only when it differs, so an
// unchanged level keeps its editing state.
void TfrmGenerator::showLevelUnit(Channel channel) {
    ChannelPanel& p = panel(channel);
    auto* items = qobject_cast<QStandardItemModel*>(p.levelUnit->model());
    QString whyOnlyDbfs;
    // The loop is skipped when the list's model is not an item model; then the entries keep their
    // state and only the selection and text are updated.
    for (int item = 0; item < quelmar::kLevelUnitItems && items; ++item) {
        const QString reason = levelUnitUnavailable(channel, LevelUnit(item));
        if (QStandardItem* entry = items->item(item)) {
            entry->setEnabled(reason.isEmpty());
            entry->setToolTip(reason);
        }
        if (whyOnlyDbfs.isEmpty())
            whyOnlyDbfs = reason;
    }
    p.levelUnit->setToolTip(whyOnlyDbfs.isEmpty() ? tr("Einheit des Pegels") : whyOnlyDbfs);
    p.levelUnit->setCurrentIndex(int(shownLevelUnit(channel)));
    if (const QString text = levelText(channel); p.amplitude->text() != text)
        p.amplitude->setText(text);
}

// Updates the unit list and field, then the rms line; the rms depends on the same calibration and
// crest factor.
void TfrmGenerator::levelShownFollows(Channel channel) {
    showValue({Field::LevelUnit, channel});
    showRmsLevel(channel);
}

void TfrmGenerator::calibrationInUseChanged() {
    for (Channel channel : quelmar::kChannels)
        levelShownFollows(channel);
}

bool TfrmGenerator::levelTypedInShownUnit(Channel channel) const {
    return shownLevelUnit(channel) != LevelUnit::DbFs;
}

// The text may carry its own unit. If it does not, and the list shows a volt unit, a plain finite
// number counts in that unit; with dBFS shown, the plain text goes to the model unchanged. A valid
// result is stored in dBFS, rounded to a hundredth and limited to -100 to 0.
void TfrmGenerator::levelExit(Channel channel) {
    const Param param{Field::Amplitude, channel};
    const char separator = decimalSeparator(model_.decimalSeparator());
    const LevelUnit shown = shownLevelUnit(channel);
    const std::string text = panel(channel).amplitude->text().toStdString();
    auto typed = quelmar::parseTypedLevel(text, separator);
    if (!typed && shown != LevelUnit::DbFs) {
        // A plain number is in the unit the list shows.
        if (const auto value = quelmar::IntlStrToFloat(text, separator);
            value && std::isfinite(*value))
            typed = quelmar::TypedLevel{*value, shown};
    }
    // The level in force is read from the slider, held in hundredths of a dB below zero: a slider
    // value of 1250 means -12.5 dBFS.
    const double inForce = model_.channel(channel).barAmplitude * -0.01;
    if (typed) {
        std::optional<double> dbfs;
        QString problem;
        if (typed->unit == LevelUnit::DbFs) {
            dbfs = typed->value;
        } else if (const auto fullScale = fullScaleVoltsInUse(channel)) {
            const quelmar::ChannelValues& values = model_.channel(channel);
            dbfs = quelmar::dbfsFrom(typed->unit, typed->value, *fullScale, values.waveForm,
                                     values.crestFactor, model_.crestFactorOf(channel));
            if (!dbfs)
                problem = levelUnitUnavailable(channel, typed->unit);
            if (!dbfs && problem.isEmpty())
                problem = tr("Ein Pegel in Volt muss größer als 0 sein.");
        } else {
            problem = levelUnitUnavailable(channel, typed->unit);
        }
        if (dbfs) {
            // Held in hundredths of a dB, as the field's clean-up keeps it.
            *dbfs = std::round(*dbfs * 100) / 100;
            // The range is checked after rounding, so -100.004 becomes -100 and is accepted, while
            // 0.01 is refused.
            if (*dbfs > 0 || *dbfs < -100) {
                problem =
                    tr("Dieser Pegel wäre %1 dBFS; möglich sind -100 bis 0 dBFS.")
                        .arg(QString::fromStdString(quelmar::FloatToGeneralText(*dbfs, separator)));
                dbfs.reset();
            }
        }
        // A level that cannot be had goes back to the one in force, never to another one.
        model_.setText(param, quelmar::FloatToGeneralText(dbfs ? *dbfs : inForce, separator));
        if (!problem.isEmpty())
            dialogs().information(resText(ResId::ProductName), problem);
    } else if (shown != LevelUnit::DbFs) {
        // No number in a field shown in volts: the level in force stays.
        model_.setText(param, quelmar::FloatToGeneralText(inForce, separator));
    }
    // exit and showValue run in every case, so the model's own clean-up of the field always
    // follows.
    model_.exit(param);
    showValue(param);
}

// The rms is shown in dBFS with two decimals and, when the channel is calibrated, in volts as
// well. When the peak text cannot be read or the wave has no rms, the line is cleared.
void TfrmGenerator::showRmsLevel(Channel channel) {
    ChannelPanel& p = panel(channel);
    const quelmar::ChannelValues& values = model_.channel(channel);
    const char separator = decimalSeparator(model_.decimalSeparator());
    const auto peak = quelmar::IntlStrToFloat(values.amplitude, separator);
    const auto rms = peak ? quelmar::rmsDbfs(*peak, values.waveForm, values.crestFactor,
                                             model_.crestFactorOf(channel))
                          : std::nullopt;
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
    if (const auto fullScale = fullScaleVoltsInUse(channel)) {
        const auto volts = quelmar::levelIn(LevelUnit::VoltsRms, *peak, *fullScale, values.waveForm,
                                            values.crestFactor, model_.crestFactorOf(channel));
        if (volts)
            text += QLatin1Char('\n') + (*volts < 1 ? tr("%1 mV").arg(shown(*volts * 1000, 1))
                                                    : tr("%1 V").arg(shown(*volts, 3)));
    }
    p.rms->setText(text);
}

// --- the calibration
// ------------------------------------------------------------------------------

void TfrmGenerator::LevelCalibration1Click() {
    // The calibration window is made once and reused, and it always opens on the left channel.
    if (calibration_ == nullptr)
        calibration_ = new TfrmCalibration(*this);
    calibration_->showFor(Channel::Left);
}

// The settings are saved only on the first tone, so later tones on another channel or frequency
// still restore the state from before calibration began. Values are set by parameter name, and the
// first one the model refuses ends the call with false. The values set before it stay in force,
// and the saved settings stay for endCalibrationTone.
bool TfrmGenerator::playCalibrationTone(Channel channel, double hertz, double dbfs) {
    if (!settingsBeforeCalibrationTone_) {
        settingsBeforeCalibrationTone_.emplace();
        model_.storeInto(*settingsBeforeCalibrationTone_);
    }
    StopAtOnce();
    const char separator = decimalSeparator(model_.decimalSeparator());
    const auto name = [channel](Field field) { return quelmar::parameterName({field, channel}); };
    // A steady sine on that channel alone, repeated until the calibration ends.
    const std::pair<std::string, std::string> values[] = {
        {"Mono", channel == Channel::Right ? "1" : std::to_string(model_.wide().mono)},
        {"AsLeft", "0"},
        {name(Field::Tick), "1"},
        {name(Field::WaveForm), "0"},
        {name(Field::ModulationOn), "0"},
        {name(Field::Constant), "1"},
        {name(Field::FInit), quelmar::FloatToGeneralText(hertz, separator)},
        {name(Field::Amplitude), quelmar::FloatToGeneralText(dbfs, separator)},
        {"Loop", "1"},
    };
    for (const auto& [parameter, value] : values) {
        if (!model_.setByName(parameter, value).ok)
            return false;
    }
    // Switches the output on through the window's message handler; the result tells whether output
    // is actually running afterwards.
    WndProc(MsgSwitchOn, 0, 0);
    return outputActive();
}

// Does nothing when no tone was started. Otherwise the tone is stopped before the saved settings
// are recalled, and the saved copy is dropped so that the next tone saves anew.
void TfrmGenerator::endCalibrationTone() {
    if (!settingsBeforeCalibrationTone_)
        return;
    StopAtOnce();
    model_.recallRecord(*settingsBeforeCalibrationTone_, true);
    settingsBeforeCalibrationTone_.reset();
}

// True only while saved settings exist and the output runs, so a tone that failed to start does
// not count as playing.
bool TfrmGenerator::calibrationTonePlaying() const {
    return settingsBeforeCalibrationTone_.has_value() && outputActive();
}
