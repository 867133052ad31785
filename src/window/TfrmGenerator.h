#pragma once

// The generator window: the program's main window with the two channel panels. It sits in the
// window layer, above the core, the stored formats, the audio device layer and the reusable
// widgets, and below scripting and the application, which drive it. All its member files lie in
// this folder, each named for its subsystem:
//   TfrmGenerator.cpp          creation, captions, activation
//   TfrmGeneratorLayout.cpp    layout rules of the channel panels, channel copy
//   TfrmGeneratorEntry.cpp     parameter entry handlers and derivations
//   TfrmGeneratorPlayback.cpp  switching the output on and off, the fill handler
//   TfrmGeneratorMenu.cpp      the main menu's handlers
//   TfrmGeneratorSettings.cpp  stored settings (start-up and close)
//   TfrmGeneratorPresets.cpp   memories, preset files, reset
//   TfrmGeneratorExport.cpp    wave export
//   TfrmGeneratorMessages.cpp  the numbered-message dispatcher
// Handlers keep the program's names: other code (presets, scripts, remote messages) calls them
// by those names after setting controls. Each Left/Right handler is one line calling the shared
// code for its channel.

// moc cannot read every standard header the synthesis core uses, and needs none of them.
#ifndef Q_MOC_RUN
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
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PictureComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StatusLight;
class TAudioOut;
class TfrmAbout;
class TfrmSettings;
class TfrmWait;
class UpDown;

class TfrmGenerator : public QMainWindow {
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
    // Phase of the right channel relative to the left; it sits in the right panel.
    QLabel* lblPhaseReLeft;
    QLineEdit* PhaseEdit;
    UpDown* udPhase;
    // Menu entries whose enabled state the channel-on rule sets; the main menu takes them in.
    QAction* SaveWaveFile1;
    QAction* OnOff1;

    // Titles of the file dialogs the window opens (preset and script files, wave export).
    struct FileDialogTitles {
        QString OpenDialog1; // open preset file
        QString OpenDialog2; // open script file
        QString SaveDialog1; // save wave file
        QString SaveDialog2; // save preset file
    } dialogTitles;

    // The synthesis state of this window's signal; the handlers keep it current.
    quelmar::SignalGenerator& generator() { return generator_; }
    quelmar::ChannelState& state(Channel channel) { return generator_.channel(channel); }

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
    bool outputActive() const;
    // Stops a running output at once, without waiting for queued buffers.
    void StopAtOnce();
    // Wave-out devices the system reports.
    int outputDeviceCount() const;

    // --- Layout rules of the channel panels ---------------------------------------------------
    void WaveFormLeftChange() { waveFormLayout(Channel::Left); }
    void WaveFormRightChange() { waveFormLayout(Channel::Right); }
    void chkConstantLeftClick() { constantSweepLayout(Channel::Left); }
    void chkConstantRightClick() { constantSweepLayout(Channel::Right); }
    void LoopClick();
    void cboChannelsChange();
    void chkAsLeftClick();
    void LefttickClick();
    void monoClick();
    void CopySettingsfromleftChannel1Click() { copyChannel(Channel::Left, Channel::Right); }
    void CopySettingsfromrightChannel1Click() { copyChannel(Channel::Right, Channel::Left); }

    // Conditions of the layout rules.
    bool isStereo() const;
    bool rightChannelIndependent() const;
    bool phaseAllowed() const;

