/*
 * Finds out, by running the sound server's pactl tool with JSON output, the rate of the device
 * that this process's stream plays on. check() lists the sink inputs; when that run finishes, the
 * sinks are listed; when that finishes, answered() reads both outputs. If the server shows no
 * stream of this process yet, it asks again after RetryMs, up to Tries runs in all; otherwise
 * checked() is emitted with the stream rate and the device rate, 0 meaning unknown. cancel() kills
 * both runs and bumps a generation counter, so retry timers from an earlier check do nothing.
 */
#include "audio/SoundServerRate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Runs per check, counting the first: check() sets five, ask() takes one before each start, so
// answered() stops retrying once the fifth run has answered.
constexpr int Tries = 5;
constexpr int RetryMs = 400;

// The rate in a sound server's sample format text such as "s16le 2ch 96000Hz"; 0 when there is
// none.
int rateOf(const QJsonObject& object) {
    // For "s16le 2ch 96000Hz" the capture is "96000"; a text without digits before "Hz" gives 0.
    static const QRegularExpression rate(QStringLiteral("(\\d+)Hz"));
    const QRegularExpressionMatch match =
        rate.match(object.value(QStringLiteral("sample_specification")).toString());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The stream of the process among `pactl`'s sink inputs; empty when it has none.
QJsonObject streamOf(const QByteArray& sinkInputs, qint64 processId) {
    for (const QJsonValue& value : QJsonDocument::fromJson(sinkInputs).array()) {
        const QJsonObject input = value.toObject();
        const QString owner = input.value(QStringLiteral("properties"))
                                  .toObject()
                                  .value(QStringLiteral("application.process.id"))
                                  .toString();
        // The process id is a string among pactl's properties, so it is compared as text: pid 4242
        // matches "4242".
        if (owner == QString::number(processId))
            return input;
    }
    return {};
}

} // namespace

SoundServerRate::SoundServerRate(QObject* parent) : QObject(parent) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // pactl's own messages in the user's language would not matter; its JSON is read only.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (QProcess* process : {&inputs_, &sinks_}) {
        process->setProcessEnvironment(environment);
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    connect(&sinks_, &QProcess::finished, this, &SoundServerRate::answered);
    connect(&inputs_, &QProcess::finished, this, [this] {
        if (!asking_)
            return;
        sinks_.start(QStringLiteral("pactl"), {QStringLiteral("-f"), QStringLiteral("json"),
                                               QStringLiteral("list"), QStringLiteral("sinks")});
    });
    // No pactl: nothing to say.
    connect(&inputs_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && asking_)
            finish(0);
    });
}

void SoundServerRate::check(int streamRate) {
    cancel();
    streamRate_ = streamRate;
    triesLeft_ = Tries;
    ask();
}

void SoundServerRate::cancel() {
    ++generation_;
    triesLeft_ = 0;
    asking_ = false;
    for (QProcess* process : {&inputs_, &sinks_}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Waits so that the next ask() sees both processes not running; otherwise it would
            // return without starting.
            process->waitForFinished(1000);
        }
    }
}

void SoundServerRate::ask() {
    // A busy run leaves the try unspent and starts nothing.
    if (inputs_.state() != QProcess::NotRunning || sinks_.state() != QProcess::NotRunning)
        return;
    --triesLeft_;
    asking_ = true;
    inputs_.start(QStringLiteral("pactl"), {QStringLiteral("-f"), QStringLiteral("json"),
                                            QStringLiteral("list"), QStringLiteral("sink-inputs")});
}

void SoundServerRate::answered() {
    // Both outputs are drained even when the answer is stale, so stale bytes never mix into the
    // next answer.
    const QByteArray inputs = inputs_.readAllStandardOutput();
    const QByteArray sinks = sinks_.readAllStandardOutput();
    if (!asking_)
        return;
    asking_ = false;
    const qint64 self = QCoreApplication::applicationPid();
    // Only a missing stream is retried; a found stream whose rate is unknown ends the check with
    // 0.
    if (streamOf(inputs, self).isEmpty() && triesLeft_ > 0) {
        // The server makes the stream a moment after the start.
        const int generation = generation_;
        QTimer::singleShot(RetryMs, this, [this, generation] {
            if (generation == generation_)
                ask();
        });
        return;
    }
    finish(deviceRate(inputs, sinks, self, streamRate_));
}

void SoundServerRate::finish(int deviceRate) {
    const int streamRate = streamRate_;
    // The processes are stopped and pending retries invalidated before the signal, so a slot may
    // call check() again at once.
    cancel();
    emit checked(streamRate, deviceRate);
}

int SoundServerRate::deviceRate(const QByteArray& sinkInputs, const QByteArray& sinks,
                                qint64 processId, int streamRate) {
    const QJsonObject input = streamOf(sinkInputs, processId);
    // A stream not at the rate being checked gives 0 rather than its sink's rate.
    if (input.isEmpty() || rateOf(input) != streamRate)
        return 0;
    // Different fallbacks, -1 and -2, so a missing "sink" can never match a missing "index".
    const int sinkIndex = input.value(QStringLiteral("sink")).toInt(-1);
    for (const QJsonValue& sink : QJsonDocument::fromJson(sinks).array()) {
        const QJsonObject object = sink.toObject();
        if (object.value(QStringLiteral("index")).toInt(-2) != sinkIndex)
            continue;
        return rateOf(object);
    }
    return 0;
}
