#include "shell/CommandLine.h"

#include "audio/WaveOutStream.h"
#include "ui/ResourceText.h"

#include <QFileInfo>

CommandLine parseCommandLine(const QStringList& arguments,
                             const std::function<bool(const QString&)>& isFile) {
    CommandLine line;
    bool optionsEnded = false;
    bool haveArgument = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("--help")) {
                line.action = CommandLine::Action::ShowHelp;
                return line;
            } else if (argument == QLatin1String("--version")) {
                line.action = CommandLine::Action::ShowVersion;
                return line;
            } else if (argument == QLatin1String("--list-devices")) {
                line.action = CommandLine::Action::ListDevices;
                return line;
            } else {
                line.action = CommandLine::Action::Error;
                line.error = QStringLiteral("unknown option %1").arg(argument);
                return line;
            }
            continue;
        }
        if (!haveArgument) {
            line.argument = argument;
            haveArgument = true;
        }
    }

    const QString& argument = line.argument;
    line.showSplash = !argument.contains(QLatin1String("/nosplash"));
    line.loadExamplePresets = argument.isEmpty() || !argument.contains(QLatin1Char('.'));
    if (!argument.isEmpty() && isFile(argument)) {
        if (argument.contains(QLatin1String(".qls")))
            line.scriptFile = argument;
        else if (argument.contains(QLatin1String(".qlm")))
            line.presetFile = argument;
    }
    return line;
}

CommandLine parseCommandLine(const QStringList& arguments) {
    return parseCommandLine(arguments,
                            [](const QString& path) { return QFileInfo(path).isFile(); });
}

QString commandLineHelp() {
    return QStringLiteral(
        "Usage: quelmar [OPTION] [/nosplash]\n"
        "Two-channel audio test-signal generator.\n"
        "\n"
        "  /nosplash       start without the start-up picture\n"
        "  --help          show this help and end\n"
        "  --version       show the program's version and end\n"
        "  --list-devices  show the output devices as the window lists them, and end\n"
        "\n"
        "Only the first argument that is not an option counts.\n"
        "QUELMAR_AUDIO=null plays to a silent device that keeps real-time pace.\n");
}

QString versionText() {
    return resText(ResId::ProductName) + QStringLiteral(" ") + QStringLiteral(QUELMAR_VERSION) +
           QLatin1Char('\n');
}

QString deviceListText() {
    QString text;
    for (const QString& item : outputDeviceListItems(audioBackendFromEnvironment()))
        text += item + QLatin1Char('\n');
    return text;
}
