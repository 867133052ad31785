/*
 * Turns one remote-control line into program units and reads their parameters. splitLine cuts the
 * line at semicolons outside quotes, readHeader fills each unit's path, query and common flags,
 * and splitParameters cuts its parameter text at commas outside quotes. Syntax errors are stored
 * on the unit instead of stopping the line, so every unit comes back in order. parsePattern turns
 * a manual-style header pattern into nodes, and matchHeader tests a typed path against them by
 * backtracking over optional nodes while collecting numeric suffixes. The parameter readers return
 * nothing on failure and set an error number, which ErrorQueue keeps with the text from errorText.
 */
#include "model/ScpiParser.h"

#include "synthesis/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace quelmar::scpi {

namespace {

// Longest mnemonic accepted: a longer header mnemonic gives ProgramMnemonicTooLong, and longer
// character data gives IllegalCharacterData.
constexpr std::size_t kMaxMnemonicLength = 12;

struct ErrorName {
    int code;
    std::string_view text;
};
// errorText searches this table from the start, so any number without a row reads "Unknown error".
constexpr std::array kErrorNames = {
    ErrorName{NoError, "No error"},
    ErrorName{CommandError, "Command error"},
    ErrorName{InvalidCharacter, "Invalid character"},
    ErrorName{SyntaxError, "Syntax error"},
    ErrorName{DataTypeError, "Data type error"},
    ErrorName{ParameterNotAllowed, "Parameter not allowed"},
    ErrorName{MissingParameter, "Missing parameter"},
    ErrorName{ProgramMnemonicTooLong, "Program mnemonic too long"},
    ErrorName{UndefinedHeader, "Undefined header"},
    ErrorName{HeaderSuffixOutOfRange, "Header suffix out of range"},
    ErrorName{NumericDataError, "Numeric data error"},
    ErrorName{InvalidSuffix, "Invalid suffix"},
    ErrorName{SuffixNotAllowed, "Suffix not allowed"},
    ErrorName{IllegalCharacterData, "Character data not allowed"},
    ErrorName{StringDataError, "String data error"},
    ErrorName{ExecutionError, "Execution error"},
    ErrorName{SettingsConflict, "Settings conflict"},
    ErrorName{DataOutOfRange, "Data out of range"},
    ErrorName{IllegalParameterValue, "Illegal parameter value"},
    ErrorName{SystemError, "System error"},
    ErrorName{QueueOverflow, "Queue overflow"},
    ErrorName{InputBufferOverrun, "Input buffer overrun"},
    ErrorName{QueryInterrupted, "Query INTERRUPTED"},
    ErrorName{QueryUnterminated, "Query UNTERMINATED"},
};

// Number suffixes: the unit and the factor of the multiplier. "M" is milli as SCPI has it, except
// in "MHZ", which every instrument reads as megahertz.
struct SuffixRow {
    std::string_view suffix;
    Unit unit;
    double factor;
};
constexpr std::array kSuffixes = {
    SuffixRow{"HZ", Unit::Hertz, 1},     SuffixRow{"KHZ", Unit::Hertz, 1e3},
    SuffixRow{"MHZ", Unit::Hertz, 1e6},  SuffixRow{"MAHZ", Unit::Hertz, 1e6},
    SuffixRow{"V", Unit::Volt, 1},       SuffixRow{"MV", Unit::Volt, 1e-3},
    SuffixRow{"UV", Unit::Volt, 1e-6},   SuffixRow{"DBFS", Unit::DbFs, 1},
    SuffixRow{"DBU", Unit::DbU, 1},      SuffixRow{"DBV", Unit::DbV, 1},
    SuffixRow{"S", Unit::Second, 1},     SuffixRow{"MS", Unit::Second, 1e-3},
    SuffixRow{"US", Unit::Second, 1e-6}, SuffixRow{"DEG", Unit::Degree, 1},
    SuffixRow{"PCT", Unit::Percent, 1},
};

// Each byte goes through unsigned char so that bytes above 0x7f never reach toupper as negative
// values.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Only space, tab and carriage return are stripped; the caller removes the line feed.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Header mnemonics and character data share these rules: a letter first, then letters, digits or
// underscores.
bool isMnemonicStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isMnemonicChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Reads the header of a unit into `unit`; false with the unit's error set when it is malformed.
bool readHeader(std::string_view header, ProgramUnit& unit, bool& absolute) {
    absolute = false;
    if (header.empty()) {
        unit.error = CommandError;
        unit.detail = "empty command";
        return false;
    }
    // The '?' is removed before the star, so "*IDN?" is a common query with path {"IDN"}. A lone
    // "?" leaves an empty header, which the loop reports as SyntaxError.
    if (header.back() == '?') {
        unit.query = true;
        header.remove_suffix(1);
    }
    if (!header.empty() && header.front() == '*') {
        unit.common = true;
        header.remove_prefix(1);
        absolute = true;
    } else if (!header.empty() && header.front() == ':') {
        absolute = true;
        header.remove_prefix(1);
    }
    std::size_t start = 0;
    while (true) {
        // find gives npos when no colon is left, and min clamps that to the size, so the last
        // mnemonic runs to the end.
        const std::size_t end = std::min(header.find(':', start), header.size());
        const std::string_view mnemonic = header.substr(start, end - start);
        // An empty mnemonic (from "::", a trailing ":" or a bare ":") is a SyntaxError. A bad
        // character, or a colon after a common mnemonic as in "*IDN:X", is InvalidCharacter.
        if (mnemonic.empty() || !isMnemonicStart(mnemonic.front()) ||
            !std::all_of(mnemonic.begin(), mnemonic.end(), isMnemonicChar) ||
            (unit.common && end != header.size())) {
            unit.error = mnemonic.empty() ? SyntaxError : InvalidCharacter;
            unit.detail = std::string(header);
            return false;
        }
        if (mnemonic.size() > kMaxMnemonicLength) {
            unit.error = ProgramMnemonicTooLong;
            unit.detail = std::string(mnemonic);
            return false;
        }
        // The case is kept as typed; matchNode upper-cases it when it compares.
        unit.path.emplace_back(mnemonic);
        if (end == header.size())
            return true;
        start = end + 1;
    }
}

// Splits the parameter text at the commas outside quotes; false when a quote is left open.
bool splitParameters(std::string_view text, std::vector<std::string>& parameters) {
    text = trimmed(text);
    if (text.empty())
        return true;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // A comma placed past the end flushes the last parameter through the same branch as a real
        // comma.
        const char c = i < text.size() ? text[i] : ',';
        if (quote != 0) {
            // Inside quotes only the opening quote character counts. A doubled quote closes at the
            // first and reopens at the second, so it stays part of the text.
            if (c == quote)
                quote = 0; // a doubled quote closes and opens again
            else if (i == text.size())
                return false;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            // Each piece keeps its quotes and is only trimmed. Empty pieces stay as empty strings:
            // "1,,2" gives "1", "" and "2".
            parameters.emplace_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return true;
}

} // namespace

std::string_view errorText(int code) {
    for (const ErrorName& name : kErrorNames) {
        if (name.code == code)
            return name.text;
    }
    return "Unknown error";
}

void ErrorQueue::push(int code, std::string_view detail) {
    // When the queue is full the newest entry is overwritten instead of appended. The size stays
    // at kCapacity, and each further error is dropped until pop frees a place.
    if (entries_.size() >= kCapacity) {
        entries_.back() = {QueueOverflow, std::string(errorText(QueueOverflow))};
        return;
    }
    std::string text(errorText(code));
    if (!detail.empty()) {
        // Quotes inside the text would end the response's string early; the detail is plain
        // printable text of bounded length, whatever the client sent.
        text += "; ";
        // The detail is cut to its first 120 bytes before the characters are replaced.
        for (char c : detail.substr(0, 120))
            text += (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '\'' : c;
    }
    entries_.push_back({code, std::move(text)});
}

// Answers in the response form, e.g. push(UndefinedHeader, "FOO") pops as -113,"Undefined header;
// FOO".
std::string ErrorQueue::pop() {
    if (entries_.empty())
        return "0,\"No error\"";
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    return std::to_string(entry.code) + ",\"" + entry.text + "\"";
}

std::vector<ProgramUnit> splitLine(std::string_view line) {
    std::vector<ProgramUnit> units;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        // A semicolon placed past the end closes the last unit.
        const char c = i < line.size() ? line[i] : ';';
        // The position past the end is not skipped even inside a quote. An unclosed quote
        // therefore still ends the last unit, and splitParameters then reports it. A ';' inside
        // quotes never splits.
        if (quote != 0 && i < line.size()) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c != ';')
            continue;
        const std::string_view text = trimmed(line.substr(start, i - start));
        start = i + 1;
        // Empty units ("*CLS;", an empty line) are allowed and do nothing.
        if (text.empty())
            continue;
        ProgramUnit unit;
        // The header ends at the first space or tab. With neither, substr(0, npos) takes the whole
        // text and no parameters are read.
        const std::size_t space = text.find_first_of(" \t");
        const std::string_view header = text.substr(0, space);
        // Parameters are split only when the header read cleanly, so a unit keeps the first error
        // found. Units with errors are still kept so that they are reported in order.
        if (readHeader(header, unit, unit.absolute) && space != std::string_view::npos &&
            !splitParameters(text.substr(space + 1), unit.parameters)) {
            unit.error = StringDataError;
            unit.detail = "a quote is not closed";
        }
        units.push_back(std::move(unit));
    }
    return units;
}

