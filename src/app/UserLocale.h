#pragma once
// The user's decimal separator without Qt: the one Qt's QLocale() gives, found from the same
// environment (LC_ALL, else LC_NUMERIC, else LANG) in a table made at build time from Qt's own
// locale data (tools/make_locale_separators.cpp), so the export from the command line reads and
// writes numbers as the window does. And the language of the windows, from the message locale.

#include "storage/InterfaceLanguage.h"

#include <optional>
#include <string_view>

namespace quelmar {

// The separator for a locale name such as "de_DE.UTF-8" or "fr_CA@euro": '.' for "C", "POSIX",
// an empty or unknown name and for every locale whose separator is no Latin-1 character.
char decimalSeparatorOfLocale(std::string_view localeName);

// The separator of the running program's environment.
char userDecimalSeparatorFromEnvironment();

// The language for a message locale name such as "de_AT.UTF-8", "en_GB" or "fr": German for
// every German locale, and for "C", "POSIX" and an empty name, which ask for the program's own
// texts; English for every other language.
InterfaceLanguage interfaceLanguageOfLocale(std::string_view localeName);

// The language of the running program's message locale (LC_ALL, else LC_MESSAGES, else LANG,
// the first that is set and not empty, as the C library chooses it).
InterfaceLanguage interfaceLanguageFromEnvironment();

// The language of a --lang value: "de" or "en"; nullopt for anything else.
std::optional<InterfaceLanguage> interfaceLanguageNamed(std::string_view code);

} // namespace quelmar
