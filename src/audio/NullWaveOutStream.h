#pragma once

#include "audio/WaveOutStream.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>

// A device that plays nothing: each written buffer is done after its real playing time at the
// stream's frame rate, measured on a monotonic clock and paced by a timer on the UI thread.
class NullWaveOutStream final : public WaveOutStream {
public:
    explicit NullWaveOutStream(Notifier notifier);
    ~NullWaveOutStream() override;

    bool open(uint32_t device, const WaveFormat& format, int ringBytes, QString& error) override;
    bool write(const uint8_t* data, int bytes, QString& error) override;
    bool start(QString& error) override;
    void endOfData() override { draining_ = true; }
    void setPaused(bool paused) override;
    void reset() override;
    void close() override;

    int takeDoneBuffers() override;
    uint64_t playedFrames() const override;
    int starvations() const override { return starvations_; }
    int deviceUnderflows() const override { return 0; }
    int64_t doneRaisedAtNs() const override { return doneRaisedAt_; }

    static constexpr const char* DeviceName = "Null output";

private:
    static constexpr int Capacity = 4;
    qint64 headDurationNs() const;
    void beginHead(qint64 nowNs);
    void schedule();
    void playDue();

    Notifier notifier_;
    WaveFormat format_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::array<int, Capacity> frames_{}; // frames of each queued buffer, oldest at head_
    int head_ = 0;
    int count_ = 0;
    qint64 headDueNs_ = 0;         // clock time at which the oldest buffer is done
    qint64 pausedRemainingNs_ = 0; // what was left of it when paused
    bool open_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool draining_ = false;
    int done_ = 0;
    uint64_t playedFrames_ = 0;
    int starvations_ = 0;
    int64_t doneRaisedAt_ = 0;
};
