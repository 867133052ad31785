#pragma once

#ifndef Q_MOC_RUN
#include "synthesis/SynthesisTypes.h"
#endif

#include <QCoreApplication>
#include <QString>

#include <array>

class PictureComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// Channel index: the left channel is also the mono channel.
using Channel = quelmar::Channel;

inline Channel otherChannel(Channel channel) {
    return channel == Channel::Left ? Channel::Right : Channel::Left;
}

// The controls of one channel panel of the generator window. Members carry the role of the
// control; each control's object name is the program's name for it on this side (for example
// fInit is "fInitLeft" or "fInitRight"), so other code finds a control by that name.
class ChannelPanel {
    Q_DECLARE_TR_FUNCTIONS(ChannelPanel)

public:
    ChannelPanel(Channel channel, QWidget* window);

    // The hint of the logarithmic box, which the box loses while it selects a pulse's polarity.
    static constexpr const char* LogarithmicHint =
        QT_TRANSLATE_NOOP("ChannelPanel", "Logarithmische Änderung der Frequenz");

    const Channel channel;
    bool isLeft() const { return channel == Channel::Left; }

    QGroupBox* boxAll; // boxLeftAll / boxRightAll
    QLabel* heading;   // Label16 / Label18
    PictureComboBox* waveForm;
    QCheckBox* tick;        // Lefttick / RightTick: channel on
    QCheckBox* bandLimited; // BandLimitedLeft / BandLimitedRight, beside the wave list's heading
    QMenu* copyMenu;        // mnuCopyRtoL / mnuCopyLtoR: takes the other channel's settings
    QAction* copyFromOther; // CopySettingsfromrightChannel1 / CopySettingsfromleftChannel1

    QGroupBox* boxFrequency; // boxLeftFrequency / boxFrequencyRight
    QRadioButton* constant;
    QRadioButton* sweep;
    QLabel* freqFrom; // "From"
    QLineEdit* fInit;
    QLabel* hzFrom; // lblFromFreq...: unit of the start frequency
    QLabel* freqTo; // "to"
    QLineEdit* fFinal;
    QLabel* hzTo;
    QCheckBox* logarithmic; // also the polarity box of the pulses
    QCheckBox* bidirectional;
    QCheckBox* syncSweep;      // SyncSweepLeft / SyncSweepRight: beside the logarithmic box
    QPushButton* sweepOptions; // btnSweepOptionsLeft / ...Right: fades, silences, marker
    QPushButton* semiUp;
    QPushButton* semiDown;
    QPushButton* plusOne;  // fInit...Plus
    QPushButton* minusOne; // fInit...Minus

    QGroupBox* grpNoise;
    QLabel* crestLabel; // lblPeakRMSratioL / R
    QComboBox* cboCrestFactor;

    QGroupBox* grpTwinTone; // grpTwinToneLeft / grpTwinToneRight
    QLabel* twinToneLabel;
    QComboBox* twinTone; // TwinToneLeft / TwinToneRight: the standard
    QLabel* twinToneF1Label;
    QLineEdit* twinToneF1;
    QLabel* twinToneF1Unit;
    QLabel* twinToneF2Label;
    QLineEdit* twinToneF2;
    QLabel* twinToneF2Unit;
    QLabel* twinToneRatioLabel;
    QLineEdit* twinToneRatio;
    QLabel* twinToneRatioUnit;

    // The multitone's and the periodic noises' values and the figures of the period made.
    QGroupBox* grpPeriodic; // grpPeriodicLeft / grpPeriodicRight
    QLabel* tonesPerOctaveLabel;
    QLineEdit* tonesPerOctave; // TonesPerOctaveLeft / TonesPerOctaveRight
    QLabel* periodLengthLabel;
    QLineEdit* periodLength; // PeriodLengthLeft / PeriodLengthRight
    QComboBox* multitoneSlope;
    QCheckBox* excludeProducts;
    QLabel* periodFigures; // lblPeriodFiguresLeft / lblPeriodFiguresRight

    QGroupBox* grpMLS;
    QLabel* mlsLengthLabel;
    QLineEdit* txtMLSLength;
    QLabel* mlsSeedLabel;
    QLineEdit* txtMLSSeed;

    QLabel* amplitudeLabel;
    QLineEdit* amplitude;
    QComboBox* levelUnit; // dBFS, or with a calibration dBu, dBV, V, mV, Vpp
    QLabel* rms;          // the rms level that the peak level gives this wave, and its voltage
    QSlider* barAmplitude;

    QGroupBox* boxAmpMod;
    QCheckBox* modulationOn;
    QLabel* lblAMfunction;
    PictureComboBox* modFunction;
    QLabel* lblAMperiod;
    QLineEdit* modPeriod;
    QLabel* periodUnit; // Label2 / Label15 "s"
    QLabel* lblDepth;   // Label13 / Label27
    QLineEdit* modDepth;
    QLabel* depthUnit;   // Label9 / Label3 "%"
    QLabel* lblModPhase; // Label14 / Label29
    QLineEdit* modPhase;

    // The controls the modulation switch enables: its labels, edits and function list.
    std::array<QWidget*, 10> modulationControls() const;

    // Puts the channel-on box on the panel's caption line, just after the caption's text; the
    // caption's trailing blanks leave the room for it.
    void placeTickOnCaption();

private:
    QString name(const char* left, const char* right) const {
        return QString::fromLatin1(isLeft() ? left : right);
    }
    void createFrequencyGroup();
    void createNoiseAndMlsGroups();
    void createTwinToneGroup();
    void createAmplitude();
    void createModulationGroup();
    void createPeriodicGroup();
};
