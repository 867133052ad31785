// Playback control of the generator window: the preparation of a signal, switching on, off and
// into pause, the playing state the window shows, and the fill handler that renders each buffer
// the streaming component asks for.
#include "window/TfrmGenerator.h"

#include "audio/OutputSettings.h"
#include "audio/SoundServerRate.h"
#include "audio/TAudioOut.h"
#include "storage/ResourceText.h"
#include "synthesis/Derivations.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"
#include "window/ChannelPanel.h"
#include "window/GeneratorMessages.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

const QColor LedStopped(128, 0, 0);
const QColor LedPlaying(0, 128, 0);
// Playing, but the sound had a gap in this run.
const QColor LedDropout(255, 160, 0);

} // namespace

OutputSettings TfrmGenerator::currentOutputSettings() const {
    if (outputSettings_ != nullptr) {
        return outputSettings_->outputSettings();
    }
    // Without the dialog (a window on its own, as in tests) the output plays what the window
    // computes with: its own sampling rate, 16 bits, four buffers of 8192 bytes.
    OutputSettings settings;
    const auto indexOf = [](const auto& items, int value) {
        const auto at = std::find(items.begin(), items.end(), value);
        return at == items.end() ? -1 : int(at - items.begin());
    };
    settings.fsIndex = indexOf(OutputSettings::SamplingRates, model_.generator().values().fs);
    settings.quantIndex = indexOf(OutputSettings::Quantisations, 16);
    settings.bufferSizeIndex = indexOf(OutputSettings::BufferSizes, 8192);
    settings.buffersIndex = indexOf(OutputSettings::BufferCounts, 4);
    settings.fs = model_.generator().values().fs;
    settings.c = model_.generator().values().c;
    return settings;
}

void TfrmGenerator::PrepareSignal() {
    model_.setBits(currentOutputSettings().quantisation());
    model_.prepareSignal();
    FillBusy = false;
    PerformanceHandshake = true;
}

void TfrmGenerator::startsignal() {
    if (AudioOut1->Active()) {
        return;
    }
    PrepareSignal();
    // The count of gaps belongs to one run: what the last one showed goes.
    showDropoutLabel(false);
    AudioOut1->setStereo(isStereo());
    applyOutputSettings(currentOutputSettings(), *AudioOut1);
    if (!AudioOut1->Start()) {
        if (AudioOut1->ErrorMessage() == QLatin1String(TAudioOut::NoFilledBufferText)) {
            dialogs().information(resText(ResId::ProductName), resText(ResId::ShortSignalHint));
            Compatibilitysettings1Click();
        } else {
            dialogs().error(resText(ResId::ProductName),
                            resText(ResId::OutputError) + '\n' + AudioOut1->ErrorMessage());
            emit outputFailed(WaveDevice->currentText(), AudioOut1->ErrorMessage());
        }
    }
    btnOFF->setFocus();
}

void TfrmGenerator::btnONClick() {
    SyncCommand = MsgSwitchOn;
    if (model_.wide().sync) {
        SyncBroadcast();
        raise();
        activateWindow();
    } else {
        startsignal();
    }
}

void TfrmGenerator::btnOFFClick() {
    SyncCommand = MsgSwitchOff;
    if (model_.wide().sync) {
        SyncBroadcast();
    } else {
        switchOffAtOnce();
    }
    if (btnON->isEnabled()) {
        btnON->setFocus();
    }
}

void TfrmGenerator::switchOffAtOnce() {
    AudioOut1->StopAtOnce();
    // A pause armed while stopped ends with OFF as well, not only a running one.
    AudioOut1->setPaused(false);
    showPaused(false);
}

void TfrmGenerator::btnPauseClick() {
    SyncCommand = MsgPauseToggle;
    if (model_.wide().sync) {
        SyncBroadcast();
    } else {
        togglePause();
    }
}

void TfrmGenerator::togglePause() {
    AudioOut1->setPaused(!AudioOut1->Paused());
    showPaused(AudioOut1->Paused());
}

void TfrmGenerator::showPaused(bool paused) {
    QFont font = btnPause->font();
    font.setBold(paused);
    btnPause->setFont(font);
}

