// Prints the output device list as the generator window shows it, one entry per line: the
// system default first, then the devices in device-number order. For users chasing a sound
// problem, and for scripts that pick a device by number.
#include "audio/WaveOutStream.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    for (const QString& item : outputDeviceListItems(audioBackendFromEnvironment()))
        out << item << '\n';
    return 0;
}
