/*
 * Builds a modeless, fixed-size settings dialog whose controls hold the output settings: sampling
 * rate, quantisation, buffers, frequency correction, the remote-control port and the screen-saver
 * switch. FormCreate fills the controls from the settings store and takes the derived fs_ and c_
 * from the loaded record. After that, only the change handlers update fs_ and c_. Closing by any
 * route passes through done(), which writes the controls back through outputSettings() and tells
 * other windows to refresh through signals. limitFrequencyEdits clamps frequency edits to half a
 * given sampling rate.
 */
#include "window/TfrmSettings.h"

#include "widgets/ClickableLabel.h"

#include "storage/ResourceText.h"
#include "storage/SettingsKey.h"
#include "synthesis/Numbers.h"
#include "widgets/EditExitFilter.h"
#include "widgets/HelpTopics.h"
#include "widgets/WebPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

const char* const CentArticleUrl = "https://en.wikipedia.org/wiki/Cent_(music)";

// Fills a combo with the numbers of a fixed array. Index -1 leaves nothing selected until
// showSettings picks the stored entry.
template <std::size_t N> QComboBox* numberList(const std::array<int, N>& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int item : items)
        list->addItem(QString::number(item));
    list->setCurrentIndex(-1);
    return list;
}

QPushButton* plainButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Enter in the correction edit must not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmSettings::TfrmSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Output Settings"));
    // The fixed-size hint, together with SetFixedSize on the main layout below, keeps the user
    // from resizing the dialog.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);

    grpSignalData = new QGroupBox(tr(" Signaldaten "), this);
    lblFs = new QLabel(QStringLiteral("Sampling Rate [Hz]"), grpSignalData);
    // The rate list comes from OutputSettings::SamplingRates, so a stored fsIndex refers to a
    // position in that array.
    cboFsList = numberList(OutputSettings::SamplingRates, grpSignalData);
    lblQuant = new QLabel(tr("Quantisierung"), grpSignalData);
    cboQuant = new QComboBox(grpSignalData);
    // cboQuant, cboCorrectionUnits and the buffer lists are stored by index, so their entries must
    // keep their order.
    cboQuant->addItems(OutputSettings::quantisationTexts());
    cboQuant->setCurrentIndex(-1);
    auto* signalLayout = new QGridLayout(grpSignalData);
    signalLayout->addWidget(lblFs, 0, 0, 1, 2);
    signalLayout->addWidget(cboFsList, 1, 0, 1, 2);
    signalLayout->addWidget(lblQuant, 2, 0, 1, 2);
    signalLayout->addWidget(cboQuant, 3, 0);
    signalLayout->addWidget(new QLabel(tr("Bit"), grpSignalData), 3, 1);

    grpBuffer = new QGroupBox(tr("Puffereinstellungen "), this);
    lblBufferSize = new QLabel(QStringLiteral("Buffer Size:"), grpBuffer);
    cboBufferSize = numberList(OutputSettings::BufferSizes, grpBuffer);
    lblBuffers = new QLabel(QStringLiteral("Buffers:"), grpBuffer);
    cboBuffers = numberList(OutputSettings::BufferCounts, grpBuffer);
    auto* bufferLayout = new QVBoxLayout(grpBuffer);
    for (QWidget* w : {static_cast<QWidget*>(lblBufferSize), static_cast<QWidget*>(cboBufferSize),
                       static_cast<QWidget*>(lblBuffers), static_cast<QWidget*>(cboBuffers)})
        bufferLayout->addWidget(w);

    grpCalibration = new QGroupBox(tr("Hardware-Kalibrierung "), this);
    txtCorrectionFactor = new QLineEdit(QStringLiteral("0"), grpCalibration);
    txtCorrectionFactor->setToolTip(
        tr("Geben Sie einen Korrekturfaktor als Prozentsatz der Frequenz ein"));
    cboCorrectionUnits = new QComboBox(grpCalibration);
    cboCorrectionUnits->addItems(OutputSettings::correctionUnitTexts());
    cboCorrectionUnits->setCurrentIndex(0);
    Label7 = new QLabel(tr("Hier klicken für mehr Informationen zum Cent"), grpCalibration);
    Label7->setCursor(Qt::PointingHandCursor);
    auto* calibrationLayout = new QGridLayout(grpCalibration);
    calibrationLayout->addWidget(new QLabel(tr("Frequenzkorrekturfaktor"), grpCalibration), 0, 0, 1,
                                 2);
    calibrationLayout->addWidget(txtCorrectionFactor, 1, 0);
    calibrationLayout->addWidget(cboCorrectionUnits, 1, 1);
    calibrationLayout->addWidget(Label7, 2, 0, 1, 2);

    // The port of the network remote control, which is off unless switched on here or on the
    // command line.
    grpNetwork = new QGroupBox(tr("Netzwerkeinstellungen "), this);
    chkRemoteControl = new QCheckBox(tr("Fernsteuerung über das Netzwerk (SCPI)"), grpNetwork);
    txtPort = new QLineEdit(QStringLiteral("1193"), grpNetwork);
    txtPort->setMaxLength(5);
    auto* networkLayout = new QHBoxLayout(grpNetwork);
    networkLayout->addWidget(chkRemoteControl);
    networkLayout->addWidget(new QLabel(tr("Port"), grpNetwork));
    networkLayout->addWidget(txtPort);

    // The screen-saver switch: stored, applied while the output plays, and shown below the groups.
    chkDisableSS = new QCheckBox(tr("Bildschirmschoner während der Ausgabe abschalten"), this);
    chkDisableSS->setChecked(true);

    HelpButton = plainButton(QStringLiteral("Help"), this);
    Button1 = plainButton(tr("Schließen"), this);

    auto* groups = new QGridLayout;
    groups->addWidget(grpSignalData, 0, 0);
    groups->addWidget(grpBuffer, 0, 1);
    groups->addWidget(grpCalibration, 1, 0, 1, 2);
    groups->addWidget(grpNetwork, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addWidget(chkDisableSS);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Controls carry their names as object names, so tests and other windows find them.
    const std::pair<QObject*, const char*> names[] = {
        {cboFsList, "cboFsList"},
        {cboQuant, "cboQuant"},
        {cboBufferSize, "cboBufferSize"},
        {cboBuffers, "cboBuffers"},
        {txtCorrectionFactor, "txtCorrectionFactor"},
        {cboCorrectionUnits, "cboCorrectionUnits"},
        {Label7, "Label7"},
        {txtPort, "txtPort"},
        {chkRemoteControl, "chkRemoteControl"},
        {chkDisableSS, "chkDisableSS"},
        {HelpButton, "HelpButton"},
        {Button1, "Button1"},
    };
    // Object names are set after every control exists, and they must match the strings listed
    // above.
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // Lists run their handlers only on the user's choice, edits on every change of their text.
    connect(cboFsList, &QComboBox::activated, this, &TfrmSettings::cboFsListChange);
    connect(cboBufferSize, &QComboBox::activated, this, &TfrmSettings::cboBufferSizeChange);
    connect(cboBuffers, &QComboBox::activated, this, &TfrmSettings::cboBuffersChange);
    // A change of quantisation shares the buffer handler, so it too only switches the generator
    // off.
    connect(cboQuant, &QComboBox::activated, this, &TfrmSettings::cboBuffersChange);
    connect(txtCorrectionFactor, &QLineEdit::textChanged, this,
            &TfrmSettings::txtCorrectionFactorChange);
    // Changing the unit re-runs the correction handler, so c_ is recomputed from the same text in
    // the new unit.
    connect(cboCorrectionUnits, &QComboBox::activated, this,
            &TfrmSettings::txtCorrectionFactorChange);
    // clicked, unlike toggled, is not emitted by setChecked, so loading the stored state does not
    // report a switch.
    connect(chkRemoteControl, &QCheckBox::clicked, this, &TfrmSettings::remoteControlChanged);
    connect(HelpButton, &QPushButton::clicked, this, &TfrmSettings::HelpButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmSettings::Button1Click);
    // Leaving the correction edit asks the generator window for an activation update. Typing alone
    // does not.
    EditExitFilter::bind(txtCorrectionFactor, [this] { txtCorrectionFactorExit(); });
    new ClickableLabel(Label7, [this] { Label7Click(); });
}

