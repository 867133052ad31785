#include "app/Startup.h"

#include "app/GeneratorServices.h"
#include "app/ScpiServer.h"
#include "app/TfrmStartSplash.h"
#include "scripting/ScriptCheck.h"
#include "scripting/ScriptRunner.h"
#include "storage/ExamplePresets.h"
#include "storage/InterfaceTranslation.h"
#include "storage/ProgramFolder.h"
#include "storage/ResourceText.h"
#include "window/TfrmFreqSlider.h"
#include "window/TfrmFrequencyDisplay.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"
#include "window/TfrmWaveForm.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// The restore opens a window stored as open; the entry's handler shows it with its set-up.
void openCompanion(TfrmGenerator& generator, const char* entry) {
    if (!generator.menuEntry(entry)->isChecked())
        generator.menuEntry(entry)->trigger();
}

} // namespace

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() {
    // The services, the interpreter and the dialog talk to the generator window, so they go
    // first.
    remote.reset();
    services.reset();
    scripts.reset();
    settings.reset();
    generator.reset();
}
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows createProgramWindows(const CommandLine& line) {
    QCoreApplication::setOrganizationName(resText(ResId::MakerName));
    QCoreApplication::setApplicationName(resText(ResId::ProductName));

    // The splash picture is decoded only for a start that shows it.
    std::unique_ptr<TfrmStartSplash> splash;
    if (line.showSplash)
        splash = std::make_unique<TfrmStartSplash>();
    ProgramWindows windows;

    windows.generator = std::make_unique<TfrmGenerator>();
    TfrmGenerator* generator = windows.generator.get();
    // Then the script popup, the frequency slider, the About window and the waveform scope. The
    // companion windows are tool windows of the generator window and go with it.
    windows.scripts = std::make_unique<ScriptRunner>(*generator);
    windows.scripts->attachToGenerator();
    // An export or a script from the command line shows no window but the script's own: the
    // companions, which only show and set what the generator plays, are left out (their stored
    // values are carried over unchanged).
    const bool companionsWanted = !line.exportWave && line.scriptFile.isEmpty();
    auto* slider = companionsWanted ? new TfrmFreqSlider(*generator) : nullptr;
    auto* scope = companionsWanted ? new TfrmWaveForm(*generator) : nullptr;

    if (line.showSplash) {
        splash->fadeIn();
        splash->waitForClick();
    }

    windows.settings = std::make_unique<TfrmSettings>();
    // The generator follows the dialog's requests from the loading on.
    windows.generator->attachOutputSettings(windows.settings.get());
    if (slider != nullptr)
        slider->attachOutputSettings(windows.settings.get());
    windows.settings->FormCreate();
    // The progress window of the wave export is created here.

    if (line.showSplash) {
        splash->fadeOut();
        splash.reset();
    }
    // Then the frequency display, whose creation restores the generator window's settings.
    if (companionsWanted) {
        CompanionWindows companions;
        companions.slider = slider;
        companions.openSlider = [generator] { openCompanion(*generator, "FreqSlider1"); };
        companions.scope = scope;
        companions.display = new TfrmFrequencyDisplay(*generator);
        companions.openDisplay = [generator] { openCompanion(*generator, "FrequencyDisplay1"); };
        generator->setCompanionWindows(companions);
    }
    windows.generator->loadStoredSettings();
    windows.generator->takePlaceFromStarter();
    if (line.loadExamplePresets) {
        // A missing or damaged example file leaves the memories as the restore filled them.
        windows.generator->loadExamplePresets(
            QDir(programDataFolder())
                .filePath(QString::fromUtf8(
                    quelmar::examplePresetFileName(currentInterfaceLanguage()).data())));
    }
    if (!line.presetFile.isEmpty())
        windows.generator->LoadSettings(line.presetFile);
    // Published once the settings are in place, so a program that finds the generator on the
    // bus drives a window that is ready. An export from the command line writes its file and
    // ends without an event loop: it is no generator that others could find or switch.
    if (!line.exportWave) {
        windows.services = std::make_unique<GeneratorServices>(*windows.generator);
        // The network remote control follows the output settings' check box, or is on from
        // the command line; a script run from the command line is driven by its script alone.
        if (line.scriptFile.isEmpty()) {
            RemoteControl::Request request;
            request.fromCommandLine = line.remoteControl;
            request.port = line.remotePort;
            request.listen = line.remoteListen;
            windows.remote = std::make_unique<RemoteControl>(*windows.generator, request);
        }
    }
    windows.hidden = line.hidden;
    return windows;
}

int runMessageLoop(ProgramWindows& windows) {
    // The program ends when the generator window has accepted its close, also when a question
    // on the way (changed memories) ran a message loop of its own: the process never outlives
    // its window, with its bus name, hot key and output.
    QObject::connect(windows.generator.get(), &TfrmGenerator::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QApplication::setQuitOnLastWindowClosed(false);
    if (windows.hidden) {
        // A generator for a bench script: no window, no question; it runs until it is ended.
        const CompanionWindows& companions = windows.generator->companions();
        for (QWidget* companion : {companions.slider, companions.display}) {
            if (companion != nullptr)
                companion->hide();
        }
        windows.generator->FormActivate();
        return QApplication::exec();
    }
    windows.generator->show();
    // Showing the window activates it where a window manager does so; its status labels must be
    // right also where none does.
    windows.generator->FormActivate();
    windows.generator->askWelcomeQuestion();
    return QApplication::exec();
}

int runCommandLineScript(ProgramWindows& windows, const QString& fileName) {
    // No generator window appears: the script window alone shows the run.
    windows.generator->hide();
    const CompanionWindows& companions = windows.generator->companions();
    for (QWidget* companion : {companions.slider, companions.display}) {
        if (companion != nullptr)
            companion->hide();
    }
    const ScriptRunner::Result result = windows.scripts->Runscript(fileName);
    if (result.succeeded())
        return 0;
    std::fprintf(stderr, "quelmar: %s\n",
                 qPrintable(scriptProblemLine(fileName, {result.line, result.problem})));
    return 1;
}
