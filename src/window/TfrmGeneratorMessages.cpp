// The generator window's message interface: the numbered messages by which generators switch
// together and other programs drive a generator. Settings arrive as a program-side assignment
// to the model's values (model/Parameters.h has each one's message): an edit's change handler runs
// as typing would (not its exit clean-up, except for the duration), a box's click handler runs when
// its state changes, and selecting a list item runs no handler. A value the field's own clean-up
// would not keep, or one that would stop a running output (a frequency of 0 or above half the
// sampling rate, a duration or modulation period of 0), is refused: a foreign controller cannot put
// the window into a state that typing and leaving the field could not reach, nor silence a
// generator that plays.
#include "window/TfrmGenerator.h"

#include "window/GeneratorMessages.h"

#include <QComboBox>

namespace {

// A list selection from outside: an index the list does not have is refused, so a foreign
// controller cannot leave a list without a valid choice.
void selectIfPresent(QComboBox* list, std::int64_t index) {
    if (index >= 0 && index < list->count()) {
        list->setCurrentIndex(int(index));
    }
}

} // namespace

void TfrmGenerator::WndProc(std::uint32_t Msg, std::uint32_t wParam, std::int32_t lParam) {
    // The settings' messages are the model's, by the parameter table.
    if (model_.message(Msg, wParam, lParam))
        return;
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

void TfrmGenerator::SyncBroadcast() {
    // Without the application's broadcast (a window on its own, or no session bus) this window
    // is the only generator the command reaches.
    if (syncBroadcaster)
        syncBroadcaster(SyncCommand);
    else
        WndProc(SyncCommand, 0, 0);
}