    // --- Parameter entry handlers and derivations ---------------------------------------------
    void fConstLeftChange() { recalculateFrequencies(Channel::Left); }
    void fConstRightChange() { recalculateFrequencies(Channel::Right); }
    void LogarithmicLeftClick() { logarithmicClick(Channel::Left); }
    void LogarithmicRightClick() { logarithmicClick(Channel::Right); }
    void cboCrestFactorLChange() { cboCrestFactorChange(Channel::Left); }
    void cboCrestFactorRChange() { cboCrestFactorChange(Channel::Right); }
    void fInitLeftExit() { frequencyExit(Channel::Left, FrequencyField::Start); }
    void fFinalLeftExit() { frequencyExit(Channel::Left, FrequencyField::End); }
    void fInitRightExit() { frequencyExit(Channel::Right, FrequencyField::Start); }
    void fFinalRightExit() { frequencyExit(Channel::Right, FrequencyField::End); }
    void DurationExit();
    void AmplitudeLeftChange() { amplitudeChange(Channel::Left); }
    void AmplitudeRightChange() { amplitudeChange(Channel::Right); }
    void AmplitudeLeftExit() { amplitudeExit(Channel::Left); }
    void AmplitudeRightExit() { amplitudeExit(Channel::Right); }
    void barAmplitudeLeftChange() { barAmplitudeChange(Channel::Left); }
    void barAmplitudeRightChange() { barAmplitudeChange(Channel::Right); }
    void PhaseEditChange();
    void PhaseEditExit();
    void ModDepthLeftEditChange() { modDepthChange(Channel::Left); }
    void ModDepthRightEditChange() { modDepthChange(Channel::Right); }
    void ModDepthLeftEditExit() { modDepthExit(Channel::Left); }
    void ModDepthRightEditExit() { modDepthExit(Channel::Right); }
    void ModPeriodLeftEditChange() { modPeriodChange(Channel::Left); }
    void ModPeriodRightEditChange() { modPeriodChange(Channel::Right); }
    void ModPeriodLeftEditExit() { modPeriodExit(Channel::Left); }
    void ModPeriodRightEditExit() { modPeriodExit(Channel::Right); }
    void ModPhaseLeftEditChange() { modPhaseChange(Channel::Left); }
    void ModPhaseRightEditChange() { modPhaseChange(Channel::Right); }
    void ModPhaseLeftEditExit() { modPhaseExit(Channel::Left); }
    void ModPhaseRightEditExit() { modPhaseExit(Channel::Right); }
    void ModulationOnLeftClick() { modulationOnClick(Channel::Left); }
    void ModulationOnRightClick() { modulationOnClick(Channel::Right); }
    void BidirectionalLeftClick();
    // The semitone buttons share one handler per panel; the sender tells up ("#") from down.
    void SemiUpLeftClick(QObject* Sender) { semitoneClick(Channel::Left, Sender); }
    void SemiUpRightClick(QObject* Sender) { semitoneClick(Channel::Right, Sender); }
    void fInitLeftPlusMouseDown() { stepStartFrequency(Channel::Left, +1); }
    void fInitLeftMinusMouseDown() { stepStartFrequency(Channel::Left, -1); }
    void fInitRightPlusMouseDown() { stepStartFrequency(Channel::Right, +1); }
    void fInitRightMinusMouseDown() { stepStartFrequency(Channel::Right, -1); }
    void txtMLSLengthLeftChange();

    // --- Playback control (audio/TfrmGeneratorPlayback.cpp) ----------------------------------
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

    // --- Message interface (shell/TfrmGeneratorMessages.cpp) ---------------------------------
    // One numbered message with its two parameters, from another generator, a program that
    // drives this one, or the window itself.
    void WndProc(std::uint32_t Msg, std::uint32_t wParam, std::int32_t lParam);
    // Sends SyncCommand to every generator, this window included.
    void SyncBroadcast();
    // Set by the application to reach the other generators as well; it must hand this window
    // its own command (WndProc) too. Unset, SyncBroadcast reaches this window only.
    std::function<void(std::uint32_t msg)> syncBroadcaster;

    // --- Main menu, device list and links (ui/TfrmGeneratorMenu.cpp, ui/MainMenu.cpp) --------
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
    // Writes the settings, and the output settings in force; false (with a warning on stderr)
    // when the store cannot be written.
    bool saveStoredSettings();
    // Stops the output and saves the settings; the close of the window runs it.
    void FormClose();
    // The frequency slider and display, whose places and state the stored settings carry.
    void setCompanionWindows(const CompanionWindows& windows) { companions_ = windows; }
    const CompanionWindows& companions() const { return companions_; }
    TfrmSettings* outputSettingsDialog() const;

