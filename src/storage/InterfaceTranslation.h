#pragma once

#include "storage/InterfaceLanguage.h"

class QCoreApplication;

// Makes the program speak `language`: its own texts (German in the code, English from the
// translation compiled into the program) and Qt's own dialogs (file dialogs, buttons, the
// context menus of edits). Qt's German texts come from the system's Qt translations (Debian:
// qt6-translations-l10n); without them Qt's dialogs stay English. Returns false when a
// translation the language needs could not be installed. A language installed before is
// replaced; windows built before keep their texts.
bool installInterfaceTranslation(QCoreApplication& app, quelmar::InterfaceLanguage language);

// The language installed last; German, the language of the texts, before any is installed.
quelmar::InterfaceLanguage currentInterfaceLanguage();
