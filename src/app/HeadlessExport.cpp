#include "app/HeadlessExport.h"

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "audio/OutputSettings.h"
#include "storage/PresetFile.h"
#include "synthesis/Interruption.h"
#include "synthesis/ReplacingFile.h"
#include "widgets/DialogService.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

void printError(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String(" "));
    std::fprintf(stderr, "quelmar: %s\n", qUtf8Printable(line));
}

// Nobody is there to answer: every question is dismissed, every message kept for the caller.
class HeadlessDialogService : public DialogService {
public:
    HeadlessDialogService() : previous_(DialogService::install(this)) {}
    ~HeadlessDialogService() override { DialogService::install(previous_); }
    HeadlessDialogService(const HeadlessDialogService&) = delete;
    HeadlessDialogService& operator=(const HeadlessDialogService&) = delete;

    DialogResult showMessage(const MessageRequest& request) override {
        lastMessage = request.text;
        return dismissResult(request.buttons);
    }
    CheckedAnswer showCheckedMessage(const MessageRequest& request, const QString&) override {
        return {dismissResult(request.buttons), false};
    }
    QString askFileName(const FileDialogRequest&) override { return {}; }

    QString lastMessage;

private:
    DialogService* previous_;
};

// Qt's own notes (fonts, platform) are not failures of the export and stay off the error output.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        printError(message);
}

// Ctrl+C in the terminal, a service manager's stop and a closed terminal end the export as a
// cancel does, so the temporary file beside the target is removed on the way out.
class InterruptionHandlers {
public:
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

    InterruptionHandlers() {
        quelmar::clearInterruption();
        struct sigaction action {};
        action.sa_handler = [](int signal) { quelmar::requestInterruption(signal); };
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a write that waits for a slow pipe reader gives up at once.
        action.sa_flags = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~InterruptionHandlers() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
    InterruptionHandlers(const InterruptionHandlers&) = delete;
    InterruptionHandlers& operator=(const InterruptionHandlers&) = delete;

    // The conventional status of a program ended by that signal (130 for SIGINT, 143 for SIGTERM,
    // 129 for SIGHUP), or nothing while none came.
    static std::optional<int> exitCode() {
        const int signal = quelmar::interruptionSignal();
        return signal != 0 ? std::optional<int>(128 + signal) : std::nullopt;
    }

private:
    std::array<struct sigaction, kSignals.size()> previous_{};
};

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool selectListItem(QComboBox* list, int value) {
    const int index = list->findText(QString::number(value));
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

// The values given on the command line, checked before anything is touched.
struct CheckedRequest {
    int memory = 1;
    bool recall = false;
    std::optional<int> rate;
    std::optional<int> bits;
};

std::optional<CheckedRequest> checkRequest(const HeadlessExportRequest& request) {
    CheckedRequest checked;
    if (request.output.isEmpty()) {
        printError(QStringLiteral("--export needs the name of the wave file to write"));
        return std::nullopt;
    }
    if (request.output == QLatin1String(quelmar::ReplacingFile::kStandardOutput) &&
        ::isatty(STDOUT_FILENO)) {
        printError(QStringLiteral("a wave file is not written to a terminal: redirect the "
                                  "standard output or name a file"));
        return std::nullopt;
    }
    if (!request.memory.isEmpty()) {
        const auto memory = wholeNumber(request.memory);
        if (!memory || !quelmar::MemoryBank::isMemoryNumber(*memory)) {
            printError(
                QStringLiteral("memory number must be 1 to 4, not \"%1\"").arg(request.memory));
            return std::nullopt;
        }
        checked.memory = *memory;
    }
    checked.recall = !request.memory.isEmpty() || !request.presetFile.isEmpty();
    if (!request.rate.isEmpty()) {
        checked.rate = wholeNumber(request.rate);
        const auto& rates = OutputSettings::SamplingRates;
        if (!checked.rate || std::find(rates.begin(), rates.end(), *checked.rate) == rates.end()) {
            QStringList allowed;
            for (int rate : rates)
                allowed << QString::number(rate);
            printError(QStringLiteral("sampling rate \"%1\" is not one of %2")
                           .arg(request.rate, allowed.join(QStringLiteral(", "))));
            return std::nullopt;
        }
    }
    if (!request.bits.isEmpty()) {
        checked.bits = wholeNumber(request.bits);
        if (!checked.bits || (*checked.bits != 16 && *checked.bits != 24)) {
            printError(
                QStringLiteral("quantisation must be 16 or 24 bits, not \"%1\"").arg(request.bits));
            return std::nullopt;
        }
    }
    return checked;
}

// Loads the preset file into the memories; false, with its line printed, when it holds none.
bool loadPresetFile(TfrmGenerator& generator, HeadlessDialogService& dialogs,
                    const QString& fileName) {
    using Kind = quelmar::PresetFileContents::Kind;
    switch (generator.LoadSettings(fileName)) {
    case Kind::Current:
    case Kind::Old:
        return true;
    case Kind::Foreign:
        printError(QStringLiteral("\"%1\" is not a preset file").arg(fileName));
        return false;
    case Kind::Obsolete:
        printError(QStringLiteral("\"%1\": %2").arg(fileName, dialogs.lastMessage));
        return false;
    case Kind::Truncated:
    case Kind::Unreadable:
        printError(dialogs.lastMessage);
        return false;
    }
    return false;
}

} // namespace

void prepareHeadlessEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUELMAR_AUDIO", "null");
    qInstallMessageHandler(quietQtMessages);
}

int runHeadlessExport(const HeadlessExportRequest& request) {
    const std::optional<CheckedRequest> checked = checkRequest(request);
    if (!checked)
        return ExportBadRequest;
    const InterruptionHandlers interruption;
    HeadlessDialogService dialogs;

    // The windows as a start creates them, with the stored settings and the example presets;
    // never shown and never closed, since closing the generator stores its settings.
    CommandLine start;
    start.showSplash = false;
    start.exportWave = true;
    ProgramWindows windows = createProgramWindows(start);
    TfrmGenerator& generator = *windows.generator;
    TfrmSettings& settings = *windows.settings;
    // A recall must not start the sound card.
    generator.PresetRecallAutostart1->setChecked(false);

    if (checked->bits)
        selectListItem(settings.cboQuant, *checked->bits);
    if (checked->rate) {
        selectListItem(settings.cboFsList, *checked->rate);
        settings.cboFsListChange();
    }
    if (!request.presetFile.isEmpty() && !loadPresetFile(generator, dialogs, request.presetFile))
        return ExportFailed;
    if (checked->recall)
        generator.MemRecall(checked->memory);

    // As the menu command does after its dialog: one pass, Repeat off for the writing.
    const bool repeat = generator.Loop->isChecked();
    generator.Loop->setChecked(false);
    generator.StopAtOnce();
    generator.PrepareSignal();
    const quelmar::WaveWriteResult result = generator.WriteWaveData(request.output);
    generator.Loop->setChecked(repeat);

    if (const std::optional<int> interrupted = InterruptionHandlers::exitCode())
        return *interrupted;
    using Status = quelmar::WaveWriteResult::Status;
    switch (result.status) {
    case Status::Written:
        return ExportWritten;
    case Status::Refused:
        printError(QString::fromStdString(result.message));
        break;
    case Status::Failed:
        printError(QStringLiteral("cannot write \"%1\": %2")
                       .arg(request.output, QString::fromStdString(result.message)));
        break;
    case Status::Cancelled:
        printError(QStringLiteral("the export was cancelled"));
        break;
    }
    return ExportFailed;
}
