#include "audio/NullWaveOutStream.h"

#include "audio/PortAudioStream.h"

#include <portaudio.h>

#include <algorithm>
#include <QCoreApplication>

namespace {
constexpr qint64 NanosecondsPerSecond = 1'000'000'000;
}

NullWaveOutStream::NullWaveOutStream(Notifier notifier) : notifier_(std::move(notifier)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { playDue(); });
    clock_.start();
}

NullWaveOutStream::~NullWaveOutStream() = default;

bool NullWaveOutStream::open(uint32_t device, const WaveFormat& format, int, QString& error) {
    if (error = unsupportedFormatReason(format); !error.isEmpty())
        return false;
    if (device != WaveMapper && device != 0) {
        error = PortAudioSession::errorText(paInvalidDevice);
        return false;
    }
    format_ = format;
    open_ = true;
    notifier_(Event::Opened, {});
    return true;
}

bool NullWaveOutStream::write(const uint8_t*, int bytes, QString& error) {
    if (!open_ || count_ == Capacity) {
        error =
            QCoreApplication::translate("WaveOutStream", "Die Warteschlange der Ausgabe ist voll");
        return false;
    }
    frames_[(head_ + count_) % Capacity] = std::max(0, bytes) / format_.blockAlign();
    ++count_;
    draining_ = false;
    if (count_ == 1 && started_) {
        beginHead(clock_.nsecsElapsed());
        schedule();
    }
    return true;
}

bool NullWaveOutStream::start(QString&) {
    started_ = true;
    if (count_ > 0)
        beginHead(clock_.nsecsElapsed());
    schedule();
    return true;
}

void NullWaveOutStream::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (!started_ || count_ == 0)
        return;
    const qint64 now = clock_.nsecsElapsed();
    if (paused)
        pausedRemainingNs_ = std::max<qint64>(0, headDueNs_ - now);
    else
        headDueNs_ = now + pausedRemainingNs_;
    schedule();
}

void NullWaveOutStream::reset() {
    count_ = 0;
    timer_.stop();
}

void NullWaveOutStream::close() {
    if (!open_)
        return;
    timer_.stop();
    count_ = 0;
    open_ = false;
    notifier_(Event::Closed, {});
}

int NullWaveOutStream::takeDoneBuffers() {
    return std::exchange(done_, 0);
}

uint64_t NullWaveOutStream::playedFrames() const {
    if (!started_ || count_ == 0)
        return playedFrames_;
    const qint64 headNs = headDurationNs();
    const qint64 leftNs =
        paused_ ? pausedRemainingNs_ : std::max<qint64>(0, headDueNs_ - clock_.nsecsElapsed());
    const qint64 playedNs = std::clamp<qint64>(headNs - leftNs, 0, headNs);
    return playedFrames_ + uint64_t(playedNs * format_.frameRate / NanosecondsPerSecond);
}

qint64 NullWaveOutStream::headDurationNs() const {
    return frames_[head_] * NanosecondsPerSecond / format_.frameRate;
}

void NullWaveOutStream::beginHead(qint64 nowNs) {
    // A paused stream keeps the whole buffer for later.
    if (paused_)
        pausedRemainingNs_ = headDurationNs();
    else
        headDueNs_ = nowNs + headDurationNs();
}

void NullWaveOutStream::schedule() {
    if (!started_ || paused_ || count_ == 0) {
        timer_.stop();
        return;
    }
    const qint64 waitNs = std::max<qint64>(0, headDueNs_ - clock_.nsecsElapsed());
    timer_.start(int((waitNs + 999'999) / 1'000'000));
}

void NullWaveOutStream::playDue() {
    if (paused_ || !started_)
        return;
    const qint64 now = clock_.nsecsElapsed();
    int played = 0;
    while (count_ > 0 && headDueNs_ <= now) {
        playedFrames_ += uint64_t(frames_[head_]);
        head_ = (head_ + 1) % Capacity;
        --count_;
        ++played;
        // The next buffer starts where the last one ended, so timer lateness does not add up.
        if (count_ > 0)
            headDueNs_ += headDurationNs();
    }
    if (played > 0) {
        // A late timer means the UI thread was busy: a real device would have run dry.
        if (count_ == 0 && !draining_)
            ++starvations_;
        done_ += played;
        doneRaisedAt_ = steadyNowNs();
        notifier_(Event::BuffersDone, {});
    }
    schedule();
}
