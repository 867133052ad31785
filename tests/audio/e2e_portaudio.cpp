// TAudioOut on PortAudio through a private PulseAudio server (tests/support/with-pulseaudio):
// what is played must reach the server's null sink at the right frequency and level.

#include "support/AudioTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int WaitMs = 20000;

QString supportFile(const char* name) {
    return QString::fromLocal8Bit(qgetenv("QUELMAR_TEST_SUPPORT")) + '/' + name;
}

// Records the null sink's monitor into a WAV file for as long as it lives.
class MonitorRecording {
public:
    explicit MonitorRecording(const QString& path) : path_(path) {
        const QString sink = QString::fromLocal8Bit(qgetenv("QUELMAR_SINK"));
        parec_.setProcessChannelMode(QProcess::ForwardedChannels);
        parec_.start("parec",
                     {"--latency-msec=50", "-d", sink + ".monitor", "--file-format=wav", path});
    }
    ~MonitorRecording() { stop(); }
    // True once samples (not only the header) arrive in the file.
    bool waitUntilRecording() {
        return parec_.waitForStarted() &&
               QTest::qWaitFor([&] { return QFileInfo(path_).size() > 4096; }, WaitMs);
    }
    void stop() {
        if (parec_.state() == QProcess::NotRunning)
            return;
        parec_.terminate(); // parec completes the WAV header on SIGTERM
        if (!parec_.waitForFinished(5000))
            parec_.kill();
    }

private:
    QString path_;
    QProcess parec_;
};

struct ChannelReading {
    double frequency = 0;
    double rmsDbfs = -999;
};

std::vector<ChannelReading> analyse(const QString& wavPath, QString& problem) {
    QProcess analyser;
    analyser.start(supportFile("analyse_tone.py"), {wavPath});
    if (!analyser.waitForFinished(60000) || analyser.exitCode() != 0) {
        problem =
            "analyse_tone.py failed: " + QString::fromLocal8Bit(analyser.readAllStandardError());
        return {};
    }
    const QJsonObject result = QJsonDocument::fromJson(analyser.readAllStandardOutput()).object();
    std::vector<ChannelReading> channels;
    for (const QJsonValue& channel : result["channels"].toArray())
        channels.push_back({channel["frequency"].toDouble(), channel["rms_dbfs"].toDouble()});
    return channels;
}

double rmsDbfsOfSine(double amplitude) {
    return 20 * std::log10(amplitude / std::sqrt(2.0));
}

TEST(PortAudioOutput, ToneReachesTheSoundServerAtItsFrequencyAndLevel) {
    struct Case {
        int frameRate, bits;
        bool stereo;
        std::vector<double> amplitudes;
        int bufferSize;
    };
    const Case cases[] = {
        {44100, 16, true, {0.5, 0.25}, 8192}, // the right channel quieter: channels not swapped
        {48000, 24, false, {0.5}, 8190},
        {48000, 32, true, {0.5, 0.125}, 8192}, // float samples, where the device takes them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameRate << " Hz, " << c.bits << " bits");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString wavPath = folder.filePath("monitor.wav");

        TAudioOut out(AudioBackend::PortAudio);
        configure(out, c.frameRate, c.bits, c.stereo, 4, c.bufferSize);
        ToneFiller tone(out.Format(), 1000.0, c.amplitudes, int64_t(c.frameRate) * 7 / 2);
        out.setOnFillBuffer(tone.handler());
        NotificationLog log(out);
        {
            MonitorRecording recording(wavPath);
            ASSERT_TRUE(recording.waitUntilRecording()) << "parec does not record the monitor";
            ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("stop") == 1; }, WaitMs));
            EXPECT_EQ(log.events, QStringList({"start", "stop"}));
            EXPECT_TRUE(out.StopError().isEmpty()) << out.StopError().toStdString();
            QTest::qWait(300); // the monitor hands out its last chunk
        }
        QString problem;
        const std::vector<ChannelReading> channels = analyse(wavPath, problem);
        ASSERT_EQ(channels.size(), 2u) << problem.toStdString();
        for (size_t i = 0; i < channels.size(); ++i) {
            const double amplitude = c.amplitudes[c.stereo ? i : 0];
            EXPECT_NEAR(channels[i].frequency, 1000.0, 1.0) << "channel " << i;
            EXPECT_NEAR(channels[i].rmsDbfs, rmsDbfsOfSine(amplitude), 0.3) << "channel " << i;
        }
        std::cout << "underruns " << out.Underruns() << ", device underflows "
                  << out.DeviceUnderflows() << '\n';
    }
}

