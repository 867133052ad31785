#pragma once

// The generator window: the program's main window with the two channel panels, a view of the
// generator model (model/GeneratorModel.h). Each control is bound to its model value both ways:
// the user's input goes to the model, which runs the handlers, and every value the model changes
// is shown again; the layout steps the model reaches are drawn here. It sits in the window layer,
// above the core, the stored formats, the model, the audio device layer and the reusable
// widgets, and below scripting and the application, which drive it. All its member files lie in
// this folder, each named for its subsystem:
//   TfrmGenerator.cpp          creation, captions, activation
//   TfrmGeneratorLayout.cpp    layout rules of the channel panels, channel copy
//   TfrmGeneratorEntry.cpp     the binding of the controls to the model
//   TfrmGeneratorPlayback.cpp  switching the output on and off, the fill handler
//   TfrmGeneratorMenu.cpp      the main menu's handlers
//   TfrmGeneratorSettings.cpp  stored settings (start-up and close)
//   TfrmGeneratorPresets.cpp   memories, preset files, reset
//   TfrmGeneratorExport.cpp    wave export
//   TfrmGeneratorMessages.cpp  the numbered-message dispatcher
// Handlers keep the program's names: other code and tests call them by those names after setting
// controls. Each is one call into the model.

// moc cannot read every standard header the synthesis core uses, and needs none of them.
#ifndef Q_MOC_RUN
#include "model/GeneratorModel.h"
#include "model/Levels.h"
#include "model/ModelHost.h"
#include "storage/MemoryPreset.h"
#include "storage/PresetFile.h"
#include "synthesis/SignalGenerator.h"
#include "synthesis/WaveFileWriter.h"
#endif
#include "audio/OutputSettings.h"
#include "window/ChannelPanel.h"
#include "window/CompanionWindows.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PictureComboBox;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StatusLight;
class SoundServerRate;
class TAudioOut;
class TfrmAbout;
class TfrmCalibration;
class TfrmSweepOptions;
class TfrmSettings;
class TfrmWait;
class UpDown;

class TfrmGenerator : public QMainWindow, private quelmar::ModelHost {
    Q_OBJECT
public:
    // Builds the window and runs its creation set-up (FormCreate). The welcome question is asked
    // separately (askWelcomeQuestion), once the program's start-up has shown the window.
    explicit TfrmGenerator(QWidget* parent = nullptr);
    ~TfrmGenerator() override;

    ChannelPanel& panel(Channel channel) { return *panels_[static_cast<int>(channel)]; }
    ChannelPanel& left() { return panel(Channel::Left); }
    ChannelPanel& right() { return panel(Channel::Right); }

    // --- Controls outside the channel panels, by their program names -------------------------
    QGroupBox* GroupBox1; // channel mode
    PictureComboBox* cboChannels;
    QCheckBox* chkAsLeft;
    QGroupBox* GroupBox8; // output device
    QComboBox* WaveDevice;
    QGroupBox* GroupBox2; // duration
    QLineEdit* Duration;
    QLabel* lblDurationUnit;
    QCheckBox* Loop;
    QGroupBox* GroupBox7;                 // memory presets
    std::array<QPushButton*, 4> Memory;   // Memory1 ... Memory4
    std::array<QMenu*, 4> PopupMenu;      // PopupMenu1 ... PopupMenu4 of the memory buttons
    std::array<QAction*, 4> StoreAction;  // Store, Store2, Store3, Store4
    std::array<QAction*, 4> RenameAction; // Rename, Rename1, Rename2, Rename3
    QPushButton* btnON;
    QPushButton* btnOFF;
    QPushButton* btnPause;
    QCheckBox* chkSync;
    StatusLight* LED;
    QLabel* lblFS;
    // "Aussetzer: N" beside the rate from the first gap of a run until the next start.
    QLabel* lblDropouts;
    QLabel* lblCorrectionAlert;
    // Shown when the sound server plays the signal at another rate than the generator's.
    QLabel* lblResampled;
    // Phase of the right channel relative to the left; it sits in the right panel.
    QLabel* lblPhaseReLeft;
    QLineEdit* PhaseEdit;
    UpDown* udPhase;
    // Menu entries whose enabled state the channel-on rule sets; the main menu takes them in.
    QAction* SaveWaveFile1;
    QAction* OnOff1;
    // Checked (the default): exported wave files say what they hold; unchecked: the plain header.
    QAction* WaveMetadata1;

