#pragma once

// A script file's lines as the interpreter and the check read them. Scripts are text in
// Windows-1252; a file that is UTF-8 instead (it starts with the UTF-8 mark, or every byte
// beyond ASCII forms valid UTF-8, which Windows-1252 text with such bytes practically never
// does) is read as UTF-8, so that a script written by an editor of this desktop names its
// preset paths with umlauts correctly. The lines come in UTF-8.

#include <QString>

#include <string>
#include <vector>

struct ScriptFileText {
    bool opened = false;
    QString error; // the system's reason when the file could not be read
    std::vector<std::string> lines;
};

ScriptFileText readScriptFile(const QString& fileName);

// The lines of a script file's bytes (decoding as above).
std::vector<std::string> scriptLinesOf(const QByteArray& bytes);
