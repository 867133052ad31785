// Quelmar's window program: the generator window, scripts, messages to the running generators
// and the device list. The program a user starts (main.cpp) hands it every command line that is
// not an export, --version or --list-parameters, in the same process.
#include "app/CommandLine.h"
#include "app/GeneratorBus.h"
#include "app/Startup.h"
#include "audio/SoundStreamIdentity.h"
#include "scripting/ScriptCheck.h"
#include "storage/InterfaceTranslation.h"
#include "storage/ProgramFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <vector>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The program name and arguments without Qt's choice of platform ("-platform NAME", which Qt
// also takes as "--platform NAME"), followed by a null entry as a C argument vector has.
std::vector<char*> withoutPlatformChoice(int argc, char** argv) {
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 &&
            (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)) {
            ++i;
            continue;
        }
        kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

// Answers --help, --version and unknown options; returns false when the program should run.
bool answerCommandLine(const CommandLine& line, int& exitCode) {
    switch (line.action) {
    case CommandLine::Action::Run:
        return false;
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(commandLineHelp()), stdout);
        std::printf("\nExample presets and help pages: %s\n", qPrintable(programDataFolder()));
        exitCode = 0;
        return true;
    case CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(versionText()), stdout);
        exitCode = 0;
        return true;
    case CommandLine::Action::ListDevices:
        std::fputs(qPrintable(deviceListText()), stdout);
        exitCode = 0;
        return true;
    case CommandLine::Action::Send:
        return false;
    case CommandLine::Action::CheckScript: {
        const ScriptCheckReport report = checkScript(line.checkScriptFile);
        for (const ScriptProblem& problem : report.problems)
            std::fprintf(stdout, "%s\n",
                         qPrintable(scriptProblemLine(line.checkScriptFile, problem)));
        exitCode = report.problems.empty() ? 0 : 1;
        return true;
    }
    case CommandLine::Action::Error:
        std::fprintf(stderr, "quelmar: %s\nTry 'quelmar --help'.\n", qPrintable(line.error));
        exitCode = 2;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    // Help, version and the device list need no display, so they are answered before the window
    // system starts.
    std::vector<char*> headlessArguments = withoutPlatformChoice(argc, argv);
    int headlessCount = static_cast<int>(headlessArguments.size()) - 1;
    const CommandLine early =
        parseCommandLine(argumentsOf(headlessCount, headlessArguments.data()));
    if (early.action == CommandLine::Action::ShowHelp ||
        early.action == CommandLine::Action::ShowVersion ||
        early.action == CommandLine::Action::ListDevices ||
        early.action == CommandLine::Action::CheckScript ||
        (early.action == CommandLine::Action::Error && early.sendRequested)) {
        answerCommandLine(early, exitCode);
        return exitCode;
    }

    // A message to the running generators needs the session bus, but no display.
    if (early.action == CommandLine::Action::Send) {
        QCoreApplication app(argc, argv);
        return runRemoteSend(early.sendRequest);
    }

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style ...) out of the arguments by now.
    const CommandLine line = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (answerCommandLine(line, exitCode))
        return exitCode;
    if (line.exportWave) {
        // The program a user starts writes wave files itself and never hands an export here.
        std::fprintf(stderr, "quelmar: --export is answered by the quelmar program\n");
        return 2;
    }
    installInterfaceTranslation(
        app, line.language.value_or(quelmar::interfaceLanguageFromEnvironment()));
    // Named before the sound library starts; the number counts the generators already running.
    nameTheSoundStream(int(generatorbus::candidateServices(QDBusConnection::sessionBus()).size()) +
                       1);

    ProgramWindows windows = createProgramWindows(line);
    if (!line.scriptFile.isEmpty())
        return runCommandLineScript(windows, line.scriptFile);
    return runMessageLoop(windows);
}
