// The wave export: one pass of the window's signal, computed by the same sample functions as
// playback, written into a PCM wave file while a small progress window offers Cancel.
#include "audio/TAudioOut.h"
#include "model/WaveExport.h"
#include "storage/ResourceText.h"
#include "storage/WaveFileName.h"
#include "synthesis/Derivations.h"
#include "synthesis/Numbers.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"
#include "window/TfrmSweepOptions.h"
#include "window/TfrmWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>

namespace {

// The progress window is shown for a moment before the writing starts, so it is drawn.
constexpr int kProgressShowMs = 100;

// Runs the event queue again and again for at least the given time and sleeps 10 ms between
// passes, so the caller blocks meanwhile. With kProgressShowMs of 100 that is about ten passes,
// which lets the progress window be drawn before the write takes over the thread.
void processEventsFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

// findText looks for an exact, case-sensitive match by default. When the text is not in the list,
// the current entry stays as it is and the caller gets false.
bool selectItemText(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

} // namespace

// Deletes the wait window when waitWindow_ releases it; the window is created only through
// waitWindow().
void TfrmGenerator::WaitWindowDeleter::operator()(TfrmWait* wait) const {
    delete wait;
}

// Builds the wait window on first use and hands back the same one on each later call, so its
// cancel state lives on between exports until it is cleared.
TfrmWait* TfrmGenerator::waitWindow() {
    if (!waitWindow_)
        waitWindow_.reset(new TfrmWait);
    return waitWindow_.get();
}

// The name comes from what each channel's wave form list and crest factor list show at this
// moment. The texts are stored by channel index, so the left and right entries of both arrays stay
// paired for the model's name settings.
QString TfrmGenerator::proposedWaveFileName() {
    std::array<std::string, 2> captions;
    std::array<std::string, 2> crestTexts;
    for (Channel channel : quelmar::kChannels) {
        const ChannelPanel& p = panel(channel);
        captions[std::size_t(quelmar::index(channel))] = p.waveForm->currentText().toStdString();
        crestTexts[std::size_t(quelmar::index(channel))] =
            p.cboCrestFactor->currentText().toStdString();
    }
    return QString::fromStdString(
        quelmar::proposedWaveFileName(model_.waveNameSettings(captions, crestTexts)));
}

// Offers a switch to 44100 Hz, stereo and 16 bit first. It then exports one pass with Loop off,
// asks for the name, writes the file, and puts Loop back as it was.
void TfrmGenerator::SaveWaveFile1Click() {
    // Without a settings window the format question is skipped and the file is written in the
    // current format.
    if (TfrmSettings* settings = outputSettings_.data()) {
        const bool cdFormat = settings->cboFsList->currentText() == QLatin1String("44100") &&
                              isStereo() &&
                              settings->cboQuant->currentText() == QLatin1String("16");
        // Only a Yes answer changes the format; any other answer exports in the format as it
        // stands.
        if (!cdFormat && DontShowAgainDlg(SuppressibleMessage::CdFormat) == DialogResult::Yes) {
            // A mono signal becomes stereo: the hidden right panel may hold anything, so the
            // right channel first takes the left's settings and the file carries the user's
            // signal on both.
            if (!isStereo())
                copyChannel(Channel::Left, Channel::Right);
            model_.selectItem({quelmar::Field::Mono}, 1);
            // channelsChange runs the model's handler for the changed channel mode before the
            // output settings are touched.
            model_.channelsChange();
            selectItemText(settings->cboQuant, QStringLiteral("16"));
            selectItemText(settings->cboFsList, QStringLiteral("44100"));
            // The rate list's handler is run directly so that the output settings take over the
            // new rate together with the new quantisation.
            settings->cboFsListChange();
        }
    }
    // Loop is switched off for the whole export, so the signal is prepared as one pass. It is
    // restored below whether the file was written, refused or cancelled.
    const bool repeat = model_.wide().loop;
    model_.setCheck({quelmar::Field::Loop}, false);
    StopAtOnce();
    PrepareSignal();
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Save, dialogTitles.SaveDialog1, tr("Wave-Datei (*.wav)"),
         QStringLiteral("wav"), filedialogfolders::savePath(proposedWaveFileName()), this});
    filedialogfolders::rememberSaved(fileName);
    // An empty name writes nothing, but Loop is still restored.
    if (!fileName.isEmpty())
        WriteWaveData(fileName);
    model_.setCheck({quelmar::Field::Loop}, repeat);
}

