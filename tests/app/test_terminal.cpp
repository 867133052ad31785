// What the real program prints on the terminal: `quelmar --list-devices` on a machine whose sound
// libraries probe cards, plugins and servers that are not there.
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

struct Output {
    QString out;
    QString err;
};

// Runs the program on PortAudio, as a user's terminal does (the tests otherwise use the null
// device). Leak checks stay off in the child: an ALSA plugin that is unloaded again leaves
// allocations that no suppression can name.
Output runProgram(const QStringList& arguments) {
    TempSettingsFolder settings;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", settings.path());
    environment.remove("QUELMAR_AUDIO");
    environment.remove("QUELMAR_DEBUG_AUDIO");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath("quelmar"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(process.exitCode(), 0);
    return {QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(Terminal, TheDeviceListIsAllThatIsPrinted) {
    const Output run = runProgram({"--list-devices"});
    EXPECT_TRUE(run.err.isEmpty()) << run.err.left(2000).toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "-1  Systemstandard");
    // Each further line is one device name, as PortAudio names it, not a library's message.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith("ALSA lib")) << line.toStdString();
        EXPECT_FALSE(line.contains("jack", Qt::CaseInsensitive)) << line.toStdString();
    }
}

} // namespace
