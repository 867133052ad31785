/*
 * Builds the generator window's menu bar from a fixed table of rows, and keeps the table's
 * shortcuts ahead of the keys an edit field would take. buildMainMenu walks the rows in order: a
 * row whose name equals its menu opens a new menu, a "-" caption adds a separator, and every other
 * row becomes an action on the window, wired to its handler through a member-function pointer.
 * Afterwards it installs a MenuShortcutPriority filter on the application. That filter checks
 * ShortcutOverride events for widgets of this window against the window's actions.
 */
#include "window/MainMenu.h"

#include "window/TfrmGenerator.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

using G = TfrmGenerator;

// Menu order is the order of the rows. Separators keep their places, so entries added later
// fall between them; the menu hides separators that end up side by side.
const MainMenuRow Rows[] = {
    // {menu, entry, built-in caption, shown caption, shortcut, handler}
    {"File1", "File1", "&File", QT_TRANSLATE_NOOP("MainMenu", "&Datei"), nullptr, nullptr},
    {"File1", "OpenNewGeneratorWindow1", "&Open New Generator Window",
     QT_TRANSLATE_NOOP("MainMenu", "Neues Generatorfenster öffnen"), "Ctrl+N",
     &G::OpenNewGeneratorWindow1Click},
    {"File1", "N3", "-", nullptr, nullptr, nullptr},
    {"File1", "SaveWaveFile1", "Save Tone &As Wave File...",
     QT_TRANSLATE_NOOP("MainMenu", "Signal als Wave-Datei speichern"), "Ctrl+T",
     &G::SaveWaveFile1Click},
    {"File1", "WaveMetadata1", "Wave Files With &Metadata",
     QT_TRANSLATE_NOOP("MainMenu", "Wave-Dateien mit Metadaten"), nullptr, &G::WaveMetadata1Click},
    {"File1", "SaveInverseFilter1", "Save &Inverse Filter of the Sweep...",
     QT_TRANSLATE_NOOP("MainMenu", "Inverses Filter des Gleitsinus speichern"), nullptr,
     &G::SaveInverseFilter1Click},
    {"File1", "N4", "-", nullptr, nullptr, nullptr},
    {"File1", "LoadSweepSettings1", "&Load Presets",
     QT_TRANSLATE_NOOP("MainMenu", "Presets öffnen"), "Ctrl+L", &G::LoadSweepSettings1Click},
    {"File1", "SaveSweepSettingsAs1", "&Save Presets As...",
     QT_TRANSLATE_NOOP("MainMenu", "Presets speichern"), "Ctrl+S", &G::SaveSweepSettingsAs1Click},
    {"File1", "N1", "-", nullptr, nullptr, nullptr},
    {"File1", "RunScript1", "&Run Script", QT_TRANSLATE_NOOP("MainMenu", "&Skript ausführen"),
     "Ctrl+R", &G::RunScript1Click},
    {"File1", "OpenScriptEditor1", "&Open Script Editor",
     QT_TRANSLATE_NOOP("MainMenu", "Skripteditor öffnen"), nullptr, &G::OpenScriptEditor1Click},
    {"File1", "N6", "-", nullptr, nullptr, nullptr},
    {"File1", "Exit1", "&Exit", QT_TRANSLATE_NOOP("MainMenu", "&Beenden"), "Ctrl+X",
     &G::Exit1Click},

    {"View1", "View1", "&View", QT_TRANSLATE_NOOP("MainMenu", "&Ansicht"), nullptr, nullptr},
    {"View1", "FreqSlider1", "&Frequency Slider",
     QT_TRANSLATE_NOOP("MainMenu", "&Frequenzregler anzeigen"), "Ctrl+F", &G::FreqSlider1Click},
    {"View1", "FrequencyDisplay1", "Frequency &Display",
     QT_TRANSLATE_NOOP("MainMenu", "Frequenz anzeigen"), "Ctrl+D", &G::FrequencyDisplay1Click},
    {"View1", "WaveformDisplay1", "&Waveform Display",
     QT_TRANSLATE_NOOP("MainMenu", "&Wellenform anzeigen"), "Ctrl+W", &G::WaveformDisplay1Click},
    {"View1", "N12", "-", nullptr, nullptr, nullptr},
    {"View1", "WindowsVolumeControl1", "&Volume Control",
     QT_TRANSLATE_NOOP("MainMenu", "&Lautstärkeregelung"), nullptr, &G::WindowsVolumeControl1Click},

    {"Presets1", "Presets1", "&Presets", QT_TRANSLATE_NOOP("MainMenu", "S&peicher"), nullptr,
     nullptr},
    {"Presets1", "Memory11", "Recall Preset 1",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 1 Einstellungen laden"), "F5", &G::Memory11Click},
    {"Presets1", "Memory21", "Recall Preset 2",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 2 Einstellungen laden"), "F6", &G::Memory2Click},
    {"Presets1", "Memory31", "Recall Preset 3",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 3 Einstellungen laden"), "F7", &G::Memory3Click},
    {"Presets1", "Memory41", "Recall Preset 4",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 4 Einstellungen laden"), "F8", &G::Memory4Click},
    {"Presets1", "N2", "-", nullptr, nullptr, nullptr},
    {"Presets1", "StoreMemory11", "Store Preset 1",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 1 Einstellungen speichern"), "Shift+F5",
     &G::StoreClick},
    {"Presets1", "StoreMemory2", "Store Preset 2",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 2 Einstellungen speichern"), "Shift+F6",
     &G::Store2Click},
    {"Presets1", "StoreMemory31", "Store Preset 3",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 3 Einstellungen speichern"), "Shift+F7",
     &G::Store3Click},
    {"Presets1", "StoreMemory41", "Store Preset 4",
     QT_TRANSLATE_NOOP("MainMenu", "Speicher 4 Einstellungen speichern"), "Shift+F8",
     &G::Store4Click},
    {"Presets1", "N7", "-", nullptr, nullptr, nullptr},
    {"Presets1", "PresetRecallAutostart1", "Autostart Recalled Presets",
     QT_TRANSLATE_NOOP("MainMenu", "Autostart nach Speicheraufruf"), nullptr,
     &G::PresetRecallAutostart1Click},
    {"Presets1", "rESETTOdEFAULT1", "&Reset current settings",
     QT_TRANSLATE_NOOP("MainMenu", "Einstellungen zurücksetzen"), "Ctrl+Z", &G::resetAskedByUser},

    {"Recall1", "Recall1", "&Tools", QT_TRANSLATE_NOOP("MainMenu", "&Optionen"), nullptr, nullptr},
    {"Recall1", "Compatibilitysettings1", "&Output Settings",
     QT_TRANSLATE_NOOP("MainMenu", "Soundkarteneinstellungen"), "Ctrl+C",
     &G::Compatibilitysettings1Click},
    {"Recall1", "LevelCalibration1", "Level &Calibration...",
     QT_TRANSLATE_NOOP("MainMenu", "Pegel in Volt kalibrieren..."), nullptr,
     &G::LevelCalibration1Click},
    {"Recall1", "Recheckoutputdevices1", "&Recheck output devices",
     QT_TRANSLATE_NOOP("MainMenu", "Ausgabegeräte &neu suchen"), "Ctrl+Alt+R",
     &G::Recheckoutputdevices1Click},
    {"Recall1", "N13", "-", nullptr, nullptr, nullptr},
    {"Recall1", "DitherOff1", "No &Dither", QT_TRANSLATE_NOOP("MainMenu", "Kein Dither"), nullptr,
     &G::DitherOff1Click},
    {"Recall1", "DitherTpdf1", "&TPDF Dither", QT_TRANSLATE_NOOP("MainMenu", "TPDF-Dither"),
     nullptr, &G::DitherTpdf1Click},
    {"Recall1", "DitherTpdfHighPass1", "TPDF Dither, &High-Pass",
     QT_TRANSLATE_NOOP("MainMenu", "TPDF-Dither mit Hochpass"), nullptr,
     &G::DitherTpdfHighPass1Click},
    {"Recall1", "Dither16Bits1", "Dither for 16 &Bits",
     QT_TRANSLATE_NOOP("MainMenu", "Dither für 16 Bit (auch bei 24 Bit)"), nullptr,
     &G::Dither16Bits1Click},
    {"Recall1", "N8", "-", nullptr, nullptr, nullptr},
    {"Recall1", "CompatibilityTest1", "Performance &Test",
     QT_TRANSLATE_NOOP("MainMenu", "Kompatibilitätstest"), "Ctrl+T", &G::CompatibilityTest1Click},
    {"Recall1", "N5", "-", nullptr, nullptr, nullptr},
    {"Recall1", "OnOff1", "OFF", QT_TRANSLATE_NOOP("MainMenu", "AUS"), "F9", &G::btnOFFClick},
    {"Recall1", "Pause1", "Pause", QT_TRANSLATE_NOOP("MainMenu", "Pause"), "F10",
     &G::btnPauseClick},
    {"Recall1", "Off1", "ON", QT_TRANSLATE_NOOP("MainMenu", "EIN"), "F11", &G::btnONClick},
    {"Recall1", "N9", "-", nullptr, nullptr, nullptr},
    {"Recall1", "ONOFF2", "ON/OFF Toggle", QT_TRANSLATE_NOOP("MainMenu", "EIN/AUS"), "Ctrl+Ins",
     &G::ONOFF2Click},

    {"About1", "About1", "&Help", QT_TRANSLATE_NOOP("MainMenu", "&Hilfe"), nullptr, nullptr},
    {"About1", "Introduction1", "Show &Introduction",
     QT_TRANSLATE_NOOP("MainMenu", "&Einführung anzeigen"), nullptr, &G::Introduction1Click},
    {"About1", "Help1", "&Help", QT_TRANSLATE_NOOP("MainMenu", "&Hilfe"), "F1", &G::Help1Click},
    {"About1", "N11", "-", nullptr, nullptr, nullptr},
    {"About1", "MoreSoftware1", "&More Audio Software",
     QT_TRANSLATE_NOOP("MainMenu", "&Mehr Audio-Software"), "Ctrl+M", &G::MoreSoftware1Click},
    {"About1", "N10", "-", nullptr, nullptr, nullptr},
    {"About1", "About2", "&About this program...",
     QT_TRANSLATE_NOOP("MainMenu", "&Über dieses Programm..."), nullptr, &G::About2Click},
};

// Compares by content, not by pointer, so equal texts in separate rows match.
bool same(const char* a, const char* b) {
    return qstrcmp(a, b) == 0;
}

} // namespace

std::span<const MainMenuRow> mainMenuRows() {
    return Rows;
}

// Each menu's opening row must come before its entries and separators, since those go into the
// menu opened last. Shortcuts are handed out first come, first served in table order.
void buildMainMenu(TfrmGenerator& window) {
    QMenuBar* bar = window.menuBar();
    QMenu* menu = nullptr;
    // Key sequences already given to an earlier action, searched linearly for each new shortcut.
    std::vector<QKeySequence> taken;
    for (const MainMenuRow& row : mainMenuRows()) {
        // For separators and menus this caption is the only text used: menus take it as their
        // title, separators ignore it.
        const QString caption = QCoreApplication::translate("MainMenu", row.shown);
        if (same(row.menu, row.name)) {
            menu = bar->addMenu(caption);
            menu->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        if (same(row.builtIn, "-")) {
            menu->addSeparator()->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        const QString name = QString::fromLatin1(row.name);
        // Reuses an action the window already made under the same object name, so state set on it
        // elsewhere, such as being enabled, survives. Only direct children are searched, so a
        // same-named action deeper in the widget tree is not picked up.
        QAction* action = window.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
        if (action == nullptr) {
            // Parented to the window, which deletes it along with itself.
            action = new QAction(&window);
            action->setObjectName(name);
        }
        action->setText(caption);
        if (row.shortcut != nullptr) {
            // PortableText reads the table's English key names the same way under any system
            // locale, e.g. "Ctrl+Alt+R".
            const QKeySequence key(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
            if (std::find(taken.begin(), taken.end(), key) == taken.end()) {
                action->setShortcut(key);
                taken.push_back(key);
            } else {
                // A key already taken is only shown: the caption gets a tab and the key in the
                // platform's notation, which menus draw like a shortcut column. Example: Ctrl+T is
                // first borne by SaveWaveFile1, so CompatibilityTest1 shows Ctrl+T, but pressing
                // it saves a wave file.
                action->setText(caption + '\t' + key.toString(QKeySequence::NativeText));
            }
        }
        // The handler pointer is copied into the lambda and called on the window each time the
        // action fires. The window is the connection's context, so the connection ends when the
        // window is destroyed.
        QObject::connect(action, &QAction::triggered, &window,
                         [&window, handler = row.handler] { (window.*handler)(); });
        // Held by the window as well, so the shortcut works wherever the window has the focus,
        // also for an entry its menu does not show.
        window.addAction(action);
        // A hidden entry stays reachable only through its shortcut, held by the window above.
        if (!row.hidden) {
            menu->addAction(action);
        }
    }
    // The filter is a child of the window, so it is deleted with the window, and Qt drops a
    // deleted object from the application's filters.
    qApp->installEventFilter(new MenuShortcutPriority(window));
}

MenuShortcutPriority::MenuShortcutPriority(TfrmGenerator& window)
    : QObject(&window), window_(window) {}

// Sees every event of the whole application. It returns false at once for anything but a
// ShortcutOverride aimed at a widget inside this window.
bool MenuShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // window() gives the top-level window, so edits nested at any depth inside the generator
    // window are covered.
    if (widget == nullptr || widget->window() != &window_) {
        return false;
    }
    // The key and its modifiers as one sequence; Ctrl pressed with C gives Ctrl+C. It is compared
    // with each action the window holds, which includes every table entry.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : window_.actions()) {
        // An entry whose shortcut was withheld as a duplicate has an empty shortcut and is
        // skipped. Its key still matches through the earlier action that bears it.
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            // Not claimed: the key goes on to the shortcut instead of into the edit.
            event->ignore();
            return true;
        }
    }
    // Keys no action bears stay with the edit, so ordinary typing and Ctrl+V are untouched.
    return false;
}
