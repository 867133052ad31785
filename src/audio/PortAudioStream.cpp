#include "audio/PortAudioStream.h"

#include "audio/SoundLibraryDiagnostics.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

bool PortAudioSession::created_ = false;

PortAudioSession& PortAudioSession::instance() {
    static PortAudioSession session;
    return session;
}

bool PortAudioSession::rescan() {
    if (!created_) {
        instance();
        return true;
    }
    PortAudioSession& session = instance();
    if (session.openStreams_ > 0)
        return false;
    if (session.ok())
        Pa_Terminate();
    session.initialise();
    return true;
}

PortAudioSession::PortAudioSession() {
    created_ = true;
    initialise();
}

void PortAudioSession::initialise() {
    quietSoundLibraryDiagnostics();
    error_.clear();
    const PaError result = Pa_Initialize();
    if (result != paNoError)
        error_ = errorText(result);
}

PortAudioSession::~PortAudioSession() {
    if (ok())
        Pa_Terminate();
}

QString PortAudioSession::errorText(int paError) {
    QString text = QString::fromUtf8(Pa_GetErrorText(paError));
    if (paError == paUnanticipatedHostError) {
        const PaHostErrorInfo* info = Pa_GetLastHostErrorInfo();
        if (info && info->errorText && *info->errorText)
            text += QStringLiteral(": ") + QString::fromUtf8(info->errorText);
    }
    return text;
}

int PortAudioSession::deviceIndex(uint32_t device) const {
    if (!ok())
        return -1;
    if (device == WaveMapper) {
        const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
        return index == paNoDevice ? -1 : index;
    }
    uint32_t outputNumber = 0;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (!info || info->maxOutputChannels <= 0)
            continue;
        if (outputNumber++ == device)
            return index;
    }
    return -1;
}

QStringList PortAudioSession::outputDeviceNames() const {
    QStringList names;
    if (!ok())
        return names;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (info && info->maxOutputChannels > 0)
            names << QString::fromUtf8(info->name);
    }
    return names;
}

PortAudioStream::PortAudioStream(Notifier notifier) : notifier_(std::move(notifier)) {
    tailTimer_.setSingleShot(true);
    tailTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tailTimer_, &QTimer::timeout, [this] {
        doneRaisedAt_.store(steadyNowNs(), std::memory_order_relaxed);
        notifier_(Event::BuffersDone, {});
    });
}

PortAudioStream::~PortAudioStream() {
    close();
}

static PaSampleFormat sampleFormatFor(int bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return paUInt8;
    case 16:
        return paInt16;
    case 32:
        return paFloat32;
    default:
        return paInt24;
    }
}

