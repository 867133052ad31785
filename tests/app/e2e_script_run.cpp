// A script named on the command line, run by the real program on a private PulseAudio server:
// the two tones of the script reach the sink in their order and for their durations, no
// generator window is needed, and the process ends by itself with status 0. Played again and
// again, alternating two memories, every tone is whole (recorded sample-exact through a pipe
// sink), each delay counts from the end of the sound, and each play opens one stream without
// the sound library probing the devices again.
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "support/PipeSink.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "support/TonePresetFile.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int Rate = 44100;

// A stretch of the recording that carries one tone.
struct Tone {
    double startSeconds = 0;
    double seconds = 0;
    double hertz = 0;                // the median of its windows' frequencies
    std::vector<double> windowHertz; // each 20 ms window's
};

// The tones of a 16-bit stereo WAV file, from its left channel: 20 ms windows louder than
// -40 dBFS, joined while the frequency (from zero crossings) stays the same.
std::vector<Tone> tonesOf(const QString& wavPath) {
    QFile file(wavPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0)
        return {};
    const int frames = int((bytes.size() - data - 8) / 4);
    std::vector<double> left(std::size_t(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.constData() + data + 8 + 4 * i, 2);
        left[std::size_t(i)] = sample / 32768.0;
    }
    const int window = Rate / 50;
    std::vector<Tone> tones;
    for (int at = 0; at + window <= frames; at += window) {
        double energy = 0;
        int crossings = 0;
        for (int i = at; i < at + window; ++i) {
            energy += left[std::size_t(i)] * left[std::size_t(i)];
            if (i > at && (left[std::size_t(i - 1)] < 0) != (left[std::size_t(i)] < 0))
                ++crossings;
        }
        const double rmsDb = 10 * std::log10(energy / window + 1e-20);
        if (rmsDb < -40)
            continue;
        const double hertz = crossings * 50.0 / 2;
        const double start = double(at) / Rate;
        // A dropout of the loaded sound server (a few windows) does not split a tone.
        // A tone begins and ends inside a window, which then reads a lower frequency; the
        // tone's frequency is the median of its windows, not its first window's.
        if (!tones.empty() && std::abs(tones.back().windowHertz.back() - hertz) < 100 &&
            start - (tones.back().startSeconds + tones.back().seconds) < 0.1) {
            tones.back().seconds = start + 0.02 - tones.back().startSeconds;
            tones.back().windowHertz.push_back(hertz);
            continue;
        }
        tones.push_back({start, 0.02, hertz, {hertz}});
    }
    // Windows at a tone's edges read odd frequencies; keep the tones that last.
    std::erase_if(tones, [](const Tone& tone) { return tone.seconds < 0.1; });
    for (Tone& tone : tones) {
        std::vector<double> sorted = tone.windowHertz;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        tone.hertz = sorted[sorted.size() / 2];
    }
    return tones;
}

// The stored settings a user has after a first start: output at the sink's own rate.
void storeFirstStartSettings() {
    ScriptedDialogService dialogs;
    ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
    windows.settings->cboFsList->setCurrentIndex(3); // 44100 Hz
    windows.settings->cboFsListChange();
    windows.settings->FormClose();
    ASSERT_TRUE(windows.generator->saveStoredSettings());
}

// Runs the built program on `script` in `folder` and waits until it ends by itself.
void runProgram(const QString& folder, const QString& script) {
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QUELMAR_AUDIO");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QCoreApplication::applicationDirPath()).filePath("quelmar"), {script});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 90000))
        << "the program did not end by itself";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(ScriptFromTheCommandLine, PlaysTheTonesInOrderAndEndsWithStatusZero) {
    TempSettingsFolder settings;
    storeFirstStartSettings();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeTonePresetFile(folder.filePath("Messung A.qlm"), {{"1000", "1"}, {"1500", "0.8"}});
    QFile script(folder.filePath("messung.qls"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A relative preset path with a blank, taken from the program's current folder.
    script.write("rem zwei Töne\r\nplay 1 Messung A.qlm\r\ndelay 0,5\r\nplay 2 Messung A.qlm\r\n"
                 "end\r\n");
    script.close();

    const QString wav = folder.filePath("aufnahme.wav");
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder.start("parec",
                   {"--latency-msec=50", "--rate=44100", "--channels=2", "--format=s16le", "-d",
                    qEnvironmentVariable("QUELMAR_SINK") + ".monitor", "--file-format=wav", wav});
    ASSERT_TRUE(recorder.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(wav).size() > 8192; }, 30000))
        << "parec does not record the monitor";

    QElapsedTimer clock;
    clock.start();
    runProgram(folder.path(), "messung.qls");
    const double programSeconds = clock.elapsed() / 1000.0;

    QTest::qWait(300); // the monitor hands out its last chunk
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished(5000));

    const std::vector<Tone> tones = tonesOf(wav);
    for (const Tone& tone : tones)
        std::printf("tone %.0f Hz from %.2f s for %.2f s\n", tone.hertz, tone.startSeconds,
                    tone.seconds);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].hertz, 1000, 30);
    EXPECT_NEAR(tones[1].hertz, 1500, 30);
    EXPECT_NEAR(tones[0].seconds, 1.0, 0.1);
    EXPECT_NEAR(tones[1].seconds, 0.8, 0.1);
    // From the first tone's start to the second tone's end: the durations and the delay, with
    // the 100 ms steps in which the end of a tone is noticed and a stream's start.
    const double span = tones[1].startSeconds + tones[1].seconds - tones[0].startSeconds;
    EXPECT_NEAR(span, 1.0 + 0.5 + 0.8, 0.35);
    EXPECT_GT(programSeconds, 2.3);
    std::printf("script run: %.2f s from the first tone to the end of the second, process %.2f s\n",
                span, programSeconds);
}

