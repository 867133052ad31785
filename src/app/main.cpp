// Quelmar: a two-channel audio test-signal generator.
//
// The program a user starts. It answers the export from the command line, --version and
// --list-parameters itself, in plain C++ that loads neither Qt nor a sound library (an export
// from the stored settings loads Qt Core alone, to read the store); every other command line
// goes unchanged to the window program (quelmar-window), which takes this process's place, so
// the process id the generators know each other by stays the same.
#include "app/ExportCommand.h"
#include "app/StoredSettings.h"
#include "app/UserLocale.h"
#include "storage/TextTable.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path programFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

// The program's private files (the window program, the store module): beside this program in
// the build tree, in QUELMAR_PRIVATE_FOLDER (relative to it) when installed.
fs::path privateFile(const char* name) {
    const fs::path folder = programFolder();
    const fs::path beside = folder / name;
    std::error_code error;
    if (fs::exists(beside, error))
        return beside;
    return (folder / QUELMAR_PRIVATE_FOLDER / name).lexically_normal();
}

// The data folder as the window program finds it (storage/ProgramFolder.h).
std::string dataFolder() {
    const fs::path folder = programFolder();
    std::error_code error;
    const fs::path installed = folder / "../share/quelmar";
    if (fs::is_directory(installed, error))
        return installed.lexically_normal().string();
    return folder.string();
}

void printError(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "quelmar: %s\n", line.c_str());
}

// The settings store, read by the module that links Qt Core; loaded only for an export that
// starts from it.
std::optional<quelmar::StoredSettingsSnapshot> readStoredSettings() {
    const std::string module = privateFile("quelmar-store.so").string();
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto read = handle != nullptr ? reinterpret_cast<quelmar::ReadStoredSettingsFunction>(
                                              dlsym(handle, quelmar::kReadStoredSettingsSymbol))
                                        : nullptr;
    if (read == nullptr) {
        const char* why = dlerror();
        printError("the stored settings cannot be read: " + std::string(why ? why : module));
        return std::nullopt;
    }
    quelmar::StoredSettingsSnapshot snapshot;
    read(quelmar::storedSettingNames(), snapshot);
    // The module stays loaded: Qt's own clean-up runs at the program's end.
    return snapshot;
}

// Ctrl+C in the terminal, a service manager's stop and a closed terminal end the export as a
// cancel does, so the temporary file beside the target is removed on the way out.
quelmar::WaveCancelFlag interruptedBy = 0;

void installInterruptionHandlers() {
    struct sigaction action {};
    action.sa_handler = [](int signal) {
        if (interruptedBy == 0)
            interruptedBy = signal;
    };
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write that waits for a slow pipe reader gives up at once.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int runExport(const quelmar::ExportOptions& options) {
    installInterruptionHandlers();
    quelmar::ExportEnvironment environment;
    environment.decimalSeparator = quelmar::userDecimalSeparatorFromEnvironment();
    environment.dataFolder = dataFolder();
    environment.readStore = readStoredSettings;
    environment.error = printError;
    environment.cancel = &interruptedBy;
    const int status = quelmar::runExport(options, environment);
    // The conventional status of a program ended by that signal: 130 for SIGINT, 143 for
    // SIGTERM, 129 for SIGHUP.
    return interruptedBy != 0 ? 128 + interruptedBy : status;
}

// The program name and arguments without Qt's choice of platform ("-platform NAME", which Qt
// also takes as "--platform NAME"): an export runs without a window, whatever was asked for.
std::vector<std::string> withoutPlatformChoice(int argc, char** argv) {
    std::vector<std::string> kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            ++i;
            continue;
        }
        kept.emplace_back(argv[i]);
    }
    return kept;
}

} // namespace

int main(int argc, char** argv) {
    using Action = quelmar::FrontLine::Action;
    const quelmar::FrontLine line = quelmar::parseFrontLine(withoutPlatformChoice(argc, argv));
    switch (line.action) {
    case Action::ShowVersion:
        std::printf("%s %s\n", std::string(programText(ResId::ProductName)).c_str(),
                    QUELMAR_VERSION);
        return 0;
    case Action::ListParameters:
        std::fputs(quelmar::parameterListText().c_str(), stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "quelmar: %s\nTry 'quelmar --help'.\n", line.error.c_str());
        return 2;
    case Action::Export:
        return runExport(line.exportOptions);
    case Action::Handover:
        break;
    }
    const std::string window = privateFile("quelmar-window").string();
    execv(window.c_str(), argv);
    std::fprintf(stderr, "quelmar: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 1;
}
