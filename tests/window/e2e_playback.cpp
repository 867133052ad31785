// The generator window as a user drives it, playing through PortAudio into a private PulseAudio
// server (tests/support/with-pulseaudio): a stereo set-up of a sine and a square must reach the
// null sink at the chosen frequencies and levels, a timed signal must end by itself after the
// whole pass, and a repeating one must run until OFF. Every press of F11 on a timed tone plays
// it whole (recorded sample-exact through a pipe sink), and the window turns back to stopped
// only once the tone has been heard.
#include "support/AudioTestSupport.h"
#include "support/PipeSink.h"
#include "window/generator_fixture.h"

#include "audio/SoundServerRate.h"
#include "widgets/SmallControls.h"
#include "window/TfrmSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr int WaitMs = 30000;

struct Reading {
    double seconds = 0;
    std::vector<std::pair<double, double>> channels; // frequency, RMS in dBFS
};

// parec writing the null sink's monitor into a WAV file from construction until finish().
class SinkRecorder {
public:
    explicit SinkRecorder(QString wavPath) : wavPath_(std::move(wavPath)) {
        const QString monitor = QString::fromLocal8Bit(qgetenv("QUELMAR_SINK")) + ".monitor";
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("parec", {"--latency-msec=50", "--rate=44100", "--channels=2",
                                 "--format=s16le", "-d", monitor, "--file-format=wav", wavPath_});
    }
    bool started() {
        return process_.waitForStarted() &&
               QTest::qWaitFor([&] { return QFileInfo(wavPath_).size() > 8192; }, WaitMs);
    }
    // Ends the recording (parec writes the WAV header's sizes on SIGTERM) and analyses it.
    Reading finish() {
        QTest::qWait(300); // the monitor hands out its last chunk
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
        }
        QProcess analyser;
        analyser.start(QString::fromLocal8Bit(qgetenv("QUELMAR_TEST_SUPPORT")) + "/analyse_tone.py",
                       {wavPath_});
        Reading reading;
        if (!analyser.waitForFinished(60000) || analyser.exitCode() != 0) {
            ADD_FAILURE() << "analysis failed: " << analyser.readAllStandardError().toStdString();
            return reading;
        }
        const QJsonObject result =
            QJsonDocument::fromJson(analyser.readAllStandardOutput()).object();
        reading.seconds = result["seconds"].toDouble();
        for (const QJsonValue& channel : result["channels"].toArray()) {
            reading.channels.emplace_back(channel["frequency"].toDouble(),
                                          channel["rms_dbfs"].toDouble());
        }
        return reading;
    }

private:
    QString wavPath_;
    QProcess process_;
};

class PlayingThroughTheSoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        w.attachOutputSettings(&settings);
        settings.FormCreate();
        settings.cboFsList->setCurrentIndex(3); // 44100 Hz, the sink's own rate
        settings.cboFsListChange();
        settings.cboQuant->setCurrentIndex(0);
        settings.hide();
        w.activateWindow();

        // Stereo; left 1 kHz sine at -6 dBFS, right 1.5 kHz square at -12 dBFS.
        generator.chooseStereo(true);
        generator.chooseWave(Channel::Left, 0);
        generator.chooseWave(Channel::Right, 1);
        generator.typeAndLeave(w.left().fInit, "1000");
        generator.typeAndLeave(w.left().amplitude, "-6");
        generator.typeAndLeave(w.right().fInit, "1500");
        generator.typeAndLeave(w.right().amplitude, "-12");
    }

    // A sine's RMS is 3 dB below its peak level; a square's equals it.
    static void expectTones(const Reading& reading) {
        ASSERT_EQ(reading.channels.size(), 2u);
        EXPECT_NEAR(reading.channels[0].first, 1000.0, 1.0);
        EXPECT_NEAR(reading.channels[0].second, -6.0 - 3.0103, 0.3);
        EXPECT_NEAR(reading.channels[1].first, 1500.0, 1.0);
        EXPECT_NEAR(reading.channels[1].second, -12.0, 0.3);
    }

    QString wavPath(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    GeneratorWindow generator;
    TfrmGenerator& w = *generator;
    TfrmSettings settings;
};

TEST_F(PlayingThroughTheSoundServer, RepeatingToneRunsUntilOff) {
    generator.click(w.Loop);
    SinkRecorder recorder(wavPath("repeat.wav"));
    ASSERT_TRUE(recorder.started()) << "parec does not record the monitor";
    generator.click(w.btnON);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs))
        << generator.dialogs().asked().size() << " messages";
    EXPECT_EQ(w.windowTitle(), "EIN - Quelmar");
    EXPECT_EQ(w.LED->colour(), QColor(0, 128, 0));
    EXPECT_FALSE(w.Duration->isEnabled());

    // Well past the 5 s duration: Repeat keeps it going.
    QTest::qWait(6000);
    EXPECT_TRUE(w.playing());
    EXPECT_TRUE(w.AudioOut1->Active());
    generator.click(w.btnOFF);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs));
    EXPECT_EQ(w.windowTitle(), "Quelmar");
    const Reading reading = recorder.finish();
    expectTones(reading);
    EXPECT_GT(reading.seconds, 5.5);
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