TEST(ScriptFromTheCommandLine, AlternatingPlaysAreEachHeardWholeAndDelaysCountFromTheSound) {
    TempSettingsFolder settings;
    storeFirstStartSettings();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeTonePresetFile(folder.filePath("zwei.qlm"), {{"1000", "1.5"}, {"2500", "1.5"}});
    QFile script(folder.filePath("wechsel.qls"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    constexpr double Delay = 0.5;
    script.write("play 1 zwei.qlm\r\ndelay 0.5\r\nplay 2 zwei.qlm\r\ndelay 0.5\r\n"
                 "play 1 zwei.qlm\r\ndelay 0.5\r\nplay 2 zwei.qlm\r\nend\r\n");
    script.close();

    PipeSink sink;
    ASSERT_TRUE(sink.ready()) << "the pipe sink cannot be recorded";
    runProgram(folder.path(), "wechsel.qls");
    // From the first stream on: the program's start-up scan of the devices comes before it.
    const int clients = sink.created("client", "sink-input");
    const int streams = sink.created("sink-input");
    const std::vector<SinkTone> tones = sink.finish();
    std::printf("%d clients, %d streams\n", clients, streams);

    ASSERT_EQ(tones.size(), 4u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_NEAR(tones[i].seconds, 1.5, 0.001) << "tone " << i;
        EXPECT_NEAR(tones[i].hertz, i % 2 == 0 ? 1000 : 2500, 10) << "tone " << i;
    }
    for (std::size_t i = 1; i < tones.size(); ++i) {
        const double gap = tones[i].start - (tones[i - 1].start + tones[i - 1].seconds);
        std::printf("gap before tone %zu: %.3f s\n", i, gap);
        // The delay starts once the tone has been heard; then come the 100 ms step in which
        // the end is noticed and the next stream's start.
        EXPECT_GT(gap, Delay - 0.05) << "tone " << i;
        EXPECT_LT(gap, Delay + 0.6) << "tone " << i;
    }
    // Each play opens one stream on the server (through ALSA's pulse plug-in one client, whose
    // set-up makes a stream before the one that plays), and nothing probes the devices again
    // between the plays.
    EXPECT_EQ(streams, 2 * 4);
    EXPECT_LE(clients, 4);
}

// The stream shows in the sound server under the program's name, icon and role, not as an
// anonymous ALSA client.
TEST(ScriptFromTheCommandLine, TheStreamCarriesTheProgramsNameIconAndRole) {
    TempSettingsFolder settings;
    storeFirstStartSettings();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeTonePresetFile(folder.filePath("lang.qlm"), {{"1000", "4"}});
    QFile script(folder.filePath("lang.qls"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("play 1 lang.qlm\nend\n");
    script.close();

    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QUELMAR_AUDIO");
    environment.remove("PULSE_PROP");
    environment.remove("PULSE_PROP_OVERRIDE_application.name");
    environment.remove("PIPEWIRE_PROPS");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QCoreApplication::applicationDirPath()).filePath("quelmar"), {"lang.qls"});
    ASSERT_TRUE(program.waitForStarted());
    QString properties;
    const bool listed = QTest::qWaitFor(
        [&] {
            QProcess pactl;
            pactl.start("pactl", {"list", "sink-inputs"});
            pactl.waitForFinished(10000);
            properties = QString::fromUtf8(pactl.readAllStandardOutput());
            return properties.contains("Sink Input #") || program.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(listed && properties.contains("Sink Input #")) << "no stream while playing";
    for (const char* expected :
         {"application.name = \"Quelmar\"", "application.icon_name = \"org.harwick.Quelmar\"",
          "media.role = \"production\""}) {
        EXPECT_TRUE(properties.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                        << properties.toStdString();
    }
    EXPECT_FALSE(properties.contains("ALSA plug-in")) << properties.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 90000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
