#pragma once

class QCoreApplication;

// Qt's own German texts for its standard dialogs (file dialogs, buttons, context menus of edits),
// so they speak the language of the program's messages. The translation comes from the
// system's Qt translations (Debian: qt6-translations-l10n). Returns false, changing nothing,
// when it is not installed: the dialogs then stay English.
bool installQtGermanTranslation(QCoreApplication& app);
