// The export from the command line, run as the real program: each example preset gives a wave
// file of the expected format and length; every failure prints one line on standard error,
// ends with a code other than 0, leaves no file and never touches the settings store.
#include "app/CommandLine.h"
#include "model/Parameters.h"
#include "storage/PresetFile.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

TEST(ExportCommandLine, TakesTheExportAndItsCompanionsWithTheirValues) {
    const auto never = [](const QString&) { return false; };
    const CommandLine line = parseCommandLine({"--export", "out.wav", "--preset", "a b.qlm",
                                               "--memory", "3", "--rate", "48000", "--bits", "24"},
                                              never);
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_TRUE(line.exportWave);
    EXPECT_EQ(line.exportRequest.output, "out.wav");
    EXPECT_EQ(line.exportRequest.presetFile, "a b.qlm");
    EXPECT_EQ(line.exportRequest.memory, "3");
    EXPECT_EQ(line.exportRequest.rate, "48000");
    EXPECT_EQ(line.exportRequest.bits, "24");
    // Values are not the program's argument.
    EXPECT_TRUE(line.argument.isEmpty());

    struct Bad {
        QStringList arguments;
        const char* error;
    };
    const Bad bads[] = {
        {{"--export"}, "option --export needs a value"},
        {{"--export", "out.wav", "--memory"}, "option --memory needs a value"},
        {{"--memory", "2"}, "--preset, --memory, --rate and --bits belong to --export"},
        // An empty value is a missing one, not a quiet "use the stored settings".
        {{"--export", "out.wav", "--preset", ""}, "option --preset needs a value"},
        {{"--export", "out.wav", "--rate", ""}, "option --rate needs a value"},
        {{"--export", "out.wav", "--bits", ""}, "option --bits needs a value"},
        {{"--export", "out.wav", "--memory", ""}, "option --memory needs a value"},
        {{"--export", ""}, "option --export needs a value"},
        // The file name was forgotten: the next option is no wave file to write.
        {{"--export", "--preset", "x.qlm"}, "option --export needs a value"},
    };
    for (const Bad& bad : bads) {
        const CommandLine refused = parseCommandLine(bad.arguments, never);
        EXPECT_EQ(refused.action, CommandLine::Action::Error) << bad.error;
        EXPECT_EQ(refused.error, bad.error);
    }
}

struct WaveHeader {
    int channels = 0;
    quint32 rate = 0;
    int bits = 0;
    int formatTag = 0; // 1 integer PCM, 3 IEEE float
    quint32 factFrames = 0; // the fact chunk's count, 0 without one
    quint32 dataBytes = 0;
    qint64 dataAt = 0; // where the samples start
    qint64 fileBytes = 0;
    bool metadata = false; // the file says what it holds (LIST/INFO)
    // The size a file of this data chunk has: the chunks before it, the samples, the pad byte.
    qint64 expectedFileBytes() const { return dataAt + dataBytes + dataBytes % 2; }
};

// The format and data chunks, wherever they lie among the others.
WaveHeader headerOfBytes(const QByteArray& bytes) {
    WaveHeader header;
    const auto le = [&bytes](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = 0; i < size && at + i < bytes.size(); ++i)
            value |= quint32(quint8(bytes[at + i])) << (8 * i);
        return value;
    };
    if (bytes.size() < 44 || bytes.left(4) != "RIFF")
        return header;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le(at + 4, 4);
        if (id == "fmt ") {
            header.formatTag = int(le(at + 8, 2));
            header.channels = int(le(at + 10, 2));
            header.rate = le(at + 12, 4);
            header.bits = int(le(at + 22, 2));
        } else if (id == "fact") {
            header.factFrames = le(at + 8, 4);
        } else if (id == "LIST" && bytes.mid(at + 8, 4) == "INFO") {
            header.metadata = true;
        } else if (id == "data") {
            header.dataBytes = size;
            header.dataAt = at + 8;
            break;
        }
        at += 8 + size + size % 2;
    }
    header.fileBytes = bytes.size();
    return header;
}

