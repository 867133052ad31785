/*
 * Checks a script file without running it. readScriptFile gives the lines, and splitScriptLine and
 * scriptCommandOf classify each one. Play lines go through readPlayLine and delays through
 * readScriptDelaySeconds, and each problem is collected with its line number. The problem texts
 * are built here and quote a line's text through displayedScriptText, which names control bytes
 * and shortens long texts; scriptProblemLine turns a collected problem into one output line.
 */
#include "scripting/ScriptCheck.h"

#include "scripting/ScriptFile.h"
#include "storage/PresetFile.h"

#include <QFileInfo>

using quelmar::MemoryNumberReading;
using quelmar::ScriptCommand;

namespace {

// A line's shown text stays readable: longer texts show their start and their length.
constexpr qsizetype ShownCharacters = 120;

// Single quotes around the displayed form, so a control byte or a long path cannot break up the
// message.
QString quoted(const std::string& text) {
    return QLatin1Char('\'') + displayedScriptText(text) + QLatin1Char('\'');
}

// Takes the reading by value and returns the marked copy, so anything read into it so far, such as
// the memory number, stays in it.
PlayLineReading trouble(PlayLineReading reading, PlayLineReading::Trouble kind,
                        const QString& problem) {
    reading.trouble = kind;
    reading.problem = problem;
    return reading;
}

} // namespace

QString displayedScriptText(const std::string& text) {
    QString shown;
    // Characters are counted in QString units after decoding the bytes as UTF-8.
    const QString whole = QString::fromStdString(text);
    for (const QChar c : whole) {
        // NUL gets a name; other values below 0x20 except tab become two uppercase hex digits,
        // e.g. ESC gives <0x1B>.
        if (c == QLatin1Char('\0'))
            shown += QStringLiteral("<NUL>");
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            shown += QStringLiteral("<0x%1>").arg(QString::number(uint(c.unicode()), 16)
                                                      .rightJustified(2, QLatin1Char('0'))
                                                      .toUpper());
        else
            shown += c;
        // Stops once the shown text passes twice the limit, so a huge line costs no more than
        // that.
        if (shown.size() > 2 * ShownCharacters)
            break;
    }
    // Up to 240 characters show whole. Longer texts show their first 120, "…" and the whole
    // length, e.g. a 300-character path ends in "… (300 characters)".
    if (shown.size() <= 2 * ShownCharacters)
        return shown;
    return shown.left(ShownCharacters) + QString(QChar(0x2026)) +
           QStringLiteral(" (%1 characters)").arg(whole.size());
}

PlayLineReading readPlayLine(const quelmar::ScriptLine& line) {
    using Trouble = PlayLineReading::Trouble;
    PlayLineReading reading;
    const QString path = QString::fromStdString(line.rest);
    const QFileInfo file(path);
    // The path is checked before the memory number, in the order a run meets them; a directory
    // counts as missing too.
    if (!file.exists())
        return trouble(reading, Trouble::FileMissing,
                       presetFileProblem(path, QStringLiteral("does not exist")));
    if (!file.isFile())
        return trouble(reading, Trouble::FileMissing,
                       presetFileProblem(path, QStringLiteral("is not a regular file")));
    // The memory number is the line's argument; the path is its rest.
    reading.memory = quelmar::readScriptMemoryNumber(line.argument);
    if (reading.memory.problem != MemoryNumberReading::Problem::None)
        return trouble(reading, Trouble::MemoryNumber,
                       memoryNumberProblem(reading.memory, line.argument));
    using Kind = quelmar::PresetFileContents::Kind;
    // Only Current and Old pass; a truncated file is reported as Unreadable.
    const quelmar::PresetFileContents contents = quelmar::readPresetFile(path.toStdString());
    switch (contents.kind) {
    case Kind::Current:
    case Kind::Old:
        return reading;
    case Kind::Obsolete:
        return trouble(reading, Trouble::Obsolete,
                       presetFileProblem(path, QStringLiteral("is in the obsolete format 3.2")));
    case Kind::Truncated:
        return trouble(
            reading, Trouble::Unreadable,
            presetFileProblem(path, QStringLiteral("is shorter than its four memories")));
    case Kind::Foreign:
        return trouble(reading, Trouble::NotPreset,
                       presetFileProblem(path, QStringLiteral("is not a preset file")));
    case Kind::Unreadable:
        return trouble(reading, Trouble::Unreadable,
                       presetFileProblem(path, QStringLiteral("cannot be read: ") +
                                                   QString::fromStdString(contents.message)));
    }
    // Reached only for a Kind outside the enum.
    return reading;
}

QString unknownCommandProblem(const std::string& command) {
    // An empty command means the line held nothing to run.
    if (command.empty())
        return QStringLiteral("empty line (a line needs a command)");
    return QStringLiteral("unknown command %1").arg(quoted(command));
}

QString memoryNumberProblem(const MemoryNumberReading& reading, const std::string& argument) {
    // Any problem other than NotWholeNumber is reported as out of range.
    if (reading.problem == MemoryNumberReading::Problem::NotWholeNumber)
        return QStringLiteral("memory number %1 is not a whole number").arg(quoted(argument));
    return QStringLiteral("memory number %1 is not 1 to 4").arg(quoted(argument));
}

QString delayProblem(const std::string& argument) {
    return QStringLiteral("delay %1 is not a number").arg(quoted(argument));
}

QString fileNotOpenedProblem(const QString& reason) {
    return QStringLiteral("cannot open the script: %1").arg(reason);
}

QString presetFileProblem(const QString& path, const QString& reason) {
    return QStringLiteral("preset file %1 %2").arg(quoted(path.toStdString()), reason);
}

QString missingEndProblem() {
    return QStringLiteral("the script does not end with end or repeat");
}

ScriptCheckReport checkScript(const QString& fileName) {
    ScriptCheckReport report;
    const ScriptFileText script = readScriptFile(fileName);
    if (!script.opened) {
        report.problems.push_back({0, fileNotOpenedProblem(script.error)});
        return report;
    }
    report.opened = true;
    const auto problem = [&report](int line, const QString& text) {
        report.problems.push_back({line, text});
    };
    // Lines count from 1.
    int lineNumber = 0;
    for (const std::string& text : script.lines) {
        ++lineNumber;
        const quelmar::ScriptLine line = quelmar::splitScriptLine(text);
        switch (quelmar::scriptCommandOf(line.command)) {
        case ScriptCommand::Play: {
            const PlayLineReading reading = readPlayLine(line);
            if (reading.trouble != PlayLineReading::Trouble::None)
                problem(lineNumber, reading.problem);
            break;
        }
        case ScriptCommand::Delay:
            if (!quelmar::readScriptDelaySeconds(line.argument))
                problem(lineNumber, delayProblem(line.argument));
            break;
        case ScriptCommand::Pause:
        case ScriptCommand::Rem:
            break;
        case ScriptCommand::End:
        case ScriptCommand::Repeat:
            // Lines after end or repeat are never run, so they are not checked.
            return report;
        case ScriptCommand::Invalid:
            problem(lineNumber, unknownCommandProblem(line.command));
            break;
        }
    }
    problem(lineNumber + 1, missingEndProblem());
    return report;
}

QString scriptProblemLine(const QString& fileName, const ScriptProblem& problem) {
    if (problem.line == 0)
        return QStringLiteral("%1: %2").arg(fileName, problem.text);
    return QStringLiteral("%1:%2: %3").arg(fileName, QString::number(problem.line), problem.text);
}
