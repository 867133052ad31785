/*
 * Opens the script editor. If a ScriptEditor program lies beside the application it is started.
 * Otherwise a save-style dialog asks for a script file, which is created from a template when it
 * does not exist and then handed to the desktop's handler for its type. Starting a program and
 * opening a URL are injectable function objects, by default a detached process and
 * QDesktopServices, so tests need neither. Each failure after the dialog reports the file name and
 * a reason through the dialog service.
 */
#include "widgets/ScriptEditorLauncher.h"

#include "widgets/FileDialogFolders.h"

#include "storage/ResourceText.h"
#include "widgets/DialogService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// An empty folder means the application's own directory; empty starter or opener functions are
// replaced by the default ones.
ScriptEditorLauncher::ScriptEditorLauncher(QString programFolder, ProgramStarter start,
                                           FileOpener open)
    : programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : std::move(programFolder)),
      start_(start ? std::move(start)
                   : ProgramStarter([](const QString& program, const QStringList& args) {
                         return QProcess::startDetached(program, args);
                     })),
      open_(open ? std::move(open)
                 : FileOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {}

QString ScriptEditorLauncher::editorProgram() const {
    const QFileInfo editor(programFolder_ + QStringLiteral("/ScriptEditor"));
    // The editor counts only as a regular executable file; otherwise the empty result selects the
    // file-dialog path in open.
    return editor.isFile() && editor.isExecutable() ? editor.absoluteFilePath() : QString();
}

QByteArray ScriptEditorLauncher::newScriptTemplate() {
    // Plain ASCII in both languages, so the file reads the same in every code page.
    return QCoreApplication::translate("ScriptEditorLauncher",
                                       "rem Quelmar-Skript: ein Befehl je Zeile.\n"
                                       "rem play 1 /pfad/zu/presets.qlm   spielt Speicher 1 der "
                                       "Datei\n"
                                       "rem delay 2,5                     wartet 2,5 Sekunden\n"
                                       "rem pause Text                    wartet auf OK\n"
                                       "end\n")
        .toLatin1();
}

bool ScriptEditorLauncher::open(QWidget* parent) const {
    const QString editor = editorProgram();
    // When the editor exists it is started with no arguments and its start result is returned; no
    // dialog is shown.
    if (!editor.isEmpty())
        return start_(editor, {});

    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.title = resText(ResId::TitleEditScriptFile);
    request.filter =
        QCoreApplication::translate("TfrmGenerator", "QLM-Skript (*.qls);;Alle Dateien (*)");
    request.defaultExtension = QStringLiteral("qls");
    request.parent = parent;
    // Overwrite confirmation is off because choosing an existing script is the normal way to edit
    // it.
    request.confirmOverwrite = false;
    request.initialPath = filedialogfolders::saveFolder();
    const QString fileName = dialogs().askFileName(request);
    if (fileName.isEmpty())
        return false;
    // The folder is remembered as soon as a name is chosen, before the file is created or opened,
    // so it is kept even when a later step fails.
    filedialogfolders::rememberSaved(fileName);

    // Every later failure shows the file name and the reason in one error message and makes open
    // return false.
    const auto fail = [&fileName](const QString& reason) {
        dialogs().error(resText(ResId::ProductName),
                        resText(ResId::ScriptEditorNotOpened).arg(fileName, reason));
        return false;
    };
    if (!QFileInfo::exists(fileName)) {
        QFile file(fileName);
        // NewOnly: a file that appeared since the dialog closed is opened, never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The open failed, but if the file exists now, another process created it and it is
            // opened below instead of being reported.
            if (!QFileInfo::exists(fileName))
                return fail(file.errorString());
        } else if (file.write(newScriptTemplate()) != newScriptTemplate().size() || !file.flush()) {
            // After a short write or a failed flush the partly written file is removed, so the
            // next attempt starts again from the template.
            const QString reason = file.errorString();
            file.remove();
            return fail(reason);
        }
    }
    // The absolute path turns even a relative name from the dialog into a complete file URL.
    if (!open_(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())))
        return fail(QCoreApplication::translate("ScriptEditorLauncher",
                                                "Kein Programm für Textdateien gefunden."));
    return true;
}