// The samples of a file, without the chunks around them (those carry the time of the export).
QByteArray samplesOf(const QByteArray& bytes) {
    const WaveHeader header = headerOfBytes(bytes);
    return bytes.mid(header.dataAt, header.dataBytes);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WaveHeader headerOf(const QString& path) {
    return headerOfBytes(contentsOf(path));
}

class HeadlessExport : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        QString errors;
        QByteArray output;
    };

    // The program as a user's shell starts it: no display, no choice of platform or device.
    void start(QProcess& process, const QStringList& arguments,
               const QStringList& extraEnvironment = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : extraEnvironment)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        environment.insert("XDG_CONFIG_HOME", settings_.path());
        for (const char* name : {"QT_QPA_PLATFORM", "QUELMAR_AUDIO", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(program(), arguments);
    }
    static Run finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(120000)) << "the export did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput()};
    }
    Run run(const QStringList& arguments) {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }
    // The examples with memory `number` lasting `seconds`, as a preset file in the test's folder.
    QString longPreset(int number, const char* seconds) {
        quelmar::PresetFileContents examples =
            quelmar::readPresetFile(shipped("Beispiele.qlm").toStdString());
        EXPECT_EQ(examples.kind, quelmar::PresetFileContents::Kind::Current);
        examples.bank.memory(number)->setText(quelmar::PresetText::Duration, seconds);
        const QString file = path(QString("long%1.qlm").arg(number));
        EXPECT_TRUE(quelmar::writePresetFile(file.toStdString(), examples.bank).ok());
        return file;
    }
    // Names in the folder that an export may leave behind: files, hidden ones, links and pipes.
    QStringList leftovers(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    static QString program() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("quelmar");
    }
    static QString shipped(const char* name) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(name));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    TempSettingsFolder settings_;
    QTemporaryDir dir_;
};

TEST_F(HeadlessExport, EachExamplePresetGivesAWaveFileOfItsLength) {
    struct Row {
        const char* memory;
        const char* rate;
        const char* bits;
        int channels;
    };
    const Row rows[] = {
        {"1", "48000", "16", 1}, // reference tone, mono
        {"2", "44100", "24", 1}, // sweep up to 20 kHz
        {"3", "22050", "16", 1}, // pink noise
        {"4", "96000", "24", 2}, // stereo pair
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.memory);
        const QString out = path(QString("example%1.wav").arg(row.memory));
        const Run result = run({"--export", out, "--preset", shipped("Beispiele.qlm"), "--memory",
                                row.memory, "--rate", row.rate, "--bits", row.bits});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(result.errors, "");
        const WaveHeader header = headerOf(out);
        const int rate = QString(row.rate).toInt();
        const int bits = QString(row.bits).toInt();
        EXPECT_EQ(header.channels, row.channels);
        EXPECT_EQ(header.rate, quint32(rate));
        EXPECT_EQ(header.bits, bits);
        // Every example lasts 10 s.
        EXPECT_EQ(header.dataBytes, quint32(10 * rate * row.channels * bits / 8));
        EXPECT_EQ(header.fileBytes, header.expectedFileBytes());
        EXPECT_TRUE(header.metadata);
    }
    // Nothing was stored: the settings folder holds no store.
    EXPECT_FALSE(settings_.fileExists());
}

TEST_F(HeadlessExport, ConstantExamplesExportAtTheFirstStartRate) {
    // A new user has no stored output settings, so the rate is the first start's 44100 Hz.
    for (const char* memory : {"1", "3", "4"}) {
        SCOPED_TRACE(memory);
        const QString out = path(QString("first%1.wav").arg(memory));
        const Run result =
            run({"--export", out, "--preset", shipped("Beispiele.qlm"), "--memory", memory});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(headerOf(out).rate, 44100u);
    }
}

