#pragma once

#include "audio/WaveFormat.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// One opening of an output device. TAudioOut creates a new stream per opening and drives it from
// the UI thread; the stream reports back only through its notifier, which may be called on any
// thread and must hand the notification over to the UI thread.
class WaveOutStream {
public:
    enum class Event {
        Opened,      // the device is open (posted by a successful open)
        BuffersDone, // buffers were played (see takeDoneBuffers()) or a gap was counted
        Closed,      // the device is closed (posted by close)
        Failed,      // the device stopped on its own; the text says why
    };
    using Notifier = std::function<void(Event, const QString& text)>;

    virtual ~WaveOutStream() = default;

    // `device` is a device number or WaveMapper; `ringBytes` is what the producer's ring of
    // buffers holds. On failure the text says why (the device layer's own words) and nothing
    // is posted.
    virtual bool open(uint32_t device, const WaveFormat& format, int ringBytes, QString& error) = 0;
    // Queues a buffer; its memory must stay unchanged until the buffer is reported done.
    virtual bool write(const uint8_t* data, int bytes, QString& error) = 0;
    // Playing begins with the buffers written so far.
    virtual bool start(QString& error) = 0;
    // The producer has no further buffer for now: running dry is not an underrun.
    virtual void endOfData() = 0;
    virtual void setPaused(bool paused) = 0;
    // Abandons the queued buffers; the next close does not wait for them.
    virtual void reset() = 0;
    // Closes the device and posts Closed. After close no notification of this stream follows
    // except Closed, and no buffer memory is read any more.
    virtual void close() = 0;

    // UI thread: buffers played since the last call, in the order they were written. The last
    // buffer before the end of the data counts only once it has been heard.
    virtual int takeDoneBuffers() = 0;
    virtual uint64_t playedFrames() const = 0;
    // Times the queue ran dry while more data was expected (the refill came late).
    virtual int starvations() const = 0;
    // Underflows the device layer itself reported.
    virtual int deviceUnderflows() const = 0;
    // steadyNowNs() when the latest BuffersDone was raised, so the UI side can tell how long a
    // refill took to follow it.
    virtual int64_t doneRaisedAtNs() const = 0;
};

inline int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The device types. The null device consumes buffers at real-time pace and plays nothing.
enum class AudioBackend { PortAudio, Null };

inline constexpr uint32_t WaveMapper = 0xFFFFFFFFu;

// QUELMAR_AUDIO=null selects the null device, anything else PortAudio.
AudioBackend audioBackendFromEnvironment();

std::unique_ptr<WaveOutStream> createWaveOutStream(AudioBackend backend,
                                                   WaveOutStream::Notifier notifier);

// The output devices' names in device-number order (device n is entry n).
QStringList outputDeviceNames(AudioBackend backend);
// Looks for devices plugged in or removed since the last look; false while a stream is open
// (the list then stays as it was).
bool rescanOutputDevices(AudioBackend backend);
// What the device list shows: the system default first, then outputDeviceNames().
QStringList outputDeviceListItems(AudioBackend backend);

// The formats every device type accepts: 8, 16 or 24 bits, 1 or 2 channels, 8 to 384 kHz.
// Returns an empty text when the format is playable, else why not.
QString unsupportedFormatReason(const WaveFormat& format);
