#pragma once
// The user's decimal separator without Qt: the one Qt's QLocale() gives, found from the same
// environment (LC_ALL, else LC_NUMERIC, else LANG) in a table made at build time from Qt's own
// locale data (tools/make_locale_separators.cpp), so the export from the command line reads and
// writes numbers as the window does.

#include <string_view>

namespace quelmar {

// The separator for a locale name such as "de_DE.UTF-8" or "fr_CA@euro": '.' for "C", "POSIX",
// an empty or unknown name and for every locale whose separator is no Latin-1 character.
char decimalSeparatorOfLocale(std::string_view localeName);

// The separator of the running program's environment.
char userDecimalSeparatorFromEnvironment();

} // namespace quelmar
