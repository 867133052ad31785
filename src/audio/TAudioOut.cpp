/*
 * Plays a ring of 2 to 4 sample buffers through a WaveOutStream. TAudioIO keeps the format, the
 * ring's memory and the counters. TAudioOut opens a new stream at each Start(), asks OnFillBuffer
 * to prime every buffer, writes them and starts playing. Each buffer the device returns is
 * refilled and written back in ring order from DeviceEvent. DeviceEvent runs on the UI thread
 * through queued calls tagged with the opening's generation, so notifications of a closed opening
 * are dropped. The device closes once no buffer is queued, on a failure, or through StopAtOnce; a
 * graceful stop lets the queue play out first.
 */
#include "audio/TAudioOut.h"

#include <algorithm>
#include <new>

namespace {
constexpr int MinBufferSize = 512;
constexpr const char* AllocationFailedText =
    QT_TRANSLATE_NOOP("TAudioIO", "Fehler beim Anlegen des Speichers für die Wave-Puffer");
} // namespace

// The ring exists from construction on, each buffer holding the requested 8192 bytes, so a Start()
// with default properties allocates nothing more.
TAudioIO::TAudioIO(QObject* parent) : QObject(parent) {
    RecomputeFormat();
    AllocateBuffers();
}

TAudioIO::~TAudioIO() = default;

// The effective size is the requested size rounded down to whole frames. Example: 8192 bytes of
// 24-bit stereo (blockAlign 6) give 8192 - 8192 % 6 = 8190. A blockAlign of 0 counts as 1, so the
// modulo never divides by zero.
void TAudioIO::RecomputeFormat() {
    FBufferSize =
        FRequestedBufferSize - FRequestedBufferSize % std::max(1, FWaveFormat.blockAlign());
}

void TAudioIO::setBufferSize(int bytes) {
    // Requests below 512 bytes are raised to 512. While the device is open, only the sizes change;
    // the ring keeps its memory until OpenDevice calls AllocateBuffers again.
    FRequestedBufferSize = std::max(bytes, MinBufferSize);
    RecomputeFormat();
    // The running stream still reads the old buffers; they are replaced at the next opening.
    if (DeviceOpen())
        return;
    FreeBuffers();
    AllocateBuffers();
}

void TAudioIO::setNumBuffers(int count) {
    // A count outside 2 to MaxBuffers is clamped: 1 gives 2, and 9 gives 4.
    FNumBuffers = std::clamp(count, 2, MaxBuffers);
}

void TAudioIO::setFrameRate(int framesPerSecond) {
    FWaveFormat.frameRate = framesPerSecond;
    RecomputeFormat();
}

void TAudioIO::setStereo(bool stereo) {
    FWaveFormat.channels = stereo ? 2 : 1;
    RecomputeFormat();
}

void TAudioIO::setQuantization(int bits) {
    // Any width other than 32 is clamped to 8–24 bits: 40 gives 24, and 4 gives 8. 32 stays 32 and
    // means float samples.
    FWaveFormat.bitsPerSample = bits == 32 ? 32 : std::clamp(bits, 8, 24);
    RecomputeFormat();
}

bool TAudioIO::AllocateBuffers() {
    // A change of the requested size drops every buffer, so none keeps a length that no longer
    // fits. Buffers already of the right size are kept, so a repeated call only fills empty
    // entries, such as after NumBuffers has grown.
    if (FAllocatedBufferSize != FRequestedBufferSize)
        FreeBuffers();
    for (int i = 0; i < FNumBuffers; ++i) {
        if (FWaveBuffer[i])
            continue;
        // With nothrow, an allocation failure shows as a null pointer instead of an exception. The
        // whole ring is then freed, so no half-allocated ring is left.
        FWaveBuffer[i].reset(new (std::nothrow) uint8_t[size_t(FRequestedBufferSize)]);
        if (!FWaveBuffer[i]) {
            FreeBuffers();
            FErrorMessage = tr(AllocationFailedText);
            return false;
        }
    }
    FAllocatedBufferSize = FRequestedBufferSize;
    return true;
}

void TAudioIO::FreeBuffers() {
    for (auto& buffer : FWaveBuffer)
        buffer.reset();
    FAllocatedBufferSize = 0;
}

TAudioOut::TAudioOut(QObject* parent) : TAudioOut(audioBackendFromEnvironment(), parent) {}

TAudioOut::TAudioOut(AudioBackend backend, QObject* parent) : TAudioIO(parent), FBackend(backend) {}

// reset() comes before close() so the close does not wait for the queued buffers. The device has
// stopped reading before the base class frees the buffer memory.
TAudioOut::~TAudioOut() {
    if (FStream) {
        FStream->reset();
        FStream->close();
    }
}

