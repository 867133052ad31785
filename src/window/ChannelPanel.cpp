/*
 * Builds every control of one channel panel at fixed pixel positions, with object names, default
 * texts and positions chosen by the side. The constructor makes the outer group, wave list,
 * channel-on box and copy menu, then runs the group builders. The alternative groups start hidden,
 * and the sweep and modulation controls start hidden or disabled. placeTickOnCaption is not called
 * here, so the channel-on box keeps a provisional spot until it is.
 */
#include "window/ChannelPanel.h"

#include "model/TwinTones.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionGroupBox>

ChannelPanel::ChannelPanel(Channel side, QWidget* window) : channel(side) {
    // The right panel starts 308 pixels further right. The left panel is 299 pixels wide and ends
    // at 307, which leaves a 9-pixel gap.
    const int panelLeft = isLeft() ? 8 : 316;
    // The trailing blanks, 13 on the left and 44 on the right, are part of the stored title, but
    // placeTickOnCaption measures only the trimmed text.
    boxAll = makeControl<QGroupBox>(window, name("boxLeftAll", "boxRightAll"),
                                    isLeft() ? QStringLiteral("Left Channel") + QString(13, ' ')
                                             : QStringLiteral("Right Channel") + QString(44, ' '),
                                    QRect(panelLeft, 68, 299, 384));
    // With CustomContextMenu, a right click on the group emits customContextMenuRequested instead
    // of opening a menu by itself.
    boxAll->setContextMenuPolicy(Qt::CustomContextMenu);
    heading = makeControl<QLabel>(boxAll, name("Label16", "Label18"), " Wave Function ",
                                  QRect(10, 22, 190, 18));
    waveForm = new PictureComboBox(PictureListMetrics{18, 1, 2}, boxAll);
    waveForm->setObjectName(name("WaveFormLeft", "WaveFormRight"));
    waveForm->setGeometry(10, 40, 200, 26);
    // The position (120, 0) is provisional: placeTickOnCaption replaces this geometry with one
    // computed from the caption.
    tick =
        makeControl<QCheckBox>(boxAll, name("Lefttick", "RightTick"), "On", QRect(120, 0, 70, 18));
    tick->setChecked(true);
    // Checked but disabled at start, so the channel is on and the user cannot yet switch it off.
    tick->setEnabled(false);
    bandLimited = makeControl<QCheckBox>(boxAll, name("BandLimitedLeft", "BandLimitedRight"),
                                         "Band-limited", QRect(112, 21, 98, 18));
    bandLimited->setToolTip(tr("Nur die Obertöne unter der halben Abtastrate: kein Aliasing"));
    bandLimited->hide();
    copyMenu = new QMenu(boxAll);
    copyMenu->setObjectName(name("mnuCopyRtoL", "mnuCopyLtoR"));
    // Each side's action names the other side, whose settings it takes.
    copyFromOther = copyMenu->addAction(isLeft() ? tr("Einstellungen vom &rechten Kanal")
                                                 : tr("Einstellungen vom &linken Kanal"));
    copyFromOther->setObjectName(
        name("CopySettingsfromrightChannel1", "CopySettingsfromleftChannel1"));

    // Order matters: the noise, MLS and twin-tone groups copy boxFrequency's geometry and the
    // periodic group copies boxAmpMod's, so those two must already exist.
    createFrequencyGroup();
    createNoiseAndMlsGroups();
    createTwinToneGroup();
    createAmplitude();
    createModulationGroup();
    createPeriodicGroup();
}

