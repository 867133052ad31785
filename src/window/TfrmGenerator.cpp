/*
 * Builds and runs the generator's main window. The constructor first creates the audio output and
 * every control. It then fills the picture lists and replaces built-in captions with resource
 * texts, which it finds by object name. Next it binds the handlers, selects the first wave
 * function, Cosine and Mono, and runs their layout handlers. Last come the menu, the playback
 * binding, one activation and the device check. Each show or activation calls FormActivate, which
 * takes the output values again and rewrites the correction alert and sampling-rate label.
 * attachOutputSettings routes the settings dialog's signals into the same handlers.
 */
#include "window/TfrmGenerator.h"

#include "audio/OutputSettings.h"
#include "audio/SoundServerRate.h"
#include "audio/TAudioOut.h"
#include "model/WaveFunctions.h"
#include "storage/ResourceText.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/EditExitFilter.h"
#include "widgets/ElidedButton.h"
#include "widgets/HelpTopics.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>

#include <string>
#include <utility>

// The pictures live in the application library; a static library's resources must be
// registered by name before first use.
static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace {

// The status light sets the window's size: the client area ends 20 % of the light's width to
// its right and 30 % of its height below it.
constexpr QRect LedPlace(588, 559, 29, 32);

// Builds the resource path from the bare picture name, for example "MODSINE" gives
// ":/pictures/MODSINE.png". A name with no file behind it yields a null image.
QImage picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

} // namespace

TfrmGenerator::TfrmGenerator(QWidget* parent) : QMainWindow(parent) {
    initPictureResources();
    setObjectName("frmGenerator");
    // Both are created with the window as parent, so Qt deletes them with it.
    AudioOut1 = new TAudioOut(this);
    ServerRate1 = new SoundServerRate(this);
    AudioOut1->setObjectName("AudioOut1");
    // The window's output starts at CD rate; the reset derives the slider's range from it
    // before anything has been played.
    AudioOut1->setFrameRate(44100);
    // Must run before the sizing below, which reads the status light's geometry, and before
    // applyCaptions, which finds controls by object name.
    createControls();
    // Creation set-up: size from the status light, lists and pictures, run-time captions, the
    // initial wave functions with their layout, Cosine as the modulation function.
    auto* area = centralWidget();
    // With LedPlace (588, 559, 29, 32) the width is 588 + qRound(34.8) = 623 and the height is 559
    // + qRound(41.6) = 601.
    area->setFixedSize(LED->x() + qRound(LED->width() * 1.2),
                       LED->y() + qRound(LED->height() * 1.3));
    // The layout makes the window follow the central widget's fixed size, so the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Items must exist before applyCaptions, which rewrites their texts by index.
    fillPictureLists();
    applyCaptions();
    createPresetControls();
    bindHandlers();
    // Adding the first item already made index 0 current, so setting it may emit no change; the
    // handlers are therefore called directly so the wave layout rules apply.
    for (Channel channel : {Channel::Left, Channel::Right}) {
        panel(channel).waveForm->setCurrentIndex(0);
    }
    WaveFormLeftChange();
    WaveFormRightChange();
    for (Channel channel : {Channel::Left, Channel::Right}) {
        // Index 1 is Cosine in the order fillPictureLists adds the modulation functions.
        panel(channel).modFunction->setCurrentIndex(1);
    }
    // A new window starts in Mono; restoring stored settings later runs the same handler.
    cboChannels->setCurrentIndex(0);
    // Index 0 is Mono; the direct call applies the channel-mode layout even when no change signal
    // fired.
    cboChannelsChange();
    setWindowTitle(resText(ResId::ProductName));
    createMainMenu();
    bindPlayback();
    // Fills the correction alert and sampling-rate label once before any show or activation event
    // arrives.
    FormActivate();
    Recheckoutputdevices1Click();
    // Counts the device names of the output's backend; with none, switching on is blocked while
    // the other controls stay enabled.
    if (outputDeviceCount() == 0) {
        // The window stays usable for presets and wave files.
        dialogs().warning(resText(ResId::ProductName), resText(ResId::NoSoundCard));
        btnON->setEnabled(false);
    }
}

