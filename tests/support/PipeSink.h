#pragma once

// A pipe sink on the private PulseAudio server of tests/support/with-pulseaudio, made the
// default sink for as long as it lives, and a recording of everything it plays: the sink hands
// over every sample at its own clock (unlike the null sink's monitor, which loses the start of
// each stream), so tones come out with their exact lengths. Also watches the server's events,
// so a test can count the streams the program opened.
//
//   PipeSink sink;                      // ASSERT_TRUE(sink.ready())
//   ... play ...
//   const std::vector<SinkTone> tones = sink.finish();

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

struct SinkTone {
    double start = 0;   // CLOCK_MONOTONIC seconds at which its first sample left the sink
    double seconds = 0; // its length, sample-exact
    double hertz = 0;
};

class PipeSink {
public:
    PipeSink() {
        const QString fifo = folder_.filePath("sink.fifo");
        previousDefault_ = pactl({"get-default-sink"}).trimmed();
        module_ =
            pactl({"load-module", "module-pipe-sink", "file=" + fifo, "sink_name=quelmar_pipe",
                   "format=s16le", "rate=44100", "channels=2", "use_system_clock_for_timing=yes"})
                .trimmed();
        if (module_.isEmpty())
            return;
        pactl({"set-default-sink", "quelmar_pipe"});
        events_.start("pactl", {"subscribe"});
        recorder_.setProcessChannelMode(QProcess::SeparateChannels);
        recorder_.start(QString::fromLocal8Bit(qgetenv("QUELMAR_TEST_SUPPORT")) +
                            "/pipe_sink_tones.py",
                        {fifo});
        ready_ = events_.waitForStarted(10000) && recorder_.waitForStarted(10000) &&
                 QTest::qWaitFor(
                     [&] {
                         recorderMessages_ += recorder_.readAllStandardError();
                         return recorderMessages_.contains("ready");
                     },
                     10000);
    }
    ~PipeSink() {
        stopRecorder();
        events_.terminate();
        events_.waitForFinished(5000);
        if (!module_.isEmpty()) {
            if (!previousDefault_.isEmpty())
                pactl({"set-default-sink", previousDefault_});
            pactl({"unload-module", module_});
        }
    }
    PipeSink(const PipeSink&) = delete;
    PipeSink& operator=(const PipeSink&) = delete;

    bool ready() const { return ready_; }

    // Ends the recording and returns its tones in order.
    std::vector<SinkTone> finish() {
        QTest::qWait(500); // the sink hands out what it still holds
        stopRecorder();
        std::vector<SinkTone> tones;
        const QJsonObject result = QJsonDocument::fromJson(recorded_).object();
        if (!result.contains("tones")) {
            ADD_FAILURE() << "no recording: " << recorderMessages_.toStdString();
            return tones;
        }
        for (const QJsonValue& tone : result["tones"].toArray())
            tones.push_back(
                {tone["start"].toDouble(), tone["seconds"].toDouble(), tone["hertz"].toDouble()});
        for (const SinkTone& tone : tones)
            std::printf("tone %.0f Hz for %.4f s\n", tone.hertz, tone.seconds);
        return tones;
    }

    // The server's events so far, one per line ("Event 'new' on sink-input #12").
    QStringList events() {
        events_.waitForReadyRead(200);
        eventText_ += QString::fromLocal8Bit(events_.readAllStandardOutput());
        return eventText_.split('\n', Qt::SkipEmptyParts);
    }
    // How many of the events so far are "new" ones on `facility` (sink-input, client), counted
    // from the first new `from` on (all of them when `from` is empty).
    int created(const QString& facility, const QString& from = {}) {
        const QString wanted = "Event 'new' on " + facility + " #";
        const QString start = "Event 'new' on " + from + " #";
        bool counting = from.isEmpty();
        int count = 0;
        for (const QString& line : events()) {
            counting = counting || line.startsWith(start);
            count += counting && line.startsWith(wanted) ? 1 : 0;
        }
        return count;
    }

private:
    static QString pactl(const QStringList& arguments) {
        QProcess process;
        process.start("pactl", arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0) {
            ADD_FAILURE() << "pactl " << arguments.join(' ').toStdString() << ": "
                          << process.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    void stopRecorder() {
        if (recorder_.state() == QProcess::NotRunning)
            return;
        recorder_.terminate();
        if (!recorder_.waitForFinished(30000))
            recorder_.kill();
        recorded_ = recorder_.readAllStandardOutput();
        recorderMessages_ += recorder_.readAllStandardError();
    }

    QTemporaryDir folder_;
    QString previousDefault_;
    QString module_;
    QProcess events_;
    QProcess recorder_;
    QString eventText_;
    QByteArray recorded_;
    QString recorderMessages_;
    bool ready_ = false;
};
