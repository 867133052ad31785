// The generator window's message interface: the numbered messages by which generators switch
// together and other programs drive a generator. Settings arrive as a program-side assignment
// to the controls: an edit's change handler runs as typing would (not its exit clean-up, except
// for the duration), a box's click handler runs when its state changes, and selecting a list
// item runs no handler.
#include "window/TfrmGenerator.h"

#include "audio/TAudioOut.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/GeneratorMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The messages that exist for both channels, by the left channel's number.
bool isChannelMessage(std::uint32_t msg) {
    switch (msg) {
    case MsgSweepLeft:
    case MsgStartFrequencyLeft:
    case MsgStartFrequencyLeftToo:
    case MsgEndFrequencyLeft:
    case MsgLogarithmicLeft:
    case MsgBidirectionalLeft:
    case MsgLevelLeft:
    case MsgModulationOnLeft:
    case MsgWaveFunctionLeft:
        return true;
    default:
        return false;
    }
}

// A list selection from outside: an index the list does not have is refused, so a foreign
// controller cannot leave a list without a valid choice.
void selectIfPresent(QComboBox* list, std::int64_t index) {
    if (index >= 0 && index < list->count()) {
        list->setCurrentIndex(int(index));
    }
}

QString wholeNumber(std::int64_t value) {
    return QString::number(value);
}

} // namespace

void TfrmGenerator::WndProc(std::uint32_t Msg, std::uint32_t wParam, std::int32_t lParam) {
    if (Msg >= MsgSweepLeft + RightChannelMessageOffset &&
        isChannelMessage(Msg - RightChannelMessageOffset)) {
        channelMessage(Channel::Right, Msg - RightChannelMessageOffset, wParam);
        return;
    }
    if (isChannelMessage(Msg)) {
        channelMessage(Channel::Left, Msg, wParam);
        return;
    }
    switch (Msg) {
    case MsgSwitchOn:
        startsignal();
        break;
    case MsgSwitchOff:
        switchOffAtOnce();
        break;
    case MsgPauseToggle:
        togglePause();
        break;
    case MsgSyncCheck:
        chkSync->setChecked(wParam != 0);
        break;
    case MsgDuration:
        Duration->setText(userGeneralText(wParam / 10.0));
        DurationExit();
        break;
    case MsgRepeat:
        Loop->setChecked(wParam != 0);
        break;
    case MsgChannels: {
        cboChannels->setCurrentIndex(wParam == 0 ? 0 : 1);
        cboChannelsChange();
        left().tick->setChecked(wParam == 0 || (wParam & 1u) != 0);
        right().tick->setChecked(wParam == 0 || (wParam & 2u) != 0);
        break;
    }
    case MsgPhase:
        if (left().tick->isChecked() && right().tick->isChecked() && isStereo()) {
            PhaseEdit->setText(wholeNumber(wParam));
        }
        break;
    case MsgModPeriods:
        left().modPeriod->setText(wholeNumber(wParam));
        right().modPeriod->setText(wholeNumber(lParam));
        break;
    case MsgModDepths:
        left().modDepth->setText(wholeNumber(wParam));
        right().modDepth->setText(wholeNumber(lParam));
        break;
    case MsgModFunctions:
        selectIfPresent(left().modFunction, wParam);
        selectIfPresent(right().modFunction, lParam);
        break;
    case MsgModPhases:
        left().modPhase->setText(wholeNumber(wParam));
        right().modPhase->setText(wholeNumber(lParam));
        break;
    case MsgOutputDevice:
        // The device takes effect when the device handler next runs, as with a selection
        // restored from the settings.
        selectIfPresent(WaveDevice, std::int64_t(wParam) + 1);
        break;
    case MsgMemoryPreset:
        // 0 recalls, 1 stores; memory numbers other than 1 to 4 address nothing.
        if (wParam == 0)
            MemRecall(lParam);
        else if (wParam == 1)
            MemStore(lParam);
        break;
    case MsgPerformanceHandshake:
        PerformanceHandshake = true;
        break;
    default:
        break;
    }
}

void TfrmGenerator::channelMessage(Channel channel, std::uint32_t msg, std::uint32_t wParam) {
    ChannelPanel& p = panel(channel);
    switch (msg) {
    case MsgSweepLeft:
        (wParam != 0 ? p.sweep : p.constant)->setChecked(true);
        break;
    case MsgStartFrequencyLeft:
    case MsgStartFrequencyLeftToo:
        p.fInit->setText(userGeneralText(wParam / 100.0));
        break;
    case MsgEndFrequencyLeft:
        p.fFinal->setText(userGeneralText(wParam / 100.0));
        break;
    case MsgLogarithmicLeft:
        p.logarithmic->setChecked(wParam != 0);
        break;
    case MsgBidirectionalLeft:
        p.bidirectional->setChecked(wParam != 0);
        break;
    case MsgLevelLeft:
        // Levels are 0 dBFS or below, which an unsigned number cannot carry; a controller
        // sends -6 as 2^32 - 6, so the number is read as the signed value it stands for.
        p.amplitude->setText(wholeNumber(static_cast<std::int32_t>(wParam)));
        break;
    case MsgModulationOnLeft:
        p.modulationOn->setChecked(wParam != 0);
        break;
    case MsgWaveFunctionLeft:
        selectIfPresent(p.waveForm, wParam);
        break;
    default:
        break;
    }
}

void TfrmGenerator::SyncBroadcast() {
    // This window is one of the generators the command reaches; it handles it directly.
    WndProc(SyncCommand, 0, 0);
}
