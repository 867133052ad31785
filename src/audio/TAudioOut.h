#pragma once

#include "audio/WaveFormat.h"
#include "audio/WaveOutStream.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// Fills `buffer` with at most `size` bytes of interleaved little-endian PCM frames in the
// current format and may lower `size` to what it wrote. True: the buffer holds data to play;
// false: no more data (during priming only the first answer counts, so the handler always leaves
// `size` valid bytes, silence where it has no signal).
using TBufferEvent = std::function<bool(uint8_t* buffer, int& size)>;

// Format, buffer ring, counters and the stop operations of a wave streaming component. All of it
// lives on the UI thread. No format property may change while the device is open.
class TAudioIO : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t WAVE_MAPPER = WaveMapper;
    static constexpr int MaxBuffers = 4;

    ~TAudioIO() override;

    // Effective size of one buffer in bytes: the requested size (at least 512) rounded down to
    // whole frames. Setting it (re)allocates NumBuffers() buffers, so set NumBuffers first.
    int BufferSize() const { return FBufferSize; }
    void setBufferSize(int bytes);
    int NumBuffers() const { return FNumBuffers; } // 2 to 4
    void setNumBuffers(int count);
    int FrameRate() const { return FWaveFormat.frameRate; }
    void setFrameRate(int framesPerSecond);
    bool Stereo() const { return FWaveFormat.channels == 2; }
    void setStereo(bool stereo);
    // 8 to 24 bits, or 32: float samples
    uint16_t Quantization() const { return uint16_t(FWaveFormat.bitsPerSample); }
    void setQuantization(int bits);
    uint32_t WaveDevice() const { return FWaveDevice; } // device number or WAVE_MAPPER
    void setWaveDevice(uint32_t device) { FWaveDevice = device; }
    const WaveFormat& Format() const { return FWaveFormat; }

    const QString& ErrorMessage() const { return FErrorMessage; }
    bool Active() const { return FActive; }
    int FilledBuffers() const { return FFilledBuffers; }       // written since the opening
    int QueuedBuffers() const { return FQueuedBuffers; }       // written and not yet returned
    int ProcessedBuffers() const { return FProcessedBuffers; } // returned since the opening

    virtual void StopAtOnce() = 0;
    virtual void StopGracefully() = 0;

signals:
    // A gap in the sound: `count` is Dropouts() now. Raised on the UI thread as soon as the
    // device reports it, or at the latest when the device closes.
    void OnDropout(int count);
    // Both arrive through the event loop: OnStart after Start() has returned, OnStop after the
    // device has closed. Every opening that reached the device gets exactly one of each, in
    // that order, even when Start() itself fails later.
    void OnStart();
    void OnStop();

protected:
    explicit TAudioIO(QObject* parent);
    void RecomputeFormat();
    // Gives each of the NumBuffers ring entries its memory; false with ErrorMessage when the
    // memory cannot be had (then no buffer is kept).
    bool AllocateBuffers();
    void FreeBuffers();
    virtual bool DeviceOpen() const = 0;

    // What the running stream was opened with; property changes apply to the next opening.
    struct StreamShape {
        WaveFormat format;
        int bufferSize = 0;
        int numBuffers = 0;
    };
    StreamShape FOpen;

    int FBufferSize = 0;
    int FRequestedBufferSize = 8192;
    int FNumBuffers = 4;
    WaveFormat FWaveFormat;
    uint32_t FWaveDevice = WAVE_MAPPER;
    // Each buffer holds FRequestedBufferSize bytes, enough for the effective size of any format.
    std::array<std::unique_ptr<uint8_t[]>, MaxBuffers> FWaveBuffer;
    int FAllocatedBufferSize = 0;
    std::array<int, MaxBuffers> FBufferLength{}; // valid bytes of each buffer
    int FBufIndex = 0;
    bool FContinueProcessing = false;
    bool FPaused = false;
    QString FErrorMessage;
    bool FActive = false;
    int FFilledBuffers = 0;
    int FQueuedBuffers = 0;
    int FProcessedBuffers = 0;
};

// Streams a ring of sample buffers to an output device, asking OnFillBuffer for data each time
// the device returns a buffer. Notifications of the device reach the UI thread as queued calls,
// each tagged with the opening it belongs to, so nothing of an earlier opening counts against
// a later one.
class TAudioOut : public TAudioIO {
    Q_OBJECT
public:
    // The device type comes from the environment (QUELMAR_AUDIO=null: the null device).
    explicit TAudioOut(QObject* parent = nullptr);
    TAudioOut(AudioBackend backend, QObject* parent = nullptr);
    // Stops a running stream at once: the device must not outlive the buffers it reads.
    ~TAudioOut() override;

    AudioBackend Backend() const { return FBackend; }
    // Tests put a device of their own in place of the backend's, from the next opening on.
    using StreamFactory = std::function<std::unique_ptr<WaveOutStream>(WaveOutStream::Notifier)>;
    void setStreamFactory(StreamFactory factory) { FStreamFactory = std::move(factory); }

    bool Paused() const { return FPaused; }
    void setPaused(bool paused);
    void setOnFillBuffer(TBufferEvent handler) { FOnFillBuffer = std::move(handler); }

    // Opens the device, primes NumBuffers buffers and starts playing. False with ErrorMessage()
    // telling why.
    bool Start();
    // Abandons the queued buffers and closes the device. Nothing when closed.
    void StopAtOnce() override;
    // Asks for no more data; the queued buffers play out, then the device closes.
    void StopGracefully() override;
    // Seconds played since the opening; 0 when not active.
    double ElapsedTime() const;

    bool WaveDeviceOpen() const { return FWaveDeviceOpen; }
    static constexpr const char* AlreadyOpenText = "Wave output device is already open";
    static constexpr const char* NoFilledBufferText = "There must be at least one filled buffer";
    // The text of the device failure that ended the last stream; empty when it ended normally.
    const QString& StopError() const { return FStopError; }
    // Of the current or last opening: times the ring ran dry because a refill came late, and
    // underflows the device layer reported on its own.
    int Underruns() const;
    int DeviceUnderflows() const;
    // Gaps in the sound of the current or last opening: both of the above. OnDropout tells
    // when it grows; a new opening starts again at 0.
    int Dropouts() const { return Underruns() + DeviceUnderflows(); }

    // How long refills took, from the device reporting a buffer done to the refilled buffer
    // being handed back, over the current or last opening.
    struct RefillTiming {
        int count = 0;
        double meanMs = 0;
        double maxMs = 0;
    };
    RefillTiming RefillLatency() const;

protected:
    bool DeviceOpen() const override { return FWaveDeviceOpen; }

private:
    bool OpenDevice();
    void CloseDevice();
    bool FillRequest(int index, int size);
    bool WriteBuffer();
    void BufferDone();
    void DeviceEvent(uint64_t generation, WaveOutStream::Event event, const QString& text);
    void CheckDropouts();
    bool StillCurrent(uint64_t generation) const {
        return FWaveDeviceOpen && generation == FGeneration;
    }

    AudioBackend FBackend;
    bool FWaveDeviceOpen = false;
    TBufferEvent FOnFillBuffer;
    StreamFactory FStreamFactory;
    std::unique_ptr<WaveOutStream> FStream;
    uint64_t FGeneration = 0;
    QString FStopError;
    int64_t FRefillCount = 0;
    int64_t FRefillTotalNs = 0;
    int64_t FRefillMaxNs = 0;
    int FLastUnderruns = 0;
    int FLastDeviceUnderflows = 0;
    int FReportedDropouts = 0;
};