void ChannelPanel::createFrequencyGroup() {
    boxFrequency = makeControl<QGroupBox>(boxAll, name("boxLeftFrequency", "boxFrequencyRight"),
                                          " Frequency ", QRect(10, 72, 200, 152));
    auto* box = boxFrequency;
    constant = makeControl<QRadioButton>(box, name("chkConstantLeft", "chkConstantRight"),
                                         "Constant", QRect(10, 20, 90, 22));
    sweep = makeControl<QRadioButton>(box, name("chkSweepLeft", "chkSweepRight"), tr("Sweep"),
                                      QRect(104, 20, 90, 22));
    // Constant mode is selected at start, so below this only the start frequency edit fInit and
    // its unit stay visible.
    constant->setChecked(true);
    freqFrom = makeControl<QLabel>(box, name("lblFreqFromLeft", "lblFreqFromRight"), "From",
                                   QRect(10, 50, 42, 20));
    fInit =
        makeControl<QLineEdit>(box, name("fInitLeft", "fInitRight"), "100", QRect(54, 48, 100, 24));
    hzFrom = makeControl<QLabel>(box, name("lblFromFreqLeft", "lblFromFreqRight"), "Hz",
                                 QRect(158, 50, 30, 20));
    freqTo = makeControl<QLabel>(box, name("lblFreqToLeft", "lblFreqToRight"), "to",
                                 QRect(10, 80, 42, 20));
    fFinal = makeControl<QLineEdit>(box, name("fFinalLeft", "fFinalRight"), "1000",
                                    QRect(54, 78, 100, 24));
    hzTo =
        makeControl<QLabel>(box, name("lblHzToLeft", "lblHzToRight"), "Hz", QRect(158, 80, 30, 20));
    showAll({freqFrom, freqTo, fFinal, hzTo}, false);
    // These four buttons share fFinal's row at y 78 and overlap its rectangle, so showing both at
    // once would overlap them; both start hidden.
    semiUp = makeControl<QPushButton>(box, name("SemiUpLeft", "SemiUpRight"), "#",
                                      QRect(54, 78, 26, 26));
    semiDown = makeControl<QPushButton>(box, name("SemiDownLeft", "SemiDownRight"), "b",
                                        QRect(82, 78, 26, 26));
    minusOne = makeControl<QPushButton>(box, name("fInitLeftMinus", "fInitRightMinus"), "-",
                                        QRect(114, 78, 26, 26));
    plusOne = makeControl<QPushButton>(box, name("fInitLeftPlus", "fInitRightPlus"), "+",
                                       QRect(142, 78, 26, 26));
    logarithmic = makeControl<QCheckBox>(box, name("LogarithmicLeft", "LogarithmicRight"),
                                         "Logarithmic", QRect(10, 106, 184, 20));
    // The hint comes from the shared constant LogarithmicHint, which is marked with
    // QT_TRANSLATE_NOOP in the ChannelPanel context. That lets tr find its translation here and
    // lets other code put the same hint back.
    logarithmic->setToolTip(tr(LogarithmicHint));
    bidirectional = makeControl<QCheckBox>(box, name("BidirectionalLeft", "BidirectionalRight"),
                                           "Bi-directional", QRect(10, 126, 100, 20));
    // The sweep for measurements: on the logarithmic box's row, right of its caption, and the
    // pass's fades, silences and marker behind a button beside the bi-directional box.
    syncSweep = makeControl<QCheckBox>(box, name("SyncSweepLeft", "SyncSweepRight"), "Synchronised",
                                       QRect(114, 106, 82, 20));
    syncSweep->setToolTip(tr("Logarithmischer Gleitsinus, dessen Obertöne ihre Phase behalten; "
                             "seine Länge folgt aus L"));
    sweepOptions =
        makeControl<QPushButton>(box, name("btnSweepOptionsLeft", "btnSweepOptionsRight"),
                                 "Measurement...", QRect(112, 124, 82, 22));
    sweepOptions->setToolTip(
        tr("Ein- und Ausblenden, Stille davor und danach, Zeitmarke des Gleitsinus"));
    // Everything specific to the sweep starts hidden, matching the Constant mode chosen above.
    showAll(
        {logarithmic, bidirectional, syncSweep, sweepOptions, semiUp, semiDown, minusOne, plusOne},
        false);
}