TfrmGenerator::~TfrmGenerator() {
    // The model goes before the controls: nothing they do on their way out may reach it.
    model_.setHost(nullptr);
    // Blocking every descendant's signals keeps controls that are losing focus or being deleted
    // from running bound handlers into a window that is half destroyed.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    // Taking the central widget and deleting it here removes the controls while model_ and panels_
    // still exist; the members are destroyed only after this body.
    delete takeCentralWidget();
}

// The order matters: createPhaseControls puts its controls into the right panel's box, so both
// panels must exist first.
void TfrmGenerator::createControls() {
    auto* area = new QWidget(this);
    area->setObjectName("clientArea");
    setCentralWidget(area);
    createChannelModeAndDevice(area);
    panels_[0] = std::make_unique<ChannelPanel>(Channel::Left, area);
    panels_[1] = std::make_unique<ChannelPanel>(Channel::Right, area);
    createPhaseControls();
    createDurationAndPresets(area);
    createSwitches(area);
}

void TfrmGenerator::createChannelModeAndDevice(QWidget* area) {
    GroupBox1 = makeControl<QGroupBox>(area, "GroupBox1", " Channels ", QRect(8, 4, 299, 60));
    cboChannels = new PictureComboBox(PictureListMetrics{17, 1, 1}, GroupBox1);
    cboChannels->setObjectName("cboChannels");
    cboChannels->setGeometry(10, 24, 130, 26);
    chkAsLeft =
        makeControl<QCheckBox>(GroupBox1, "chkAsLeft", "Same as Left", QRect(150, 26, 140, 22));
    chkAsLeft->setEnabled(false);
    GroupBox8 =
        makeControl<QGroupBox>(area, "GroupBox8", " Output Device ", QRect(316, 4, 299, 60));
    WaveDevice = makeControl<QComboBox>(GroupBox8, "WaveDevice", {}, QRect(10, 24, 279, 26));
}

void TfrmGenerator::createPhaseControls() {
    // Uses panels_[1], which createControls has just made.
    QGroupBox* box = right().boxAll;
    lblPhaseReLeft =
        makeControl<QLabel>(box, "lblPhaseReLeft", "Phase re Left", QRect(214, 292, 82, 18));
    PhaseEdit = makeControl<QLineEdit>(box, "PhaseEdit", "0", QRect(218, 312, 54, 26));
    // The phase runs from 0 to 359 degrees.
    udPhase = new UpDown(PhaseEdit, 0, 359, box);
    udPhase->setObjectName("udPhase");
    udPhase->setGeometry(273, 312, 18, 26);
    // All three start disabled; they follow the phase condition once the channel-mode layout runs.
    lblPhaseReLeft->setEnabled(false);
    PhaseEdit->setEnabled(false);
    udPhase->setEnabled(false);
}

void TfrmGenerator::createDurationAndPresets(QWidget* area) {
    GroupBox2 = makeControl<QGroupBox>(area, "GroupBox2", " Duration ", QRect(8, 458, 170, 84));
    Duration = makeControl<QLineEdit>(GroupBox2, "Duration", "5", QRect(10, 22, 110, 26));
    lblDurationUnit =
        makeControl<QLabel>(GroupBox2, "lblDurationUnit", "s", QRect(126, 26, 20, 18));
    Loop = makeControl<QCheckBox>(GroupBox2, "Loop", "Repeat", QRect(10, 54, 150, 22));

    GroupBox7 =
        makeControl<QGroupBox>(area, "GroupBox7", "Memory Presets", QRect(186, 458, 429, 84));
    // The four buttons sit 104 px apart, at x = 10, 114, 218 and 322, each 98 px wide.
    for (int i = 0; i < 4; ++i) {
        const QString number = QString::number(i + 1);
        auto* button = new ElidedButton("Memory " + number, GroupBox7);
        button->setObjectName("Memory" + number);
        button->setGeometry(10 + i * 104, 28, 98, 40);
        button->setHint(tr("Gespeichertes Preset laden (Rechtsklick zum Speichern)"));
        Memory[i] = button;
        auto* menu = new QMenu(button);
        menu->setObjectName("PopupMenu" + number);
        PopupMenu[i] = menu;
        StoreAction[i] = menu->addAction("Store");
        // The names follow the header's scheme (Store, Store2 to Store4; Rename, Rename1 to
        // Rename3). The Captions table asserts exactly these names, so renaming one breaks
        // applyCaptions.
        StoreAction[i]->setObjectName(i == 0 ? QString("Store") : "Store" + number);
        RenameAction[i] = menu->addAction("Rename");
        RenameAction[i]->setObjectName(i == 0 ? QString("Rename") : "Rename" + QString::number(i));
    }
}