// Takes the output values into the model first, so the check sees what the window shows. It
// returns true only when the model reports no problem; in that case problem is left untouched.
bool TfrmGenerator::exportFrequenciesValid(QString& problem) {
    takeOutputValues();
    using Problem = quelmar::GeneratorModel::ExportProblem;
    switch (model_.exportProblem()) {
    case Problem::None:
        return true;
    // The message quotes the duration text just as the model holds it.
    case Problem::InvalidDuration:
        problem = resText(ResId::ExportInvalidDuration)
                      .arg(QString::fromStdString(model_.wide().duration));
        return false;
    case Problem::InvalidFrequencyLeft:
        problem = resText(ResId::ExportInvalidFrequency).arg(resText(ResId::ExportLeftChannel));
        return false;
    case Problem::InvalidFrequencyRight:
        problem = resText(ResId::ExportInvalidFrequency).arg(resText(ResId::ExportRightChannel));
        return false;
    }
    return true;
}

// First the constant-frequency handlers take the typed frequencies, then the checks run, the
// progress window is shown, the frames are streamed into the file, the sweep sidecar follows, and
// finally the window is given back to the user. Any refusal or failure is reported in a dialog and
// also returned.
quelmar::WaveWriteResult TfrmGenerator::WriteWaveData(const QString& fileName) {
    using Status = quelmar::WaveWriteResult::Status;
    fConstLeftChange();
    fConstRightChange();
    QString problem;
    const quelmar::GeneratorValues& values = model_.generator().values();
    const quelmar::WaveFormat format = quelmar::exportFormat(model_);
    // A negative sample total gives an empty file rather than wrapping around: -5 becomes 0
    // frames.
    const auto frames = static_cast<std::uint64_t>(std::max<std::int64_t>(values.TotalSamples, 0));
    // The layout check runs only when the frequencies pass, so problem holds at most one message,
    // the first one found.
    if (exportFrequenciesValid(problem))
        problem = QString::fromStdString(quelmar::WaveLayoutProblem(format, frames));
    if (!problem.isEmpty()) {
        dialogs().error(resText(ResId::ProductName), problem);
        return {Status::Refused, problem.toStdString()};
    }

    // Progress and Cancel belong to the window the user sees; without it (a run from the command
    // line) the file is written without them.
    TfrmWait* wait = isVisible() ? waitWindow() : nullptr;
    if (wait) {
        // The main window is disabled while the events are pumped, so nothing in it can be changed
        // during the write. The two repaints draw both windows at once instead of waiting for the
        // event loop.
        setEnabled(false);
        wait->showProgress();
        repaint();
        wait->repaint();
        processEventsFor(kProgressShowMs);
    }
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    // The offset argument is ignored. Each block asks the generator for the frames that fit in it,
    // so the generator's own position carries the stream from block to block. For example, a
    // 4096-byte block at 4 bytes per frame renders 1024 frames.
    const auto source = [this, bytesPerFrame](std::uint64_t, std::span<std::uint8_t> out) {
        model_.generator().renderExportFrames(
            out.data(), static_cast<std::int64_t>(out.size() / bytesPerFrame));
    };
    // Reports whole percent, for example 3 of 8 frames gives 37.5 before Round. The total is
    // clamped to 1 so that an empty file never divides by zero. Returning false asks the writer to
    // stop; without a wait window it always returns true.
    const auto progress = [wait](std::uint64_t done, std::uint64_t total) {
        if (wait && wait->isVisible()) {
            wait->setProgress(
                quelmar::Round(static_cast<double>(done) * 100.0 /
                               static_cast<double>(std::max<std::uint64_t>(total, 1))));
            QCoreApplication::processEvents();
        }
        // A cancel request is read after the events have run, so a Cancel click handled in that
        // pass stops the write at the next block.
        return !(wait && wait->cancelRequested());
    };
    // The file calls itself by the proposed name, whatever name the user gave it.
    quelmar::WaveExportOptions options;
    options.metadata = WaveMetadata1->isChecked();
    QString title = proposedWaveFileName();
    // The title drops the extension: a proposed name "x.wav" becomes "x".
    if (title.endsWith(QLatin1String(".wav")))
        title.chop(4);
    options.title = title.toStdString();
    // Metadata is built only when its menu item is checked; otherwise no metadata pointer is
    // passed to the writer.
    const quelmar::WaveMetadata metadata =
        options.metadata ? quelmar::exportMetadata(model_, format, frames, options)
                         : quelmar::WaveMetadata{};
    quelmar::WaveWriteResult result =
        quelmar::WriteWaveFile(fileName.toStdString(), format, frames, source, progress, nullptr,
                               options.metadata ? &metadata : nullptr);
    // The sidecar is written only after a complete wave file. Its result replaces the wave's, so a
    // sidecar failure is what gets reported and returned.
    if (result.status == Status::Written)
        result = quelmar::writeSweepSidecar(model_, fileName.toStdString(), frames);
    if (result.status == Status::Failed) {
        dialogs().error(resText(ResId::ProductName),
                        tr("Fehler beim Dateizugriff, die Datei kann nicht geschrieben werden.") +
                            QStringLiteral("\n") + QString::fromStdString(result.message));
    } else if (result.status == Status::Refused) {
        dialogs().error(resText(ResId::ProductName), QString::fromStdString(result.message));
    }
    // The cancel request is cleared so the next export does not stop at once. The main window is
    // then enabled again and brought to the front.
    if (wait) {
        wait->hide();
        wait->clearCancelRequest();
        setEnabled(true);
        raise();
        activateWindow();
    }
    return result;
}

