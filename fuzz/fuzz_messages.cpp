// Numbered messages as any program on the session bus may send them: a generator window on the
// offscreen platform, with the silent output device, takes a short burst of messages with any
// numbers and values, its pending events processed after each, without a fault, a leak or
// undefined behaviour, and can always be switched off again.
#include "FuzzCheck.h"
#include "widgets/DialogService.h"
#include "window/GeneratorMessages.h"
#include "window/TfrmGenerator.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

// Nobody answers: every question is dismissed, no file is chosen.
class DismissingDialogs : public DialogService {
public:
    DialogResult showMessage(const MessageRequest& request) override {
        return dismissResult(request.buttons);
    }
    CheckedAnswer showCheckedMessage(const MessageRequest& request, const QString&) override {
        return {dismissResult(request.buttons), false};
    }
    QString askFileName(const FileDialogRequest&) override { return {}; }
};

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

TfrmGenerator* window = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUELMAR_AUDIO", "null");
    // A settings folder of its own, so no message reads or writes the user's store.
    std::string folder = QDir::tempPath().toStdString() + "/quelmar-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(qtArgc, qtArgv);
    DialogService::install(new DismissingDialogs);
    window = new TfrmGenerator;
    window->loadStoredSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Every input starts from the same set-up, so a finding replays.
    window->StopAtOnce();
    window->rESETTOdEFAULT1Click();
    for (int sent = 0; sent < 8 && input.remaining_bytes() > 0; ++sent) {
        // Mostly the window's own numbers and their right-channel twins, sometimes any.
        const std::uint32_t msg =
            input.ConsumeBool() ? MsgSwitchOn + input.ConsumeIntegralInRange<std::uint32_t>(
                                                    0, MsgPerformanceHandshake + 30 - MsgSwitchOn)
                                : input.ConsumeIntegral<std::uint32_t>();
        const auto wParam = input.ConsumeIntegral<std::uint32_t>();
        const auto lParam = input.ConsumeIntegral<std::int32_t>();
        window->WndProc(msg, wParam, lParam);
        QCoreApplication::processEvents();
    }
    window->StopAtOnce();
    QCoreApplication::processEvents();
    FUZZ_CHECK(!window->playing());
    return 0;
}