void TfrmGenerator::createSwitches(QWidget* area) {
    btnON = makeControl<QPushButton>(area, "btnON", "ON", QRect(8, 552, 90, 42));
    btnOFF = makeControl<QPushButton>(area, "btnOFF", "OFF", QRect(104, 552, 90, 42));
    btnPause = makeControl<QPushButton>(area, "btnPause", tr("Pause"), QRect(200, 552, 90, 42));
    chkSync =
        makeControl<QCheckBox>(area, "chkSync", "Sync all Generators", QRect(300, 550, 170, 22));
    lblFS = makeControl<QLabel>(area, "lblFS", {}, QRect(474, 552, 108, 18));
    lblDropouts = makeControl<QLabel>(area, "lblDropouts", {}, QRect(474, 576, 110, 18));
    lblDropouts->setStyleSheet("color: #a05000;");
    // Stays hidden until a run reports its first gap in the sound.
    lblDropouts->hide();
    // Both labels get the same AlertRow rectangle; layOutAlertRow later divides it between
    // whichever of them is shown.
    lblCorrectionAlert = makeControl<QLabel>(area, "lblCorrectionAlert", {}, AlertRow);
    lblCorrectionAlert->setStyleSheet("color: #a00000;");
    lblCorrectionAlert->hide();
    lblResampled = makeControl<QLabel>(area, "lblResampled", {}, AlertRow);
    lblResampled->setStyleSheet("color: #a05000;");
    lblResampled->hide();
    LED = new StatusLight(area);
    LED->setObjectName("LED");
    // The client area's size is derived from this rectangle in the constructor, so moving the
    // light resizes the window.
    LED->setGeometry(LedPlace);

    // These actions are only created here; the main menu takes them in later.
    SaveWaveFile1 = new QAction("Save Tone &As Wave File...", this);
    SaveWaveFile1->setObjectName("SaveWaveFile1");
    OnOff1 = new QAction("On/Off", this);
    OnOff1->setObjectName("OnOff1");
    WaveMetadata1 = new QAction("Wave Files With &Metadata", this);
    WaveMetadata1->setObjectName("WaveMetadata1");
    WaveMetadata1->setCheckable(true);
    WaveMetadata1->setChecked(true);
}

void TfrmGenerator::fillPictureLists() {
    struct Item {
        const char* text;
        const char* picture;
    };
    static const Item modItems[] = {{"Sine ", "MODSINE"},
                                    {"Cosine", "MODCOS"},
                                    {"Square", "MODSQUARE"},
                                    {"Triangular", "MODTRIANGLE"}};
    for (Channel channel : {Channel::Left, Channel::Right}) {
        ChannelPanel& p = panel(channel);
        // The padding places "Noise" at a fixed column. For example "MLS" on the left gets 52 - 3
        // - 5 = 44 spaces, and "Dirac Pulse" gets 36, so both entries are 52 characters long; on
        // the right they are 51.
        const int paddedLength = p.isLeft() ? 52 : 51;
        // Index = wave function. The padding keeps the noise word out of the visible width; the
        // right list is one character narrower.
        for (const quelmar::WaveFunctionRow& row : quelmar::kWaveFunctionTable) {
            QString text = QString::fromLatin1(row.name.data(), qsizetype(row.name.size()));
            // This compares against the built-in table names, before applyCaptions replaces the
            // texts; the padded MLS text survives because applyCaptions leaves index 9 alone.
            if (text == "Dirac Pulse" || text == "Silence" || text == "MLS") {
                text += QString(paddedLength - text.size() - 5, ' ') + "Noise";
            }
            // The picture name is copied into a std::string to hand picture() a terminated C
            // string.
            p.waveForm->addPictureItem(text, picture(std::string(row.picture).c_str()));
        }
        // The order here sets the indices the constructor and modTexts rely on: Sine 0, Cosine 1,
        // Square 2, Triangular 3.
        for (const Item& item : modItems) {
            p.modFunction->addPictureItem(QString::fromLatin1(item.text), picture(item.picture));
        }
    }
    // Index 0 is Mono and index 1 is Stereo; the constructor selects 0.
    cboChannels->addPictureItem("Mono", picture("MONO"));
    cboChannels->addPictureItem("Stereo", picture("STEREO"));
}