TEST_F(HeadlessExport, WithoutAPresetTheStoredSettingsAreWritten) {
    // Stored output settings at 48000 Hz and 24 bits; the generator's values are missing, so
    // a start has the reset settings: 10 s of a 1000 Hz sine, mono.
    const QByteArray store = "[General]\nFs=4\nBuffers=2\nQuant=1\nBufferSize=2\nDisableSS=1\n"
                             "txtCorrectionFactor=0\ncboCorrectionUnits=0\ntxtPort=1193\n";
    settings_.writeFile(store);
    const Run result = run({"--export", path("stored.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const WaveHeader header = headerOf(path("stored.wav"));
    EXPECT_EQ(header.rate, 48000u);
    EXPECT_EQ(header.bits, 24);
    EXPECT_EQ(header.channels, 1);
    EXPECT_EQ(header.dataBytes, 10u * 48000u * 3u);
    EXPECT_EQ(settings_.readFile(), store);
}

TEST_F(HeadlessExport, ThirtyTwoFloatWritesFloatSamplesFromTheLineOrTheStore) {
    // --bits 32f, and the stored quantisation's third item: IEEE float with its fact chunk.
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray store;
        int channels;
        quint32 rate;
    };
    const Case cases[] = {
        {"--bits 32f",
         {"--export", path("line.wav"), "--preset", shipped("Beispiele.qlm"), "--memory", "4",
          "--rate", "96000", "--bits", "32f"},
         {},
         2,
         96000},
        {"stored Quant=2",
         {"--export", path("stored.wav")},
         "[General]\nFs=4\nBuffers=2\nQuant=2\nBufferSize=2\nDisableSS=1\n"
         "txtCorrectionFactor=0\ncboCorrectionUnits=0\ntxtPort=1193\n",
         1,
         48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.store.isEmpty())
            settings_.writeFile(c.store);
        const Run result = run(c.arguments);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const WaveHeader header = headerOf(c.arguments[1]);
        EXPECT_EQ(header.formatTag, 3);
        EXPECT_EQ(header.bits, 32);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.rate, c.rate);
        EXPECT_EQ(header.factFrames, 10u * c.rate);
        EXPECT_EQ(header.dataBytes, 10u * c.rate * 4u * quint32(c.channels));
        EXPECT_EQ(header.fileBytes, header.expectedFileBytes());
        if (!c.store.isEmpty()) {
            EXPECT_EQ(settings_.readFile(), c.store);
        }
    }
}

TEST_F(HeadlessExport, EachFailureSaysOneLineAndLeavesNothing) {
    QFile obsolete(path("alt.qlm"));
    ASSERT_TRUE(obsolete.open(QIODevice::WriteOnly));
    obsolete.write("QLM Preset File V3.2\r\nSinus\r\n");
    obsolete.close();
    const QByteArray store = "[General]\nLoop=1\n";
    settings_.writeFile(store);

    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        QString says;
        bool usageHint = false;
    };
    const QString out = path("out.wav");
    const QString examples = shipped("Beispiele.qlm");
    const QString tooLong = longPreset(4, "1e15");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.qlm")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fehlt/out.wav"), path("dangling.wav")));
    const QStringList present = leftovers(dir_.path());
    const Case cases[] = {
        {"missing preset file",
         {"--export", out, "--preset", path("fehlt.qlm")},
         1,
         "No such file"},
        {"obsolete preset file",
         {"--export", out, "--preset", path("alt.qlm")},
         1,
         "Obsolete file format"},
        {"memory 5", {"--export", out, "--preset", examples, "--memory", "5"}, 2, "1 to 4"},
        {"memory 0", {"--export", out, "--memory", "0"}, 2, "1 to 4"},
        {"memory not a number", {"--export", out, "--memory", "zwei"}, 2, "1 to 4"},
        {"sweep to 20 kHz at 22050 Hz",
         {"--export", out, "--preset", examples, "--memory", "2", "--rate", "22050"},
         1,
         QString::fromUtf8("ungültig")},
        {"a folder that does not exist", {"--export", path("fehlt/out.wav")}, 1, "cannot write"},
        {"a rate not offered", {"--export", out, "--rate", "12345"}, 2, "12345"},
        {"8 bits", {"--export", out, "--bits", "8"}, 2, "16, 24 or 32f (32-bit float)"},
        {"32 bits without f", {"--export", out, "--bits", "32"}, 2, "not \"32\""},
        {"float of another width", {"--export", out, "--bits", "16f"}, 2, "not \"16f\""},
        // Waiting for a writer that never comes would block for ever.
        {"a pipe as preset file",
         {"--export", out, "--preset", path("pipe.qlm")},
         1,
         "not a regular file"},
        {"a link into a folder that does not exist",
         {"--export", path("dangling.wav")},
         1,
         "cannot write"},
        // (Any length is written: past 4 GiB as RF64.)
        {"a duration no pass can count",
         {"--export", out, "--preset", tooLong, "--memory", "4", "--rate", "384000", "--bits",
          "24"},
         1,
         QString::fromUtf8("\" ergibt kein Signal. Es wurde keine Wave-Datei")},
        // A refused command line adds the usage hint, and needs no display either.
        {"an empty preset name",
         {"--export", out, "--preset", ""},
         2,
         "--preset needs a value",
         true},
        {"a forgotten file name",
         {"--export", "--preset", examples},
         2,
         "--export needs a value",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.errors.count('\n'), c.usageHint ? 2 : 1) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.startsWith("quelmar: ")) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(c.says)) << result.errors.toStdString();
        EXPECT_EQ(leftovers(dir_.path()), present);
        EXPECT_TRUE(QFileInfo(path("dangling.wav")).isSymLink());
        EXPECT_EQ(settings_.readFile(), store);
    }
}