    // Titles of the file dialogs the window opens (preset and script files, wave export).
    struct FileDialogTitles {
        QString OpenDialog1; // open preset file
        QString OpenDialog2; // open script file
        QString SaveDialog1; // save wave file
        QString SaveDialog2; // save preset file
    } dialogTitles;

    // The model this window shows, and the synthesis state its handlers keep current.
    quelmar::GeneratorModel& model() { return model_; }
    quelmar::SignalGenerator& generator() { return model_.generator(); }
    quelmar::ChannelState& state(Channel channel) { return model_.generator().channel(channel); }

    // --- Application shell: creation and activation -------------------------------------------
    void FormActivate();
    // The welcome question, asked once the start-up has created the window; Yes opens the
    // introduction.
    void askWelcomeQuestion();
    // Takes the output settings dialog's values (sampling rate, correction) from now on and
    // follows its requests: new sampling rate, frequency updates, status labels, switch-off.
    // Connect before the dialog loads its settings (its FormCreate).
    void attachOutputSettings(TfrmSettings* settings);

    // --- Output ---------------------------------------------------------------------------------
    TAudioOut* AudioOut1;
    // Asks the sound server, after each start, at which rate the signal reaches the device.
    SoundServerRate* ServerRate1;
    bool outputActive() const override;
    // Stops a running output at once, without waiting for queued buffers.
    void StopAtOnce();
    // Wave-out devices the system reports.
    int outputDeviceCount() const override;

    // --- Layout rules of the channel panels ---------------------------------------------------
    void WaveFormLeftChange() { model_.waveFormChange(Channel::Left); }
    void WaveFormRightChange() { model_.waveFormChange(Channel::Right); }
    void chkConstantLeftClick() { constantSweepLayout(Channel::Left); }
    void chkConstantRightClick() { constantSweepLayout(Channel::Right); }
    void LoopClick() { loopLayout(); }
    void cboChannelsChange() { model_.channelsChange(); }
    void chkAsLeftClick();
    void LefttickClick();
    void monoClick() { model_.monoClick(); }
    void CopySettingsfromleftChannel1Click() { copyChannel(Channel::Left, Channel::Right); }
    void CopySettingsfromrightChannel1Click() { copyChannel(Channel::Right, Channel::Left); }

    // Conditions of the layout rules.
    bool isStereo() const;
    bool rightChannelIndependent() const;
    bool phaseAllowed() const;

    // --- Parameter entry handlers and derivations ---------------------------------------------
    void fConstLeftChange() { model_.recalculateFrequencies(Channel::Left); }
    void fConstRightChange() { model_.recalculateFrequencies(Channel::Right); }
    void cboCrestFactorLChange() { model_.crestFactorChange(Channel::Left); }
    void cboCrestFactorRChange() { model_.crestFactorChange(Channel::Right); }
    void fInitLeftExit() { exitOf(quelmar::Field::FInit, Channel::Left); }
    void fFinalLeftExit() { exitOf(quelmar::Field::FFinal, Channel::Left); }
    void fInitRightExit() { exitOf(quelmar::Field::FInit, Channel::Right); }
    void fFinalRightExit() { exitOf(quelmar::Field::FFinal, Channel::Right); }
    void DurationExit() { exitOf(quelmar::Field::Duration); }
    void AmplitudeLeftExit() { exitOf(quelmar::Field::Amplitude, Channel::Left); }
    void AmplitudeRightExit() { exitOf(quelmar::Field::Amplitude, Channel::Right); }
    void PhaseEditExit() { exitOf(quelmar::Field::PhaseOffset); }

