#pragma once

// Whether the sound server plays this program's stream at the rate it is written in. A
// PulseAudio or PipeWire server mixes every stream into its device at the device's rate: a
// 96 kHz signal on a 48 kHz sink reaches the device resampled, with its upper octave gone and
// the resampler's own filter in the path, which a measurement must know of.
//
// check() asks the server (through `pactl`, which speaks to PulseAudio and to PipeWire's
// PulseAudio service alike) for the stream of this process and the sink it plays on, without
// waiting, and reports with checked(). Where there is no such server, no `pactl`, or no stream
// of this process (a sound card opened directly), the device's rate is reported as unknown.

#include <QObject>
#include <QProcess>

class SoundServerRate : public QObject {
    Q_OBJECT
public:
    explicit SoundServerRate(QObject* parent = nullptr);

    // Looks for this process's stream playing at `streamRate`; a stream that is not there yet
    // (the server creates it a moment after the start) is looked for a few times more.
    void check(int streamRate);
    // Forgets a check under way (the output stopped).
    void cancel();

    // The rate of the sink that the stream of the process at `streamRate` plays on, from
    // `pactl -f json list sink-inputs` and `… list sinks`; 0 when there is no such stream.
    static int deviceRate(const QByteArray& sinkInputs, const QByteArray& sinks, qint64 processId,
                          int streamRate);

signals:
    // A check's answer: the stream of `streamRate` Hz reaches the device at `deviceRate` Hz
    // (the same rate when it is not resampled; 0 when that cannot be found out).
    void checked(int streamRate, int deviceRate);

private:
    void ask();
    void answered();
    void finish(int deviceRate);

    QProcess inputs_;
    QProcess sinks_;
    int streamRate_ = 0;
    int triesLeft_ = 0;
    int generation_ = 0;
    bool asking_ = false;
};
