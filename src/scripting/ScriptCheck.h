#pragma once

// Reads a script the way the interpreter does, without playing anything, and names every
// problem the way compilers do ("FILE:LINE: text"). It shares the splitting and the reading of
// numbers with the interpreter, and so can never read a line differently from a run.

#include "synthesis/ScriptLine.h"

#include <QString>

#include <string>
#include <vector>

struct ScriptProblem {
    int line = 0; // 0: the file as a whole
    QString text;
};

struct ScriptCheckReport {
    bool opened = false;
    std::vector<ScriptProblem> problems;
};

// Lines up to the first end or repeat are checked (nothing after them is ever run); a script
// without either runs into its end, which is a problem of the line after the last. Relative
// preset paths are taken from the current folder, as a run takes them.
ScriptCheckReport checkScript(const QString& fileName);

// What stands in the way of a play line, the first thing a run meets: the preset file's path,
// then the memory number, then the file's contents. The check reports it, a run acts on it.
struct PlayLineReading {
    enum class Trouble {
        None,
        FileMissing,  // no regular file there: the run says so and goes on with the next line
        MemoryNumber, // the run ends
        Obsolete,     // the load refuses it and the bank stays: the run goes on
        NotPreset,    // the run ends without loading it
        Unreadable,   // the load says why; the run ends
    };
    Trouble trouble = Trouble::None;
    QString problem; // empty for None
    quelmar::MemoryNumberReading memory;
};
PlayLineReading readPlayLine(const quelmar::ScriptLine& line);

// A line's text as messages show it: control bytes named ("<NUL>", "<0x1B>"), and a line too
// long to show (a huge delay or path) cut to its start, "…" and its length.
QString displayedScriptText(const std::string& text);

// "FILE:LINE: text", or "FILE: text" for the file as a whole.
QString scriptProblemLine(const QString& fileName, const ScriptProblem& problem);

// The problem texts, shared with the interpreter's report of a failed run.
QString unknownCommandProblem(const std::string& command);
QString memoryNumberProblem(const quelmar::MemoryNumberReading& reading,
                            const std::string& argument);
QString delayProblem(const std::string& argument);
QString fileNotOpenedProblem(const QString& reason);
QString presetFileProblem(const QString& path, const QString& reason);
// A script that runs past its last line without end or repeat.
QString missingEndProblem();