    // --- Levels in volts (TfrmGeneratorLevels.cpp) ----------------------------------------------
    // A level typed with a unit (dBu, dBV, V, mV, Vpp, dBFS), or a plain number in the unit the
    // list shows, is turned into dBFS by the calibration of the device, channel and rate in use,
    // then left as usual.
    void levelExit(Channel channel);
    void showRmsLevel(Channel channel);
    // The rms voltage of a full-scale sine on the device, channel and rate in use, if calibrated.
    std::optional<double> fullScaleVoltsInUse(Channel channel) const;
    // Stores it, and the level fields follow; false with the store's reason.
    bool storeFullScaleVoltsInUse(Channel channel, double volts, QString& problem);
    // Why the level cannot be shown in `unit` now (no calibration, no rms of the wave); empty
    // when it can.
    QString levelUnitUnavailable(Channel channel, quelmar::LevelUnit unit) const;
    // The unit the level field shows: the chosen one where it is available, else dBFS.
    quelmar::LevelUnit shownLevelUnit(Channel channel) const;
    // The device, the rate or a calibration changed: the unit lists and the rms follow.
    void calibrationInUseChanged();
    void LevelCalibration1Click();
    // A sine at `hertz` and `dbfs` on `channel` alone, repeated, for a meter to read; the
    // settings it changes come back with endCalibrationTone. False when it could not start.
    bool playCalibrationTone(Channel channel, double hertz, double dbfs);
    void endCalibrationTone();
    bool calibrationTonePlaying() const;
    void ModDepthLeftEditExit() { exitOf(quelmar::Field::ModDepth, Channel::Left); }
    void ModDepthRightEditExit() { exitOf(quelmar::Field::ModDepth, Channel::Right); }
    void ModPeriodLeftEditExit() { exitOf(quelmar::Field::ModPeriod, Channel::Left); }
    void ModPeriodRightEditExit() { exitOf(quelmar::Field::ModPeriod, Channel::Right); }
    void ModPhaseLeftEditExit() { exitOf(quelmar::Field::ModPhase, Channel::Left); }
    void ModPhaseRightEditExit() { exitOf(quelmar::Field::ModPhase, Channel::Right); }
    // The handlers of the check boxes, run again (they run by themselves on a change).
    void ModulationOnLeftClick() { rerunClick(quelmar::Field::ModulationOn, Channel::Left); }
    void ModulationOnRightClick() { rerunClick(quelmar::Field::ModulationOn, Channel::Right); }
    // The semitone buttons share one handler per panel; the sender tells up ("#") from down.
    void SemiUpLeftClick(QObject* Sender) { semitoneClick(Channel::Left, Sender); }
    void SemiUpRightClick(QObject* Sender) { semitoneClick(Channel::Right, Sender); }
    void fInitLeftPlusMouseDown() { model_.stepStartFrequency(Channel::Left, +1); }
    void fInitLeftMinusMouseDown() { model_.stepStartFrequency(Channel::Left, -1); }
    void fInitRightPlusMouseDown() { model_.stepStartFrequency(Channel::Right, +1); }
    void fInitRightMinusMouseDown() { model_.stepStartFrequency(Channel::Right, -1); }

    // --- Playback control (TfrmGeneratorPlayback.cpp) ----------------------------------------
    // Re-derives the synthesis state from the controls before a signal is played or written to
    // a file: frequencies, MLS registers, phases, gains and the sample format.
    void PrepareSignal();
    void startsignal();
    void btnONClick();
    void btnOFFClick();
    void btnPauseClick();
    void ONOFF2Click();
    void AudioOut1Start();
    void AudioOut1Stop();
    // A gap in the sound: the LED turns amber and lblDropouts shows the run's count.
    void AudioOut1Dropout(int count);
    bool AudioOut1FillBuffer(uint8_t* Buffer, int& Size);
    // The output settings in force: the dialog's once attached, else the window's own sampling
    // rate at 16 bits with four buffers of 8192 bytes.
    OutputSettings currentOutputSettings() const;
    // Whether the window shows the playing state (between the device's start and stop reports).
    bool playing() const { return playing_; }
    // Gaps in the sound of the current or last run (device underflows and refills that came too
    // late); 0 before the first start.
    int dropouts() const;
    // The fill handler's guards: a fill still running, and the answer to its last handshake.
    bool FillBusy = false;
    bool PerformanceHandshake = false;
    // The message the next switch sends to the generators it reaches.
    std::uint32_t SyncCommand = 1024;

