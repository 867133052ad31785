// Presses F11 on the generator window a few times on a timed 1 kHz sine (Repeat off), each
// press after the tone of the last one has ended, and prints for each press one JSON line with
// the CLOCK_MONOTONIC times of the key press and of the window's turning back to stopped:
//   window_f11_presses [--presses 4] [--duration 1.5] [--every 2.5]
// bench/audio/first-sound records the sound server meanwhile and tells how long after each
// press the sound began and how long it lasted.
#include "DismissingDialogService.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void waitUntil(double at) {
    QEventLoop loop;
    QTimer::singleShot(std::max(0, int((at - monotonicSeconds()) * 1000)), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"presses", "how many presses", "count", "4"},
        {"duration", "the tone's duration in seconds", "seconds", "1.5"},
        {"every", "seconds from one press to the next", "seconds", "2.5"},
    });
    parser.process(app);
    DismissingDialogService dialogs;
    DialogService::install(&dialogs);

    TfrmGenerator window;
    TfrmSettings settings;
    window.attachOutputSettings(&settings);
    settings.FormCreate();
    settings.cboFsList->setCurrentIndex(settings.cboFsList->findText("44100"));
    settings.cboFsListChange();
    settings.hide();
    window.show();
    window.left().fInit->setText(QStringLiteral("1000"));
    window.fInitLeftExit();
    window.left().amplitude->setText(QStringLiteral("-6"));
    window.AmplitudeLeftExit();
    window.Duration->setText(parser.value("duration"));
    window.DurationExit();
    window.Loop->setChecked(false);

    QAction* on = window.findChild<QAction*>(QStringLiteral("Off1"));
    if (on == nullptr || on->shortcut() != QKeySequence(Qt::Key_F11)) {
        std::fprintf(stderr, "no menu entry with F11\n");
        return 2;
    }
    double stoppedAt = 0;
    QObject::connect(&window, &TfrmGenerator::playingChanged, [&](bool playing) {
        if (!playing)
            stoppedAt = monotonicSeconds();
    });
    const double every = parser.value("every").toDouble();
    double next = monotonicSeconds() + 0.5;
    for (int press = 0; press < parser.value("presses").toInt(); ++press) {
        waitUntil(next);
        stoppedAt = 0;
        const double pressedAt = monotonicSeconds();
        // What F11 does: it is the shortcut of the menu entry that switches on.
        on->trigger();
        while (stoppedAt == 0 && monotonicSeconds() < pressedAt + 60)
            waitUntil(monotonicSeconds() + 0.01);
        std::printf("{\"pressed\": %.4f, \"stopped\": %.4f}\n", pressedAt, stoppedAt);
        std::fflush(stdout);
        next = std::max(pressedAt + every, monotonicSeconds() + 0.2);
    }
    return 0;
}
