#pragma once

// Helpers shared by the audio tests: a recorder of the component's notifications and fill
// handlers with a known number of accepted buffers.

#include "audio/TAudioOut.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Runs the event loop until everything posted before this call has been delivered. The
// component's notifications are queued calls on this thread, so after this nothing posted
// earlier can still arrive.
inline void flushPostedEvents() {
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&reached] { return reached; }, 5000))
        ADD_FAILURE() << "posted events were not delivered";
}

// "start" and "stop" in the order OnStart and OnStop arrive.
struct NotificationLog {
    explicit NotificationLog(TAudioOut& out) {
        QObject::connect(&out, &TAudioIO::OnStart, &context, [this] { events << "start"; });
        QObject::connect(&out, &TAudioIO::OnStop, &context, [this] { events << "stop"; });
    }
    int count(const QString& event) const { return int(events.count(event)); }
    QObject context;
    QStringList events;
};

// A fill handler that writes silence and answers true for the first `accepted` requests, false
// after that. Counts the requests it gets.
struct CountingFiller {
    explicit CountingFiller(int accepted) : accepted(accepted) {}
    TBufferEvent handler() {
        return [this](uint8_t* buffer, int& size) {
            std::memset(buffer, 0, size_t(size));
            return ++requests <= accepted;
        };
    }
    int accepted;
    int requests = 0;
};

// Sets the format in the order the component wants: buffer count before buffer size.
inline void configure(TAudioOut& out, int frameRate, int bits, bool stereo, int numBuffers,
                      int bufferSize) {
    out.setFrameRate(frameRate);
    out.setQuantization(bits);
    out.setStereo(stereo);
    out.setNumBuffers(numBuffers);
    out.setBufferSize(bufferSize);
}

inline int threadCount() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Starts and stops `out` `cycles` times in quick succession, at once except every
// `gracefulEvery`-th cycle, which stops gracefully and waits for the close, and checks that every
// opening got its OnStart and then its OnStop and that no thread outlived its stream. Leaked
// streams or buffers are the sanitizer build's to find.
inline void runStartStopCycles(TAudioOut& out, int cycles, int gracefulEvery) {
    NotificationLog log(out);
    CountingFiller filler(1'000'000'000);
    out.setOnFillBuffer(filler.handler());
    // One opening first, so threads the libraries start once and keep are in the baseline.
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    out.StopAtOnce();
    flushPostedEvents();
    const int threadsBefore = threadCount();
    log.events.clear();

    for (int cycle = 0; cycle < cycles; ++cycle) {
        ASSERT_TRUE(out.Start()) << cycle << ": " << out.ErrorMessage().toStdString();
        if (cycle % 10 == 0)
            QCoreApplication::processEvents();
        if (cycle % gracefulEvery != gracefulEvery / 2) {
            out.StopAtOnce();
        } else {
            out.StopGracefully();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !out.WaveDeviceOpen(); }, 10000)) << cycle;
        }
    }
    flushPostedEvents();
    ASSERT_EQ(log.count("start"), cycles);
    ASSERT_EQ(log.count("stop"), cycles);
    for (int i = 0; i < log.events.size(); i += 2)
        ASSERT_EQ(log.events.mid(i, 2), QStringList({"start", "stop"})) << i;
    EXPECT_EQ(threadCount(), threadsBefore);
}

// A fill handler that plays a sine on every channel (amplitude relative to full scale, per
// channel) for a given number of frames, then answers false.
struct ToneFiller {
    ToneFiller(const WaveFormat& format, double frequency, std::vector<double> amplitudes,
               int64_t frames)
        : format(format), frequency(frequency), amplitudes(std::move(amplitudes)),
          framesLeft(frames) {}

    TBufferEvent handler() {
        return [this](uint8_t* buffer, int& size) {
            const int bytesPerSample = format.bitsPerSample / 8;
            const double fullScale = double(int64_t{1} << (format.bitsPerSample - 1)) - 1;
            const int frames = int(std::min<int64_t>(framesLeft, size / format.blockAlign()));
            uint8_t* out = buffer;
            for (int frame = 0; frame < frames; ++frame) {
                const double value = std::sin(phase);
                phase += 2 * M_PI * frequency / format.frameRate;
                for (int channel = 0; channel < format.channels; ++channel) {
                    // 32 bits: IEEE float, full scale 1.
                    const double level = value * amplitudes[size_t(channel)];
                    const auto sample = format.bitsPerSample == 32
                                            ? std::bit_cast<int32_t>(float(level))
                                            : int32_t(std::lround(level * fullScale));
                    for (int byte = 0; byte < bytesPerSample; ++byte)
                        *out++ = uint8_t(uint32_t(sample) >> (8 * byte));
                }
            }
            framesLeft -= frames;
            size = frames * format.blockAlign();
            return frames > 0;
        };
    }

    WaveFormat format;
    double frequency;
    std::vector<double> amplitudes;
    int64_t framesLeft;
    double phase = 0;
};