bool TAudioOut::Start() {
    // OpenDevice has already filled every buffer through OnFillBuffer; Start only writes them and
    // starts the stream.
    if (!OpenDevice())
        return false;
    FActive = true;
    // A stream asked to start paused must not play a single frame first.
    if (FPaused)
        FStream->setPaused(true);
    // A failed write ends in StopGracefully, which leaves the device open, so Start closes it
    // itself.
    if (!WriteBuffer()) {
        if (FWaveDeviceOpen)
            CloseDevice();
        return false;
    }
    // The other primed buffers follow in ring order; WriteBuffer advances FBufIndex from 1
    // onwards.
    for (int i = 1; i < FOpen.numBuffers; ++i)
        WriteBuffer();
    QString error;
    if (!FStream->start(error)) {
        FErrorMessage = error;
        CloseDevice();
        return false;
    }
    return true;
}

bool TAudioOut::OpenDevice() {
    if (FWaveDeviceOpen) {
        FErrorMessage = QString::fromLatin1(AlreadyOpenText);
        return false;
    }
    if (!AllocateBuffers())
        return false;
    FBufIndex = 0;
    RecomputeFormat();
    // Each opening gets a new generation. Notifications carry it, and StillCurrent compares it, so
    // events of an earlier stream can never act on this one.
    const uint64_t generation = ++FGeneration;
    // The stream may call the notifier on any thread. The call is queued onto this object's thread
    // and carries the generation of the opening that created it.
    auto notifier = [this, generation](WaveOutStream::Event event, const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, generation, event, text] { DeviceEvent(generation, event, text); },
            Qt::QueuedConnection);
    };
    auto stream = FStreamFactory ? FStreamFactory(std::move(notifier))
                                 : createWaveOutStream(FBackend, std::move(notifier));
    QString error;
    // The stream is told the whole ring's size, e.g. 8192 bytes × 4 buffers = 32768 bytes.
    if (!stream->open(FWaveDevice, FWaveFormat, FBufferSize * FNumBuffers, error)) {
        FErrorMessage = error;
        return false;
    }
    FStream = std::move(stream);
    FWaveDeviceOpen = true;
    FStopError.clear();
    // What was opened is kept apart from the properties, so a property changed while playing does
    // not alter ring size, frame rate or block alignment for the running stream.
    FOpen = StreamShape{FWaveFormat, FBufferSize, FNumBuffers};
    FBufferLength.fill(FBufferSize);
    FQueuedBuffers = FProcessedBuffers = FFilledBuffers = 0;
    FRefillCount = FRefillTotalNs = FRefillMaxNs = 0;
    FReportedDropouts = 0;
    FContinueProcessing = true;
    FActive = true;

    // The first buffer must hold data. The fill handler may also stop, and possibly restart, the
    // output itself, which StillCurrent detects.
    if (!FillRequest(0, FOpen.bufferSize)) {
        // If the handler has already closed this opening, it is not closed a second time.
        if (StillCurrent(generation))
            CloseDevice();
        FErrorMessage = QString::fromLatin1(NoFilledBufferText);
        return false;
    }
    for (int i = 1; i < FOpen.numBuffers; ++i) {
        FillRequest(i, FOpen.bufferSize);
        if (!StillCurrent(generation)) {
            FErrorMessage = tr("Die Ausgabe wurde während des Starts angehalten");
            return false;
        }
    }
    return true;
}

void TAudioOut::CloseDevice() {
    FActive = false;
    FPaused = false;
    // The counters are copied before the stream goes, so Underruns() and DeviceUnderflows() still
    // report the last opening.
    FLastUnderruns = FStream->starvations();
    FLastDeviceUnderflows = FStream->deviceUnderflows();
    // The stream is taken out and the flag cleared before close(). Anything that close() sets off
    // finds StillCurrent false and FStream empty.
    const std::unique_ptr<WaveOutStream> stream = std::move(FStream);
    FWaveDeviceOpen = false;
    stream->close();
    // Dropouts() now reads the copied counters. A last growth is reported here if the device never
    // reported it while open.
    CheckDropouts();
}

void TAudioOut::CheckDropouts() {
    const int count = Dropouts();
    if (count != FReportedDropouts) {
        FReportedDropouts = count;
        emit OnDropout(count);
    }
}

void TAudioOut::StopAtOnce() {
    if (!FWaveDeviceOpen)
        return;
    FActive = false;
    FContinueProcessing = false;
    // Abandoning the queue first keeps close() from waiting for buffers that nobody wants to hear.
    FStream->reset();
    CloseDevice();
}

void TAudioOut::StopGracefully() {
    if (!FWaveDeviceOpen)
        return;
    FContinueProcessing = false;
    // The device stays open. The queued buffers play out, and BufferDone closes it when none is
    // left.
    FStream->endOfData();
}

void TAudioOut::setPaused(bool paused) {
    // The flag is kept even while closed, so Start() opens the stream paused.
    FPaused = paused;
    if (FActive && FStream)
        FStream->setPaused(paused);
}

