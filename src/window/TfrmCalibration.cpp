/*
 * Builds and runs a modal-free calibration dialog that turns either a meter reading of a known
 * test tone or a typed full-scale figure into the rms voltage of a full-scale sine, and stores it
 * through the generator window. Every entry edit, radio switch and channel change calls showState,
 * which rebuilds the labels from the entries and the generator and enables Save only while
 * fullScaleVolts yields a value. The test tone is started and stopped through the generator, and
 * every way of closing the dialog ends it in done.
 */
#include "window/TfrmCalibration.h"

#include "audio/OutputSettings.h"
#include "model/Levels.h"
#include "storage/ResourceText.h"
#include "synthesis/Numbers.h"
#include "widgets/DialogService.h"
#include "window/TfrmGenerator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// Four significant digits: more than a bench meter shows.
QString volts(double value) {
    // The scale keeps four significant digits whatever the magnitude: for 12.3456, floor(log10) is
    // 1, the scale is 10^2 = 100, and round(1234.56) / 100 gives 12.35; for 0.0123456 the scale is
    // 10^5, giving 0.01235.
    const double scale = std::pow(10.0, 3 - std::floor(std::log10(std::fabs(value))));
    return QString::fromStdString(
        quelmar::FloatToGeneralText(std::round(value * scale) / scale, userDecimalSeparator()));
}

// The level relative to the dBu reference, rounded to hundredths; positive levels get an explicit
// "+", while zero shows no sign and negative ones keep the minus that the number text carries.
QString dbu(double voltsRms) {
    const double level = 20 * std::log10(voltsRms / quelmar::kDbuReferenceVolts);
    const double rounded = std::round(level * 100) / 100;
    return (rounded > 0 ? QStringLiteral("+") : QString()) +
           QString::fromStdString(quelmar::FloatToGeneralText(rounded, userDecimalSeparator()));
}

} // namespace

