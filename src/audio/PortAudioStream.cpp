#include "audio/PortAudioStream.h"

#include "audio/SoundLibraryDiagnostics.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>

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
        error = QStringLiteral("The wave output queue is full");
        return false;
    }
    waiting_[(waitingHead_ + waitingCount_) % MaxWaiting] = {data, size_t(std::max(bytes, 0))};
    ++waitingCount_;
    draining_.store(false, std::memory_order_relaxed);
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
    const PaError result = Pa_StartStream(stream_);
    if (result != paNoError) {
        error = PortAudioSession::errorText(result);
        return false;
    }
    return true;
}

void PortAudioStream::endOfData() {
    draining_.store(true, std::memory_order_relaxed);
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
    // The last buffer was reported done only once it had played (see takeDoneBuffers), so
    // what the device still holds is silence or abandoned data: no need to let it drain, which
    // through the pulse plug-in takes seconds.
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
    if (done > 0 && waitingCount_ == 0) {
        // The newest copied buffer still counts as queued until a newer one follows it, or, at
        // the end of the data, until it has been heard: so the stream closes (and OnStop comes)
        // after the end of the sound, not when its last bytes enter the FIFO.
        const size_t level = fifoLevel();
        const int64_t heardInNs =
            level > 0
                ? int64_t((double(level) / double(format_.bytesPerSecond()) + outputLatency_) * 1e9)
                : lastDataPlayedAt_.load(std::memory_order_relaxed) - steadyNowNs();
        if (!draining || !started_ || heardInNs > 0) {
            --done;
            if (draining && !tailTimer_.isActive())
                tailTimer_.start(int(std::clamp<int64_t>(heardInNs, 0, 2'000'000'000) / 1'000'000) +
                                 1);
        }
    }
    copiedUnreported_ -= done;
    return done;
}

uint64_t PortAudioStream::playedFrames() const {
    return playedBytes_.load(std::memory_order_relaxed) /
           uint64_t(std::max(1, format_.blockAlign()));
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
        // callback's time), so the play-out bound is kept on one clock of our own.
        const double bound =
            double(copied / size_t(format_.blockAlign())) / double(format_.frameRate) +
            outputLatency_;
        lastDataPlayedAt_.store(steadyNowNs() + int64_t(bound * 1e9), std::memory_order_relaxed);
    }
    if (copied < bytes && !draining_.load(std::memory_order_relaxed)) {
        // A gap in the sound. Count each dry spell once, not every callback inside it.
        if (!starved_.exchange(true, std::memory_order_relaxed)) {
            starvations_.fetch_add(1, std::memory_order_relaxed);
            counted = true;
        }
    } else if (copied == bytes) {
        starved_.store(false, std::memory_order_relaxed);
    }
    if (copied > 0 || counted)
        wake(); // room for the buffers that wait, or a gap to show
    return paContinue;
}

void PortAudioStream::finished(void* self) {
    auto* stream = static_cast<PortAudioStream*>(self);
    // Also called when we stop the stream ourselves; only an unasked end is a failure.
    if (!stream->stopping_.load(std::memory_order_relaxed))
        stream->notifier_(Event::Failed, QStringLiteral("The output device stopped playing"));
}