// Standard output, pipes and links: the wave file reaches whatever OUT leads to, complete and
// with its sizes in the header, which a pipe's reader gets first.
TEST_F(HeadlessExport, WritesWhereverOutLeads) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("real"));
    QFile old(path("real/old.wav"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file, replaced whole");
    old.close();
    ASSERT_TRUE(QFile::link(path("real/old.wav"), path("link.wav")));
    ASSERT_TRUE(QFile::link("real/new.wav", path("dangling.wav")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.wav")).constData(), 0600), 0);

    struct Case {
        const char* what;
        QStringList arguments;
        QString arrivesIn; // empty: the standard output
        bool readsPipe = false;
    };
    const Case cases[] = {
        {"standard output", {"--export", "-"}, {}},
        {"a pipe", {"--export", path("pipe.wav")}, path("piped.wav"), true},
        {"a link to a file", {"--export", path("link.wav")}, path("real/old.wav")},
        {"a link to a file not there yet",
         {"--export", path("dangling.wav")},
         path("real/new.wav")},
        // Qt's own choice of platform cannot bring a display into it.
        {"-platform xcb without a display",
         {"--export", path("x.wav"), "-platform", "xcb"},
         path("x.wav")},
        {"--platform xcb without a display",
         {"--export", path("y.wav"), "--platform", "xcb"},
         path("y.wav")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess reader;
        if (c.readsPipe) {
            reader.setStandardOutputFile(c.arrivesIn);
            reader.start("cat", {path("pipe.wav")});
            ASSERT_TRUE(reader.waitForStarted());
        }
        const Run result = run(c.arguments);
        if (c.readsPipe) {
            EXPECT_TRUE(reader.waitForFinished(60000));
        }
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(result.errors, "");
        const QByteArray bytes = c.arrivesIn.isEmpty() ? result.output : contentsOf(c.arrivesIn);
        const WaveHeader header = headerOfBytes(bytes);
        // The first start's set-up: 10 s of mono at 44100 Hz and 16 bits.
        EXPECT_EQ(header.dataBytes, 10u * 44100u * 2u);
        EXPECT_EQ(header.fileBytes, header.expectedFileBytes());
        EXPECT_TRUE(header.metadata);
        if (!c.arrivesIn.isEmpty()) {
            EXPECT_TRUE(result.output.isEmpty());
        }
    }
    EXPECT_TRUE(QFileInfo(path("link.wav")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dangling.wav")).isSymLink());
    EXPECT_EQ(QFileInfo(path("pipe.wav")).isFile(), false);
    EXPECT_EQ(leftovers(path("real")), (QStringList{"new.wav", "old.wav"}));
}

// An export ended from outside removes its temporary file and ends as a program killed by that
// signal is expected to end.
// --set: every parameter by its name, applied in the table's order after the preset or the reset.
TEST_F(HeadlessExport, SetValuesNeedNoPresetAndApplyInTheTablesOrder) {
    // The reset's signal is a mono 1000 Hz sine of 10 s; the values below shorten and change it.
    const QStringList base = {"--set", "Duration=0.25", "--set", "fInitLeft=997"};
    const Run first =
        run(QStringList{"--export", path("a.wav"), "--set", "AmplitudeLeft=-20"} + base);
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_EQ(first.errors, "");
    const WaveHeader header = headerOf(path("a.wav"));
    EXPECT_EQ(header.rate, 44100u);
    EXPECT_EQ(header.channels, 1);
    EXPECT_EQ(header.dataBytes, quint32(44100 / 4 * 2));
    // The command line's order does not count, the case of the names neither.
    const Run second = run(QStringList{"--export", path("b.wav")} + base +
                           QStringList{"--set", "amplitudeleft=-20"});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(samplesOf(contentsOf(path("a.wav"))), samplesOf(contentsOf(path("b.wav"))));
    // A value that changes the signal changes the file.
    const Run louder = run(QStringList{"--export", path("c.wav")} + base);
    ASSERT_EQ(louder.exitCode, 0) << louder.errors.toStdString();
    EXPECT_NE(samplesOf(contentsOf(path("c.wav"))), samplesOf(contentsOf(path("a.wav"))));
    // After a preset: memory 4 of the examples is a stereo pair; its right channel goes off.
    const Run afterPreset =
        run({"--export", path("d.wav"), "--preset", shipped("Beispiele.qlm"), "--memory", "4",
             "--set", "Duration=0.1", "--set", "RightTick=0", "--set", "Mono=1"});
    ASSERT_EQ(afterPreset.exitCode, 0) << afterPreset.errors.toStdString();
    const QByteArray stereo = contentsOf(path("d.wav"));
    ASSERT_EQ(headerOfBytes(stereo).channels, 2);
    ASSERT_EQ(headerOfBytes(stereo).dataBytes, 4410u * 4u);
    for (qsizetype at = headerOfBytes(stereo).dataAt + 2; at + 2 <= stereo.size(); at += 4)
        ASSERT_EQ(stereo.mid(at, 2), QByteArray(2, '\0')) << "a right sample at byte " << at;
    EXPECT_FALSE(settings_.fileExists());
}

TEST_F(HeadlessExport, ASetValueThatIsNotTakenEndsWithStatusTwoAndNoFile) {
    const QString out = path("out.wav");
    struct Case {
        QStringList arguments;
        QString says;
    };
    const Case cases[] = {
        {{"--set", "fInit=1000"}, "no parameter is called \"fInit\""},
        {{"--set", "fInitLeft=30000"}, "--set fInitLeft=30000: outside 0.1 to 22050"},
        {{"--set", "fInitLeft=30000", "--rate", "96000", "--set", "fInitLeft=1"},
         "that parameter is already set"},
        {{"--set", "WaveFormRight=14"}, "not an item of its list (0 to 13)"},
        {{"--set", "Loop"}, "--set needs NAME=VALUE"},
        {{"--set", "=1"}, "--set needs NAME=VALUE"},
        {{"--preset", shipped("Beispiele.qlm"), "--set", "AmplitudeRight=1"},
         "AmplitudeRight=1: outside -100 to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        const Run result = run(QStringList{"--export", out} + c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors.count('\n'), 1) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.startsWith("quelmar: ")) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(c.says)) << result.errors.toStdString();
        EXPECT_TRUE(leftovers(dir_.path()).isEmpty());
    }
    const Run alone = run({"--set", "Loop=1"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_EQ(alone.errors, "quelmar: --set belongs to --export\nTry 'quelmar --help'.\n");
}

TEST_F(HeadlessExport, ListsEveryParameterWithItsResetValueAndMeaning) {
    const Run result = run({"--list-parameters"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QStringList lines = QString::fromUtf8(result.output).split('\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& line : lines)
        names << line.section(' ', 0, 0);
    // Every value of the table once.
    EXPECT_EQ(std::size_t(names.size()), quelmar::allParams().size());
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    const auto lineOf = [&lines](const char* name) {
        for (const QString& line : lines) {
            if (line.section(' ', 0, 0) == QLatin1String(name))
                return line.simplified();
        }
        return QString();
    };
    EXPECT_EQ(lineOf("fInitLeft"), "fInitLeft 1000 frequency, or a sweep's start frequency, Hz");
    EXPECT_EQ(lineOf("Mono"), "Mono 0 channel mode, 0 mono, 1 stereo");
    EXPECT_EQ(lineOf("txtMLSSeedRight"), "txtMLSSeedRight 34757 MLS seed");
    // The measurement signals' values, off or at their first standard.
    EXPECT_TRUE(lineOf("TwinToneRight").startsWith("TwinToneRight 0 twin tone standard: 0 SMPTE"));
    EXPECT_EQ(lineOf("TwinToneF2Left"), "TwinToneF2Left 7000 twin tone's second frequency, Hz");
    EXPECT_TRUE(lineOf("BandLimitedLeft").startsWith("BandLimitedLeft 0 square, triangle"));
    EXPECT_TRUE(lineOf("TonesPerOctaveRight").startsWith("TonesPerOctaveRight 3 multitone's"));
    EXPECT_TRUE(lineOf("PeriodLengthLeft").startsWith("PeriodLengthLeft 16384 period N"));
    EXPECT_TRUE(lineOf("MultitoneSlopeLeft").startsWith("MultitoneSlopeLeft 0 multitone's levels"));
    EXPECT_TRUE(lineOf("ExcludeProductsRight").startsWith("ExcludeProductsRight 0 multitone"));
    const Run version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(version.output), "Quelmar " QUELMAR_VERSION "\n");
}

// What the dynamic loader loads for an export: no window system and no sound library ever, and
// Qt (Core alone) only for an export from the stored settings.
TEST_F(HeadlessExport, AnExportLoadsNoWindowSystemOrSoundLibrary) {
    struct Case {
        const char* what;
        QStringList arguments;
        bool qtCore;
    };
    const Case cases[] = {
        {"a preset file",
         {"--export", path("p.wav"), "--preset", shipped("Beispiele.qlm"), "--set",
          "Duration=0.01"},
         false},
        {"--set alone", {"--export", path("s.wav"), "--set", "Duration=0.01"}, false},
        {"--version", {"--version"}, false},
        {"the stored settings", {"--export", path("t.wav"), "--memory", "1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        start(process, c.arguments, {"LD_DEBUG=libs"});
        const Run result = finish(process);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        QStringList loaded;
        for (const QString& line : result.errors.split('\n')) {
            const qsizetype at = line.indexOf("calling init: ");
            if (at >= 0)
                loaded << line.mid(at + 14).section('/', -1);
        }
        ASSERT_FALSE(loaded.isEmpty())
            << "the loader said nothing: " << result.errors.toStdString();
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libQt6Network",
                                    "libportaudio", "libasound", "libxcb"})
            EXPECT_TRUE(loaded.filter(library).isEmpty())
                << library << " in " << loaded.join(' ').toStdString();
        EXPECT_EQ(!loaded.filter("libQt6Core").isEmpty(), c.qtCore)
            << loaded.join(' ').toStdString();
    }
}

TEST_F(HeadlessExport, AnInterruptedExportLeavesNothingAndEndsWithTheSignalsStatus) {
    const QString preset = longPreset(1, "3000");
    struct Case {
        int signal;
        int exitCode;
    };
    const Case cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        QProcess process;
        start(process, {"--export", path("long.wav"), "--preset", preset, "--rate", "48000"});
        ASSERT_TRUE(process.waitForStarted());
        // Interrupt once the temporary file is there.
        const auto writing = [this] {
            return QDir(dir_.path()).entryList({".long.wav.*.part"}, QDir::Files | QDir::Hidden);
        };
        for (int wait = 0;
             wait < 6000 && writing().isEmpty() && process.state() == QProcess::Running; ++wait)
            QThread::msleep(10);
        ASSERT_FALSE(writing().isEmpty()) << "the export did not start writing";
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), c.signal), 0);
        const Run result = finish(process);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors.toStdString();
        EXPECT_EQ(leftovers(dir_.path()), QStringList{"long1.qlm"});
    }
}

} // namespace