void TfrmSettings::FormCreate() {
    // The record carries fs and c already derived, and showSettings runs no handler, so fs_ and c_
    // are copied here explicitly.
    const OutputSettings loaded = loadOutputSettings(SettingsKey());
    showSettings(loaded);
    fs_ = loaded.fs;
    c_ = loaded.c;

    // The texts from resText replace the captions set in the constructor.
    setWindowTitle(resText(ResId::SettingsCaption));
    lblFs->setText(resText(ResId::SettingsSamplingRateLabel));
    lblBufferSize->setText(resText(ResId::SettingsBufferSizeLabel));
    lblBuffers->setText(resText(ResId::SettingsBuffersLabel));
    HelpButton->setText(resText(ResId::SettingsHelpButton));

    // Emitted last, so the generator recalculates with the fs_ and c_ just loaded.
    emit leftFrequencyUpdateRequested();
    emit rightFrequencyUpdateRequested();
}

void TfrmSettings::showSettings(const OutputSettings& s) {
    // Loading sets the controls without their change handlers; the derived values come with the
    // record.
    const QSignalBlocker blockText(txtCorrectionFactor);
    cboFsList->setCurrentIndex(s.fsIndex);
    cboQuant->setCurrentIndex(s.quantIndex);
    cboBufferSize->setCurrentIndex(s.bufferSizeIndex);
    cboBuffers->setCurrentIndex(s.buffersIndex);
    txtCorrectionFactor->setText(s.correctionText);
    cboCorrectionUnits->setCurrentIndex(s.correctionUnitIndex);
    chkDisableSS->setChecked(s.disableScreenSaver);
    txtPort->setText(s.port);
    chkRemoteControl->setChecked(s.remoteControl);
}