// Example: "[SOURce#]:FREQuency:STARt" gives the nodes SOUR/SOURCE (optional, with suffix),
// FREQ/FREQUENCY and STAR/START.
std::vector<PatternNode> parsePattern(std::string_view pattern) {
    std::vector<PatternNode> nodes;
    bool optional = false;
    std::string word;
    const auto finish = [&] {
        if (word.empty())
            return;
        PatternNode node;
        // Every word between brackets is optional, since ':' inside them finishes a word without
        // clearing the flag, as in "[:LEVel][:IMMediate]".
        node.optional = optional;
        if (word.back() == '#') {
            node.suffix = true;
            word.pop_back();
        }
        for (char c : word) {
            if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c))
                node.shortForm += c;
        }
        node.longForm = upper(word);
        nodes.push_back(std::move(node));
        word.clear();
    };
    for (char c : pattern) {
        if (c == '[') {
            finish();
            optional = true;
        } else if (c == ']') {
            finish();
            optional = false;
        } else if (c == ':') {
            finish();
        } else {
            word += c;
        }
    }
    finish();
    return nodes;
}

namespace {

// Whether the typed mnemonic is the node, with its suffix (1 when none is typed) in `suffix`.
bool matchNode(const PatternNode& node, std::string_view typed, int& suffix) {
    // For a suffix node the trailing digits are peeled off, so "sour2" gives suffix 2 and compares
    // "SOUR". More than six digits refuse the match, which keeps stoi within int. A node without a
    // suffix compares the whole word, so "FREQ2" matches no FREQuency node.
    std::string word = upper(typed);
    suffix = 1;
    if (node.suffix) {
        std::size_t digits = word.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(word[digits - 1])))
            --digits;
        if (digits < word.size()) {
            const std::string number = word.substr(digits);
            if (number.size() > 6)
                return false;
            suffix = std::stoi(number);
            word.resize(digits);
        }
    }
    return word == node.shortForm || word == node.longForm;
}

