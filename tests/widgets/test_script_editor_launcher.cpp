// The script editor entry: the editor program beside ours when there is one, else a script file
// of the user's choice handed to the desktop's program for text files.
#include "support/ScriptedDialogService.h"
#include "widgets/ScriptEditorLauncher.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

struct Launch {
    // launcher is the last member, so the folder, the lists and openerWorks are constructed before
    // it and before any of its callbacks can run.
    Launch() : launcher(folder.path(), starter(), opener()) {}

    ScriptEditorLauncher::ProgramStarter starter() {
        // The stub records the program and reports a successful start; its arguments are ignored.
        return [this](const QString& program, const QStringList&) {
            started << program;
            return true;
        };
    }
    ScriptEditorLauncher::FileOpener opener() {
        // Every URL is recorded whether or not the opener is set to fail, and openerWorks becomes
        // the result.
        return [this](const QUrl& url) {
            opened << url;
            return openerWorks;
        };
    }

    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    QStringList started;
    QList<QUrl> opened;
    bool openerWorks = true;
    ScriptEditorLauncher launcher;
};

TEST(ScriptEditorLauncher, StartsTheEditorProgramBesideOurs) {
    Launch launch;
    const QString editor = launch.folder.filePath("ScriptEditor");
    QFile file(editor);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Not executable: no editor program.
    EXPECT_TRUE(launch.launcher.editorProgram().isEmpty());
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(launch.launcher.open());
    EXPECT_EQ(launch.started, QStringList({editor}));
    EXPECT_TRUE(launch.dialogs.asked().empty());
}

TEST(ScriptEditorLauncher, WithoutOneAScriptOpensInTheTextEditor) {
    Launch launch;
    const QString fresh = launch.folder.filePath("neu.qls");
    // The scripted save dialog answers with a name that does not exist yet.
    launch.dialogs.answerFile(fresh);
    EXPECT_TRUE(launch.launcher.open());
    ASSERT_EQ(launch.dialogs.asked().size(), 1u);
    const auto& asked = launch.dialogs.asked()[0];
    EXPECT_EQ(asked.kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(asked.caption, "QLM Skript bearbeiten");
    EXPECT_EQ(asked.defaultExtension, "qls");
    EXPECT_EQ(launch.opened, QList<QUrl>({QUrl::fromLocalFile(fresh)}));
    // A new name becomes a script that already runs: its last line is end.
    QFile made(fresh);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // The new file holds the template before the opener gets its URL.
    EXPECT_EQ(made.readAll(), ScriptEditorLauncher::newScriptTemplate());
    EXPECT_TRUE(ScriptEditorLauncher::newScriptTemplate().endsWith("\nend\n"));

    // An existing script is opened as it is.
    QFile existing(launch.folder.filePath("alt.qls"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("delay 1\nend\n");
    existing.close();
    launch.dialogs.answerFile(existing.fileName());
    EXPECT_TRUE(launch.launcher.open());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "delay 1\nend\n");
    // The second call also went through the opener; started stays empty because there is no editor
    // program.
    EXPECT_EQ(launch.opened.size(), 2);
    EXPECT_TRUE(launch.started.isEmpty());
}

TEST(ScriptEditorLauncher, CancelDoesNothingAndFailuresAreTold) {
    Launch launch;
    // With no file answer queued, the save dialog counts as cancelled: open() returns false and
    // that dialog is the only one asked.
    EXPECT_FALSE(launch.launcher.open());
    EXPECT_TRUE(launch.opened.isEmpty());
    EXPECT_EQ(launch.dialogs.asked().size(), 1u);

    launch.dialogs.clear();
    // The file cannot be made in a folder that does not exist, so a second dialog follows that
    // names the path.
    launch.dialogs.answerFile(launch.folder.filePath("kein Ordner/x.qls"));
    EXPECT_FALSE(launch.launcher.open());
    ASSERT_EQ(launch.dialogs.asked().size(), 2u);
    EXPECT_TRUE(launch.dialogs.asked()[1].text.contains("kein Ordner/x.qls"));
    EXPECT_TRUE(launch.opened.isEmpty());

    launch.dialogs.clear();
    // Here the file can be made but the opener fails, which is reported as an error message.
    launch.openerWorks = false;
    launch.dialogs.answerFile(launch.folder.filePath("y.qls"));
    EXPECT_FALSE(launch.launcher.open());
    ASSERT_EQ(launch.dialogs.asked().size(), 2u);
    EXPECT_EQ(launch.dialogs.asked()[1].icon, MessageIcon::Error);
}

} // namespace
