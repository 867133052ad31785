#pragma once

// What "open the script editor" does. A program named ScriptEditor in the program's folder is
// started when there is one; otherwise the user picks a script file (an existing one or a new
// name, which is created with a short template) and the desktop's default program for text
// files opens it. Failures are told in a message, never swallowed.

#include <functional>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

class ScriptEditorLauncher {
public:
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;
    using FileOpener = std::function<bool(const QUrl&)>;

    // The real program folder, process start and desktop by default; tests give their own.
    explicit ScriptEditorLauncher(QString programFolder = QString(), ProgramStarter start = {},
                                  FileOpener open = {});

    // The editor program beside ours, empty when there is none.
    QString editorProgram() const;
    // Runs the menu command; returns whether an editor was started or a file handed to one.
    bool open(QWidget* parent = nullptr) const;

    // The text a new script file starts with.
    static QByteArray newScriptTemplate();

private:
    QString programFolder_;
    ProgramStarter start_;
    FileOpener open_;
};