// The sweep options window is made once for this window and reused. showValues refreshes it before
// each opening.
void TfrmGenerator::SweepOptionsClick() {
    if (sweepOptions_ == nullptr)
        sweepOptions_ = new TfrmSweepOptions(*this);
    sweepOptions_->showValues();
    sweepOptions_->open();
}

// The signal is stopped and prepared first, so the check for a synchronised sweep channel sees the
// current values. Without such a channel the user gets an error and no file dialog is shown.
void TfrmGenerator::SaveInverseFilter1Click() {
    StopAtOnce();
    PrepareSignal();
    if (!model_.synchronisedSweepChannel()) {
        dialogs().error(resText(ResId::ProductName),
                        tr("Das inverse Filter gehört zu einem synchronisierten logarithmischen "
                           "Gleitsinus aufwärts (Gleitsinus, logarithmisch, synchron, von der "
                           "tieferen zur höheren Frequenz); kein Kanal spielt einen. Es wurde "
                           "keine Datei geschrieben."));
        return;
    }
    // The title carries the wave's proposed name plus the filter suffix, and the suggested file
    // name is that title with ".wav" appended.
    QString title = proposedWaveFileName();
    if (title.endsWith(QLatin1String(".wav")))
        title.chop(4);
    title += tr(" inverses Filter");
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Save, tr("Inverses Filter speichern"), QStringLiteral("WAVE file (*.wav)"),
         QStringLiteral("wav"), filedialogfolders::savePath(title + ".wav"), this});
    filedialogfolders::rememberSaved(fileName);
    if (fileName.isEmpty())
        return;
    quelmar::WaveExportOptions options;
    options.metadata = WaveMetadata1->isChecked();
    options.title = title.toStdString();
    const quelmar::WaveWriteResult result =
        quelmar::writeInverseFilter(model_, fileName.toStdString(), options);
    // Any result other than Written, refusals included, is reported as a file access error
    // followed by the writer's message.
    if (result.status != quelmar::WaveWriteResult::Status::Written)
        dialogs().error(resText(ResId::ProductName),
                        QStringLiteral("File Access Error, cannot write file.\n") +
                            QString::fromStdString(result.message));
}

// Can return null; SaveWaveFile1Click checks for this before it touches the settings lists.
TfrmSettings* TfrmGenerator::outputSettingsDialog() const {
    return outputSettings_.data();
}
