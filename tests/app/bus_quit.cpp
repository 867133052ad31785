// A quit ends the process, whatever the presets question before it was answered: the window
// does not go away while the generator keeps its bus name, its hot key and its output. Drives
// the real program on a private X server: a memory is stored (Shift+F6), Ctrl+X quits, the
// question is answered with the keyboard. Runs under tests/support/with-session-bus --x11.
#include "support/GeneratorProcesses.h"
#include "support/XDoTool.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using xtest::focus;
using xtest::windowOf;
using xtest::xdotool;

constexpr int QuestionMs = 3000;

// Stores memory 2 with Shift+F6; the window takes keys once it has seen its activation, so
// the key is pressed again until the generator reports changed memories.
bool storeMemory(qint64 pid, const QString& window) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        focus(window);
        xdotool({"key", "shift+F6"});
        if (QTest::qWaitFor(
                [&] { return GeneratorProcesses::state(pid).value("PresetsChanged").toBool(); },
                QuestionMs))
            return true;
    }
    return false;
}

// Ctrl+X until the presets question is up; its window id, empty when it never came.
QString quitToQuestion(qint64 pid, const QString& window) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        focus(window);
        xdotool({"key", "ctrl+x"});
        const QString question = windowOf(pid, "Presets", QuestionMs);
        if (!question.isEmpty())
            return question;
    }
    return {};
}

bool endsWithin(QProcess* process, int ms) {
    return process->state() == QProcess::NotRunning || process->waitForFinished(ms);
}

TEST(Quit, EndsTheProcessAfterThePresetsQuestion) {
    ASSERT_FALSE(qEnvironmentVariable("DISPLAY").isEmpty()) << "needs with-session-bus --x11";
    QTemporaryDir folder;
    const QString savedFile = folder.filePath("gesichert.qlm");
    struct Case {
        const char* what;
        const char* answer;
        bool saveFile;
    };
    const Case cases[] = {{"Nein", "alt+n", false}, {"Ja, then a file name", "alt+j", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorProcesses generators;
        const qint64 pid = generators.start("xcb");
        ASSERT_NE(pid, 0);
        QProcess* process = generators.process(pid);
        const QString window = windowOf(pid, "Quelmar");
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(storeMemory(pid, window)) << "Shift+F6 stored no memory";

        QString question = quitToQuestion(pid, window);
        ASSERT_FALSE(question.isEmpty()) << "Ctrl+X asked nothing about the changed memories";
        // Cancel keeps the generator; the quit after it still ends it.
        focus(question);
        xdotool({"key", "Escape"});
        EXPECT_FALSE(endsWithin(process, 2000)) << "Abbrechen ended the generator";
        question = quitToQuestion(pid, window);
        ASSERT_FALSE(question.isEmpty());

        focus(question);
        xdotool({"key", c.answer});
        if (c.saveFile) {
            const QString dialog = windowOf(pid, "Presets speichern");
            ASSERT_FALSE(dialog.isEmpty()) << "Ja opened no save dialog";
            focus(dialog);
            xdotool({"type", "--delay", "20", savedFile});
            xdotool({"key", "Return"});
        }
        ASSERT_TRUE(endsWithin(process, GeneratorProcesses::ReadyMs))
            << "the window closed but the generator runs on";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_FALSE(GeneratorProcesses::onBus(pid));
        if (c.saveFile) {
            EXPECT_GT(QFileInfo(savedFile).size(), 0) << "the memories were not saved";
        }
    }
}

} // namespace