TEST(PortAudioOutput, DeviceListNamesTheOutputsAndNumbersThem) {
    const QStringList names = outputDeviceNames(AudioBackend::PortAudio);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.contains("pulse")) << names.join(", ").toStdString();
    EXPECT_EQ(outputDeviceListItems(AudioBackend::PortAudio).first(), "Systemstandard");

    // Every listed device can be chosen by its number; one past the end cannot.
    TAudioOut out(AudioBackend::PortAudio);
    configure(out, 44100, 16, true, 4, 8192);
    CountingFiller filler(1'000'000);
    out.setOnFillBuffer(filler.handler());
    out.setWaveDevice(uint32_t(names.indexOf("pulse")));
    EXPECT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    out.StopAtOnce();
    flushPostedEvents();

    NotificationLog log(out);
    out.setWaveDevice(uint32_t(names.size()));
    EXPECT_FALSE(out.Start());
    EXPECT_EQ(out.ErrorMessage(), "Invalid device");
    flushPostedEvents();
    EXPECT_TRUE(log.events.isEmpty());
}

TEST(PortAudioOutput, RescanFindsTheSameDevicesAndWaitsForAnOpenStream) {
    const QStringList before = outputDeviceNames(AudioBackend::PortAudio);
    ASSERT_TRUE(rescanOutputDevices(AudioBackend::PortAudio));
    ASSERT_TRUE(rescanOutputDevices(AudioBackend::PortAudio));
    EXPECT_EQ(outputDeviceNames(AudioBackend::PortAudio), before);

    // While a stream plays, a rescan would pull its device away: it is declined, the stream
    // keeps playing, and after the stop a rescan works and the device can be opened again.
    TAudioOut out(AudioBackend::PortAudio);
    configure(out, 44100, 16, true, 4, 8192);
    CountingFiller filler(1'000'000);
    out.setOnFillBuffer(filler.handler());
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    EXPECT_FALSE(rescanOutputDevices(AudioBackend::PortAudio));
    EXPECT_TRUE(out.Active());
    out.StopAtOnce();
    flushPostedEvents();
    EXPECT_TRUE(rescanOutputDevices(AudioBackend::PortAudio));
    EXPECT_EQ(outputDeviceNames(AudioBackend::PortAudio), before);
    EXPECT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    out.StopAtOnce();
    flushPostedEvents();
}

TEST(PortAudioOutput, PausedStreamHoldsItsBuffers) {
    TAudioOut out(AudioBackend::PortAudio);
    configure(out, 48000, 16, true, 4, 2048); // about 10 ms per buffer
    CountingFiller filler(1'000'000);
    out.setOnFillBuffer(filler.handler());
    out.setPaused(true);
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    QTest::qWait(200);
    flushPostedEvents();
    EXPECT_EQ(out.ProcessedBuffers(), 0);
    out.setPaused(false);
    // Resumed, the buffers come back; the sound starts once the device layer's stock is full.
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.ProcessedBuffers() >= 8; }, WaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.ElapsedTime() > 0.0; }, WaitMs));
    out.StopAtOnce();
}

TEST(PortAudioOutput, ThousandStartStopCyclesLeaveNothingBehind) {
    TAudioOut out(AudioBackend::PortAudio);
    configure(out, 44100, 16, true, 4, 2048);
    runStartStopCycles(out, 1000, 10);
}

} // namespace
