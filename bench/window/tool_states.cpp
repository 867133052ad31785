// Shows the generator window in a named state, for looking at the layout on a real X server:
//   window_states <state> [seconds]
// States: mono, stereo-same, sweep-left, sweep-right, and wave-<n> (wave function n on both
// channels in stereo). The window stays up for the given seconds (default 5), then the program
// ends; meanwhile a screenshot can be taken (import -window root shot.png).
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

namespace {

// Selects an item as the user does: the list's handler runs.
void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("mono");
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    TfrmGenerator window;
    window.move(0, 0);
    if (state != "mono") {
        choose(window.cboChannels, 1);
    }
    if (state == "stereo-same") {
        window.chkAsLeft->setChecked(true);
    } else if (state == "sweep-left" || state == "sweep-right") {
        window.Loop->setChecked(true);
        ChannelPanel& panel = window.panel(state == "sweep-left" ? Channel::Left : Channel::Right);
        panel.sweep->setChecked(true);
        panel.modulationOn->setChecked(true);
    } else if (state.startsWith("wave-")) {
        const int wave = state.mid(5).toInt();
        for (Channel channel : {Channel::Left, Channel::Right}) {
            choose(window.panel(channel).waveForm, wave);
        }
    } else if (state != "mono") {
        std::fprintf(stderr, "unknown state %s\n", qPrintable(state));
        return 2;
    }
    window.show();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
