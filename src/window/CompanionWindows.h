#pragma once

// The frequency slider and the frequency display keep their places (and the slider its range
// and rounding step, in its edits MinFreqEdit, MaxFreqEdit and txtRound) in the generator
// window's stored settings. Each is optional: what the store holds for a window that is not
// attached is carried through to the next save unchanged. The waveform scope is shown and
// hidden from the menu as well, and keeps its time base and zoom (tbTDiv, tbZoom).

#include <functional>

class QWidget;

struct CompanionWindows {
    QWidget* slider = nullptr;
    std::function<void()> openSlider; // the menu command that opens it
    QWidget* display = nullptr;
    std::function<void()> openDisplay;
    QWidget* scope = nullptr; // the waveform scope
};