namespace {

// Tries the group box first, then any button (push buttons and check boxes alike), then label,
// then action. An object of another kind keeps its caption silently.
void setCaption(QObject* control, const QString& caption) {
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(caption);
    }
}

struct CaptionRow {
    const char* control;
    ResId text;
};

// Captions that window creation replaces with resource texts (translated like every other
// text). The built-in captions of these controls are never seen; every other control is built
// with its translated caption.
constexpr CaptionRow Captions[] = {
    {"btnON", ResId::CaptionOn},
    {"btnOFF", ResId::CaptionOff},
    {"chkSync", ResId::CaptionSync},
    {"GroupBox1", ResId::CaptionChannels},
    {"boxLeftFrequency", ResId::CaptionFrequency},
    {"boxFrequencyRight", ResId::CaptionFrequency},
    {"boxLeftAll", ResId::CaptionLeftChannel},
    {"boxRightAll", ResId::CaptionRightChannel},
    {"Label16", ResId::CaptionWaveFunction},
    {"Label18", ResId::CaptionWaveFunction},
    {"GroupBox8", ResId::CaptionOutputDevice},
    {"GroupBox2", ResId::CaptionDuration},
    {"BidirectionalLeft", ResId::CaptionBidirectional},
    {"BidirectionalRight", ResId::CaptionBidirectional},
    {"lblPhaseReLeft", ResId::CaptionPhase},
    {"lblFreqFromLeft", ResId::CaptionFrom},
    {"lblFreqFromRight", ResId::CaptionFrom},
    {"lblFreqToLeft", ResId::CaptionTo},
    {"lblFreqToRight", ResId::CaptionTo},
    {"chkConstantLeft", ResId::CaptionConstant},
    {"chkConstantRight", ResId::CaptionConstant},
    {"Memory1", ResId::CaptionMemory1},
    {"Memory2", ResId::CaptionMemory2},
    {"Memory3", ResId::CaptionMemory3},
    {"Memory4", ResId::CaptionMemory4},
    {"LogarithmicLeft", ResId::CaptionLogarithmic},
    {"LogarithmicRight", ResId::CaptionLogarithmic},
    {"boxAmpModLeft", ResId::CaptionAmplitudeModulation},
    {"boxAmpModRight", ResId::CaptionAmplitudeModulation},
    {"lblAMperiodLeft", ResId::CaptionPeriod},
    {"lblAMperiodRight", ResId::CaptionPeriod},
    {"Label13", ResId::CaptionDepth},
    {"Label27", ResId::CaptionDepth},
    {"lblAMfunctionLeft", ResId::CaptionFunction},
    {"lblAMfunctionRight", ResId::CaptionFunction},
    {"lblPeakRMSratioL", ResId::CaptionCrestFactor},
    {"lblPeakRMSratioR", ResId::CaptionCrestFactor},
    {"grpNoiseL", ResId::CaptionNoiseParameters},
    {"grpNoiseR", ResId::CaptionNoiseParameters},
    {"grpTwinToneLeft", ResId::CaptionTwinTone},
    {"grpTwinToneRight", ResId::CaptionTwinTone},
    {"lblTwinToneLeft", ResId::CaptionTwinToneStandard},
    {"lblTwinToneRight", ResId::CaptionTwinToneStandard},
    {"lblTwinToneRatioLeft", ResId::CaptionTwinToneRatio},
    {"lblTwinToneRatioRight", ResId::CaptionTwinToneRatio},
    {"grpPeriodicLeft", ResId::CaptionPeriodic},
    {"grpPeriodicRight", ResId::CaptionPeriodic},
    {"lblTonesPerOctaveLeft", ResId::CaptionTonesPerOctave},
    {"lblTonesPerOctaveRight", ResId::CaptionTonesPerOctave},
    {"lblPeriodLengthLeft", ResId::CaptionPeriodLength},
    {"lblPeriodLengthRight", ResId::CaptionPeriodLength},
    {"ExcludeProductsLeft", ResId::CaptionExcludeProducts},
    {"ExcludeProductsRight", ResId::CaptionExcludeProducts},
    {"BandLimitedLeft", ResId::CaptionBandLimited},
    {"BandLimitedRight", ResId::CaptionBandLimited},
    {"SyncSweepLeft", ResId::CaptionSyncSweep},
    {"SyncSweepRight", ResId::CaptionSyncSweep},
    {"btnSweepOptionsLeft", ResId::CaptionSweepOptions},
    {"btnSweepOptionsRight", ResId::CaptionSweepOptions},
    {"Loop", ResId::CaptionRepeat},
    {"Lefttick", ResId::CaptionChannelOn},
    {"RightTick", ResId::CaptionChannelOn},
    {"chkAsLeft", ResId::CaptionSameAsLeft},
    {"CopySettingsfromleftChannel1", ResId::CaptionCopyFromLeft},
    {"CopySettingsfromrightChannel1", ResId::CaptionCopyFromRight},
    {"Store", ResId::CaptionStore},
    {"Store2", ResId::CaptionStore},
    {"Store3", ResId::CaptionStore},
    {"Store4", ResId::CaptionStore},
    {"Rename", ResId::CaptionRename},
    {"Rename1", ResId::CaptionRename},
    {"Rename2", ResId::CaptionRename},
    {"Rename3", ResId::CaptionRename},
};

} // namespace