void ChannelPanel::createNoiseAndMlsGroups() {
    // Both groups share the frequency group's place; the layout shows at most one of the three.
    const QRect place = boxFrequency->geometry();
    grpNoise =
        makeControl<QGroupBox>(boxAll, name("grpNoiseL", "grpNoiseR"), " Parameters ", place);
    crestLabel = makeControl<QLabel>(grpNoise, name("lblPeakRMSratioL", "lblPeakRMSratioR"),
                                     "Crest Factor", QRect(10, 26, 180, 20));
    cboCrestFactor = makeControl<QComboBox>(grpNoise, name("cboCrestFactorL", "cboCrestFactorR"),
                                            {}, QRect(10, 48, 110, 26));
    cboCrestFactor->addItems({"1.42:1", "2:1", "3:1", "4:1", "6:1", "8:1", "10:1"});
    cboCrestFactor->setCurrentIndex(0);
    // The noise group starts hidden, as does the MLS group below, which leaves the frequency group
    // visible in the shared place.
    grpNoise->hide();

    grpMLS = makeControl<QGroupBox>(boxAll, name("grpMLSLeft", "grpMLSRight"),
                                    tr(" MLS-Parameter "), place);
    mlsLengthLabel = makeControl<QLabel>(grpMLS, name("lblMLSLengthLeft", "lblMLSLengthRight"),
                                         tr("Länge (Bit)"), QRect(10, 30, 96, 20));
    txtMLSLength = makeControl<QLineEdit>(grpMLS, name("txtMLSLengthLeft", "txtMLSLengthRight"),
                                          "16", QRect(108, 28, 80, 24));
    mlsSeedLabel = makeControl<QLabel>(grpMLS, name("lblMLSSeedLeft", "lblMLSSeedRight"),
                                       tr("Startwert"), QRect(10, 62, 96, 20));
    txtMLSSeed = makeControl<QLineEdit>(grpMLS, name("txtMLSSeedLeft", "txtMLSSeedRight"),
                                        isLeft() ? "1" : "34757", QRect(108, 60, 80, 24));
    grpMLS->hide();
}

void ChannelPanel::createTwinToneGroup() {
    // In the frequency group's place too: the twin tone has two frequencies of its own.
    grpTwinTone = makeControl<QGroupBox>(boxAll, name("grpTwinToneLeft", "grpTwinToneRight"),
                                         " Twin Tone ", boxFrequency->geometry());
    auto* box = grpTwinTone;
    twinToneLabel = makeControl<QLabel>(box, name("lblTwinToneLeft", "lblTwinToneRight"),
                                        "Standard", QRect(10, 22, 180, 18));
    twinTone = makeControl<QComboBox>(box, name("TwinToneLeft", "TwinToneRight"), {},
                                      QRect(10, 40, 180, 26));
    // One entry per row of kTwinToneTable, in table order, so a list index is a table index. Each
    // name is copied as UTF-8 with its explicit byte count, so it needs no terminating zero.
    for (const quelmar::TwinToneStandard& standard : quelmar::kTwinToneTable)
        twinTone->addItem(QString::fromUtf8(standard.name.data(), qsizetype(standard.name.size())));
    twinTone->setCurrentIndex(0);
    // The captions name the tones; the list opens wide enough to show them whole.
    twinTone->view()->setMinimumWidth(330);
    // A row of the group: its caption, the edit (named for the value and the side) and a unit.
    const QString side = QString::fromLatin1(isLeft() ? "Left" : "Right");
    // Creates one caption, edit and unit, and writes them back through the reference parameters.
    // For value TwinToneF1 on the left they are named lblTwinToneF1Left, TwinToneF1Left and
    // lblTwinToneF1UnitLeft. The 20-pixel caption and unit sit 2 pixels lower than the 24-pixel
    // edit, so their centres match.
    const auto row = [&](int y, const QString& caption, const char* value, const char* text,
                         const char* unit, QLabel*& captionLabel, QLineEdit*& edit,
                         QLabel*& unitLabel) {
        const QString named = QString::fromLatin1(value);
        captionLabel =
            makeControl<QLabel>(box, "lbl" + named + side, caption, QRect(10, y + 2, 60, 20));
        edit = makeControl<QLineEdit>(box, named + side, QString::fromLatin1(text),
                                      QRect(74, y, 80, 24));
        unitLabel = makeControl<QLabel>(box, "lbl" + named + "Unit" + side,
                                        QString::fromLatin1(unit), QRect(158, y + 2, 34, 20));
    };
    // Rows are 26 pixels apart; the last edit ends at y 148, inside the group's 152-pixel height.
    row(72, QStringLiteral("f1"), "TwinToneF1", "60", "Hz", twinToneF1Label, twinToneF1,
        twinToneF1Unit);
    row(98, QStringLiteral("f2"), "TwinToneF2", "7000", "Hz", twinToneF2Label, twinToneF2,
        twinToneF2Unit);
    row(124, tr("Verhältnis"), "TwinToneRatio", "4", ":1", twinToneRatioLabel, twinToneRatio,
        twinToneRatioUnit);
    grpTwinTone->hide();
}

