// Parameter entry handlers of the generator window: the immediate conversions run on every change
// of an edit, the clean-ups run when an edit is left, the track bars and buttons, and the
// derivations that turn a channel's controls into its synthesis state.
#include "window/TfrmGenerator.h"

#include "storage/ResourceText.h"
#include "synthesis/Derivations.h"
#include "synthesis/Numbers.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"
#include "window/TfrmSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cmath>
#include <numbers>

namespace {

constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Limits and standard values of the exit clean-ups.
constexpr double LowestFrequency = 0.1;
constexpr int FrequencyDecimals = 10;
constexpr double StandardFrequency = 1000;

// value rounded to `decimals` decimals. A value so large that it has no fraction left at that
// scale stays as it is: a 64-bit round would only saturate and write a wrong number back.
double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    if (!(std::fabs(value * scale) < 0x1p53)) {
        return value;
    }
    return quelmar::Round64(value * scale) / scale;
}

} // namespace

int TfrmGenerator::samplingRate() const {
    return outputSettings_ != nullptr && outputSettings_->fs() > 0 ? outputSettings_->fs()
                                                                   : generator_.values().fs;
}

double TfrmGenerator::nyquist() const {
    return samplingRate() / 2.0;
}

void TfrmGenerator::recalculateFrequencies(Channel channel) {
    takeOutputValues();
    ChannelPanel& p = panel(channel);
    const auto start = readUserNumber(p.fInit->text());
    const auto end = readUserNumber(p.fFinal->text());
    const auto duration = readUserNumber(Duration->text());
    if (!start || !end || !duration) {
        // Unreadable text: nothing is derived, and a running signal must not go on with
        // frequencies that no longer match what the window shows.
        StopAtOnce();
    } else {
        const quelmar::FrequencyRequest request{*start, *end, *duration, p.sweep->isChecked(),
                                                p.logarithmic->isChecked()};
        if (quelmar::recalculateFrequencies(state(channel), generator_.values(), request) ==
            quelmar::RecalcStatus::Ok) {
            emit startFrequencyAccepted(channel, *start);
            emit frequenciesChanged();
        } else if (outputActive()) {
            StopAtOnce();
        }
    }
    if (p.isLeft()) {
        copyToRightIfSameAsLeft();
    }
}

void TfrmGenerator::logarithmicClick(Channel channel) {
    quelmar::restartSweepLaw(state(channel), generator_.values(),
                             panel(channel).logarithmic->isChecked());
    if (channel == Channel::Left) {
        copyToRightIfSameAsLeft();
    }
}

void TfrmGenerator::cboCrestFactorChange(Channel channel) {
    ChannelPanel& p = panel(channel);
    const auto exponent =
        quelmar::crestExponent(static_cast<quelmar::WaveFunction>(p.waveForm->currentIndex()),
                               p.cboCrestFactor->currentIndex());
    if (exponent) {
        state(channel).CrestExponent = *exponent;
    }
}

void TfrmGenerator::copyToRightIfSameAsLeft() {
    if (chkAsLeft->isChecked()) {
        CopySettingsfromleftChannel1Click();
    }
}

void TfrmGenerator::frequencyExit(Channel channel, FrequencyField field) {
    ChannelPanel& p = panel(channel);
    // A constant tone hides its end frequency: the user can neither see nor fix it, so it is
    // neither questioned nor changed. It is checked once the channel sweeps.
    if (field == FrequencyField::End && p.constant->isChecked()) {
        return;
    }
    QLineEdit* edit = field == FrequencyField::Start ? p.fInit : p.fFinal;
    if (edit->text().isEmpty()) {
        edit->setText("0");
    }
    const auto value = readUserNumber(edit->text());
    if (!value) {
        // The text is no number: say which field holds what, then put the standard value in,
        // so the field never stays unreadable behind the user's back.
        const QString fieldName = resText(
            field == FrequencyField::Start
                ? (p.isLeft() ? ResId::FieldStartFrequencyLeft : ResId::FieldStartFrequencyRight)
                : (p.isLeft() ? ResId::FieldEndFrequencyLeft : ResId::FieldEndFrequencyRight));
        dialogs().error(resText(ResId::ProductName),
                        resText(ResId::InvalidFrequencyText)
                            .arg(edit->text(), fieldName, userGeneralText(StandardFrequency)));
    } else if (*value > nyquist()) {
        if (DontShowAgainDlg(SuppressibleMessage::AboveNyquistLimit) == DialogResult::Yes) {
            Compatibilitysettings1Click();
        }
    }
    edit->setText(userCleanup(edit->text(), LowestFrequency, nyquist(), FrequencyDecimals,
                              StandardFrequency));
}

void TfrmGenerator::DurationExit() {
    Duration->setText(userCleanup(Duration->text(), 1.0 / samplingRate(), 1e100, 10, 1));
    fInitLeftExit();
    fInitRightExit();
}

void TfrmGenerator::amplitudeChange(Channel channel) {
    if (const auto level = readUserNumber(panel(channel).amplitude->text())) {
        state(channel).Gain = std::pow(10.0, *level / 20.0);
    }
    if (channel == Channel::Left && chkAsLeft->isChecked()) {
        CopySettingsfromleftChannel1Click();
        AmplitudeRightExit();
    }
}