// First tries to use the typed mnemonic for this node. If the rest fails, the suffixes pushed so
// far are dropped, and an optional node is then tried as skipped with suffix 1. Example:
// "[SOURce#]:FREQuency" against {"FREQ"} skips SOURce and ends with suffixes {1}. The match
// succeeds only when the pattern and the path run out together.
bool matchFrom(std::span<const PatternNode> pattern, std::span<const std::string> path,
               std::vector<int>& suffixes) {
    if (pattern.empty())
        return path.empty();
    const PatternNode& node = pattern.front();
    const std::size_t before = suffixes.size();
    if (!path.empty()) {
        int suffix = 1;
        if (matchNode(node, path.front(), suffix)) {
            if (node.suffix)
                suffixes.push_back(suffix);
            if (matchFrom(pattern.subspan(1), path.subspan(1), suffixes))
                return true;
            suffixes.resize(before);
        }
    }
    if (node.optional) {
        if (node.suffix)
            suffixes.push_back(1);
        if (matchFrom(pattern.subspan(1), path, suffixes))
            return true;
        suffixes.resize(before);
    }
    return false;
}

} // namespace

// Clears `suffixes` first, so one vector can be reused for every pattern tried.
bool matchHeader(std::span<const PatternNode> pattern, std::span<const std::string> path,
                 std::vector<int>& suffixes) {
    suffixes.clear();
    return matchFrom(pattern, path, suffixes);
}

// Compares without regard to case: "log" matches "LOGarithmic" through "LOG" and "logarithmic"
// through the long form, while "LOGA" matches neither.
bool matchesChoice(std::string_view word, std::string_view choice) {
    std::string shortForm;
    for (char c : choice) {
        if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c))
            shortForm += c;
    }
    const std::string typed = upper(word);
    return typed == shortForm || typed == upper(choice);
}

