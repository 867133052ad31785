#pragma once
// The program's front: the part of the command line it answers without the window program, in
// plain C++ (app/main.cpp). It writes wave files:
//   quelmar --export OUT.wav [--preset FILE.qlm] [--memory N] [--rate HZ] [--bits 16|24|32f]
//                            [--set NAME=VALUE]... [--no-metadata] [--inverse INV.wav]
// and answers --version and --list-parameters; every other line goes to the window program.
//
// What an export starts from:
//   --preset FILE       memory N (default 1) of the file, recalled over the reset values;
//   --set alone         the reset values, as a first start of the program has them;
//   neither, or --memory without --preset
//                       the stored settings as a start restores them, with the example presets
//                       as the memories (memory N recalled when --memory is given). Only this
//                       one reads the settings store, through a module linked with Qt Core.
// The output is 44100 Hz and 16 bits (a first start's) unless --rate and --bits say otherwise
// (32f: 32-bit float samples, the signal's values unrounded and undithered);
// an export from the stored settings takes the stored output settings instead. The --set values
// are applied last, in the parameter table's order, as typed into the window and left; the
// settings store is never written. OUT "-" is the standard output. Each failure prints one line
// on standard error and leaves no partial file: status 1 when the preset file, the signal or
// the target did not allow it, 2 for a value on the command line that is not allowed. SIGINT,
// SIGTERM and SIGHUP end the writing as a cancel does, with 128 plus the signal's number.
// The file says what it holds (model/WaveExport.h), named by the recalled memory's name or else
// the proposed file name; --no-metadata writes the plain 44-byte header instead. --inverse
// writes the synchronised sweep's inverse filter too (model/WaveExport.h); a signal without
// such a sweep is refused before anything is written.

#include "model/GeneratorModel.h"
#include "synthesis/WaveFileWriter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelmar {

struct StoredSettingsSnapshot;

struct ExportOptions {
    std::string output;
    std::string presetFile; // empty: none given
    std::string memory;     // as typed; empty: none given
    std::string rate;
    std::string bits;
    std::vector<std::string> sets; // NAME=VALUE, in the command line's order
    bool metadata = true;          // false: --no-metadata
    std::string inverse;           // --inverse: the inverse filter's file; empty: none
};

struct FrontLine {
    enum class Action {
        Handover, // the window program answers the line
        ShowVersion,
        ListParameters,
        Export,
        Error, // `error` says what was wrong
    };
    Action action = Action::Handover;
    std::string error;
    ExportOptions exportOptions;
};

// Reads the arguments after the program name as the window program's command line reads them
// (app/CommandLine.h): "--" ends the options, the first of --help, --version, --check-script
// and --list-devices decides, --send and --to belong to the window program.
FrontLine parseFrontLine(const std::vector<std::string>& arguments);

enum ExportExit {
    ExportWritten = 0,
    ExportFailed = 1,
    ExportBadRequest = 2,
};

// What the export needs from its surroundings.
struct ExportEnvironment {
    char decimalSeparator = '.';
    std::string dataFolder; // where the example presets lie
    // Reads the settings store; nothing, with its line said, when it cannot be read at all (the
    // module is missing). Without it, the store reads as empty.
    std::function<std::optional<StoredSettingsSnapshot>()> readStore;
    // Every line the export says, without "quelmar: " and the line end.
    std::function<void(const std::string&)> error;
    // Set by the signal handlers; its value is the signal.
    const WaveCancelFlag* cancel = nullptr;
};

// Runs the export; returns the program's exit status (not the signal's: see main).
int runExport(const ExportOptions& options, const ExportEnvironment& environment);

// Everything an export does before it writes: `model` (made with the environment's separator)
// left as it would be written. Returns ExportWritten, or the exit status with its line said.
// `title`, when given, receives the name the file calls itself.
int prepareExport(const ExportOptions& options, const ExportEnvironment& environment,
                  GeneratorModel& model, std::string* title = nullptr);

// --list-parameters: each parameter's name, its value after a reset and its meaning, one a line.
std::string parameterListText();

} // namespace quelmar