    quelmar::MemoryBank& memoryBank() { return memoryBank_; }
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
    // Reads a preset file into the memories (older files through the controls), with the
    // messages the user sees; returns what the file held.
    quelmar::PresetFileContents::Kind LoadSettings(const QString& fileName);
    // The example presets at start-up: taken only when the file is a whole current one, silently.
    void loadExamplePresets(const QString& fileName);
    void LoadSweepSettings1Click();
    void SaveSweepSettingsAs1Click();
    // The folder the preset and script file dialogs open in: that of the file last chosen in
    // one of them, at first the program's data folder, where the example presets lie.
    QString fileDialogFolder() const;
    void rememberChosenFile(const QString& fileName);
    // Whether a store or rename changed the memories since they were last loaded or saved.
    bool presetsChanged() const { return presetsChanged_; }
    // Before the user's close or preset file replaces changed memories: asks whether to save
    // them first. False when the user cancelled (also by cancelling the save dialog).
    bool keepChangedPresets();
    // The reset itself; the registry load runs it as its fallback, without a question.
    void rESETTOdEFAULT1Click();
    // The menu's reset (Ctrl+Z, also the undo key of an edit): asks first, unless the user
    // ticked the question away.
    void resetAskedByUser();

    void SaveWaveFile1Click();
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
    static constexpr const char* LogarithmicHint = "Logarithmic change in frequency";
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

    void waveFormLayout(Channel channel);
    void constantSweepLayout(Channel channel);
    void setPhaseControlsEnabled(bool enabled);
    void setRightPanelGreyed(bool greyed);
    void copyChannel(Channel from, Channel to);
    void checkBothChannelsOn();

    enum class FrequencyField { Start, End };
    void recalculateFrequencies(Channel channel);
    void logarithmicClick(Channel channel);
    void cboCrestFactorChange(Channel channel);
    void frequencyExit(Channel channel, FrequencyField field);
    void amplitudeChange(Channel channel);
    void amplitudeExit(Channel channel);
    void barAmplitudeChange(Channel channel);
    void modDepthChange(Channel channel);
    void modDepthExit(Channel channel);
    void modPeriodChange(Channel channel);
    void modPeriodExit(Channel channel);
    void modPhaseChange(Channel channel);
    void modPhaseExit(Channel channel);
    void modulationOnClick(Channel channel);
    void semitoneClick(Channel channel, QObject* sender);
    void stepStartFrequency(Channel channel, int step);
    void copyToRightIfSameAsLeft();
    void setChannelOn(Channel channel, bool on);

    // Playback control.
    void bindPlayback();
    void switchOffAtOnce();
    void togglePause();
    void showPaused(bool paused);
    void showDropoutLabel(bool shown);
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
    void channelMessage(Channel channel, std::uint32_t msg, std::uint32_t wParam);
    // Main menu.
    void createMainMenu();
    TfrmAbout* about_ = nullptr;
    // Persistence.
    void createPresetControls();
    void recallRecord(const quelmar::MemoryPreset& record, bool wholeRecord);
    bool exportFrequenciesValid(QString& problem);
    void setSliderRange(const QString& minimum, const QString& maximum);
    quelmar::MemoryBank memoryBank_;
    bool presetsChanged_ = false;
    QString fileDialogFolder_;
    // Writes the memories to a preset file the user chooses; false when cancelled or failed.
    bool savePresetFileAsked();
    CompanionWindows companions_;
    QHash<QString, QVariant> carriedSettings_; // values of companion windows not attached
    // Not a child: the export disables this window, and Cancel must stay usable.
    struct WaitWindowDeleter {
        void operator()(TfrmWait* wait) const;
    };
    std::unique_ptr<TfrmWait, WaitWindowDeleter> waitWindow_;

    quelmar::SignalGenerator generator_;
    QPointer<TfrmSettings> outputSettings_;
    std::array<std::unique_ptr<ChannelPanel>, 2> panels_;
};
