// Plays a steady 1 kHz sine at -6 dBFS through the generator window, its fill handler and the
// real output device for a while, then prints the window's own count of gaps as one JSON line:
//   window_dropout_run [--rate 44100] [--bits 16] [--stereo] [--seconds 10]
// The output settings are the stored ones (a fresh settings folder: 4 buffers of 8192 bytes)
// with the rate and quantisation chosen as a user chooses them. bench/audio/dropouts records the
// sound server's monitor meanwhile and looks for the gaps in the recording.
#include "audio/TAudioOut.h"
#include "DismissingDialogService.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

int indexOfItem(QComboBox* list, int value) {
    return list->findText(QString::number(value));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"rate", "sampling rate in Hz", "rate", "44100"},
        {"bits", "16 or 24", "bits", "16"},
        {"stereo", "two channels instead of one"},
        {"seconds", "how long to play", "seconds", "10"},
    });
    parser.process(app);
    DismissingDialogService dialogs;
    DialogService::install(&dialogs);

    TfrmGenerator window;
    TfrmSettings settings;
    window.attachOutputSettings(&settings);
    settings.FormCreate();
    const int rateIndex = indexOfItem(settings.cboFsList, parser.value("rate").toInt());
    const int bitsIndex = indexOfItem(settings.cboQuant, parser.value("bits").toInt());
    if (rateIndex < 0 || bitsIndex < 0) {
        std::fprintf(stderr, "rate or quantisation not in the lists\n");
        return 2;
    }
    settings.cboQuant->setCurrentIndex(bitsIndex);
    settings.cboFsList->setCurrentIndex(rateIndex);
    settings.cboFsListChange();
    settings.hide();
    window.show();
    if (parser.isSet("stereo")) {
        window.cboChannels->setCurrentIndex(1);
        emit window.cboChannels->activated(1);
    }
    window.left().fInit->setText(QStringLiteral("1000"));
    window.fInitLeftExit();
    window.left().amplitude->setText(QStringLiteral("-6"));
    window.AmplitudeLeftExit();
    window.Loop->setChecked(true);

    window.btnONClick();
    QElapsedTimer clock;
    clock.start();
    const qint64 playMs = qint64(parser.value("seconds").toDouble() * 1000);
    QTimer::singleShot(playMs, &app, [&] { window.btnOFFClick(); });
    QObject::connect(window.AudioOut1, &TAudioIO::OnStop, &app, &QApplication::quit);
    app.exec();

    const TAudioOut& out = *window.AudioOut1;
    std::printf(
        "{\"rate\": %d, \"bits\": %d, \"buffers\": %d, \"buffer_bytes\": %d, "
        "\"played_s\": %.2f, \"dropouts\": %d, \"late_refills\": %d, "
        "\"device_underflows\": %d, \"label\": \"%s\", \"messages\": %d}\n",
        out.FrameRate(), int(out.Quantization()), out.NumBuffers(), out.BufferSize(),
        clock.elapsed() / 1000.0, window.dropouts(), out.Underruns(), out.DeviceUnderflows(),
        window.lblDropouts->isVisibleTo(&window) ? qPrintable(window.lblDropouts->text()) : "",
        dialogs.shown);
    return 0;
}