// The generator window is the parent, so it owns the dialog, and generator_ stays valid for the
// dialog's whole life.
TfrmCalibration::TfrmCalibration(TfrmGenerator& generator)
    : QDialog(&generator), generator_(generator) {
    setObjectName("frmCalibration");
    setWindowTitle(tr("Pegel in Volt kalibrieren"));
    auto* layout = new QGridLayout(this);
    int row = 0;
    lblTarget = new QLabel(this);
    lblTarget->setObjectName("lblTarget");
    layout->addWidget(lblTarget, row++, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Kanal"), this), row, 0);
    cboChannel = new QComboBox(this);
    cboChannel->setObjectName("cboChannel");
    cboChannel->addItems({tr("Links (1)"), tr("Rechts (2)")});
    layout->addWidget(cboChannel, row++, 1);
    lblStored = new QLabel(this);
    lblStored->setObjectName("lblStored");
    layout->addWidget(lblStored, row++, 0, 1, 2);

    optMeasure = new QRadioButton(tr("Mit einem Messgerät messen"), this);
    optMeasure->setObjectName("optMeasure");
    optMeasure->setChecked(true);
    layout->addWidget(optMeasure, row++, 0, 1, 2);
    auto* measure = new QGroupBox(this);
    auto* measureLayout = new QGridLayout(measure);
    measureLayout->addWidget(new QLabel(tr("Sinus mit"), measure), 0, 0);
    txtToneFrequency = new QLineEdit(QStringLiteral("1000"), measure);
    txtToneFrequency->setObjectName("txtToneFrequency");
    measureLayout->addWidget(txtToneFrequency, 0, 1);
    measureLayout->addWidget(new QLabel(tr("Hz bei"), measure), 0, 2);
    txtToneLevel = new QLineEdit(QStringLiteral("-20"), measure);
    txtToneLevel->setObjectName("txtToneLevel");
    measureLayout->addWidget(txtToneLevel, 0, 3);
    measureLayout->addWidget(new QLabel(tr("dBFS"), measure), 0, 4);
    btnTone = new QPushButton(measure);
    btnTone->setObjectName("btnTone");
    measureLayout->addWidget(btnTone, 1, 0, 1, 5);
    measureLayout->addWidget(new QLabel(tr("Das Messgerät zeigt"), measure), 2, 0, 1, 2);
    txtReading = new QLineEdit(measure);
    txtReading->setObjectName("txtReading");
    txtReading->setPlaceholderText(tr("V eff"));
    txtReading->setToolTip(tr("Effektivwert in Volt, oder mit Einheit: mV, Vss, dBu, dBV"));
    measureLayout->addWidget(txtReading, 2, 2, 1, 3);
    layout->addWidget(measure, row++, 0, 1, 2);

    optPublished = new QRadioButton(tr("Angabe des Herstellers eintragen"), this);
    optPublished->setObjectName("optPublished");
    layout->addWidget(optPublished, row++, 0, 1, 2);
    auto* published = new QGroupBox(this);
    auto* publishedLayout = new QGridLayout(published);
    publishedLayout->addWidget(new QLabel(tr("Vollaussteuerung (0 dBFS, Sinus)"), published), 0, 0);
    txtPublished = new QLineEdit(published);
    txtPublished->setObjectName("txtPublished");
    txtPublished->setPlaceholderText(tr("z. B. +24 dBu"));
    txtPublished->setToolTip(tr("Effektivwert in Volt, oder mit Einheit: mV, Vss, dBu, dBV"));
    publishedLayout->addWidget(txtPublished, 0, 1);
    layout->addWidget(published, row++, 0, 1, 2);

    lblResult = new QLabel(this);
    lblResult->setObjectName("lblResult");
    layout->addWidget(lblResult, row++, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    btnSave = buttons->addButton(tr("Speichern"), QDialogButtonBox::AcceptRole);
    btnSave->setObjectName("btnSave");
    buttons->addButton(tr("Schließen"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, row++, 0, 1, 2);

    // Both radio buttons share this dialog as their parent, so they are auto-exclusive; a switch
    // emits toggled on both, and each one enables or disables its own group box.
    connect(optMeasure, &QRadioButton::toggled, measure, &QWidget::setEnabled);
    connect(optPublished, &QRadioButton::toggled, published, &QWidget::setEnabled);
    // optMeasure was checked before these connections existed, so no toggled signal has disabled
    // this box yet; that is done here by hand.
    published->setEnabled(false);
    for (QLineEdit* entry : {txtReading, txtPublished, txtToneLevel, txtToneFrequency})
        connect(entry, &QLineEdit::textChanged, this, &TfrmCalibration::showState);
    // Only optMeasure is wired, because any switch between the two exclusive buttons toggles it
    // too.
    connect(optMeasure, &QRadioButton::toggled, this, &TfrmCalibration::showState);
    // activated fires only on the user's choice; a running tone belongs to the previous channel,
    // so it is ended before the labels are refreshed.
    connect(cboChannel, &QComboBox::activated, this, [this] {
        endTone();
        showState();
    });
    connect(btnTone, &QPushButton::clicked, this, &TfrmCalibration::btnToneClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmCalibration::saveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmCalibration::showFor(quelmar::Channel channel) {
    // setCurrentIndex does not emit activated, so showState must be called explicitly here.
    cboChannel->setCurrentIndex(channel == Channel::Right ? 1 : 0);
    showState();
    show();
    raise();
    activateWindow();
}

quelmar::Channel TfrmCalibration::channel() const {
    return cboChannel->currentIndex() == 1 ? Channel::Right : Channel::Left;
}

std::optional<double> TfrmCalibration::sineVolts(const QLineEdit* entry) const {
    const std::string text = entry->text().toStdString();
    const char separator = userDecimalSeparator();
    // A text that parseTypedLevel cannot read falls back to a plain number in volts rms; with ","
    // as the separator, "0,5" becomes 0.5 V rms.
    auto typed = quelmar::parseTypedLevel(text, separator);
    if (!typed) {
        const auto value = quelmar::IntlStrToFloat(text, separator);
        if (!value)
            return std::nullopt;
        typed = quelmar::TypedLevel{*value, quelmar::LevelUnit::VoltsRms};
    }
    return quelmar::sineVoltsRms(*typed);
}

std::optional<double> TfrmCalibration::toneLevel() const {
    const auto level =
        quelmar::IntlStrToFloat(txtToneLevel->text().toStdString(), userDecimalSeparator());
    // Both ends are allowed: -100 and 0 dBFS are accepted, while 0.1 or -100.5 yield nothing.
    if (!level || *level > 0 || *level < -100)
        return std::nullopt;
    return level;
}

std::optional<double> TfrmCalibration::fullScaleVolts() const {
    std::optional<double> result;
    if (optPublished->isChecked()) {
        result = sineVolts(txtPublished);
    } else if (const auto reading = sineVolts(txtReading)) {
        // The measure path needs both a readable reading and a valid tone level; if either is
        // missing, result stays empty.
        if (const auto level = toneLevel())
            result = quelmar::fullScaleFromReading(*reading, *level, 0, 0);
    }
    // Results above 1000 V or non-finite ones count as no result, so the result label asks for
    // input and Save stays disabled.
    if (result && (*result > 1000 || !std::isfinite(*result)))
        return std::nullopt;
    return result;
}

void TfrmCalibration::showState() {
    // Every label is rebuilt from scratch, so the order of the signals that trigger this does not
    // matter.
    const OutputSettings settings = generator_.currentOutputSettings();
    lblTarget->setText(tr("Ausgabegerät: %1\nAbtastrate: %2 Hz")
                           .arg(generator_.WaveDevice->currentText())
                           .arg(settings.samplingRate()));
    if (const auto stored = generator_.fullScaleVoltsInUse(channel()))
        lblStored->setText(tr("Gespeichert: %1 V eff (%2 dBu) bei Vollaussteuerung")
                               .arg(volts(*stored), dbu(*stored)));
    else
        lblStored->setText(tr("Für diesen Kanal ist noch keine Kalibrierung gespeichert."));
    const auto result = fullScaleVolts();
    lblResult->setText(
        result
            ? tr("Ergibt %1 V eff (%2 dBu) bei Vollaussteuerung").arg(volts(*result), dbu(*result))
            : tr("Noch kein Ergebnis: Messwert oder Angabe eintragen."));
    // Save is usable only while fullScaleVolts gives a value; saveClick checks the same again
    // before storing.
    btnSave->setEnabled(result.has_value());
    btnTone->setText(generator_.calibrationTonePlaying() ? tr("Ton anhalten")
                                                         : tr("Ton abspielen"));
}

void TfrmCalibration::btnToneClick() {
    if (generator_.calibrationTonePlaying()) {
        endTone();
        showState();
        return;
    }
    const auto level = toneLevel();
    const auto frequency =
        quelmar::IntlStrToFloat(txtToneFrequency->text().toStdString(), userDecimalSeparator());
    // The conditions short-circuit, so playCalibrationTone is reached only once the level and the
    // frequency are valid numbers and the frequency is positive.
    if (!level || !frequency || *frequency <= 0 ||
        !generator_.playCalibrationTone(channel(), *frequency, *level)) {
        // Any calibration tone is ended before the message appears, so the generator is not left
        // playing one after a refused start.
        generator_.endCalibrationTone();
        dialogs().information(resText(ResId::ProductName),
                              tr("Der Kalibrierton konnte nicht starten. Die Frequenz muss "
                                 "unter der halben Abtastrate liegen, der Pegel zwischen -100 "
                                 "und 0 dBFS, und ein Ausgabegerät muss bereit sein."));
    }
    showState();
}

bool TfrmCalibration::saveClick() {
    const auto result = fullScaleVolts();
    if (!result)
        return false;
    QString problem;
    // On failure, the store fills problem with the text shown to the user, and the dialog stays
    // open with its entries intact.
    if (!generator_.storeFullScaleVoltsInUse(channel(), *result, problem)) {
        dialogs().error(resText(ResId::ProductName), problem);
        return false;
    }
    // accept passes through done, so saving also ends the tone.
    accept();
    return true;
}

void TfrmCalibration::endTone() {
    generator_.endCalibrationTone();
}

// accept, reject through Schließen or Escape, and the window's close box all end up here, so no
// path out of the dialog leaves the tone running.
void TfrmCalibration::done(int result) {
    // Closing ends the tone and puts the generator's own settings back.
    endTone();
    QDialog::done(result);
}
