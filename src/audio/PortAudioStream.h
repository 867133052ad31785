#pragma once

#include "audio/BufferQueue.h"
#include "audio/WaveOutStream.h"

#include <QStringList>
#include <QTimer>

#include <portaudio.h>

#include <atomic>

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

// A wave-out stream on PortAudio. The device callback copies bytes out of the queued buffers
// (silence while paused or when nothing is queued) and wakes the UI thread when buffers are
// done; everything else happens on the UI thread.
class PortAudioStream final : public WaveOutStream {
public:
    explicit PortAudioStream(Notifier notifier);
    ~PortAudioStream() override;

    bool open(uint32_t device, const WaveFormat& format, int bufferBytes, QString& error) override;
    bool write(const uint8_t* data, int bytes, QString& error) override;
    bool start(QString& error) override;
    void endOfData() override { draining_.store(true, std::memory_order_relaxed); }
    void setPaused(bool paused) override { paused_.store(paused, std::memory_order_relaxed); }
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

private:
    static int callback(const void* input, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                        void* self);
    static void finished(void* self);
    int render(uint8_t* out, unsigned long frames, PaStreamCallbackFlags statusFlags);

    Notifier notifier_;
    PaStream* stream_ = nullptr;
    WaveFormat format_;
    BufferQueue queue_;
    uint64_t reportedDone_ = 0;
    QTimer tailTimer_;
    double outputLatency_ = 0.0;
    // Steady-clock time (ns) by which the last byte copied to the device has surely played.
    std::atomic<int64_t> lastDataPlayedAt_{0};
    std::atomic<bool> paused_{false};
    std::atomic<bool> draining_{false};
    std::atomic<bool> starved_{false};
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> starvations_{0};
    std::atomic<int> deviceUnderflows_{0};
    std::atomic<int64_t> doneRaisedAt_{0};
};
