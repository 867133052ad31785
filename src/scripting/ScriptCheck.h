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

// "FILE:LINE: text", or "FILE: text" for the file as a whole.
QString scriptProblemLine(const QString& fileName, const ScriptProblem& problem);

// The problem texts, shared with the interpreter's report of a failed run.
QString unknownCommandProblem(const std::string& command);
QString memoryNumberProblem(const quelmar::MemoryNumberReading& reading,
                            const std::string& argument);
QString delayProblem(const std::string& argument);
QString fileNotOpenedProblem(const QString& reason);
QString presetFileProblem(const QString& path, const QString& reason);
