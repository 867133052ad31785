// Scripts from the command line: --check-script on the real program, and the exit code of a
// script run named as the program's argument, for every way a run can end.
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "audio/TAudioOut.h"
#include "scripting/ScriptRunner.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "support/TonePresetFile.h"
#include "window/TfrmGenerator.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes the bytes into the temporary folder and returns the full path; if the file cannot be
// opened, the test fails but still gets the path. The QFile closes when it goes out of scope, so
// the bytes are on disk before anything reads them.
QString writeFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(ScriptCommandLine, CheckScriptTakesItsFileAndAScriptArgumentIsRun) {
    // These two predicates give parseCommandLine its answer to whether an argument names an
    // existing file, so the cases never depend on the disk.
    const auto never = [](const QString&) { return false; };
    const auto always = [](const QString&) { return true; };
    // The file name contains a space but stays one argument, and checkScriptFile keeps it whole.
    const CommandLine check = parseCommandLine({"--check-script", "a b.qls"}, never);
    EXPECT_EQ(check.action, CommandLine::Action::CheckScript);
    EXPECT_EQ(check.checkScriptFile, "a b.qls");
    // With no value the option ends as an Error action that carries this message.
    const CommandLine bare = parseCommandLine({"--check-script"}, never);
    EXPECT_EQ(bare.action, CommandLine::Action::Error);
    EXPECT_EQ(bare.error, "option --check-script needs a value");

    // A bare argument that the predicate accepts becomes the script to run.
    EXPECT_EQ(parseCommandLine({"messung.qls"}, always).scriptFile, "messung.qls");
    // Only an existing file runs, and the test is case-sensitive.
    EXPECT_TRUE(parseCommandLine({"messung.qls"}, never).scriptFile.isEmpty());
    EXPECT_TRUE(parseCommandLine({"MESSUNG.QLS"}, always).scriptFile.isEmpty());
}

// Runs the built program as a separate process and checks its status and standard output.
TEST(ScriptCommandLine, TheCheckPrintsOneLinePerProblemAndTellsByItsStatus) {
    QTemporaryDir folder;
    TempSettingsFolder settings;
    const QString good = writeFile(folder, "gut.qls", "delay 1\nend\n");
    const QString bad = writeFile(folder, "schlecht.qls", "delay eins\nplay 9 fehlt.qlm\n");
    struct Case {
        QString script;
        int status;
        QByteArray output;
    };
    // Each problem prints one path:line: message line, and any problem gives status 1. A file that
    // cannot be opened is reported without a line number.
    const Case cases[] = {
        {good, 0, ""},
        {bad, 1,
         (bad + ":1: delay 'eins' is not a number\n" + bad +
          ":2: preset file 'fehlt.qlm' does not exist\n" + bad +
          ":3: the script does not end with end or repeat\n")
             .toUtf8()},
        {folder.filePath("fehlt.qls"), 1,
         (folder.filePath("fehlt.qls") + ": cannot open the script: No such file or directory\n")
             .toUtf8()},
    };
    for (const Case& c : cases) {
        QProcess program;
        // The process runs inside the temporary folder, where no fehlt.qlm exists.
        program.setWorkingDirectory(folder.path());
        // The program binary is looked up in the same folder as the test binary.
        program.start(QDir(QCoreApplication::applicationDirPath()).filePath("quelmar"),
                      {"--check-script", c.script});
        // If the program hangs, the assertion ends the test instead of reading output from a
        // process that never finished.
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.script.toStdString();
        // Compares the exact stdout bytes, newlines included.
        EXPECT_EQ(program.readAllStandardOutput(), c.output);
    }
    // Nothing was played and nothing stored.
    EXPECT_FALSE(settings.fileExists());
}

