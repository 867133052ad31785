#include "scripting/ScriptCheck.h"

#include "scripting/ScriptFile.h"
#include "storage/PresetFile.h"

#include <QFileInfo>

using quelmar::MemoryNumberReading;
using quelmar::ScriptCommand;

namespace {

QString quoted(const std::string& text) {
    return QLatin1Char('\'') + QString::fromStdString(text) + QLatin1Char('\'');
}

// Why a play line's preset file would not give its memories, empty when it would.
QString presetFileTrouble(const QString& path) {
    if (!QFileInfo(path).isFile())
        return presetFileProblem(path, QStringLiteral("does not exist"));
    using Kind = quelmar::PresetFileContents::Kind;
    const quelmar::PresetFileContents contents = quelmar::readPresetFile(path.toStdString());
    switch (contents.kind) {
    case Kind::Current:
    case Kind::Old:
        return {};
    case Kind::Obsolete:
        return presetFileProblem(path, QStringLiteral("is in the obsolete format 3.2"));
    case Kind::Truncated:
        return presetFileProblem(path, QStringLiteral("is shorter than its four memories"));
    case Kind::Foreign:
        return presetFileProblem(path, QStringLiteral("is not a preset file"));
    case Kind::Unreadable:
        return presetFileProblem(path, QStringLiteral("cannot be read: ") +
                                           QString::fromStdString(contents.message));
    }
    return {};
}

} // namespace

QString unknownCommandProblem(const std::string& command) {
    if (command.empty())
        return QStringLiteral("empty line (a line needs a command)");
    return QStringLiteral("unknown command %1").arg(quoted(command));
}

QString memoryNumberProblem(const MemoryNumberReading& reading, const std::string& argument) {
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
    return QStringLiteral("preset file '%1' %2").arg(path, reason);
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
    int lineNumber = 0;
    for (const std::string& text : script.lines) {
        ++lineNumber;
        const quelmar::ScriptLine line = quelmar::splitScriptLine(text);
        switch (quelmar::scriptCommandOf(line.command)) {
        case ScriptCommand::Play: {
            const QString trouble = presetFileTrouble(QString::fromStdString(line.rest));
            if (!trouble.isEmpty())
                problem(lineNumber, trouble);
            const MemoryNumberReading number = quelmar::readScriptMemoryNumber(line.argument);
            if (number.problem != MemoryNumberReading::Problem::None)
                problem(lineNumber, memoryNumberProblem(number, line.argument));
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
            return report;
        case ScriptCommand::Invalid:
            problem(lineNumber, unknownCommandProblem(line.command));
            break;
        }
    }
    problem(lineNumber + 1, QStringLiteral("the script does not end with end or repeat"));
    return report;
}

QString scriptProblemLine(const QString& fileName, const ScriptProblem& problem) {
    if (problem.line == 0)
        return QStringLiteral("%1: %2").arg(fileName, problem.text);
    return QStringLiteral("%1:%2: %3").arg(fileName, QString::number(problem.line), problem.text);
}