    // --- Message interface (TfrmGeneratorMessages.cpp) ---------------------------------------
    // One numbered message with its two parameters, from another generator, a program that
    // drives this one, or the window itself.
    void WndProc(std::uint32_t Msg, std::uint32_t wParam, std::int32_t lParam);
    // Sends SyncCommand to every generator, this window included.
    void SyncBroadcast();
    // Set by the application to reach the other generators as well; it must hand this window
    // its own command (WndProc) too. Unset, SyncBroadcast reaches this window only.
    std::function<void(std::uint32_t msg)> syncBroadcaster;

    // --- Main menu, device list and links (TfrmGeneratorMenu.cpp, MainMenu.cpp) --------------
    void Exit1Click();
    void OpenNewGeneratorWindow1Click();
    void OpenScriptEditor1Click();
    // Stops the output and asks for a script file, which runScript then plays.
    void RunScript1Click();
    // Set by the program at start-up: plays a script file to its end. The window itself knows no
    // interpreter (scripting sits above it).
    std::function<void(const QString&)> runScript;
    // True while a script waits for a tone or a delay: the output's start sets it, its stop and
    // the script window's Next clear it.
    bool ScriptWaitFlag = false;
    void WindowsVolumeControl1Click();
    // Stops the output and opens the output settings (also the Nyquist question's Yes).
    void Compatibilitysettings1Click();
    void lblFSClick();
    void Recheckoutputdevices1Click();
    void WaveDeviceChange();
    void Introduction1Click();
    void Help1Click();
    void MoreSoftware1Click();
    void About2Click();
    // The companion windows' entries (TfrmGeneratorCompanions.cpp): each shows its window when
    // it is hidden and hides it otherwise; the entry's check mark says whether it is open.
    void FreqSlider1Click();
    void FrequencyDisplay1Click();
    void WaveformDisplay1Click();
    // The performance test (PerformanceTest.cpp): times a rendering, plays test signals, asks
    // the user what was heard and lowers the sampling rate after a reported freeze.
    void CompatibilityTest1Click();
    // A main-menu entry by its name ("Exit1"), nullptr when the menu has none.
    QAction* menuEntry(const char* name) const;

    // --- Persistence: stored settings, memory presets, preset files, wave export, reset -------
    // Restores the stored settings into the controls and fills the four memories with them.
    void loadStoredSettings();
    // A generator started by another one's "new generator" entry opens at the place that one
    // gave it ("x,y" in WindowPlaceVariable), kept on a screen; the variable is not passed on.
    void takePlaceFromStarter();
    static constexpr const char* WindowPlaceVariable = "QUELMAR_WINDOW_PLACE";
    static constexpr int NewWindowOffset = 40;
    // Writes the settings, and the output settings in force; false (with a warning on stderr)
    // when the store cannot be written.
    bool saveStoredSettings();
    // Stops the output and saves the settings; the close of the window runs it.
    void FormClose();
    // The frequency slider and display, whose places and state the stored settings carry.
    void setCompanionWindows(const CompanionWindows& windows) { companions_ = windows; }
    const CompanionWindows& companions() const { return companions_; }
    TfrmSettings* outputSettingsDialog() const;