void ChannelPanel::createAmplitude() {
    amplitude = makeControl<QLineEdit>(boxAll, name("AmplitudeLeft", "AmplitudeRight"), "0",
                                       QRect(218, 40, 70, 26));
    // The unit the level is shown in; the window fills it (model/Levels.h, LevelUnit order).
    levelUnit = makeControl<QComboBox>(boxAll, name("cboLevelUnitLeft", "cboLevelUnitRight"), {},
                                       QRect(216, 66, 76, 22));
    // The slider runs from y 92 to 242, between the unit list above and the rms label, which
    // starts at y 244.
    barAmplitude = makeControl<QSlider>(boxAll, name("barAmplitudeLeft", "barAmplitudeRight"), {},
                                        QRect(236, 92, 34, 150));
    barAmplitude->setOrientation(Qt::Vertical);
    // Ticks every 1000 give ten intervals over the range, and a page step is a hundredth of it.
    barAmplitude->setRange(0, 10000);
    // Position 0 (0 dBFS) at the top: louder is higher, as on a mixing desk.
    barAmplitude->setInvertedAppearance(true);
    // Inverted controls make the wheel and arrow keys follow the inverted look, so Up moves the
    // handle toward position 0 at the top.
    barAmplitude->setInvertedControls(true);
    barAmplitude->setTickPosition(QSlider::TicksBothSides);
    barAmplitude->setTickInterval(1000);
    barAmplitude->setPageStep(100);
    barAmplitude->setValue(0);
    // Above the right panel's phase controls (from y 292), three lines: the rms in dBFS and volts.
    rms =
        makeControl<QLabel>(boxAll, name("lblRmsLeft", "lblRmsRight"), {}, QRect(212, 244, 84, 46));
    rms->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Word wrap lets a long line break inside the 84-pixel width rather than being cut off.
    rms->setWordWrap(true);
}

void ChannelPanel::createModulationGroup() {
    boxAmpMod = makeControl<QGroupBox>(boxAll, name("boxAmpModLeft", "boxAmpModRight"),
                                       " Amplitude Modulation", QRect(10, 230, 200, 148));
    auto* box = boxAmpMod;
    modulationOn = makeControl<QCheckBox>(box, name("ModulationOnLeft", "ModulationOnRight"),
                                          tr("Ein"), QRect(10, 20, 120, 20));
    lblAMfunction = makeControl<QLabel>(box, name("lblAMfunctionLeft", "lblAMfunctionRight"),
                                        "Function", QRect(10, 46, 66, 20));
    modFunction = new PictureComboBox(PictureListMetrics{18, 2, 2}, box);
    modFunction->setObjectName(name("ModFunctionLeft", "ModFunctionRight"));
    modFunction->setGeometry(78, 42, 114, 26);
    lblAMperiod = makeControl<QLabel>(box, name("lblAMperiodLeft", "lblAMperiodRight"), "Period",
                                      QRect(10, 72, 66, 20));
    modPeriod = makeControl<QLineEdit>(box, name("ModPeriodLeftEdit", "ModPeriodRightEdit"), "1",
                                       QRect(78, 70, 90, 24));
    periodUnit = makeControl<QLabel>(box, name("Label2", "Label15"), "s", QRect(172, 72, 20, 20));
    lblDepth = makeControl<QLabel>(box, name("Label13", "Label27"), "Depth", QRect(10, 98, 66, 20));
    modDepth = makeControl<QLineEdit>(box, name("ModDepthLeftEdit", "ModDepthRightEdit"), "100",
                                      QRect(78, 96, 90, 24));
    depthUnit = makeControl<QLabel>(box, name("Label9", "Label3"), "%", QRect(172, 98, 20, 20));
    lblModPhase =
        makeControl<QLabel>(box, name("Label14", "Label29"), tr("Phase"), QRect(10, 124, 66, 20));
    modPhase = makeControl<QLineEdit>(box, name("ModPhaseLeftEdit", "ModPhaseRightEdit"), "0",
                                      QRect(78, 122, 90, 24));
    // modulationOn is not in the list, so the switch stays usable while all ten controls it
    // governs start disabled.
    for (QWidget* control : modulationControls()) {
        control->setEnabled(false);
    }
}

