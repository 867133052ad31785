#pragma once

// A generator window with its output settings dialog and the companion windows attached as the
// program's start-up attaches them: the frequency slider, the frequency display and the
// waveform scope. The output runs at 44.1 kHz unless a test chooses another rate.

#include "window/generator_fixture.h"
#include "window/TfrmFreqSlider.h"
#include "window/TfrmFrequencyDisplay.h"
#include "window/TfrmSettings.h"
#include "window/TfrmWaveForm.h"

#include <QAction>
#include <QComboBox>

class CompanionWindowsFixture {
public:
    // Restore::Yes runs the start-up restore from the test's own (empty) store, so the window
    // holds the reset settings, as at a first start.
    enum class Restore { No, Yes };
    explicit CompanionWindowsFixture(const QLocale& locale = QLocale::c(),
                                     Restore restore = Restore::Yes)
        : window(locale) {
        window->attachOutputSettings(&settings);
        slider = new TfrmFreqSlider(*window);
        slider->attachOutputSettings(&settings);
        scope = new TfrmWaveForm(*window);
        settings.FormCreate();
        CompanionWindows companions;
        companions.slider = slider;
        companions.openSlider = [this] { trigger("FreqSlider1"); };
        display = new TfrmFrequencyDisplay(*window);
        companions.display = display;
        companions.scope = scope;
        companions.openDisplay = [this] { trigger("FrequencyDisplay1"); };
        window->setCompanionWindows(companions);
        if (restore == Restore::Yes)
            window->loadStoredSettings();
        chooseRate(44100);
        // A first start at 11025 Hz questions the reset's 10 kHz end frequency; tests look
        // only at what they ask themselves.
        window.dialogs().clear();
    }

    void chooseRate(int fs) {
        settings.cboFsList->setCurrentIndex(settings.cboFsList->findText(QString::number(fs)));
        settings.cboFsListChange();
    }

    QAction* entry(const char* name) { return window->menuEntry(name); }
    // The menu entry as the user picks it.
    void trigger(const char* name) { entry(name)->trigger(); }

    GeneratorWindow window;
    TfrmSettings settings;
    // Tool windows of the generator window, which deletes them.
    TfrmFreqSlider* slider = nullptr;
    TfrmFrequencyDisplay* display = nullptr;
    TfrmWaveForm* scope = nullptr;
};
