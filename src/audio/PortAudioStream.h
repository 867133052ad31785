#pragma once

#include "audio/DeviceUnderflowCounter.h"
#include "audio/WaveOutStream.h"

#include <QStringList>
#include <QTimer>

#include <portaudio.h>

#include <boost/lockfree/spsc_queue.hpp>

#include <array>
#include <atomic>
#include <memory>

// PortAudio is initialised once per process, on first use, and terminated at exit: initialising
// scans every host device, far too slow to repeat per opening. PortAudio's device list is the
// one of that scan, so a device plugged in later is seen only after rescan().
class PortAudioSession {
public:
    static PortAudioSession& instance();
    // Scans the devices again (the first call is the first scan). PortAudio can rescan only by
    // starting anew, which would pull the device away from an open stream: while one is open,
    // nothing happens and the answer is false.
    static bool rescan();
    void streamOpened() { ++openStreams_; }
    void streamClosed() { --openStreams_; }
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // PortAudio's index of output device `device` (a device number counting only devices with
    // output channels, or WaveMapper for the default); -1 when there is no such device.
    int deviceIndex(uint32_t device) const;
    QStringList outputDeviceNames() const;

    static QString errorText(int paError);

private:
    PortAudioSession();
    ~PortAudioSession();
    void initialise();
    QString error_;
    int openStreams_ = 0;
    static bool created_;
};

// A wave-out stream on PortAudio. Written buffers are copied on the UI thread into a byte FIFO
// that the device callback plays from (silence while paused or when the FIFO is empty); a buffer
// counts as done once copied, so the UI thread refills it while the FIFO still plays.
//
// What the device layer adds below the producer's ring is ours to choose, and both parts matter:
// PortAudio is asked for at least DeviceLatencySeconds, so its device thread may be late that
// long, and it pulls in bursts of up to that; the FIFO holds at least two such bursts and tops
// the ring up to StockSeconds, so the UI thread may be late that long. The stream starts only
// once the FIFO is full (or the data ends), so the first burst finds data too. Both values are
// measured with bench/audio/dropouts.
//
// At the end of the data the device drains: once the FIFO has run dry for good, the callback
// returns paComplete, so PortAudio plays what it and the sound server still hold (for ALSA,
// snd_pcm_drain, which the pulse plug-in passes on to the server) before it calls the finished
// callback. The last buffer counts as done only after that, and no earlier than the time its
// last frame is heard by the callback's own timing, which through a sound server includes what
// the server holds (up to about two seconds) where the stream's reported latency does not.
class PortAudioStream final : public WaveOutStream {
public:
    static constexpr double DeviceLatencySeconds = 0.1;
    static constexpr double StockSeconds = 0.25;
    // How long past the last frame's expected hearing the end waits for the device to drain.
    static constexpr double DrainGraceSeconds = 3.0;

    explicit PortAudioStream(Notifier notifier);
    ~PortAudioStream() override;

    bool open(uint32_t device, const WaveFormat& format, int ringBytes, QString& error) override;
    bool write(const uint8_t* data, int bytes, QString& error) override;
    bool start(QString& error) override;
    void endOfData() override;
    void setPaused(bool paused) override;
    void reset() override { tailTimer_.stop(); }
    void close() override;

    int takeDoneBuffers() override;
    uint64_t playedFrames() const override;
    int starvations() const override { return starvations_.load(std::memory_order_relaxed); }
    int deviceUnderflows() const override {
        return deviceUnderflows_.load(std::memory_order_relaxed);
    }
    int64_t doneRaisedAtNs() const override {
        return doneRaisedAt_.load(std::memory_order_relaxed);
    }

    // The FIFO's size in bytes, and what the device reported as its latency.
    size_t fifoBytes() const { return fifo_ ? fifoCapacity_ : 0; }
    double outputLatency() const { return outputLatency_; }

private:
    static int callback(const void* input, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                        void* self);
    static void finished(void* self);
    int render(uint8_t* out, unsigned long frames, const PaStreamCallbackTimeInfo* timeInfo,
               PaStreamCallbackFlags statusFlags);
    // UI thread: copies waiting buffers into the FIFO while they fit.
    void copyWaitingBuffers();
    // UI thread, at the end of the data: whether the last buffer has been heard.
    bool lastBufferHeard();
    size_t fifoLevel() const { return fifoCapacity_ - fifo_->write_available(); }
    bool startDevice(QString& error);
    void wake();

    struct Waiting {
        const uint8_t* data;
        size_t bytes;
    };
    static constexpr int MaxWaiting = 4;

    Notifier notifier_;
    PaStream* stream_ = nullptr;
    WaveFormat format_;
    std::unique_ptr<boost::lockfree::spsc_queue<uint8_t>> fifo_;
    size_t fifoCapacity_ = 0;
    // UI thread only: buffers written but not yet copied, oldest first, and buffers copied but
    // not yet reported done.
    std::array<Waiting, MaxWaiting> waiting_{};
    int waitingHead_ = 0;
    int waitingCount_ = 0;
    int copiedUnreported_ = 0;
    bool startDeferred_ = false;
    bool started_ = false;
    QTimer tailTimer_;
    double outputLatency_ = 0.0;
    // Steady-clock time (ns) by which the last byte copied to the device has surely played.
    std::atomic<int64_t> lastDataPlayedAt_{0};
    // UI thread: when the end of the data stops waiting for the device to drain (a device that
    // never reports it must not hold the output open for ever); 0 while not draining.
    int64_t drainDeadlineNs_ = 0;
    // Set by the UI thread once the last buffer of the data is in the FIFO: from then on the
    // FIFO running dry is the end, not a gap.
    std::atomic<bool> dataComplete_{false};
    // The callback returned paComplete, and PortAudio has since played out what it held.
    std::atomic<bool> completed_{false};
    std::atomic<bool> drained_{false};
    std::atomic<uint64_t> playedBytes_{0};
    std::atomic<bool> paused_{false};
    std::atomic<bool> draining_{false};       // the producer has no further buffer
    DeviceUnderflowCounter underflowCounter_; // device thread only, once started
    DrySpellCounter drySpells_;               // the same
    size_t silenceAfterEnd_ = 0; // device thread only: frames of silence played after the data
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> starvations_{0};
    std::atomic<int> deviceUnderflows_{0};
    std::atomic<int64_t> doneRaisedAt_{0};
};
