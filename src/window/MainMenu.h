#pragma once

// The generator window's main menu as one table: each row is a menu, a separator or an entry
// with its program name, built-in caption, shown caption, shortcut and handler. The shown
// caption is German; the English interface shows its translation, which is the built-in one. One loop builds
// the menu bar from it, so a new entry is one row.

#include <QObject>

#include <span>

class QAction;
class TfrmGenerator;

struct MainMenuRow {
    const char* menu;                 // the menu the row belongs to ("File1")
    const char* name;                 // the entry's name; a row naming its own menu opens it
    const char* builtIn;              // caption of the window definition; "-" for a separator
    const char* shown;                // the German caption, translated when shown; nullptr: none
    const char* shortcut;             // portable key text ("Ctrl+X", "F9"); nullptr for none
    void (TfrmGenerator::*handler)(); // nullptr for menus and separators
    bool hidden = false;              // not shown in its menu; its shortcut still works
};

std::span<const MainMenuRow> mainMenuRows();

// Builds the menu bar of `window` from the table. An entry whose action the window already
// made (its enabled state is set elsewhere) is taken in by name. A shortcut borne by an earlier
// entry is shown but left to that entry, so one key always runs the first entry in menu order.
void buildMainMenu(TfrmGenerator& window);

// Lets the menu's shortcuts win over an edit's own keys: an edit claims Ctrl+C, Ctrl+X and
// Ctrl+Z for copy, cut and undo before any shortcut is looked at, and this filter refuses that
// claim for every key the window's menu bears.
class MenuShortcutPriority : public QObject {
    Q_OBJECT
public:
    explicit MenuShortcutPriority(TfrmGenerator& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmGenerator& window_;
};