    quelmar::MemoryBank& memoryBank() { return model_.memoryBank(); }
    std::array<QLineEdit*, 4> MemEdit{};       // Mem1Edit ... Mem4Edit: renaming
    QAction* PresetRecallAutostart1 = nullptr; // checked: a recall switches on
    // Numbers other than 1 to 4 address no memory and do nothing.
    void MemStore(int number);
    void MemRecall(int number);
    // A converted older record: recall steps without crest factors, Same as Left and autostart.
    void MemRecall36(const quelmar::MemoryPreset& record);
    void Memory11Click() { MemRecall(1); }
    void Memory2Click() { MemRecall(2); }
    void Memory3Click() { MemRecall(3); }
    void Memory4Click() { MemRecall(4); }
    void StoreClick() { MemStore(1); }
    void Store2Click() { MemStore(2); }
    void Store3Click() { MemStore(3); }
    void Store4Click() { MemStore(4); }
    void RenameClick() { beginRename(1); }
    void Rename1Click() { beginRename(2); }
    void Rename2Click() { beginRename(3); }
    void Rename3Click() { beginRename(4); }
    void beginRename(int number);
    void endRename(int number);
    void PresetRecallAutostart1Click();
    // The dither of the output word (Options menu): off, TPDF, TPDF high-pass, and whether it
    // is for 16 bits also inside a 24-bit output.
    void DitherOff1Click();
    void DitherTpdf1Click();
    void DitherTpdfHighPass1Click();
    void Dither16Bits1Click();
    void showDitherChecks();
    // Reads a preset file into the memories (older files through the controls), with the
    // messages the user sees; returns what the file held.
    quelmar::PresetFileContents::Kind LoadSettings(const QString& fileName);
    // The example presets at start-up: taken only when the file is a whole current one, silently.
    void loadExamplePresets(const QString& fileName);
    void LoadSweepSettings1Click();
    void SaveSweepSettingsAs1Click();
    // The folder the preset and script file dialogs open in: that of the file last chosen in
    // one of them, at first the program's data folder, where the example presets lie.
    // Whether a store or rename changed the memories since they were last loaded or saved.
    bool presetsChanged() const { return model_.presetsChanged(); }
    // Before the user's close or preset file replaces changed memories: asks whether to save
    // them first. False when the user cancelled (also by cancelling the save dialog).
    bool keepChangedPresets();
    // The reset itself; the registry load runs it as its fallback, without a question.
    void rESETTOdEFAULT1Click();
    // The menu's reset (Ctrl+Z, also the undo key of an edit): asks first, unless the user
    // ticked the question away.
    void resetAskedByUser();

    void SaveWaveFile1Click();
    // The inverse filter of the synchronised sweep, as a float wave file the user names.
    void SaveInverseFilter1Click();
    // The sweep's fades, silences and marker, in a small dialog.
    void SweepOptionsClick();
    void WaveMetadata1Click() {}
    // Writes one pass of the prepared signal; the caller prepares it first.
    quelmar::WaveWriteResult WriteWaveData(const QString& fileName);
    QString proposedWaveFileName();
    TfrmWait* waitWindow();

signals:
    // A channel's start frequency was accepted by the recalculation (the frequency slider
    // follows it).
    void startFrequencyAccepted(Channel channel, double hertz);
    // Derived frequencies or the channel mode changed (the frequency display redraws).
    void frequenciesChanged();
    // The right channel became independent of the left or stopped being so (the frequency
    // slider's right track bar follows).
    void rightChannelIndependenceChanged(bool independent);
    void outputSettingsRequested();
    // The window accepted its close: the generator is done (the program ends).
    void closed();
    // The output could not start or gave up while playing; the user has been told why.
    void outputFailed(const QString& device, const QString& reason);
    // The output started playing (true) or stopped (false), as the window shows it.
    void playingChanged(bool playing);
    // The fill handler is about to render an output buffer (the frequency display follows a
    // sweep with it), and has rendered `bytes` bytes of frames into it (the waveform scope
    // keeps the latest). Connections run inside the fill handler: they must be quick.
    void outputBufferStarting();
    void outputBufferFilled(const std::uint8_t* frames, int bytes);

protected:
    void changeEvent(QEvent* event) override;
    // Showing counts as an activation: a desktop without a window manager never activates.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The sampling rate in force: the output settings' once attached.
    int samplingRate() const;
    double nyquist() const;
    // Takes fs and c from the output settings dialog into the synthesis values.
    void takeOutputValues();

    void createControls();
    void createChannelModeAndDevice(QWidget* area);
    void createDurationAndPresets(QWidget* area);
    void createSwitches(QWidget* area);
    void createPhaseControls();
    void fillPictureLists();
    void applyCaptions();
    void bindHandlers();
    void bindChannelHandlers(Channel channel);