TEST_F(PlayingThroughTheSoundServer, TimedToneEndsByItselfAfterTheWholePass) {
    generator.typeAndLeave(w.Duration, "2");
    SinkRecorder recorder(wavPath("timed.wav"));
    ASSERT_TRUE(recorder.started()) << "parec does not record the monitor";
    generator.click(w.btnON);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs))
        << "the signal did not end by itself";
    EXPECT_EQ(w.windowTitle(), "Quelmar");
    EXPECT_TRUE(w.Duration->isEnabled());
    const Reading reading = recorder.finish();
    expectTones(reading);
    // The analysis leaves out 0.1 s at both ends of the loud part.
    EXPECT_NEAR(reading.seconds, 1.8, 0.05);
    EXPECT_TRUE(w.AudioOut1->StopError().isEmpty());
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

// The null sink runs at 44100 Hz: a 96 kHz signal reaches it resampled, and the window says so
// below the rate; at the sink's own rate it says nothing.
TEST_F(PlayingThroughTheSoundServer, TheWindowSaysWhenTheServerResamplesTheSignal) {
    generator.click(w.Loop);
    struct Case {
        int fsIndex;
        int rate;
        bool resampled;
    };
    for (const Case c : {Case{3, 44100, false}, Case{6, 96000, true}, Case{3, 44100, false}}) {
        SCOPED_TRACE(c.rate);
        settings.cboFsList->setCurrentIndex(c.fsIndex);
        settings.cboFsListChange();
        QSignalSpy checked(w.ServerRate1, &SoundServerRate::checked);
        generator.click(w.btnON);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
        ASSERT_TRUE(checked.wait(WaitMs)) << "the server was not asked";
        EXPECT_EQ(checked.first().at(0).toInt(), c.rate);
        EXPECT_EQ(checked.first().at(1).toInt(), 44100);
        EXPECT_EQ(!w.lblResampled->isHidden(), c.resampled);
        if (c.resampled) {
            EXPECT_EQ(w.lblResampled->text(), "Umgerechnet auf 44100 Hz");
            EXPECT_TRUE(w.lblResampled->toolTip().contains("mit 44100 Hz statt 96000 Hz"))
                << w.lblResampled->toolTip().toStdString();
            // It shares the row with the correction alert and the count of gaps.
            EXPECT_LE(w.lblResampled->geometry().right(), w.lblFS->geometry().right() + 2);
            EXPECT_GT(w.lblResampled->width(), 100);
        }
        generator.click(w.btnOFF);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs));
    }
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

TEST_F(PlayingThroughTheSoundServer, EveryPressOfF11PlaysTheWholeTimedTone) {
    PipeSink sink;
    ASSERT_TRUE(sink.ready()) << "the pipe sink cannot be recorded";
    generator.typeAndLeave(w.Duration, "1.5");
    ASSERT_FALSE(w.Loop->isChecked());
    constexpr int Presses = 4;
    std::vector<double> stoppedAt;
    QObject::connect(&w, &TfrmGenerator::playingChanged, [&](bool playing) {
        if (!playing)
            stoppedAt.push_back(monotonicSeconds());
    });
    for (int press = 0; press < Presses; ++press) {
        const double pressedAt = monotonicSeconds();
        QTest::keyClick(w.btnPause, Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs)) << "press " << press;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs)) << "press " << press;
        // The presses come 2.5 s apart, as a user's would.
        QTest::qWait(std::max(0, int((pressedAt + 2.5 - monotonicSeconds()) * 1000)));
    }
    const std::vector<SinkTone> tones = sink.finish();
    ASSERT_EQ(tones.size(), std::size_t(Presses));
    ASSERT_EQ(stoppedAt.size(), std::size_t(Presses));
    for (int press = 0; press < Presses; ++press) {
        const SinkTone& tone = tones[std::size_t(press)];
        // Every sample of 1.5 s at 44.1 kHz, give or take the frame in which the sine crosses
        // the threshold at either end.
        EXPECT_NEAR(tone.seconds, 1.5, 0.001) << "press " << press;
        EXPECT_NEAR(tone.hertz, 1000, 5) << "press " << press;
        // The window shows "stopped" only once the last sample has left the sink (the sink
        // hands its samples over in blocks, so the end is known to within one of them).
        EXPECT_GT(stoppedAt[std::size_t(press)], tone.start + tone.seconds - 0.05)
            << "press " << press;
    }
    EXPECT_TRUE(w.AudioOut1->StopError().isEmpty());
    EXPECT_EQ(w.dropouts(), 0);
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

} // namespace
