// The generator window's entries that show and hide its companion windows: the frequency
// slider, the frequency display and the waveform scope. Each entry's check mark says whether its
// window is open; a window closed by its close box unchecks it.
#include "window/TfrmGenerator.h"

#include "window/ChannelPanel.h"
#include "window/PerformanceTest.h"
#include "window/TfrmFreqSlider.h"

#include <QAction>
#include <QRadioButton>

namespace {

// Shows a hidden window and hides a shown one; answers whether it is open now.
bool toggleWindow(QAction* entry, QWidget* window) {
    const bool open = !window->isVisible();
    entry->setChecked(open);
    if (open) {
        window->show();
        window->raise();
    } else {
        window->hide();
    }
    return open;
}

} // namespace

void TfrmGenerator::FreqSlider1Click() {
    auto* slider = static_cast<TfrmFreqSlider*>(companions_.slider);
    if (slider == nullptr)
        return;
    if (!slider->isVisible())
        slider->setMaximumForRate(currentOutputSettings().fs);
    toggleWindow(menuEntry("FreqSlider1"), slider);
    // The slider sets constant frequencies: both channels leave Sweep, with their layout.
    for (Channel channel : quelmar::kChannels)
        panel(channel).constant->setChecked(true);
}

void TfrmGenerator::FrequencyDisplay1Click() {
    if (companions_.display != nullptr)
        toggleWindow(menuEntry("FrequencyDisplay1"), companions_.display);
}

void TfrmGenerator::WaveformDisplay1Click() {
    if (companions_.scope != nullptr)
        toggleWindow(menuEntry("WaveformDisplay1"), companions_.scope);
}

void TfrmGenerator::CompatibilityTest1Click() {
    PerformanceTest(*this, PerformanceTest::standardSetup()).run();
}
