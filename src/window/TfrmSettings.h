#pragma once

// The output settings dialog: one modeless dialog for the whole run, whose controls hold the
// output settings. It loads them from the settings store at start-up (FormCreate) and stores
// them every time it is closed, by the Close button, the close box or Escape.
//
// What it does to other windows it asks for through signals, which the start-up connects to the
// generator window (switch off, frequency updates, labels) and the frequency slider.

#include "audio/OutputSettings.h"

#include <initializer_list>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget* parent = nullptr);

    // Loads the stored settings, derives fs and c, gives the controls their German texts and
    // asks the generator to recalculate both channels' frequencies. Run once at start-up, after
    // the signals are connected.
    void FormCreate();
    // Stores all eight values; a store that cannot be written is reported on stderr only, so
    // closing never blocks.
    void FormClose();

    void cboFsListChange();
    void cboBufferSizeChange();
    void cboBuffersChange();
    void txtCorrectionFactorChange();
    void txtCorrectionFactorExit();
    void HelpButtonClick();
    void Button1Click();
    void Label7Click();

    // The record as the controls hold it, with the derived fs and c.
    OutputSettings outputSettings() const;
    int fs() const { return fs_; }
    double c() const { return c_; }

    QGroupBox* grpSignalData;
    QLabel* lblFs;
    QComboBox* cboFsList;
    QLabel* lblQuant;
    QComboBox* cboQuant;
    QGroupBox* grpBuffer;
    QLabel* lblBufferSize;
    QComboBox* cboBufferSize;
    QLabel* lblBuffers;
    QComboBox* cboBuffers;
    QGroupBox* grpCalibration;
    QLineEdit* txtCorrectionFactor;
    QComboBox* cboCorrectionUnits;
    QLabel* Label7;
    QGroupBox* grpNetwork;
    QLineEdit* txtPort;
    QCheckBox* chkRemoteControl;
    QCheckBox* chkDisableSS;
    QPushButton* HelpButton;
    QPushButton* Button1;

signals:
    // The generator must stop at once (its OFF button's handler).
    void switchOffRequested();
    // A new sampling rate is in force: frequency edits above fs div 2, the slider's range and
    // the "fs=" label follow it.
    void samplingRateChanged(int fs);
    // The generator recalculates the derived frequencies of one channel.
    void leftFrequencyUpdateRequested();
    void rightFrequencyUpdateRequested();
    // The generator window refreshes its status labels (its activation update).
    void activationUpdateRequested();
    // Other operations may have left the generator window disabled.
    void generatorEnableRequested();
    // The remote control was switched, or the dialog closed with its port perhaps changed.
    void remoteControlChanged();

protected:
    void done(int result) override;

private:
    void showSettings(const OutputSettings& settings);

    int fs_ = 0;
    double c_ = 1.0;
};

// Lowers every edit whose number is above fs div 2 to fs div 2, written as an integer, in the
// order given; each change runs that edit's change handler. Edits that hold no number are left
// for their own clean-up.
void limitFrequencyEdits(std::initializer_list<QLineEdit*> edits, int fs);