void TfrmGenerator::applyCaptions() {
    for (const CaptionRow& row : Captions) {
        // findChild searches all descendants recursively and returns the first match, so these
        // object names must be unique in the window.
        QObject* control = findChild<QObject*>(QString::fromLatin1(row.control));
        // The assertion exists only in debug builds. In release, a missing name passes nullptr on,
        // qobject_cast yields nullptr for every kind, and the caption is skipped.
        Q_ASSERT_X(control != nullptr, "applyCaptions", row.control);
        setCaption(control, resText(row.text));
    }
    GroupBox7->setTitle(" Presets ");
    // The brace order fills OpenDialog1, OpenDialog2, SaveDialog1 and SaveDialog2 in the order the
    // struct declares them.
    dialogTitles = {resText(ResId::TitleOpenPresetFile), resText(ResId::TitleOpenScriptFile),
                    resText(ResId::TitleSaveWaveFile), resText(ResId::TitleSavePresetFile)};
    // Index = wave function; MLS keeps its built-in text.
    static constexpr std::pair<int, ResId> waveTexts[] = {{0, ResId::WaveSine},
                                                          {1, ResId::WaveSquare},
                                                          {2, ResId::WaveTriangular},
                                                          {3, ResId::WaveSawtooth},
                                                          {4, ResId::WaveWhiteNoise},
                                                          {5, ResId::WavePinkNoise},
                                                          {6, ResId::WaveSinePulse},
                                                          {7, ResId::WaveDiracPulse},
                                                          {8, ResId::WaveSilence},
                                                          {10, ResId::WaveTwinTone},
                                                          {11, ResId::WaveMultitone},
                                                          {12, ResId::WavePeriodicWhiteNoise},
                                                          {13, ResId::WavePeriodicPinkNoise}};
    static constexpr ResId slopeTexts[] = {ResId::MultitoneSlopeEqual,
                                           ResId::MultitoneSlopeFalling};
    static constexpr ResId twinToneTexts[] = {ResId::TwinToneSmpte,
                                              ResId::TwinToneDin,
                                              ResId::TwinToneCcif,
                                              ResId::TwinToneAesDifference,
                                              ResId::TwinToneAesModulation,
                                              ResId::TwinToneIecDifference,
                                              ResId::TwinToneOwn};
    static constexpr ResId modTexts[] = {ResId::ModSine, ResId::ModCosine, ResId::ModSquare,
                                         ResId::ModTriangular};
    for (Channel channel : {Channel::Left, Channel::Right}) {
        ChannelPanel& p = panel(channel);
        // Only the listed indices are rewritten; index 9 is not listed.
        for (const auto& [item, text] : waveTexts) {
            p.waveForm->setItemText(item, resText(text));
        }
        // Twin-tone items 0 to 6 and slope items 0 and 1 must already exist in the panel's lists.
        for (int i = 0; i < int(std::size(twinToneTexts)); ++i) {
            p.twinTone->setItemText(i, resText(twinToneTexts[i]));
        }
        for (int i = 0; i < int(std::size(slopeTexts)); ++i) {
            p.multitoneSlope->setItemText(i, resText(slopeTexts[i]));
        }
        for (int i = 0; i < int(std::size(modTexts)); ++i) {
            p.modFunction->setItemText(i, resText(modTexts[i]));
        }
        // Runs after the captions are set, once per panel.
        p.placeTickOnCaption();
    }
}