void ChannelPanel::createPeriodicGroup() {
    // In the modulation group's place: a period made beforehand is played as it is made.
    grpPeriodic = makeControl<QGroupBox>(boxAll, name("grpPeriodicLeft", "grpPeriodicRight"),
                                         " Period ", boxAmpMod->geometry());
    auto* box = grpPeriodic;
    const QString side = QString::fromLatin1(isLeft() ? "Left" : "Right");
    tonesPerOctaveLabel =
        makeControl<QLabel>(box, "lblTonesPerOctave" + side, "Tones/octave", QRect(10, 22, 96, 20));
    tonesPerOctave =
        makeControl<QLineEdit>(box, "TonesPerOctave" + side, "3", QRect(108, 20, 80, 24));
    periodLengthLabel =
        makeControl<QLabel>(box, "lblPeriodLength" + side, "Length N", QRect(10, 48, 96, 20));
    periodLength =
        makeControl<QLineEdit>(box, "PeriodLength" + side, "16384", QRect(108, 46, 80, 24));
    multitoneSlope =
        makeControl<QComboBox>(box, "MultitoneSlope" + side, {}, QRect(10, 72, 178, 24));
    multitoneSlope->addItems({"Equal levels", "-3 dB/octave"});
    multitoneSlope->setCurrentIndex(0);
    excludeProducts = makeControl<QCheckBox>(box, "ExcludeProducts" + side, "No IM products",
                                             QRect(10, 98, 178, 20));
    periodFigures =
        makeControl<QLabel>(box, "lblPeriodFigures" + side, {}, QRect(10, 120, 184, 20));
    // Hidden at start, which leaves the modulation group visible in the shared place.
    grpPeriodic->hide();
}

// The count 10 is part of the return type, so adding a control means changing the size here and in
// the declaration.
std::array<QWidget*, 10> ChannelPanel::modulationControls() const {
    return {lblAMperiod, periodUnit, depthUnit, lblAMfunction, lblDepth,
            lblModPhase, modPeriod,  modDepth,  modFunction,   modPhase};
}

// Asks the style where a group box with this state, font and title draws its caption, so the
// result follows the current style. The position is computed only once, so a later change of
// title, font or style needs another call.
void ChannelPanel::placeTickOnCaption() {
    QStyleOptionGroupBox option;
    option.initFrom(boxAll);
    option.text = boxAll->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = boxAll->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxLabel, boxAll);
    const QString visible = boxAll->title().trimmed();
    // The text end counts one blank before the trimmed title but none of the trailing blanks. With
    // the label's left at 8 and an advance of 90, textEnd is 98 and the box starts at 104.
    const int textEnd = label.left() + boxAll->fontMetrics().horizontalAdvance(" " + visible);
    const int height = tick->sizeHint().height();
    // Centred on the caption's middle, one pixel lower, and 4 pixels wider than its size hint.
    tick->setGeometry(textEnd + 6, label.center().y() - height / 2 + 1,
                      tick->sizeHint().width() + 4, height);
    // Children created later, such as bandLimited and the groups, stack above the box; raise puts
    // it on top of them.
    tick->raise();
}
