#pragma once

// The program's start-up: the windows in their fixed order, the start-up picture while the
// slower ones are created, then the message loop until the generator window closes.

#include "app/CommandLine.h"

#include <memory>

class GeneratorServices;
class RemoteControl;
class ScriptRunner;
class TfrmGenerator;
class TfrmSettings;

// The windows that live for the whole run, each a single instance.
struct ProgramWindows {
    std::unique_ptr<TfrmGenerator> generator;
    std::unique_ptr<TfrmSettings> settings;
    std::unique_ptr<GeneratorServices> services; // bus, hot key, screen saver
    std::unique_ptr<ScriptRunner> scripts;       // the interpreter with the script window
    std::unique_ptr<RemoteControl> remote;       // SCPI over the network, when switched on
    bool hidden = false;                         // --hidden: the window is not shown

    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ProgramWindows& operator=(ProgramWindows&&) noexcept;
};

// Sets the application's names, creates the windows in order and shows the start-up picture
// unless the command line asks not to. The generator window is not shown yet.
ProgramWindows createProgramWindows(const CommandLine& line);

// Shows the generator window, asks the welcome question and runs the message loop until that
// window closes; returns the program's exit code. Other windows still open then do not keep the
// program running.
int runMessageLoop(ProgramWindows& windows);

// Plays a script file named on the command line with the generator window hidden and returns
// the program's exit code: 0 when the script ended by end, Next or Cancel, 1 (with one line on
// standard error) when it ended on an error.
int runCommandLineScript(ProgramWindows& windows, const QString& fileName);
