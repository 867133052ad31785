// Plays the heaviest signal the generator window makes (384 kHz, 24-bit stereo pink noise with
// amplitude modulation on both channels, Repeat on) for a while with the waveform scope and the
// frequency display open, and reports the refill latency, the late refills and how often the
// scope and the display were repainted. The scope takes every rendered buffer; this shows what
// that costs the output.
//
//   window_scope_stream [--seconds 60] [--buffers 4] [--size 65536] [--no-scope]
//
// The device is the one QUELMAR_AUDIO selects: "null" for the null device (default here),
// anything else PortAudio, e.g. through tests/support/with-pulseaudio.
#include "audio/TAudioOut.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmFrequencyDisplay.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"
#include "window/TfrmWaveForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

constexpr int PinkNoise = 5;

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUELMAR_AUDIO"))
        qputenv("QUELMAR_AUDIO", "null");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"seconds", "length of the run", "seconds", "60"},
        {"buffers", "buffers in the ring (2, 3 or 4)", "count", "4"},
        {"size", "bytes per buffer (2048 ... 65536)", "bytes", "65536"},
        {"no-scope", "leave the scope and the display closed, for comparison"},
    });
    parser.process(app);
    // A settings folder of its own, so the run neither reads nor changes the user's settings.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());

    TfrmSettings settings;
    TfrmGenerator window;
    window.attachOutputSettings(&settings);
    auto* scope = new TfrmWaveForm(window);
    auto* display = new TfrmFrequencyDisplay(window);
    CompanionWindows companions;
    companions.scope = scope;
    companions.display = display;
    window.setCompanionWindows(companions);
    settings.FormCreate();
    const auto choose = [](QComboBox* list, const QString& text) {
        list->setCurrentIndex(list->findText(text));
    };
    choose(settings.cboQuant, "24");
    choose(settings.cboBuffers, parser.value("buffers"));
    choose(settings.cboBufferSize, parser.value("size"));
    settings.cboBufferSizeChange();
    settings.cboBuffersChange();
    choose(settings.cboFsList, "384000");
    settings.cboFsListChange();
    window.cboChannels->setCurrentIndex(1);
    window.cboChannelsChange();
    for (Channel channel : {Channel::Left, Channel::Right}) {
        window.panel(channel).waveForm->setCurrentIndex(PinkNoise);
        window.WaveFormLeftChange();
        window.WaveFormRightChange();
        window.panel(channel).modulationOn->setChecked(true);
    }
    window.Loop->setChecked(true);
    window.show();
    PaintCounter scopePaints;
    PaintCounter displayPaints;
    if (!parser.isSet("no-scope")) {
        window.WaveformDisplay1Click();
        window.FrequencyDisplay1Click();
        scope->tbTDiv->setValue(10); // the longest screen: the most frames per picture
        scope->pbxScope->installEventFilter(&scopePaints);
        display->lblDisplay->installEventFilter(&displayPaints);
    }

    // Playing starts once the windows have been shown and painted, as when a user presses ON:
    // the first pictures of three new windows are not what the scope costs a running output.
    QElapsedTimer clock;
    const int milliseconds = int(parser.value("seconds").toDouble() * 1000);
    int status = 0;
    QTimer::singleShot(500, &window, [&] {
        clock.start();
        QTimer::singleShot(milliseconds, &window, [&window] { window.btnOFFClick(); });
        window.startsignal();
        if (!window.outputActive()) {
            std::fprintf(stderr, "Start failed: %s\n",
                         qPrintable(window.AudioOut1->ErrorMessage()));
            status = 1;
            app.quit();
        }
    });
    QObject::connect(window.AudioOut1, &TAudioIO::OnStop, &app, &QCoreApplication::quit);
    app.exec();
    if (status != 0)
        return status;

    TAudioOut& out = *window.AudioOut1;
    const TAudioOut::RefillTiming refill = out.RefillLatency();
    std::printf("%s, scope and display %s, %d x %d bytes at %d Hz: %.1f s, %d buffers\n",
                qEnvironmentVariable("QUELMAR_AUDIO") == "null" ? "null device" : "PortAudio",
                parser.isSet("no-scope") ? "closed" : "open", out.NumBuffers(), out.BufferSize(),
                settings.fs(), clock.nsecsElapsed() / 1e9, out.ProcessedBuffers());
    std::printf("  refill latency: mean %.3f ms, max %.3f ms over %d refills\n", refill.meanMs,
                refill.maxMs, refill.count);
    std::printf("  underruns (late refills): %d, device underflows: %d%s%s\n", out.Underruns(),
                out.DeviceUnderflows(),
                out.StopError().isEmpty() ? "" : ", stopped: ", qPrintable(out.StopError()));
    std::printf("  scope pictures: %d, display pictures: %d, display shows \"%s\"\n",
                scopePaints.count, displayPaints.count, qPrintable(display->lblDisplay->text()));
    if (!parser.isSet("no-scope")) {
        // What one picture of the last screen costs the window's thread.
        constexpr int Pictures = 50;
        QElapsedTimer paintClock;
        paintClock.start();
        for (int i = 0; i < Pictures; ++i)
            scope->screenImage();
        std::printf("  one scope picture of %s/div: %.2f ms\n",
                    qPrintable(TfrmWaveForm::timePerDivisionText(scope->tbTDiv->value())),
                    paintClock.nsecsElapsed() / 1e6 / Pictures);
    }
    return out.StopError().isEmpty() && out.Underruns() == 0 ? 0 : 1;
}