void TfrmGenerator::showEvent(QShowEvent* event) {
    // The base handler runs first; FormActivate then refreshes the labels on every show, not only
    // on activation.
    QMainWindow::showEvent(event);
    FormActivate();
}

void TfrmGenerator::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange also arrives when the window loses focus; isActiveWindow limits the refresh
    // to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TfrmGenerator::FormActivate() {
    // Must come first: the sampling-rate label below reads fs from the model after the output
    // values are taken.
    takeOutputValues();
    const OutputSettings settings =
        outputSettings_ != nullptr ? outputSettings_->outputSettings() : OutputSettings{};
    lblCorrectionAlert->setVisible(correctionInForce(settings.correctionText));
    lblCorrectionAlert->setText(
        correctionAlertCaption(settings.correctionText, settings.correctionUnit()));
    // Runs after the alert's visibility and text are set, since the row is divided by what is
    // shown.
    layOutAlertRow();
    lblFS->setText(samplingRateCaption(model_.generator().values().fs));
    setWindowTitle(resText(ResId::ProductName));
}

void TfrmGenerator::takeOutputValues() {
    model_.takeOutputValues();
}

void TfrmGenerator::attachOutputSettings(TfrmSettings* settings) {
    outputSettings_ = settings;
    // The lambda's order is needed. The model takes the new rate first, then the frequency edits
    // are limited to it, then both channels' derived frequencies are recalculated, and last the
    // label and calibration follow.
    connect(settings, &TfrmSettings::samplingRateChanged, this, [this](int fs) {
        takeOutputValues();
        limitFrequencyEdits({left().fInit, left().fFinal, right().fInit, right().fFinal}, fs);
        // The derived increments are per sample: they follow the new rate at once, so the
        // frequency display does not show the old rate's numbers until the next start.
        fConstLeftChange();
        fConstRightChange();
        lblFS->setText(samplingRateCaption(fs));
        calibrationInUseChanged(); // the calibration is per rate
    });
    // Every connection uses this window or the dialog as context, so Qt drops it when either
    // object is destroyed.
    connect(settings, &TfrmSettings::generatorEnableRequested, this, [this] { setEnabled(true); });
    connect(settings, &TfrmSettings::leftFrequencyUpdateRequested, this,
            &TfrmGenerator::fConstLeftChange);
    connect(settings, &TfrmSettings::rightFrequencyUpdateRequested, this,
            &TfrmGenerator::fConstRightChange);
    connect(settings, &TfrmSettings::activationUpdateRequested, this, &TfrmGenerator::FormActivate);
    connect(settings, &TfrmSettings::switchOffRequested, this, &TfrmGenerator::StopAtOnce);
    // Show, raise and activate together bring the dialog forward even when it is already open
    // behind other windows.
    connect(this, &TfrmGenerator::outputSettingsRequested, settings, [settings] {
        settings->show();
        settings->raise();
        settings->activateWindow();
    });
}

void TfrmGenerator::askWelcomeQuestion() {
    // Only a Yes answer opens the introduction; any other result does nothing.
    if (DontShowAgainDlg(SuppressibleMessage::Welcome) == DialogResult::Yes) {
        openHelpTopic(HelpIntroduction);
    }
}

bool TfrmGenerator::outputActive() const {
    return AudioOut1->Active();
}

void TfrmGenerator::StopAtOnce() {
    AudioOut1->StopAtOnce();
}

// Counts the names listed for the output's current backend, so a change of backend can change the
// count.
int TfrmGenerator::outputDeviceCount() const {
    return int(outputDeviceNames(AudioOut1->Backend()).size());
}