double TAudioOut::ElapsedTime() const {
    if (!FActive || !FStream)
        return 0.0;
    // Uses the frame rate the stream was opened with, not the property. Example: 48000 played
    // frames at 48000 Hz give 1.0 s.
    return double(FStream->playedFrames()) / double(FOpen.format.frameRate);
}

int TAudioOut::Underruns() const {
    return FStream ? FStream->starvations() : FLastUnderruns;
}

int TAudioOut::DeviceUnderflows() const {
    return FStream ? FStream->deviceUnderflows() : FLastDeviceUnderflows;
}

// Example: 2 refills taking 3,000,000 ns in all give a mean of 1.5 ms. With no refill yet, mean
// and max stay 0.
TAudioOut::RefillTiming TAudioOut::RefillLatency() const {
    RefillTiming timing;
    timing.count = int(FRefillCount);
    if (FRefillCount > 0) {
        timing.meanMs = double(FRefillTotalNs) / double(FRefillCount) / 1e6;
        timing.maxMs = double(FRefillMaxNs) / 1e6;
    }
    return timing;
}

bool TAudioOut::FillRequest(int index, int size) {
    // Once a stop has asked for no more data, the buffer is reported as not filled and the handler
    // is not asked.
    if (!FContinueProcessing)
        return false;
    bool filled = false;
    if (FOnFillBuffer) {
        // The handler may lower `written` to the bytes it actually wrote. Without a handler, the
        // buffer's length stays as it was.
        int written = size;
        filled = FOnFillBuffer(FWaveBuffer[index].get(), written);
        // Never hand the device more than the buffer holds, nor a torn frame that would swap
        // the channels of everything after it.
        written = std::clamp(written, 0, size);
        // Example: 1023 bytes of 16-bit stereo (blockAlign 4) play as 1020.
        FBufferLength[index] = written - written % FOpen.format.blockAlign();
    }
    FQueuedBuffers = FFilledBuffers - FProcessedBuffers;
    return filled;
}

bool TAudioOut::WriteBuffer() {
    QString error;
    if (!FStream->write(FWaveBuffer[FBufIndex].get(), FBufferLength[FBufIndex], error)) {
        FErrorMessage = error;
        StopGracefully();
        return false;
    }
    // The ring index wraps at the opened count, e.g. 3 → 0 with 4 buffers.
    FBufIndex = (FBufIndex + 1) % FOpen.numBuffers;
    ++FFilledBuffers;
    FQueuedBuffers = FFilledBuffers - FProcessedBuffers;
    return true;
}

void TAudioOut::BufferDone() {
    // The generation is taken before the handler runs, because FillRequest may stop or restart the
    // output.
    const uint64_t generation = FGeneration;
    ++FProcessedBuffers;
    FQueuedBuffers = FFilledBuffers - FProcessedBuffers;
    // The buffer at FBufIndex is the oldest written one, so the device has just returned it.
    const bool filled = FillRequest(FBufIndex, FOpen.bufferSize);
    if (!StillCurrent(generation))
        return; // the handler stopped (and perhaps restarted) the output
    if (filled && WriteBuffer()) {
        // The time from the device raising BuffersDone to the refilled buffer being handed back,
        // added to RefillLatency().
        const int64_t took = steadyNowNs() - FStream->doneRaisedAtNs();
        ++FRefillCount;
        FRefillTotalNs += took;
        FRefillMaxNs = std::max(FRefillMaxNs, took);
    } else if (!filled) {
        FStream->endOfData();
    }
    FQueuedBuffers = FFilledBuffers - FProcessedBuffers;
    // The device closes once nothing is queued: after the handler's last buffer, or after a
    // graceful stop has played out.
    FActive = FQueuedBuffers > 0;
    if (!FActive) {
        FContinueProcessing = false;
        CloseDevice();
    }
}

void TAudioOut::DeviceEvent(uint64_t generation, WaveOutStream::Event event, const QString& text) {
    // Opened and Closed are emitted whatever their generation, so every opening gets its OnStart
    // and OnStop pair.
    switch (event) {
    case WaveOutStream::Event::Opened:
        emit OnStart();
        break;
    case WaveOutStream::Event::Closed:
        emit OnStop();
        break;
    case WaveOutStream::Event::BuffersDone:
        if (!StillCurrent(generation))
            return; // buffers of an earlier opening, abandoned when it was stopped
        // Each done buffer is handled on its own. The generation is checked after each one, since
        // a refill may stop the output partway.
        for (int done = FStream->takeDoneBuffers(); done > 0; --done) {
            BufferDone();
            if (!StillCurrent(generation))
                return;
        }
        CheckDropouts();
        break;
    case WaveOutStream::Event::Failed:
        if (!StillCurrent(generation))
            return;
        // The failure text is kept apart in FStopError, which the next opening clears, so callers
        // can tell a device failure from a normal end.
        FErrorMessage = text;
        FStopError = text;
        StopAtOnce();
        break;
    }
}