    // --- the model's host: output, drawing and questions ---------------------------------------
    void stopAtOnce() override { StopAtOnce(); }
    int outputRate() const override;
    double outputCorrection() const override;
    char decimalSeparator(char own) const override;
    void valueChanged(quelmar::Param param) override;
    void waveFormLayout(Channel channel) override;
    void constantSweepLayout(Channel channel) override;
    void loopLayout() override;
    void channelsLayout() override;
    void monoLayout() override;
    void modulationLayout(Channel channel) override;
    void channelOnLayout(bool anyChannelOn) override;
    void announceStartFrequency(Channel channel, double hertz) override {
        emit startFrequencyAccepted(channel, hertz);
    }
    void announceFrequencies() override { emit frequenciesChanged(); }
    void announceRightChannelIndependence(bool independent) override {
        emit rightChannelIndependenceChanged(independent);
    }
    void sliderRangeReset() override;
    int deviceListCount() const override;
    void invalidFrequency(Channel channel, bool start, const std::string& text,
                          const std::string& standard) override;
    void aboveNyquist() override;
    void periodChanged(Channel channel) override;

    // The binding of the controls to the model.
    void exitOf(quelmar::Field field, Channel channel = Channel::Left) {
        model_.exit({field, channel});
    }
    void rerunClick(quelmar::Field field, Channel channel);
    void showValue(quelmar::Param param);
    void showValueOf(quelmar::Param param);
    void showAllValues();
    // True while a value of the model is being shown: the binding then passes nothing back.
    bool showingModel_ = false;
    // The control that shows a value, or nullptr when it is of another kind.
    QLineEdit* editOf(quelmar::Param param);
    QAbstractButton* checkOf(quelmar::Param param);
    QComboBox* listOf(quelmar::Param param);
    void setPhaseControlsEnabled(bool enabled);
    void setRightPanelGreyed(bool greyed);
    void copyChannel(Channel from, Channel to) { model_.copyChannel(from, to); }
    void semitoneClick(Channel channel, QObject* sender);

    // Playback control.
    void bindPlayback();
    void switchOffAtOnce();
    void togglePause();
    void showPaused(bool paused);
    void showDropoutLabel(bool shown);
    // The row below the sampling rate: the frequency-correction alert and the resampling
    // notice share what the count of gaps at its right leaves them.
    void layOutAlertRow();
    static constexpr QRect AlertRow{300, 576, 284, 18};
    void ServerRate1Checked(int streamRate, int deviceRate);
    std::vector<QWidget*> controlsLockedWhilePlaying() const;
    QAction* presetsMenuAction() const;
    enum class PerformanceAlarm { Handshake, Busy };
    void reportPerformanceProblem(PerformanceAlarm alarm);
    struct LockedControl {
        QWidget* control;
        bool wasEnabled;
    };
    std::vector<LockedControl> lockedControls_;
    bool presetsMenuWasEnabled_ = true;
    bool playing_ = false;
    // Message interface.
    // Main menu.
    void createMainMenu();
    TfrmAbout* about_ = nullptr;
    // Levels in volts.
    void fillLevelUnitLists();
    void showLevelUnit(Channel channel);
    void levelShownFollows(Channel channel);
    bool levelTypedInShownUnit(Channel channel) const;
    QString levelText(Channel channel) const;
    TfrmCalibration* calibration_ = nullptr;
    TfrmSweepOptions* sweepOptions_ = nullptr;
    std::optional<quelmar::MemoryPreset> settingsBeforeCalibrationTone_;
    // Persistence.
    void createPresetControls();
    void showMemoryNames();
    bool exportFrequenciesValid(QString& problem);
    void setSliderRange(const QString& minimum, const QString& maximum);
    // Writes the memories to a preset file the user chooses; false when cancelled or failed.
    bool savePresetFileAsked();
    CompanionWindows companions_;
    QHash<QString, QVariant> carriedSettings_; // values of companion windows not attached
    // Not a child: the export disables this window, and Cancel must stay usable.
    struct WaitWindowDeleter {
        void operator()(TfrmWait* wait) const;
    };
    std::unique_ptr<TfrmWait, WaitWindowDeleter> waitWindow_;

    quelmar::GeneratorModel model_;
    QPointer<TfrmSettings> outputSettings_;
    std::array<std::unique_ptr<ChannelPanel>, 2> panels_;
};
