#include "app/UserLocale.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quelmar {

namespace {

struct LocaleSeparator {
    std::string_view name; // "de_DE", or a language alone ("de") for its most likely territory
    char separator;
};

// Every locale of Qt's data by its name, and each language alone (its likely territory's
// separator), sorted by name.
constexpr LocaleSeparator kSeparators[] = {
#include "LocaleSeparators.inc"
};

const LocaleSeparator* find(std::string_view name) {
    const auto* end = std::end(kSeparators);
    const auto* found = std::lower_bound(
        std::begin(kSeparators), end, name,
        [](const LocaleSeparator& entry, std::string_view key) { return entry.name < key; });
    return found != end && found->name == name ? found : nullptr;
}

} // namespace

char decimalSeparatorOfLocale(std::string_view localeName) {
    // "language_TERRITORY.codeset@modifier": the codeset and modifier do not change the numbers.
    std::string name(localeName.substr(0, localeName.find_first_of(".@")));
    std::replace(name.begin(), name.end(), '-', '_');
    if (const LocaleSeparator* exact = find(name))
        return exact->separator;
    // A territory Qt does not know for the language: Qt takes the language's likely one. A
    // language it does not know at all is the C locale.
    if (const LocaleSeparator* byLanguage = find(name.substr(0, name.find('_'))))
        return byLanguage->separator;
    return '.';
}

char userDecimalSeparatorFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return decimalSeparatorOfLocale(value);
    }
    return '.';
}

InterfaceLanguage interfaceLanguageOfLocale(std::string_view localeName) {
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@-"));
    if (language.empty() || language == "C" || language == "POSIX" || language == "de")
        return InterfaceLanguage::German;
    return InterfaceLanguage::English;
}

InterfaceLanguage interfaceLanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return interfaceLanguageOfLocale(value);
    }
    return InterfaceLanguage::German;
}

std::optional<InterfaceLanguage> interfaceLanguageNamed(std::string_view code) {
    if (code == "de")
        return InterfaceLanguage::German;
    if (code == "en")
        return InterfaceLanguage::English;
    return std::nullopt;
}

} // namespace quelmar
