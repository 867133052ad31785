// The generator window's message interface: the numbered messages by which generators switch
// together and other programs drive a generator. Settings arrive as a program-side assignment
// to the controls: an edit's change handler runs as typing would (not its exit clean-up, except
// for the duration), a box's click handler runs when its state changes, and selecting a list
// item runs no handler. A value the field's own clean-up would not keep, or one that would stop a
// running output (a frequency of 0 or above half the sampling rate, a duration or modulation
// period of 0), is refused: a foreign controller cannot put the window into a state that typing
// and leaving the field could not reach, nor silence a generator that plays.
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

// The bounds the exit clean-up of the level and depth edits keeps a value in.
constexpr std::int64_t LowestLevel = -100;
constexpr std::int64_t HighestLevel = 0;
constexpr std::int64_t LowestDepth = 0;
constexpr std::int64_t HighestDepth = 100;
// The lowest frequency the frequency edits keep after their clean-up, in hundredths of a hertz.
constexpr std::uint32_t LowestFrequencyHundredths = 10;

bool inRange(std::int64_t value, std::int64_t lowest, std::int64_t highest) {
    return value >= lowest && value <= highest;
}

// A level arrives as the signed number it stands for: a controller sends -6 as 2^32 - 6.
std::int64_t levelOf(std::uint32_t wParam) {
    return static_cast<std::int32_t>(wParam);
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
        if (wParam == 0)
            break;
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
        // A period of 0 has no modulation frequency; each side is taken on its own.
        if (wParam != 0)
            left().modPeriod->setText(wholeNumber(wParam));
        if (lParam != 0)
            right().modPeriod->setText(wholeNumber(lParam));
        break;
    case MsgModDepths:
        if (inRange(wParam, LowestDepth, HighestDepth))
            left().modDepth->setText(wholeNumber(wParam));
        if (inRange(lParam, LowestDepth, HighestDepth))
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
    case MsgEndFrequencyLeft: {
        const double hertz = wParam / 100.0;
        if (wParam < LowestFrequencyHundredths || hertz > nyquist())
            break;
        (msg == MsgEndFrequencyLeft ? p.fFinal : p.fInit)->setText(userGeneralText(hertz));
        break;
    }
    case MsgLogarithmicLeft:
        p.logarithmic->setChecked(wParam != 0);
        break;
    case MsgBidirectionalLeft:
        p.bidirectional->setChecked(wParam != 0);
        break;
    case MsgLevelLeft:
        // Levels are 0 dBFS or below; a level above full scale would clip or overflow.
        if (inRange(levelOf(wParam), LowestLevel, HighestLevel))
            p.amplitude->setText(wholeNumber(levelOf(wParam)));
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
    // Without the application's broadcast (a window on its own, or no session bus) this window
    // is the only generator the command reaches.
    if (syncBroadcaster)
        syncBroadcaster(SyncCommand);
    else
        WndProc(SyncCommand, 0, 0);
}