void TfrmGenerator::ONOFF2Click() {
    if (AudioOut1->Active()) {
        btnOFFClick();
    } else {
        btnONClick();
    }
}

std::vector<QWidget*> TfrmGenerator::controlsLockedWhilePlaying() const {
    std::vector<QWidget*> controls{cboChannels, WaveDevice, Duration, Loop};
    for (const auto& p : panels_) {
        controls.insert(controls.end(),
                        {p->bidirectional, p->logarithmic, p->fInit, p->fFinal, p->amplitude});
    }
    controls.insert(controls.end(), Memory.begin(), Memory.end());
    return controls;
}

QAction* TfrmGenerator::presetsMenuAction() const {
    auto* menu = findChild<QMenu*>(QStringLiteral("Presets1"));
    return menu != nullptr ? menu->menuAction() : nullptr;
}

void TfrmGenerator::AudioOut1Start() {
    setWindowTitle(tr("EIN - %1").arg(resText(ResId::ProductName)));
    btnOFF->setDefault(true);
    btnON->setDefault(false);
    playing_ = true;
    LED->setColour(AudioOut1->Dropouts() > 0 ? LedDropout : LedPlaying);
    ScriptWaitFlag = true;
    // Each control's own enabled state is kept, so the stop gives back what the layout rules
    // had set (a right-channel field stays disabled in mono) instead of enabling everything.
    lockedControls_.clear();
    for (QWidget* control : controlsLockedWhilePlaying()) {
        lockedControls_.push_back({control, !control->testAttribute(Qt::WA_ForceDisabled)});
        control->setEnabled(false);
    }
    if (QAction* presets = presetsMenuAction()) {
        presetsMenuWasEnabled_ = presets->isEnabled();
        presets->setEnabled(false);
    }
    emit playingChanged(true);
    // Whether the sound server passes the signal on at its rate (the null device has none); it
    // is told in the window, so a run without it (a script from the command line) does not ask.
    if (AudioOut1->Backend() == AudioBackend::PortAudio && isVisible()) {
        ServerRate1->check(AudioOut1->FrameRate());
    }
}

void TfrmGenerator::ServerRate1Checked(int streamRate, int deviceRate) {
    // Unknown (no server, or the stream ended before it was found): what was said stays.
    if (deviceRate <= 0) {
        return;
    }
    lblResampled->setVisible(deviceRate != streamRate);
    lblResampled->setText(resText(ResId::ResampledNotice).arg(deviceRate));
    lblResampled->setToolTip(resText(ResId::ResampledHint).arg(streamRate).arg(deviceRate));
    layOutAlertRow();
}

void TfrmGenerator::AudioOut1Stop() {
    setWindowTitle(resText(ResId::ProductName));
    showPaused(false);
    btnOFF->setDefault(false);
    btnON->setDefault(true);
    if (btnON->isEnabled()) {
        btnON->setFocus();
    }
    playing_ = false;
    LED->setColour(LedStopped);
    ScriptWaitFlag = false;
    for (const LockedControl& locked : lockedControls_) {
        locked.control->setEnabled(locked.wasEnabled);
    }
    lockedControls_.clear();
    if (QAction* presets = presetsMenuAction()) {
        presets->setEnabled(presetsMenuWasEnabled_);
    }
    emit playingChanged(false);
    // A device that gave up while playing: the user hears the sound stop and is told why.
    if (!AudioOut1->StopError().isEmpty()) {
        dialogs().error(resText(ResId::ProductName),
                        resText(ResId::OutputError) + '\n' + AudioOut1->StopError());
        emit outputFailed(WaveDevice->currentText(), AudioOut1->StopError());
    }
}

void TfrmGenerator::AudioOut1Dropout(int count) {
    if (count <= 0) {
        return;
    }
    lblDropouts->setText(resText(ResId::DropoutCount).arg(count));
    showDropoutLabel(true);
    if (playing_) {
        LED->setColour(LedDropout);
    }
}

void TfrmGenerator::showDropoutLabel(bool shown) {
    lblDropouts->setVisible(shown);
    layOutAlertRow();
}