TEST(ScriptCommandLine, ARunEndsWithStatusZeroOnlyWhenTheScriptEndedItself) {
    QTemporaryDir folder;
    const QString preset = folder.filePath("Set A.qlm");
    writeTonePresetFile(preset, {{"1000", "0.2"}});
    // The preset path contains a space, so the play line only works if everything after the memory
    // number is taken as the file name.
    const QByteArray play = "play 1 " + preset.toUtf8() + "\n";
    enum class Press { None, Next, Cancel };
    struct Case {
        const char* what;
        QByteArray script;
        Press press;
        int status;
    };
    // A run exits with 0 only after end, or after Next or Cancel in the wait popup. In "an invalid
    // command" the blank second line is the bad command.
    const Case cases[] = {
        {"end", play + "end\n", Press::None, 0},
        {"Next", "delay 30\nend\n", Press::Next, 0},
        {"Cancel", "delay 0,5\nrepeat\n", Press::Cancel, 0},
        {"an invalid command", play + "\nend\n", Press::None, 1},
        {"the end of the file", play, Press::None, 1},
        {"a memory number", "play 7 " + preset.toUtf8() + "\nend\n", Press::None, 1},
        {"a delay", "delay bald\nend\n", Press::None, 1},
        {"a file that is no preset file",
         "play 1 " + writeFile(folder, "x.qlm", "kein Preset").toUtf8() + "\nend\n", Press::None,
         1},
        {"a missing preset file", "play 1 " + folder.filePath("fehlt.qlm").toUtf8() + "\nend\n",
         Press::None, 1},
        {"an output that cannot start", play + "end\n", Press::None, 1},
    };
    // Each case gets its own settings folder and dialog service, so stored values and recorded
    // questions do not carry over from one case to the next.
    for (const Case& c : cases) {
        TempSettingsFolder settings;
        ScriptedDialogService dialogs;
        const QString script = writeFile(folder, "lauf.qls", c.script);
        const CommandLine line = parseCommandLine({script});
        ASSERT_EQ(line.scriptFile, script);
        ProgramWindows windows = createProgramWindows(line);
        if (std::string(c.what) == "an output that cannot start")
            windows.generator->AudioOut1->setWaveDevice(7); // the null device has one output only
        // Drops the questions asked while the windows were built, so the count below holds only
        // those from the run.
        dialogs.clear();
        QObject context;
        // When wait step 2 starts, Next (Button2) or Cancel (Button1) is clicked after 10 ms, so
        // the click lands after the wait has begun. The context object cuts this connection at the
        // end of the iteration.
        QObject::connect(
            windows.scripts.get(), &ScriptRunner::waitStepStarted, &context, [&](int step) {
                if (step != 2 || c.press == Press::None)
                    return;
                QPushButton* button = c.press == Press::Next ? windows.scripts->popup().Button2
                                                             : windows.scripts->popup().Button1;
                QTimer::singleShot(10, button, [button] { button->click(); });
            });
        // Becomes true if the generator window was visible when any script line started.
        bool generatorShown = false;
        QObject::connect(windows.scripts.get(), &ScriptRunner::lineStarted, &context, [&] {
            generatorShown = generatorShown || windows.generator->isVisible();
        });
        EXPECT_EQ(runCommandLineScript(windows, script), c.status) << c.what;
        EXPECT_FALSE(generatorShown) << c.what;
        // A successful run asks nothing, and each failing run asks exactly one question.
        EXPECT_EQ(dialogs.asked().size(), c.status == 0 ? 0u : 1u) << c.what;
    }
}

TEST(ScriptCommandLine, ARunShowsOnlyTheScriptWindowWhateverTheLastSessionHadOpen) {
    TempSettingsFolder settings;
    {
        // A window session that ends with the frequency slider and display open.
        ScriptedDialogService dialogs;
        // An ordinary window session without a script, whose stored settings the script run will
        // then find.
        ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
        windows.generator->menuEntry("FreqSlider1")->trigger();
        windows.generator->menuEntry("FrequencyDisplay1")->trigger();
        // Writes the open slider and display to the settings, which the next line confirms.
        ASSERT_TRUE(windows.generator->saveStoredSettings());
    }
    ASSERT_EQ(settings.readValue("frmFreqSlider"), "1");
    QTemporaryDir folder;
    const QString script = writeFile(folder, "kurz.qls", "delay 0\nend\n");
    ScriptedDialogService dialogs;
    ProgramWindows windows = createProgramWindows(parseCommandLine({script}));
    QStringList shown;
    QObject context;
    // At each line start, collects the names of all visible top-level windows except the script
    // popup.
    QObject::connect(windows.scripts.get(), &ScriptRunner::lineStarted, &context, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != &windows.scripts->popup())
                shown << window->objectName();
    });
    EXPECT_EQ(runCommandLineScript(windows, script), 0);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    // What the window session stored is kept for the next one.
    windows.generator->saveStoredSettings();
    // The flag is still 1, so the script run neither cleared it nor stored the windows as closed.
    EXPECT_EQ(settings.readValue("frmFreqSlider"), "1");
}

} // namespace
