// The script check: one line per problem in the compilers' form, nothing played.
#include "scripting/ScriptCheck.h"
#include "support/TonePresetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class ScriptCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        preset = folder.filePath("Set A.qlm");
        writeTonePresetFile(preset, {{"1000", "1"}});
    }

    QString write(const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QStringList lines(const QString& script) {
        QStringList result;
        for (const ScriptProblem& problem : checkScript(script).problems)
            result << scriptProblemLine("s.qls", problem);
        return result;
    }

    QTemporaryDir folder;
    QString preset;
};

TEST_F(ScriptCheck, NamesEveryProblemWithItsLine) {
    const QString foreign = write("foreign.qlm", "RIFF....WAVE");
    const QString obsolete = write("alt.qlm", "QLM Preset File V3.2\r\n");
    const QString script = write("s.qls", "rem every problem once\n"
                                          "play 1 " +
                                              preset.toUtf8() +
                                              "\n"
                                              "play 1 " +
                                              folder.filePath("fehlt.qlm").toUtf8() +
                                              "\n"
                                              "play 2 " +
                                              foreign.toUtf8() +
                                              "\n"
                                              "play 3 " +
                                              obsolete.toUtf8() +
                                              "\n"
                                              "play 5 " +
                                              preset.toUtf8() +
                                              "\n"
                                              "play x " +
                                              preset.toUtf8() +
                                              "\n"
                                              "delay zwei\n"
                                              "delay 2,5\n"
                                              "\n"
                                              "Spiel 1\n"
                                              "play\t1 " +
                                              preset.toUtf8() +
                                              "\n"
                                              "pause Pegel ablesen\n");
    EXPECT_EQ(lines(script),
              QStringList({
                  "s.qls:3: preset file '" + folder.filePath("fehlt.qlm") + "' does not exist",
                  "s.qls:4: preset file '" + foreign + "' is not a preset file",
                  "s.qls:5: preset file '" + obsolete + "' is in the obsolete format 3.2",
                  "s.qls:6: memory number '5' is not 1 to 4",
                  "s.qls:7: memory number 'x' is not a whole number",
                  "s.qls:8: delay 'zwei' is not a number",
                  "s.qls:10: empty line (a line needs a command)",
                  "s.qls:11: unknown command 'spiel'",
                  "s.qls:12: unknown command 'play\t1'",
                  "s.qls:14: the script does not end with end or repeat",
              }));
}

TEST_F(ScriptCheck, AGoodScriptHasNoProblemAndNothingAfterItsEndIsRead) {
    struct Case {
        QByteArray text;
        int problems;
    };
    const Case cases[] = {
        {"play 1 " + preset.toUtf8() + "\r\ndelay 0.5\r\nEND\r\n", 0},
        {"rem loop\nplay 4 " + preset.toUtf8() + "\nrepeat\n", 0},
        {"end\nnever read\n\n", 0},
        {"PAUSE\nend", 0},
        {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkScript(write("g.qls", c.text)).problems.size(), std::size_t(c.problems))
            << c.text.constData();
}

TEST_F(ScriptCheck, RelativePresetPathsAreTakenFromTheCurrentFolder) {
    const QString script = write("r.qls", "play 1 Set A.qlm\nend\n");
    const QString previous = QDir::currentPath();
    EXPECT_EQ(checkScript(script).problems.size(), 1u);
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_TRUE(checkScript(script).problems.empty());
    QDir::setCurrent(previous);
}

TEST_F(ScriptCheck, AFileThatCannotBeOpenedIsOneProblemOfTheFile) {
    const ScriptCheckReport report = checkScript(folder.filePath("fehlt.qls"));
    EXPECT_FALSE(report.opened);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(scriptProblemLine("fehlt.qls", report.problems[0]),
              "fehlt.qls: cannot open the script: No such file or directory");
    // A folder is no script either.
    EXPECT_FALSE(checkScript(folder.path()).opened);
}

TEST_F(ScriptCheck, LongLinesAreShortenedAndControlBytesNamed) {
    struct Case {
        const char* what;
        QByteArray script;
        QString problem;
    };
    const Case cases[] = {
        {"a NUL byte", QByteArray("delay 1\0002\nend\n", 14),
         "s.qls:1: delay '1<NUL>2' is not a number"},
        {"an escape byte", "delay \x1b[2J\nend\n", "s.qls:1: delay '<0x1B>[2J' is not a number"},
        {"a line of 1 MB", "delay " + QByteArray(1 << 20, 'x') + "\nend\n",
         "s.qls:1: delay '" + QString(120, 'x') + QChar(0x2026) +
             " (1048576 characters)' is not a number"},
        {"a path with two blanks before it", "play  1 " + preset.toUtf8() + "\nend\n",
         "s.qls:1: preset file '1 " + preset + "' does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(write("s.qls", c.script)), QStringList({c.problem}));
    }
}

TEST_F(ScriptCheck, AFolderOrAFifoIsNoPresetFile) {
    const QString fifo = folder.filePath("rohr.qlm");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {folder.path(), fifo}) {
        EXPECT_EQ(lines(write("s.qls", "play 1 " + path.toUtf8() + "\nend\n")),
                  QStringList({"s.qls:1: preset file '" + path + "' is not a regular file"}));
    }
}

} // namespace