void TfrmGenerator::layOutAlertRow() {
    // The count sits below the rate, at the right of the row; the alerts before it make room,
    // and the correction alert then keeps its whole text as its tool tip (the resampling
    // notice's tool tip explains it anyway).
    constexpr int Gap = 4;
    const int right = lblDropouts->isHidden() ? AlertRow.right() + 1 : lblDropouts->x() - Gap;
    std::vector<QLabel*> shown;
    for (QLabel* alert : {lblCorrectionAlert, lblResampled}) {
        if (!alert->isHidden()) {
            shown.push_back(alert);
        }
    }
    const int count = int(shown.size());
    const int width = count == 0 ? 0 : (right - AlertRow.x() - Gap * (count - 1)) / count;
    int x = AlertRow.x();
    for (QLabel* alert : shown) {
        alert->setGeometry(x, AlertRow.y(), width, AlertRow.height());
        x += width + Gap;
    }
    const bool cut = right != AlertRow.right() + 1 || count > 1;
    lblCorrectionAlert->setToolTip(cut ? lblCorrectionAlert->text() : QString());
}

int TfrmGenerator::dropouts() const {
    return AudioOut1->Dropouts();
}

bool TfrmGenerator::AudioOut1FillBuffer(uint8_t* Buffer, int& Size) {
    if (!PerformanceHandshake) {
        AudioOut1->StopAtOnce();
        reportPerformanceProblem(PerformanceAlarm::Handshake);
        FillBusy = false;
        return false;
    }
    PerformanceHandshake = false;
    WndProc(MsgPerformanceHandshake, 0, 0);
    if (FillBusy) {
        AudioOut1->StopAtOnce();
        reportPerformanceProblem(PerformanceAlarm::Busy);
        FillBusy = false;
        return false;
    }
    FillBusy = true;
    emit outputBufferStarting();
    const std::int64_t ringBytes = std::int64_t(AudioOut1->NumBuffers()) * AudioOut1->BufferSize();
    const bool play = model_.generator().fillBuffer(
        Buffer, static_cast<std::size_t>(std::max(Size, 0)), ringBytes);
    if (play)
        emit outputBufferFilled(Buffer, Size);
    FillBusy = false;
    return play;
}

void TfrmGenerator::reportPerformanceProblem(PerformanceAlarm alarm) {
    // The program's own words first, then what really happened, so the user who reads the
    // help page on performance knows which case it was.
    QString cause = resText(alarm == PerformanceAlarm::Handshake ? ResId::PerformanceCauseHandshake
                                                                 : ResId::PerformanceCauseBusy);
    const int underruns = AudioOut1->Dropouts();
    if (underruns > 0) {
        cause += ' ' + resText(ResId::PerformanceCauseUnderruns).arg(underruns);
    }
    const QString text = resText(ResId::PerformanceText) + "\n\n" + cause;
    if (alarm == PerformanceAlarm::Handshake) {
        DontShowAgainDlg(text, resText(ResId::PerformanceCaption), QStringLiteral("MBPerformance"),
                         ButtonsOk);
    } else {
        dialogs().information(resText(ResId::PerformanceCaption), text);
    }
}

void TfrmGenerator::bindPlayback() {
    AudioOut1->setOnFillBuffer(
        [this](uint8_t* buffer, int& size) { return AudioOut1FillBuffer(buffer, size); });
    connect(AudioOut1, &TAudioIO::OnStart, this, &TfrmGenerator::AudioOut1Start);
    connect(AudioOut1, &TAudioIO::OnStop, this, &TfrmGenerator::AudioOut1Stop);
    connect(AudioOut1, &TAudioOut::OnDropout, this, &TfrmGenerator::AudioOut1Dropout);
    connect(ServerRate1, &SoundServerRate::checked, this, &TfrmGenerator::ServerRate1Checked);
    connect(btnON, &QPushButton::clicked, this, &TfrmGenerator::btnONClick);
    connect(btnOFF, &QPushButton::clicked, this, &TfrmGenerator::btnOFFClick);
    connect(btnPause, &QPushButton::clicked, this, &TfrmGenerator::btnPauseClick);
    btnON->setDefault(true);
    LED->setColour(LedStopped);
}