std::optional<Numeric> parseNumeric(std::string_view text, int& error) {
    text = trimmed(text);
    const std::string word = upper(text);
    const std::pair<std::string_view, Numeric::Kind> keywords[] = {
        {"MINimum", Numeric::Kind::Minimum},
        {"MAXimum", Numeric::Kind::Maximum},
        {"DEFault", Numeric::Kind::Default},
    };
    // The keywords are checked before any digits, so "min" or "MAXIMUM" give their kind with value
    // 0 and no unit.
    for (const auto& [keyword, kind] : keywords) {
        if (matchesChoice(word, keyword))
            return Numeric{kind, 0, Unit::None};
    }
    // The mantissa and exponent as IEEE 488.2 writes decimal numeric data.
    std::size_t i = 0;
    // This scan only measures how far the number reaches; from_chars reads it below.
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    bool digits = false;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
        ++i;
        digits = true;
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
            ++i;
            digits = true;
        }
    }
    // A digit must appear before or after the point, so ".5" and "5." pass but "-" or "." alone do
    // not.
    if (!digits) {
        // A word or a string where a number belongs is data of another type.
        error = !word.empty() && (word[0] == '"' || word[0] == '\'' || isMnemonicStart(word[0]))
                    ? DataTypeError
                    : NumericDataError;
        return std::nullopt;
    }
    // An exponent only when "E" is followed by a digit, so "1E" is not read as half a number.
    if (i < word.size() && word[i] == 'E') {
        // Spaces after "E" are allowed and removed below, so "1E 3" reads as 1000. A bare "1E"
        // leaves "E" as the suffix, which is then an InvalidSuffix.
        std::size_t j = i + 1;
        while (j < word.size() && word[j] == ' ')
            ++j;
        if (j < word.size() && (word[j] == '+' || word[j] == '-'))
            ++j;
        if (j < word.size() && std::isdigit(static_cast<unsigned char>(word[j]))) {
            while (j < word.size() && std::isdigit(static_cast<unsigned char>(word[j])))
                ++j;
            i = j;
        }
    }
    std::string mantissa = word.substr(0, i);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), ' '), mantissa.end());
    // The leading '+' is removed because from_chars does not accept it.
    if (!mantissa.empty() && mantissa.front() == '+')
        mantissa.erase(0, 1);
    double value = 0;
    const auto [end, ec] =
        std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
    // Overflow such as "1E999" fails from_chars and becomes a NumericDataError.
    if (ec != std::errc() || end != mantissa.data() + mantissa.size() || !std::isfinite(value)) {
        error = NumericDataError;
        return std::nullopt;
    }
    // The suffix is the upper-cased rest, trimmed, so "-20 dBFS" looks up "DBFS".
    const std::string_view suffix = trimmed(std::string_view(word).substr(i));
    if (suffix.empty())
        return Numeric{Numeric::Kind::Value, value, Unit::None};
    for (const SuffixRow& row : kSuffixes) {
        if (row.suffix == suffix) {
            value *= row.factor;
            return Numeric{Numeric::Kind::Value, value, row.unit};
        }
    }
    error = InvalidSuffix;
    return std::nullopt;
}

// "ON" and "OFF" must match whole words. A plain number is rounded, so 0.4 is false and 0.5 is
// true. A number with a suffix, or MIN/MAX/DEF, gives DataTypeError, and anything that is no
// number gives IllegalCharacterData.
std::optional<bool> parseBoolean(std::string_view text, int& error) {
    text = trimmed(text);
    const std::string word = upper(text);
    if (word == "ON")
        return true;
    if (word == "OFF")
        return false;
    int numberError = NoError;
    const auto number = parseNumeric(text, numberError);
    if (number && number->kind == Numeric::Kind::Value && number->unit == Unit::None)
        return std::lround(number->value) != 0;
    error = number ? DataTypeError : IllegalCharacterData;
    return std::nullopt;
}

std::optional<std::string> parseString(std::string_view text, int& error) {
    text = trimmed(text);
    // The text needs at least two characters and the same quote at both ends. Empty text is a
    // MissingParameter, and anything else that fails is a DataTypeError.
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') ||
        text.back() != text.front()) {
        error = text.empty() ? MissingParameter : DataTypeError;
        return std::nullopt;
    }
    const char quote = text.front();
    std::string result;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == quote) {
            // The i + 2 test keeps the closing quote from pairing with an inner one. "'it''s'"
            // gives it's, while "'a'b'" gives StringDataError.
            if (i + 2 < text.size() && text[i + 1] == quote) {
                result += quote;
                ++i;
                continue;
            }
            error = StringDataError;
            return std::nullopt;
        }
        result += text[i];
    }
    return result;
}

// Follows the same rules as a header mnemonic, including the 12-character limit, and returns the
// word upper-cased: "log" gives "LOG".
std::optional<std::string> parseCharacterData(std::string_view text, int& error) {
    text = trimmed(text);
    if (text.empty() || !isMnemonicStart(text.front()) ||
        !std::all_of(text.begin(), text.end(), isMnemonicChar) ||
        text.size() > kMaxMnemonicLength) {
        error = text.empty() ? MissingParameter : IllegalCharacterData;
        return std::nullopt;
    }
    return upper(text);
}

std::string formatNumber(double value) {
    // Writes the number with '.' as the decimal mark, whatever the locale-style separator
    // elsewhere.
    return FloatToGeneralText(value, '.');
}

// Inner double quotes are doubled so parseString reads the text back: a"b becomes "a""b".
std::string quotedString(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
}

} // namespace quelmar::scpi
