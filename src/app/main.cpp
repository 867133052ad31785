// Quelmar: a two-channel audio test-signal generator.
#include "app/CommandLine.h"
#include "app/HeadlessExport.h"
#include "app/Startup.h"

#include <cstdio>
#include <QApplication>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Answers --help, --version and unknown options; returns false when the program should run.
bool answerCommandLine(const CommandLine& line, int& exitCode) {
    switch (line.action) {
    case CommandLine::Action::Run:
        return false;
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(commandLineHelp()), stdout);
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
    const CommandLine early = parseCommandLine(argumentsOf(argc, argv));
    if (early.action == CommandLine::Action::ShowHelp ||
        early.action == CommandLine::Action::ShowVersion ||
        early.action == CommandLine::Action::ListDevices) {
        answerCommandLine(early, exitCode);
        return exitCode;
    }

    // The export from the command line needs neither a display nor a sound card.
    if (early.action == CommandLine::Action::Run && early.exportWave)
        prepareHeadlessEnvironment();

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style ...) out of the arguments by now.
    const CommandLine line = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (answerCommandLine(line, exitCode))
        return exitCode;
    if (line.exportWave)
        return runHeadlessExport(line.exportRequest);

    ProgramWindows windows = createProgramWindows(line);
    return runMessageLoop(windows);
}
