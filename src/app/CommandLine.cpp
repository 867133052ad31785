/*
 * Turns the arguments after the program name into a CommandLine that tells the window program what
 * to do, and builds the texts for --help, --version and --list-devices. parseCommandLine first
 * hands the whole list to parseRemoteSend when --send or --to stands before a lone "--". Otherwise
 * it walks the arguments once, filling fields as it goes, and returns at once on an option that
 * ends the run or on the first error. Only after the walk does it check the options that need a
 * partner, then read the single kept argument for the splash, the example presets and a script or
 * preset file. The file test comes in as isFile, so the caller decides what counts as an existing
 * file.
 */
#include "app/CommandLine.h"

#include "audio/WaveOutStream.h"
#include "storage/ResourceText.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

// Every early return (help, version, device list, check-script, any error) skips the checks after
// the walk and the reading of the argument. Its CommandLine therefore keeps the default splash,
// preset and file fields.
CommandLine parseCommandLine(const QStringList& arguments,
                             const std::function<bool(const QString&)>& isFile) {
    CommandLine line;
    // Set by the first lone "--". From then on every argument, even one starting with "--", is
    // only a candidate for the argument.
    bool optionsEnded = false;
    // Only the first non-option argument is kept; later ones are dropped without an error.
    bool haveArgument = false;
    // The options of the export, each followed by its value.
    const std::pair<const char*, QString HeadlessExportRequest::*> exportOptions[] = {
        {"--export", &HeadlessExportRequest::output},
        {"--preset", &HeadlessExportRequest::presetFile},
        {"--memory", &HeadlessExportRequest::memory},
        {"--rate", &HeadlessExportRequest::rate},
        {"--bits", &HeadlessExportRequest::bits},
    };
    // Records that --preset, --memory, --rate or --bits was seen. It is checked against exportWave
    // after the walk, so these may come before or after --export.
    bool exportCompanionGiven = false;
    // QStringList::indexOf gives -1 when there is no "--", and mid with length -1 runs to the end,
    // so then every argument counts as an option. Example: ["--", "--send"] has no options before
    // the "--", so no send is made.
    const QStringList options = arguments.mid(0, arguments.indexOf(QLatin1String("--")));
    if (options.contains(QLatin1String("--send")) || options.contains(QLatin1String("--to"))) {
        line.sendRequested = true;
        QString error;
        // parseRemoteSend reads the full list itself; nothing else on the line is parsed or
        // checked here.
        if (const auto request = parseRemoteSend(arguments, error)) {
            line.action = CommandLine::Action::Send;
            line.sendRequest = *request;
        } else {
            line.action = CommandLine::Action::Error;
            line.error = error;
        }
        // Returning here skips every other option, even --help.
        return line;
    }
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const QString& argument = *it;
        const auto exportOption =
            std::find_if(std::begin(exportOptions), std::end(exportOptions),
                         [&argument](const auto& option) { return argument == option.first; });
        // After "--" the export names are plain arguments, so the table is consulted only before
        // it.
        if (!optionsEnded && exportOption != std::end(exportOptions)) {
            // An empty value would quietly mean "not given"; one that starts with "--" is the
            // next option, the value before it forgotten (a file of that name is "./--name").
            if (std::next(it) == arguments.end() || std::next(it)->isEmpty() ||
                std::next(it)->startsWith(QLatin1String("--"))) {
                // The rest of the line stays unparsed. Example: "--memory --rate 48000" gives
                // "option --memory needs a value".
                line.action = CommandLine::Action::Error;
                line.error = QStringLiteral("option %1 needs a value").arg(argument);
                return line;
            }
            // Stores the value in the field the pointer-to-member names, and ++it consumes it so
            // the loop does not read it as the argument. Example: "--rate 48000" sets
            // exportRequest.rate to the text "48000"; no number is checked here.
            line.exportRequest.*(exportOption->second) = *++it;
            // The table's first entry is --export itself; every later entry is one of its
            // companions.
            if (exportOption == std::begin(exportOptions))
                line.exportWave = true;
            else
                exportCompanionGiven = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("--help")) {
                line.action = CommandLine::Action::ShowHelp;
                return line;
            } else if (argument == QLatin1String("--version")) {
                line.action = CommandLine::Action::ShowVersion;
                return line;
            } else if (argument == QLatin1String("--check-script")) {
                // Unlike the export options, the script name may be empty or start with "--". It
                // is taken as it stands, and the action is decided at once.
                if (std::next(it) == arguments.end()) {
                    line.action = CommandLine::Action::Error;
                    line.error = QStringLiteral("option %1 needs a value").arg(argument);
                    return line;
                }
                line.action = CommandLine::Action::CheckScript;
                line.checkScriptFile = *++it;
                return line;
            } else if (argument == QLatin1String("--scpi")) {
                // Example: "--scpi 5025" sets port 5025. With "--scpi x.qlm" the port stays 0 and
                // x.qlm goes on to become the argument, because only an all-digit next argument is
                // taken.
                line.remoteControl = true;
                // The port is optional: a following number is it.
                if (std::next(it) != arguments.end() && !std::next(it)->isEmpty() &&
                    std::all_of(std::next(it)->begin(), std::next(it)->end(),
                                [](QChar c) { return c.isDigit(); })) {
                    bool ok = false;
                    const int port = (++it)->toInt(&ok);
                    // An all-digit text can still overflow int (toInt then fails) or be 0; both
                    // are reported as no port. Example: "--scpi 70000" is refused.
                    if (!ok || port < 1 || port > 65535) {
                        line.action = CommandLine::Action::Error;
                        line.error = QStringLiteral("--scpi: %1 is no port (1 to 65535)").arg(*it);
                        return line;
                    }
                    line.remotePort = port;
                }
            } else if (argument == QLatin1String("--scpi-listen")) {
                if (std::next(it) == arguments.end() || std::next(it)->isEmpty() ||
                    std::next(it)->startsWith(QLatin1String("--"))) {
                    line.action = CommandLine::Action::Error;
                    line.error = QStringLiteral("option %1 needs a value").arg(argument);
                    return line;
                }
                line.remoteListen = *++it;
            } else if (argument == QLatin1String("--lang")) {
                if (std::next(it) == arguments.end()) {
                    line.action = CommandLine::Action::Error;
                    line.error = QStringLiteral("option %1 needs a value").arg(argument);
                    return line;
                }
                // The value is taken even when it is empty or starts with "--";
                // interfaceLanguageNamed decides whether it names a language.
                const auto language = quelmar::interfaceLanguageNamed((++it)->toStdString());
                if (!language) {
                    line.action = CommandLine::Action::Error;
                    line.error = QStringLiteral("--lang: %1 is no language (de or en)").arg(*it);
                    return line;
                }
                line.language = *language;
            } else if (argument == QLatin1String("--hidden")) {
                line.hidden = true;
            } else if (argument == QLatin1String("--list-devices")) {
                line.action = CommandLine::Action::ListDevices;
                return line;
            } else {
                // Any other "--" option before the lone "--" is an error. This includes --set,
                // --inverse, --no-metadata and --list-parameters, which have no branch here.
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

    // Checked after the walk, so "--scpi-listen ADDRESS" is accepted whether it comes before or
    // after --scpi.
    if (!line.remoteListen.isEmpty() && !line.remoteControl) {
        line.action = CommandLine::Action::Error;
        line.error = QStringLiteral("--scpi-listen belongs to --scpi");
        return line;
    }
    if (exportCompanionGiven && !line.exportWave) {
        line.action = CommandLine::Action::Error;
        line.error = QStringLiteral("--preset, --memory, --rate and --bits belong to --export");
        return line;
    }

    const QString& argument = line.argument;
    // Both tests look for substrings anywhere in the argument. A dot drops the example presets
    // even when no such file exists. Example: "/nosplash" hides the picture but keeps the
    // examples, since it has no dot; "song.qlm" drops them.
    line.showSplash = !argument.contains(QLatin1String("/nosplash"));
    line.loadExamplePresets = argument.isEmpty() || !argument.contains(QLatin1Char('.'));
    // ".qls" is tested first, so a name containing both, such as "a.qls.qlm", becomes the script.
    // An existing file with neither sets no file.
    if (!argument.isEmpty() && isFile(argument)) {
        if (argument.contains(QLatin1String(".qls")))
            line.scriptFile = argument;
        else if (argument.contains(QLatin1String(".qlm")))
            line.presetFile = argument;
    }
    return line;
}

// QFileInfo::isFile follows symbolic links, as the header asks of isFile.
CommandLine parseCommandLine(const QStringList& arguments) {
    return parseCommandLine(arguments,
                            [](const QString& path) { return QFileInfo(path).isFile(); });
}

// Returns text only. The export options it lists (--set, --inverse, --no-metadata,
// --list-parameters) are read by parseFrontLine, not by parseCommandLine.
QString commandLineHelp() {
    // Every line fits a terminal of 80 columns.
    return QStringLiteral(
        "Usage: quelmar [OPTION] [/nosplash | FILE.qlm | FILE.qls]\n"
        "       quelmar --send MSG [WPARAM [LPARAM]] [--to PID]\n"
        "       quelmar --export OUT.wav [--preset FILE.qlm] [--memory N] [--rate HZ]\n"
        "               [--bits 16|24|32f] [--set NAME=VALUE]... [--no-metadata]\n"
        "               [--inverse INVERSE.wav]\n"
        "Two-channel audio test-signal generator.\n"
        "\n"
        "  /nosplash       start without the start-up picture\n"
        "  --help          show this help and end\n"
        "  --version       show the program's version and end\n"
        "  --list-devices  show the output devices as the window lists them, each with\n"
        "                  its device number (the WPARAM of --send 1047), and end\n"
        "  --check-script FILE.qls\n"
        "                  read the script without playing it and print one line per\n"
        "                  problem (FILE:LINE: text); exit status 0 when there is none\n"
        "\n"
        "  FILE.qls        play the script without the generator window and end with it:\n"
        "                  exit status 0 when it ended by end, Next or Cancel, 1 when it\n"
        "                  ended on an error (one line on standard error)\n"
        "\n"
        "  --export OUT.wav   write one pass of the signal into a wave file, without a\n"
        "                     window: memory N (default 1) of the preset file; with --set\n"
        "                     alone the reset values; otherwise the stored settings (and\n"
        "                     their output settings) with the example presets as\n"
        "                     memories; OUT \"-\" writes to standard output, e.g. into a\n"
        "                     pipe\n"
        "  --preset FILE.qlm  the preset file whose memory is written\n"
        "  --memory N         the memory to write, 1 to 4\n"
        "  --rate HZ          sampling rate (8000 ... 384000; else 44100 Hz, or the\n"
        "                     stored one)\n"
        "  --bits 16|24|32f   quantisation (else 16, or the stored one); 32f: 32-bit\n"
        "                     float, the values unrounded and without dither\n"
        "  --set NAME=VALUE   set one value as if typed into the window, after the\n"
        "                     preset; repeatable, applied in the order of\n"
        "                     --list-parameters\n"
        "  --no-metadata      write the plain header (44 bytes, 58 with float): no name,\n"
        "                     values, date or cue points in the file\n"
        "  --inverse INVERSE.wav\n"
        "                     also write the inverse filter of the synchronised sweep\n"
        "                     (SyncSweepLeft=1): 32-bit float, the sweep convolved with\n"
        "                     it is a unit impulse at the sweep's duration\n"
        "  --list-parameters  show every NAME with its reset value and meaning, and end\n"
        "\n"
        "  --scpi [PORT]      remote control by SCPI commands over TCP on PORT (else\n"
        "                     the port of the output settings; a busy port: the next\n"
        "                     free one), on the loopback addresses only\n"
        "  --scpi-listen ADDRESS\n"
        "                     listen on ADDRESS instead (SCPI has no authentication:\n"
        "                     anyone who reaches the address drives the generator)\n"
        "  --hidden           run without showing the generator window (with --scpi: a\n"
        "                     generator for a bench script); ends on SIGTERM or SIGINT\n"
        "  --lang de|en       the windows in German or English for this run (else by\n"
        "                     the message locale: German for de, English for others)\n"
        "\n"
        "  --send MSG [WPARAM [LPARAM]] [--to PID]\n"
        "                     send one numbered message to every running generator, or\n"
        "                     to the one with that process id, and end: status 0 when a\n"
        "                     generator took it, 1 when none runs, 2 for bad arguments;\n"
        "                     the messages are listed in the manual page quelmar(1)\n"
        "\n"
        "Only the first argument that is not an option counts.\n"
        "QUELMAR_AUDIO=null plays to a silent device that keeps real-time pace.\n");
}

// Joins the product name from the resource texts, a space, the QUELMAR_VERSION macro and a
// newline.
QString versionText() {
    return resText(ResId::ProductName) + QStringLiteral(" ") + QStringLiteral(QUELMAR_VERSION) +
           QLatin1Char('\n');
}

QString deviceListText() {
    // The device number is the list's index less one, as the window hands it to the output and
    // as --send 1047 takes it: -1 for the system default.
    QString text;
    // The items in window order: the system default first, then the devices.
    const QStringList items = outputDeviceListItems(audioBackendFromEnvironment());
    for (qsizetype index = 0; index < items.size(); ++index)
        text += QStringLiteral("%1  %2\n").arg(index - 1, 2).arg(items[index]);
    return text;
}
