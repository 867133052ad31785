#include "audio/PortAudioStream.h"

#include <portaudio.h>

#include <algorithm>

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
        lastDataPlayedAt_.store(0, std::memory_order_relaxed);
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

bool PortAudioStream::open(uint32_t device, const WaveFormat& format, int bufferBytes,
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
    // The ring of buffers already holds several buffers of audio; the device layer needs only
    // about one more buffer's worth to ride out the UI thread's refill.
    const double bufferSeconds = double(bufferBytes) / double(format.bytesPerSecond());
    output.suggestedLatency = std::max(info->defaultLowOutputLatency, bufferSeconds);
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
    notifier_(Event::Opened, {});
    return true;
}

bool PortAudioStream::write(const uint8_t* data, int bytes, QString& error) {
    if (!stream_ || !queue_.push(data, bytes)) {
        error = QStringLiteral("The wave output queue is full");
        return false;
    }
    draining_.store(false, std::memory_order_relaxed);
    return true;
}

bool PortAudioStream::start(QString& error) {
    const PaError result = Pa_StartStream(stream_);
    if (result != paNoError) {
        error = PortAudioSession::errorText(result);
        return false;
    }
    return true;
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
    queue_.clear();
    notifier_(Event::Closed, {});
}

int PortAudioStream::takeDoneBuffers() {
    // Clear the wake flag before reading, so a buffer retired meanwhile wakes us again.
    wakePending_.store(false, std::memory_order_relaxed);
    int done = int(queue_.retired() - reportedDone_);
    // The callback retires a buffer when it has copied it to the device, a device latency
    // before it is heard. When it is the last one of a stream that ends, hold it back until it
    // has played, so the stream closes (and OnStop comes) after the end of the sound.
    if (done > 0 && stream_ && draining_.load(std::memory_order_relaxed) && queue_.empty()) {
        const int64_t remainingNs =
            lastDataPlayedAt_.load(std::memory_order_relaxed) - steadyNowNs();
        if (remainingNs > 0) {
            --done;
            if (!tailTimer_.isActive())
                tailTimer_.start(int(std::min<int64_t>(remainingNs, 2'000'000'000) / 1'000'000) +
                                 1);
        }
    }
    reportedDone_ += uint64_t(done);
    return done;
}

uint64_t PortAudioStream::playedFrames() const {
    return queue_.consumedBytes() / uint64_t(std::max(1, format_.blockAlign()));
}

int PortAudioStream::callback(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags statusFlags,
                              void* self) {
    return static_cast<PortAudioStream*>(self)->render(static_cast<uint8_t*>(output), frames,
                                                       statusFlags);
}

int PortAudioStream::render(uint8_t* out, unsigned long frames, PaStreamCallbackFlags statusFlags) {
    if (statusFlags & paOutputUnderflow)
        deviceUnderflows_.fetch_add(1, std::memory_order_relaxed);
    const size_t bytes = size_t(frames) * size_t(format_.blockAlign());
    if (paused_.load(std::memory_order_relaxed)) {
        std::fill_n(out, bytes, format_.silenceByte());
        return paContinue;
    }
    const uint64_t retiredBefore = queue_.retired();
    const size_t copied = queue_.read(out, bytes, format_.silenceByte());
    if (copied > 0) {
        // PortAudio's own clocks differ between host APIs (ALSA's stream time is not the
        // callback's time), so the play-out bound is kept on one clock of our own.
        const double bound =
            double(copied / size_t(format_.blockAlign())) / double(format_.frameRate) +
            outputLatency_;
        lastDataPlayedAt_.store(steadyNowNs() + int64_t(bound * 1e9), std::memory_order_relaxed);
    }
    if (copied < bytes && !draining_.load(std::memory_order_relaxed)) {
        // Count each dry spell once, not every callback inside it.
        if (!starved_.exchange(true, std::memory_order_relaxed))
            starvations_.fetch_add(1, std::memory_order_relaxed);
    } else if (copied == bytes) {
        starved_.store(false, std::memory_order_relaxed);
    }
    if (queue_.retired() != retiredBefore && !wakePending_.exchange(true)) {
        doneRaisedAt_.store(steadyNowNs(), std::memory_order_relaxed);
        notifier_(Event::BuffersDone, {});
    }
    return paContinue;
}

void PortAudioStream::finished(void* self) {
    auto* stream = static_cast<PortAudioStream*>(self);
    // Also called when we stop the stream ourselves; only an unasked end is a failure.
    if (!stream->stopping_.load(std::memory_order_relaxed))
        stream->notifier_(Event::Failed, QStringLiteral("The output device stopped playing"));
}
