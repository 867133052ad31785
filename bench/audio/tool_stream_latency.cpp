// Streams a sine through TAudioOut for a while with the UI thread otherwise idle and reports how
// long refills took after the device returned a buffer, and how often the stream ran dry.
//
//   audio_stream_latency [--device null|portaudio] [--rate 44100] [--bits 16] [--mono]
//                        [--buffers 4] [--size 8192] [--seconds 60]
//
// For PortAudio through a private PulseAudio server: tests/support/with-pulseaudio
// build-rel/bin/audio_stream_latency --device portaudio ...
#include "audio/TAudioOut.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"device", "null or portaudio", "device", "null"},
        {"rate", "frames per second", "rate", "44100"},
        {"bits", "16 or 24", "bits", "16"},
        {"mono", "one channel instead of two"},
        {"buffers", "buffers in the ring", "count", "4"},
        {"size", "bytes per buffer", "bytes", "8192"},
        {"seconds", "length of the stream", "seconds", "60"},
    });
    parser.process(app);

    TAudioOut out(parser.value("device") == "portaudio" ? AudioBackend::PortAudio
                                                        : AudioBackend::Null);
    out.setFrameRate(parser.value("rate").toInt());
    out.setQuantization(parser.value("bits").toInt());
    out.setStereo(!parser.isSet("mono"));
    out.setNumBuffers(parser.value("buffers").toInt());
    out.setBufferSize(parser.value("size").toInt());

    const WaveFormat format = out.Format();
    const int64_t totalFrames = int64_t(parser.value("seconds").toDouble() * format.frameRate);
    int64_t framesLeft = totalFrames;
    double phase = 0;
    const double step = 2 * M_PI * 1000.0 / format.frameRate;
    const int bytesPerSample = format.bitsPerSample / 8;
    const double amplitude = 0.5 * ((1 << (format.bitsPerSample - 1)) - 1);
    out.setOnFillBuffer([&](uint8_t* buffer, int& size) {
        const int frames = int(std::min<int64_t>(framesLeft, size / format.blockAlign()));
        for (int frame = 0; frame < frames; ++frame, phase += step) {
            const auto sample = int32_t(std::lround(amplitude * std::sin(phase)));
            for (int channel = 0; channel < format.channels; ++channel)
                for (int byte = 0; byte < bytesPerSample; ++byte)
                    *buffer++ = uint8_t(uint32_t(sample) >> (8 * byte));
        }
        framesLeft -= frames;
        size = frames * format.blockAlign();
        return frames > 0;
    });

    outputDeviceNames(out.Backend()); // device discovery is not part of the stream's time
    QElapsedTimer clock;
    QObject::connect(&out, &TAudioIO::OnStop, &app, &QCoreApplication::quit);
    clock.start();
    if (!out.Start()) {
        std::fprintf(stderr, "Start failed: %s\n", qPrintable(out.ErrorMessage()));
        return 1;
    }
    app.exec();

    const TAudioOut::RefillTiming refill = out.RefillLatency();
    std::printf("%s %d Hz %d-bit %s, %d x %d bytes: %.1f s played in %.1f s, %d buffers\n",
                parser.value("device").toUtf8().constData(), format.frameRate, format.bitsPerSample,
                format.channels == 2 ? "stereo" : "mono", out.NumBuffers(), out.BufferSize(),
                double(totalFrames) / format.frameRate, clock.nsecsElapsed() / 1e9,
                out.ProcessedBuffers());
    std::printf("  refill latency: mean %.3f ms, max %.3f ms over %d refills\n", refill.meanMs,
                refill.maxMs, refill.count);
    std::printf("  underruns (late refills): %d, device underflows: %d%s%s\n", out.Underruns(),
                out.DeviceUnderflows(),
                out.StopError().isEmpty() ? "" : ", stopped: ", qPrintable(out.StopError()));
    return out.StopError().isEmpty() ? 0 : 1;
}
