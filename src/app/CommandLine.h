#pragma once

// The program's command line. Options that start with "--" are the program's own (--help,
// --version) and never count as the argument; of the rest only the first counts, tested as a
// case-sensitive substring:
//   contains "/nosplash"                 no start-up picture
//   contains "."                         the example presets are not loaded
//   an existing file containing ".qls"   run as a script with the windows hidden, then end
//   an existing file containing ".qlm"   loaded as a preset file
// Further arguments are ignored. A lone "--" ends the options: what follows is argument only.
// "--export OUT.wav" with its companions "--preset", "--memory", "--rate" and "--bits" (each
// followed by its value) writes a wave file without a window; the program a user starts answers
// it (app/ExportCommand.h), so here it is only recognised.
// "--send MSG [WPARAM [LPARAM]] [--to PID]" sends one numbered message to the running generators
// and ends (app/RemoteSend.h).
// "--check-script FILE.qls" reads a script without playing it and names its problems.
// "--scpi [PORT]" switches the network remote control on (on the stored port when none is
// given), "--scpi-listen ADDRESS" lets it listen on an address other than the loopback ones, and
// "--hidden" runs the generator without showing its window, "--lang de|en" chooses the language
// of the windows for this run.

#include "app/RemoteSend.h"
#include "app/UserLocale.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

// The export's options as typed.
struct HeadlessExportRequest {
    QString output;
    QString presetFile; // empty: none given
    QString memory;     // as typed; empty: none given
    QString rate;
    QString bits;
};

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, ListDevices, Send, CheckScript, Error };
    Action action = Action::Run;
    QString error;    // for Action::Error: what was wrong
    QString argument; // the first argument; empty when there is none

    bool showSplash = true;
    bool loadExamplePresets = true;
    QString scriptFile; // the argument when it names an existing script file
    QString presetFile; // the argument when it names an existing preset file

    QString checkScriptFile; // for Action::CheckScript: the script to check

    bool exportWave = false; // --export was given
    HeadlessExportRequest exportRequest;

    bool remoteControl = false; // --scpi
    int remotePort = 0;         // its PORT; 0: the port of the output settings
    QString remoteListen;       // --scpi-listen ADDRESS; empty: the loopback addresses
    bool hidden = false;        // --hidden
    // --lang; nullopt: the language of the message locale
    std::optional<quelmar::InterfaceLanguage> language;

    bool sendRequested = false;    // --send or --to was given (its errors need no display)
    RemoteSendRequest sendRequest; // for Action::Send
};

// Reads the arguments after the program name. `isFile` tells whether a path names an existing
// file (links followed); the program passes the real file system.
CommandLine parseCommandLine(const QStringList& arguments,
                             const std::function<bool(const QString&)>& isFile);
CommandLine parseCommandLine(const QStringList& arguments);

QString commandLineHelp();
QString versionText();
// The output device list, one entry a line: the system default, then the devices in
// device-number order.
QString deviceListText();
