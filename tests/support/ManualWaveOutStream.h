#pragma once

// A device for tests that plays exactly when the test says so. play() plays written buffers one
// by one as a device's clock would; while withholding, played buffers are not handed back, so
// the producer cannot refill and the device runs dry, as it does when refills come too late.

#include "audio/TAudioOut.h"

#include <memory>

class ManualWaveOutStream final : public WaveOutStream {
public:
    explicit ManualWaveOutStream(Notifier notifier) : notifier_(std::move(notifier)) {}

    // The factory for TAudioOut::setStreamFactory; `*current` follows the latest opening.
    static TAudioOut::StreamFactory factory(ManualWaveOutStream** current) {
        return [current](Notifier notifier) {
            auto stream = std::make_unique<ManualWaveOutStream>(std::move(notifier));
            *current = stream.get();
            return stream;
        };
    }

    bool open(uint32_t, const WaveFormat&, int, QString&) override {
        notifier_(Event::Opened, {});
        return true;
    }
    bool write(const uint8_t*, int, QString& error) override {
        if (queued_ == TAudioIO::MaxBuffers) {
            error = QStringLiteral("The wave output queue is full");
            return false;
        }
        ++queued_;
        draining_ = false;
        return true;
    }
    bool start(QString&) override { return true; }
    void endOfData() override { draining_ = true; }
    void setPaused(bool) override {}
    void reset() override { queued_ = 0; }
    void close() override { notifier_(Event::Closed, {}); }

    // Plays `count` buffer times: a queued buffer each, or a gap when none is queued while more
    // data is expected (counted once per dry spell).
    void play(int count) {
        for (int i = 0; i < count; ++i) {
            if (queued_ > 0) {
                --queued_;
                ++played_;
                dry_ = false;
            } else if (!draining_ && !dry_) {
                dry_ = true;
                ++starvations_;
            }
        }
        report();
    }
    // From now on played buffers are kept until release().
    void withhold() { withholding_ = true; }
    void release() {
        withholding_ = false;
        report();
    }
    // The device layer reports an underflow of its own.
    void underflow() {
        ++underflows_;
        notifier_(Event::BuffersDone, {});
    }
    int queued() const { return queued_; }

    int takeDoneBuffers() override { return withholding_ ? 0 : std::exchange(played_, 0); }
    uint64_t playedFrames() const override { return 0; }
    int starvations() const override { return starvations_; }
    int deviceUnderflows() const override { return underflows_; }
    int64_t doneRaisedAtNs() const override { return steadyNowNs(); }

private:
    void report() { notifier_(Event::BuffersDone, {}); }

    Notifier notifier_;
    int queued_ = 0;
    int played_ = 0;
    int starvations_ = 0;
    int underflows_ = 0;
    bool draining_ = false;
    bool dry_ = false;
    bool withholding_ = false;
};
