// How quickly the network remote control acts: the round trip of *OPC? and the time from sending
// a new frequency to the start of the first output buffer that is rendered with it, measured on
// the generator started as the program starts it (--scpi), with the client in the same process
// on the loopback. Run with QUELMAR_AUDIO=null (the silent device at real-time pace) or inside
// tests/support/with-pulseaudio for the real sound stack.
//   app_scpi_latency [ROUNDS] [RATE_INDEX]
// Prints the median, 90th percentile and maximum of each, and the buffer period that bounds the
// second (a command waits at most one buffer for the next refill; the buffers queued ahead of it
// still play before it is heard).
#include "app/CommandLine.h"
#include "app/ScpiServer.h"
#include "app/Startup.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
    std::printf("%-34s median %8.3f ms   p90 %8.3f ms   max %8.3f ms   (%zu rounds)\n", what,
                at(0.5), at(0.9), ms.back(), ms.size());
}

template <typename Done> void waitFor(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const int rateIndex = argc > 2 ? atoi(argv[2]) : 3;

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    CommandLine line = parseCommandLine({"--scpi", QString::number(port), "/nosplash"});
    line.showSplash = false;
    ProgramWindows windows = createProgramWindows(line);
    TfrmGenerator& generator = *windows.generator;
    windows.settings->cboFsList->setCurrentIndex(rateIndex);
    windows.settings->cboFsListChange();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, windows.remote->server().port());
    if (!client.waitForConnected(5000)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    const auto ask = [&client](const QByteArray& text) {
        client.write(text + "\n");
        client.flush();
        waitFor([&client] { return client.canReadLine(); });
        return client.readLine();
    };
    ask("*RST;:SOUR1:FREQ 1000;:SWE:TIME 3600;:OUTP ON;*OPC?");
    if (!generator.outputActive()) {
        std::fprintf(stderr, "the output did not start\n");
        return 1;
    }

    std::vector<double> roundTrips;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        ask("*OPC?");
        roundTrips.push_back(timer.nsecsElapsed() / 1e6);
    }

    // The first refill that starts after the new value is in the model renders with it.
    std::vector<double> toBuffer;
    QByteArray wanted;
    bool carried = true;
    QObject::connect(&generator, &TfrmGenerator::outputBufferStarting, [&] {
        if (!carried && generator.model().channel(Channel::Left).fInit == wanted.toStdString()) {
            toBuffer.push_back(timer.nsecsElapsed() / 1e6);
            carried = true;
        }
    });
    for (int i = 0; i < rounds; ++i) {
        // Sent at a random moment of the buffer period, as a script's commands come.
        QElapsedTimer pause;
        pause.start();
        const qint64 pauseMs = QRandomGenerator::global()->bounded(120);
        waitFor([&] { return pause.elapsed() >= pauseMs; });
        wanted = QByteArray::number(1000 + 10 * (i % 2 + 1));
        carried = false;
        timer.start();
        client.write("SOUR1:FREQ " + wanted + "\n");
        client.flush();
        waitFor([&carried] { return carried; });
    }

    const OutputSettings output = generator.currentOutputSettings();
    // Mono after the reset: one sample a frame.
    const double bufferMs =
        1000.0 * output.bufferSize() / (output.quantisation() / 8) / output.samplingRate();
    std::printf("%d Hz, %d bit, %d buffers of %d bytes: one buffer %.1f ms\n",
                output.samplingRate(), output.quantisation(), output.bufferCount(),
                output.bufferSize(), bufferMs);
    report("*OPC? round trip", roundTrips);
    report("frequency change to its buffer", toBuffer);
    return 0;
}