void TfrmGenerator::amplitudeExit(Channel channel) {
    ChannelPanel& p = panel(channel);
    const QString cleaned = userCleanup(p.amplitude->text(), -100, 0, 2, 0);
    p.amplitude->setText(cleaned);
    p.barAmplitude->setValue(quelmar::Round(readUserNumber(cleaned).value_or(0) * -100));
}

void TfrmGenerator::barAmplitudeChange(Channel channel) {
    ChannelPanel& p = panel(channel);
    p.amplitude->setText(userGeneralText(p.barAmplitude->value() * -0.01));
}

void TfrmGenerator::PhaseEditChange() {
    if (const auto degrees = readUserNumber(PhaseEdit->text())) {
        state(Channel::Right).PhaseOffset = *degrees * DegreesToRadians;
    }
}

void TfrmGenerator::PhaseEditExit() {
    double& offset = state(Channel::Right).PhaseOffset;
    const auto degrees = readUserNumber(PhaseEdit->text());
    offset = degrees ? *degrees * DegreesToRadians : 0.0;
    PhaseEdit->setText(degrees ? userGeneralText(roundedTo(offset * 180 / std::numbers::pi, 2))
                               : QStringLiteral("0"));
}

void TfrmGenerator::modDepthChange(Channel channel) {
    if (const auto percent = readUserNumber(panel(channel).modDepth->text())) {
        state(channel).ModDepth = *percent * 0.01;
    }
}

void TfrmGenerator::modDepthExit(Channel channel) {
    QLineEdit* edit = panel(channel).modDepth;
    edit->setText(userCleanup(edit->text(), 0, 100, 10, 100));
}

void TfrmGenerator::modPeriodChange(Channel channel) {
    QLineEdit* edit = panel(channel).modPeriod;
    double& period = state(channel).ModPeriod;
    if (const auto seconds = readUserNumber(edit->text())) {
        period = *seconds;
    }
    if (period == 0 && outputActive()) {
        StopAtOnce();
        edit->setText("1");
    }
}

void TfrmGenerator::modPeriodExit(Channel channel) {
    QLineEdit* edit = panel(channel).modPeriod;
    double& period = state(channel).ModPeriod;
    const auto seconds = readUserNumber(edit->text());
    period = seconds.value_or(1.0);
    edit->setText(seconds ? userGeneralText(roundedTo(period, 3)) : QStringLiteral("1"));
}

void TfrmGenerator::modPhaseChange(Channel channel) {
    if (const auto degrees = readUserNumber(panel(channel).modPhase->text())) {
        state(channel).ModPhase = *degrees * DegreesToRadians;
    }
}

void TfrmGenerator::modPhaseExit(Channel channel) {
    QLineEdit* edit = panel(channel).modPhase;
    edit->setText(userCleanup(edit->text(), 1e-98, 1e100, 10, 0));
}

void TfrmGenerator::modulationOnClick(Channel channel) {
    ChannelPanel& p = panel(channel);
    const bool on = p.modulationOn->isChecked();
    const bool enabled = p.isLeft() ? on : on && !chkAsLeft->isChecked();
    for (QWidget* control : p.modulationControls()) {
        control->setEnabled(enabled);
    }
    setFontColour(p.modFunction,
                  enabled ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
    if (p.isLeft()) {
        if (chkAsLeft->isChecked()) {
            right().modulationOn->setChecked(on);
        }
        AmplitudeLeftExit();
    }
    AmplitudeRightExit();
    state(channel).ModGain = 1.0;
}

void TfrmGenerator::BidirectionalLeftClick() {
    copyToRightIfSameAsLeft();
}

void TfrmGenerator::semitoneClick(Channel channel, QObject* sender) {
    ChannelPanel& p = panel(channel);
    const auto frequency = readUserNumber(p.fInit->text());
    if (!frequency) {
        return;
    }
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    const double stepped = sender == p.semiDown ? *frequency / semitone : *frequency * semitone;
    if (nyquist() > stepped) {
        p.fInit->setText(userGeneralText(stepped));
        // Only the left start frequency is cleaned up here; the right one keeps every digit.
        if (p.isLeft()) {
            fInitLeftExit();
        }
    }
}

void TfrmGenerator::stepStartFrequency(Channel channel, int step) {
    QLineEdit* edit = panel(channel).fInit;
    const auto frequency = readUserNumber(edit->text());
    if (!frequency) {
        return;
    }
    if ((step > 0 && *frequency < nyquist()) || (step < 0 && *frequency > 0)) {
        edit->setText(userGeneralText(*frequency + step));
    }
}

void TfrmGenerator::txtMLSLengthLeftChange() {
    QLineEdit* edit = left().txtMLSLength;
    if (edit->text().isEmpty()) {
        return;
    }
    edit->setText(userCleanup(edit->text(), 1, 32, 0, 16));
    const int bits = quelmar::Round(readUserNumber(edit->text()).value_or(16));
    const double period = (std::ldexp(1.0, bits) - 1) / samplingRate();
    Duration->setText(userGeneralText(period));
    DurationExit();
}

void TfrmGenerator::setChannelOn(Channel channel, bool on) {
    state(channel).ChannelOn = on ? 1 : 0;
}
