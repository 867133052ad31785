#pragma once

// The calibration of levels in volts, as engineers do it at the bench: the generator plays a sine
// at a stated level in dBFS on one channel, a meter reads its voltage, and the reading gives the
// rms voltage a full-scale sine produces at that output. Or the interface's published full-scale
// figure is typed in ("+24 dBu", "12,3 V"). The result is kept per output device, channel and
// sampling rate, the ones in use; it is what the level fields' units work with.

// moc cannot read every standard header the synthesis core uses, and needs none of them.
#ifndef Q_MOC_RUN
#include "synthesis/SynthesisTypes.h"
#endif

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfrmGenerator;

class TfrmCalibration : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalibration(TfrmGenerator& generator);

    // Shows the dialog for the device and rate in use, with `channel` chosen.
    void showFor(quelmar::Channel channel);
    quelmar::Channel channel() const;
    // The full-scale voltage the entries give; nothing while they give none.
    std::optional<double> fullScaleVolts() const;
    // The tone button: starts or ends the calibration tone.
    void btnToneClick();
    // Stores the result for the device, channel and rate in use; false (with a message) when
    // the entries give none or the store cannot be written.
    bool saveClick();

    QComboBox* cboChannel;
    QLabel* lblTarget;
    QLabel* lblStored;
    QRadioButton* optMeasure;
    QLineEdit* txtToneFrequency;
    QLineEdit* txtToneLevel;
    QPushButton* btnTone;
    QLineEdit* txtReading;
    QRadioButton* optPublished;
    QLineEdit* txtPublished;
    QLabel* lblResult;
    QPushButton* btnSave;

protected:
    void done(int result) override;

private:
    void showState();
    void endTone();
    // The entry's number as a voltage of a sine (V rms); plain numbers are V rms.
    std::optional<double> sineVolts(const QLineEdit* entry) const;
    // The tone's level in dBFS, or nothing when it is no level from -100 to 0.
    std::optional<double> toneLevel() const;

    TfrmGenerator& generator_;
};