bool PortAudioStream::open(uint32_t device, const WaveFormat& format, int ringBytes,
                           QString& error) {
    PortAudioSession& session = PortAudioSession::instance();
    if (!session.ok()) {
        error = session.error();
        return false;
    }
    if (error = unsupportedFormatReason(format); !error.isEmpty())
        return false;
    const int index = session.deviceIndex(device);
    if (index < 0) {
        error = PortAudioSession::errorText(device == WaveMapper ? paDeviceUnavailable
                                                                 : paInvalidDevice);
        return false;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    PaStreamParameters output{};
    output.device = index;
    output.channelCount = format.channels;
    output.sampleFormat = sampleFormatFor(format.bitsPerSample);
    output.suggestedLatency = std::max(info->defaultLowOutputLatency, DeviceLatencySeconds);
    const PaError result =
        Pa_OpenStream(&stream_, nullptr, &output, format.frameRate, paFramesPerBufferUnspecified,
                      paNoFlag, &PortAudioStream::callback, this);
    if (result != paNoError) {
        stream_ = nullptr;
        error = PortAudioSession::errorText(result);
        return false;
    }
    session.streamOpened();
    Pa_SetStreamFinishedCallback(stream_, &PortAudioStream::finished);
    if (const PaStreamInfo* info = Pa_GetStreamInfo(stream_))
        outputLatency_ = info->outputLatency;
    format_ = format;
    // When it starts, the device fills its whole buffer at once (its latency and a period more);
    // later it pulls in periods. The FIFO starts full (see start()) and holds twice the device's
    // latency, and with the ring at least the stock; plus room for one buffer of the ring (each
    // holds at most half of it), so that "full" means no further buffer fits.
    const double ringSeconds = double(ringBytes) / double(format.bytesPerSecond());
    const double fifoSeconds = std::max(2 * outputLatency_, StockSeconds - ringSeconds);
    fifoCapacity_ =
        size_t(std::ceil(fifoSeconds * format.frameRate)) * size_t(format.blockAlign()) +
        size_t(std::max(ringBytes, 0)) / 2;
    fifo_ = std::make_unique<boost::lockfree::spsc_queue<uint8_t>>(fifoCapacity_);
    notifier_(Event::Opened, {});
    return true;
}

bool PortAudioStream::write(const uint8_t* data, int bytes, QString& error) {
    if (!stream_ || waitingCount_ == MaxWaiting) {
        error =
            QCoreApplication::translate("WaveOutStream", "Die Warteschlange der Ausgabe ist voll");
        return false;
    }
    waiting_[(waitingHead_ + waitingCount_) % MaxWaiting] = {data, size_t(std::max(bytes, 0))};
    ++waitingCount_;
    draining_.store(false, std::memory_order_relaxed);
    dataComplete_.store(false, std::memory_order_relaxed);
    drainDeadlineNs_ = 0;
    tailTimer_.stop();
    copyWaitingBuffers();
    if (copiedUnreported_ > 0)
        wake();
    return true;
}

void PortAudioStream::setPaused(bool paused) {
    paused_.store(paused, std::memory_order_relaxed);
    if (!paused)
        wake(); // the buffers held meanwhile go on
}

void PortAudioStream::copyWaitingBuffers() {
    // A paused stream holds its buffers: none is taken, none comes back.
    if (paused_.load(std::memory_order_relaxed))
        return;
    while (waitingCount_ > 0) {
        const Waiting& head = waiting_[waitingHead_];
        if (fifo_->write_available() < head.bytes)
            break;
        fifo_->push(head.data, head.bytes);
        waitingHead_ = (waitingHead_ + 1) % MaxWaiting;
        --waitingCount_;
        ++copiedUnreported_;
    }
    // Released after the pushes: a callback that sees the flag finds all the data in the FIFO.
    if (waitingCount_ == 0 && draining_.load(std::memory_order_relaxed))
        dataComplete_.store(true, std::memory_order_release);
}

bool PortAudioStream::start(QString& error) {
    // The first bursts the device asks for may be longer than the whole ring: start once the
    // FIFO is full, which the refills that the copied buffers' done reports cause bring about.
    if (waitingCount_ == 0 && !draining_.load(std::memory_order_relaxed)) {
        startDeferred_ = true;
        return true;
    }
    return startDevice(error);
}

bool PortAudioStream::startDevice(QString& error) {
    startDeferred_ = false;
    started_ = true;
    // The device thread runs only from here on.
    underflowCounter_.reset(outputLatency_ / 2);
    drySpells_.reset();
    const PaError result = Pa_StartStream(stream_);
    if (result != paNoError) {
        error = PortAudioSession::errorText(result);
        return false;
    }
    return true;
}

void PortAudioStream::endOfData() {
    draining_.store(true, std::memory_order_relaxed);
    if (waitingCount_ == 0)
        dataComplete_.store(true, std::memory_order_release);
    // The last buffer is held back until heard (see takeDoneBuffers); look at it again now that
    // no newer one will follow.
    wake();
}

void PortAudioStream::wake() {
    if (!wakePending_.exchange(true)) {
        doneRaisedAt_.store(steadyNowNs(), std::memory_order_relaxed);
        notifier_(Event::BuffersDone, {});
    }
}

void PortAudioStream::close() {
    tailTimer_.stop();
    if (!stream_)
        return;
    stopping_.store(true, std::memory_order_relaxed);
    // A stream stopped at once drops what it holds. One that is draining the end of its data
    // is let finish: the drain is waiting on the sound server inside PortAudio's device thread,
    // and aborting cancels that thread, which can leave the plug-in's lock taken for ever. It
    // holds no more than the server's latency; only a drain that already overran its deadline
    // (the server hangs) is abandoned.
    const bool drainRunning = completed_.load(std::memory_order_acquire) &&
                              !drained_.load(std::memory_order_acquire) &&
                              (drainDeadlineNs_ == 0 || steadyNowNs() < drainDeadlineNs_);
    if (drainRunning)
        Pa_StopStream(stream_);
    else
        Pa_AbortStream(stream_);
    Pa_CloseStream(stream_);
    PortAudioSession::instance().streamClosed();
    stream_ = nullptr;
    waitingCount_ = 0;
    notifier_(Event::Closed, {});
}

int PortAudioStream::takeDoneBuffers() {
    // Clear the wake flag before looking, so room made meanwhile wakes us again.
    wakePending_.store(false, std::memory_order_relaxed);
    if (!stream_)
        return 0;
    copyWaitingBuffers();
    const bool draining = draining_.load(std::memory_order_relaxed);
    if (startDeferred_ && (waitingCount_ > 0 || draining)) {
        QString error;
        if (!startDevice(error))
            notifier_(Event::Failed, error);
    }
    int done = paused_.load(std::memory_order_relaxed) ? 0 : copiedUnreported_;
    if (done > 0 && waitingCount_ == 0 && !(draining && started_ && lastBufferHeard()))
        --done; // see lastBufferHeard()
    copiedUnreported_ -= done;
    return done;
}

bool PortAudioStream::lastBufferHeard() {
    // The newest copied buffer still counts as queued until a newer one follows it, or, at the
    // end of the data, until the device has drained and its last frame has been heard: so the
    // stream closes (and OnStop comes) after the end of the sound, not when its last bytes
    // enter the FIFO or the device.
    const int64_t now = steadyNowNs();
    const int64_t heardAt = lastDataPlayedAt_.load(std::memory_order_relaxed);
    if (drainDeadlineNs_ == 0)
        drainDeadlineNs_ = std::max(now, heardAt) + int64_t(DrainGraceSeconds * 1e9) +
                           int64_t(double(fifoLevel()) / double(format_.bytesPerSecond()) * 1e9);
    const bool drained = drained_.load(std::memory_order_acquire);
    if ((drained && now >= heardAt) || now >= drainDeadlineNs_)
        return true;
    // Look again when it should be heard; the device's drained report wakes us as well.
    const int64_t wakeAt = drained ? heardAt : drainDeadlineNs_;
    tailTimer_.start(int((wakeAt - now) / 1'000'000) + 1);
    return false;
}

uint64_t PortAudioStream::playedFrames() const {
    return playedBytes_.load(std::memory_order_relaxed) /
           uint64_t(std::max(1, format_.blockAlign()));
}

static bool timed(const PaStreamCallbackTimeInfo* timeInfo) {
    return timeInfo && (timeInfo->outputBufferDacTime != 0.0 || timeInfo->currentTime != 0.0);
}

int PortAudioStream::callback(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* timeInfo,
                              PaStreamCallbackFlags statusFlags, void* self) {
    return static_cast<PortAudioStream*>(self)->render(static_cast<uint8_t*>(output), frames,
                                                       timeInfo, statusFlags);
}

int PortAudioStream::render(uint8_t* out, unsigned long frames,
                            const PaStreamCallbackTimeInfo* timeInfo,
                            PaStreamCallbackFlags statusFlags) {
    bool counted = false;
    const bool underflow = statusFlags & paOutputUnderflow;
    const double dacTime = timeInfo ? timeInfo->outputBufferDacTime : 0.0;
    const double currentTime = timeInfo ? timeInfo->currentTime : 0.0;
    if (underflowCounter_.onCallback(underflow, dacTime, currentTime)) {
        deviceUnderflows_.fetch_add(1, std::memory_order_relaxed);
        counted = true;
    }
    const size_t bytes = size_t(frames) * size_t(format_.blockAlign());
    // Read before the FIFO: once set, every byte of the data is in it (see copyWaitingBuffers).
    const bool dataComplete = dataComplete_.load(std::memory_order_acquire);
    if (paused_.load(std::memory_order_relaxed)) {
        std::fill_n(out, bytes, format_.silenceByte());
        if (counted)
            wake();
        return paContinue;
    }
    const size_t copied = fifo_->pop(out, bytes);
    if (copied < bytes)
        std::fill_n(out + copied, bytes - copied, format_.silenceByte());
    if (copied > 0) {
        playedBytes_.fetch_add(copied, std::memory_order_relaxed);
        // PortAudio's own clocks differ between host APIs (ALSA's stream time is not the
        // callback's time), so the play-out bound is kept on one clock of our own. How far
        // ahead this buffer is heard comes from the callback's timing where the host gives it:
        // through the pulse plug-in that is the server's real latency, which the stream's
        // reported latency leaves out.
        const double ahead =
            timed(timeInfo) ? std::max(dacTime - currentTime, outputLatency_) : outputLatency_;
        const double bound =
            double(copied / size_t(format_.blockAlign())) / double(format_.frameRate) + ahead;
        lastDataPlayedAt_.store(steadyNowNs() + int64_t(bound * 1e9), std::memory_order_relaxed);
    }
    if (copied < bytes && dataComplete) {
        // The end of the data. Asked to complete, PortAudio (ALSA) drops part of the last
        // callback's frames and may drop more of what the device still holds before it
        // drains; so the end is followed by silence of the device's whole latency first, and
        // only a callback of silence completes. PortAudio then plays what it and the sound
        // server hold, and reports the stream finished (see finished()).
        silenceAfterEnd_ += frames - copied / size_t(format_.blockAlign());
        if (copied == 0 && double(silenceAfterEnd_) >= outputLatency_ * format_.frameRate) {
            completed_.store(true, std::memory_order_release);
            return paComplete;
        }
        if (copied > 0)
            wake();
        return paContinue;
    }
    // A gap in the sound: more data was to come (also when the producer has ended but its last
    // buffers were not in the FIFO yet).
    if (drySpells_.onCallback(copied, bytes)) {
        starvations_.fetch_add(1, std::memory_order_relaxed);
        counted = true;
    }
    if (copied > 0 || counted)
        wake(); // room for the buffers that wait, or a gap to show
    return paContinue;
}

void PortAudioStream::finished(void* self) {
    auto* stream = static_cast<PortAudioStream*>(self);
    if (stream->completed_.load(std::memory_order_acquire)) {
        // The end of the data has played out.
        stream->drained_.store(true, std::memory_order_release);
        stream->wake();
        return;
    }
    // Also called when we stop the stream ourselves; only an unasked end is a failure.
    if (!stream->stopping_.load(std::memory_order_relaxed))
        stream->notifier_(Event::Failed,
                          QCoreApplication::translate(
                              "WaveOutStream", "Das Ausgabegerät hat die Wiedergabe beendet"));
}
