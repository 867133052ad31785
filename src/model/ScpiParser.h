#pragma once
// The grammar of remote-control lines as bench instruments speak it (IEEE 488.2 and SCPI):
// a line holds program message units separated by ";", each a header and its parameters. The
// header is a common command ("*IDN?") or a path of mnemonics (":SOURce1:FREQuency"), each in
// its short or long form without regard to case; a unit after ";" that does not start with ":"
// continues the previous unit's path. Parameters are numbers with an optional suffix ("1kHz",
// "-20 dBFS", "MIN"), character data ("LOG"), quoted strings ("'fInitLeft'"), separated by ",".
//
// Plain C++ and free of any framework, so it can be tested by tables and fuzzed on its own. What
// the headers mean is the instrument's (model/ScpiInstrument.h); errors are the standard
// numbered ones, kept in a bounded queue.

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::scpi {

// The standard error numbers used here.
enum Error : int {
    NoError = 0,
    CommandError = -100,
    InvalidCharacter = -101,
    SyntaxError = -102,
    DataTypeError = -104,
    ParameterNotAllowed = -108,
    MissingParameter = -109,
    ProgramMnemonicTooLong = -112,
    UndefinedHeader = -113,
    HeaderSuffixOutOfRange = -114,
    NumericDataError = -120,
    InvalidSuffix = -131,
    SuffixNotAllowed = -138,
    IllegalCharacterData = -141,
    StringDataError = -150,
    ExecutionError = -200,
    SettingsConflict = -221,
    DataOutOfRange = -222,
    IllegalParameterValue = -224,
    SystemError = -310,
    QueueOverflow = -350,
    InputBufferOverrun = -363,
    QueryInterrupted = -410,
    QueryUnterminated = -420,
};
// The standard text of an error number ("Undefined header"); "Unknown error" for others.
std::string_view errorText(int code);

// The error queue: first in, first out, at most kCapacity entries. When it is full, the newest
// entry gives way to "-350,Queue overflow" and further errors are lost until it is read.
class ErrorQueue {
public:
    static constexpr std::size_t kCapacity = 32;
    // `detail` follows the standard text after "; " (what was refused and why).
    void push(int code, std::string_view detail = {});
    // The oldest entry as SYSTem:ERRor? answers it: 0,"No error" when empty.
    std::string pop();
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        int code;
        std::string text;
    };
    std::deque<Entry> entries_;
};

// One program message unit as read from the line.
struct ProgramUnit {
    bool common = false; // "*IDN?": `path` holds the one mnemonic without the star
    bool query = false;
    // The mnemonics of the header as typed (case kept). A header that does not start with ":"
    // continues the path of the unit before it (model/ScpiInstrument.h resolves that).
    std::vector<std::string> path;
    bool absolute = false;
    std::vector<std::string> parameters; // each trimmed, as typed
    int error = NoError;                 // a syntax error found while reading the unit
    std::string detail;
};

// Splits a line (without its line feed) into its units.
std::vector<ProgramUnit> splitLine(std::string_view line);

// --- headers ----------------------------------------------------------------------------------

// A header pattern as instrument manuals write it: "SOURce#:FREQuency:STARt", short form in
// capitals, "#" a numeric suffix (1 when absent), "[...]" an optional node.
struct PatternNode {
    std::string shortForm; // upper case
    std::string longForm;  // upper case
    bool optional = false;
    bool suffix = false;
};
std::vector<PatternNode> parsePattern(std::string_view pattern);

// Whether `path` is the pattern's header; the suffixes of its "#" nodes, in order, go to
// `suffixes` (1 where none was typed). A suffix typed on a node that takes none does not match.
bool matchHeader(std::span<const PatternNode> pattern, std::span<const std::string> path,
                 std::vector<int>& suffixes);

// --- parameters -------------------------------------------------------------------------------

enum class Unit { None, Hertz, Volt, DbFs, DbU, DbV, Second, Degree, Percent };

struct Numeric {
    enum class Kind { Value, Minimum, Maximum, Default };
    Kind kind = Kind::Value;
    double value = 0;
    Unit unit = Unit::None; // the suffix's unit, its multiplier already applied
};

// A decimal number with an optional suffix, or MINimum, MAXimum, DEFault. On failure the error
// number (-120 for a malformed number, -131 for an unknown suffix, -104 for other data) goes
// to `error`.
std::optional<Numeric> parseNumeric(std::string_view text, int& error);
// ON, OFF, or a number (non-zero is ON).
std::optional<bool> parseBoolean(std::string_view text, int& error);
// A quoted string, either quote, a doubled quote standing for one.
std::optional<std::string> parseString(std::string_view text, int& error);
// Character data: a mnemonic, upper-cased.
std::optional<std::string> parseCharacterData(std::string_view text, int& error);
// Whether `word` (upper case) is the short or the long form of "SHORtlong"-style `choice`.
bool matchesChoice(std::string_view word, std::string_view choice);

// A number as queries answer it: the shortest form of up to 15 significant digits, "." marked.
std::string formatNumber(double value);
// A string quoted for a response, inner quotes doubled.
std::string quotedString(std::string_view text);

} // namespace quelmar::scpi