OutputSettings TfrmSettings::outputSettings() const {
    OutputSettings s;
    s.fsIndex = cboFsList->currentIndex();
    s.quantIndex = cboQuant->currentIndex();
    s.bufferSizeIndex = cboBufferSize->currentIndex();
    s.buffersIndex = cboBuffers->currentIndex();
    s.correctionText = txtCorrectionFactor->text();
    s.correctionUnitIndex = cboCorrectionUnits->currentIndex();
    s.disableScreenSaver = chkDisableSS->isChecked();
    s.port = txtPort->text();
    s.remoteControl = chkRemoteControl->isChecked();
    // fs and c are not read back from the controls. They are the values the handlers last derived.
    s.fs = fs_;
    s.c = c_;
    return s;
}

void TfrmSettings::FormClose() {
    SettingsKey key;
    // The settings are written from the current controls, including entries the user did not
    // confirm in any other way.
    storeOutputSettings(outputSettings(), key);
    // A failed commit is only logged, and the signals below still fire, so the other windows
    // refresh either way.
    if (!key.commit())
        qWarning("Quelmar: output settings not saved: %s", qUtf8Printable(key.errorText()));
    emit generatorEnableRequested();
    emit leftFrequencyUpdateRequested();
    emit remoteControlChanged();
}

void TfrmSettings::done(int result) {
    // QDialog routes Escape and the close box through reject() into done(). The visibility check
    // stores only when the dialog is actually closing from view.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TfrmSettings::cboFsListChange() {
    // The generator is stopped before fs_ changes, so it never plays on with the old rate.
    emit switchOffRequested();
    const int rate = outputSettings().samplingRate();
    // A rate of zero or less, for example with no entry chosen, keeps the previous fs_ and sends
    // no samplingRateChanged.
    if (rate <= 0)
        return;
    fs_ = rate;
    emit samplingRateChanged(fs_);
}

void TfrmSettings::cboBufferSizeChange() {
    emit switchOffRequested();
}

void TfrmSettings::cboBuffersChange() {
    emit switchOffRequested();
}

void TfrmSettings::txtCorrectionFactorChange() {
    // c_ is passed so that updateCorrectionFactor can set it from the text and the unit. When it
    // refuses the text, the edit is reset to "0". Because that reset changes the text, textChanged
    // fires again and the handler reruns with "0".
    if (!updateCorrectionFactor(txtCorrectionFactor->text(), outputSettings().correctionUnit(), c_))
        txtCorrectionFactor->setText(QStringLiteral("0"));
}

void TfrmSettings::txtCorrectionFactorExit() {
    emit activationUpdateRequested();
}

void TfrmSettings::HelpButtonClick() {
    openHelpTopic(HelpOutputSettings);
}

void TfrmSettings::Button1Click() {
    // close() goes through reject() and done(), so the Close button stores the settings just like
    // Escape does.
    close();
}

void TfrmSettings::Label7Click() {
    openWebPage(QLatin1String(CentArticleUrl));
}

void limitFrequencyEdits(std::initializer_list<QLineEdit*> edits, int fs) {
    // Integer division, e.g. fs 44100 gives 22050 and fs 44101 also gives 22050.
    const int nyquist = fs / 2;
    for (QLineEdit* edit : edits) {
        // The text is parsed with the user's decimal separator. The result is empty when the text
        // is no number, and such edits stay untouched.
        const auto value =
            quelmar::IntlStrToFloat(edit->text().toStdString(), userDecimalSeparator());
        // Only values above the limit change: 22050.5 becomes "22050", while 22050 itself stays as
        // typed.
        if (value && *value > nyquist)
            edit->setText(QString::number(nyquist));
    }
}
