#pragma once
// The script language's text rules, shared by the interpreter and the script check so that the
// two can never read a line differently: how a file's text falls into lines, how a line falls
// into command, argument and rest, and how the numbers of play and delay are read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar {

/// One script line divided at its blanks (U+0020 only; a tab is an ordinary character).
struct ScriptLine {
    std::string command;  // before the first blank (the whole line without one), in lower case
    std::string argument; // between the first and the second blank, or all after the first
    std::string rest;     // all after the second blank as written, one trailing blank removed
    bool operator==(const ScriptLine&) const = default;
};

/// Splits a line. Two blanks in a row make an empty word; argument and rest keep their case.
/// Only ASCII letters of the command are lowered: every command of the language is ASCII.
ScriptLine splitScriptLine(std::string_view line);

/// The lines of a script file's text. A line ends at LF, CR LF or a lone CR; a last line
/// without an ending still counts, and an ending at the very end makes no extra empty line.
std::vector<std::string> splitScriptText(std::string_view text);

enum class ScriptCommand { Play, Pause, Delay, Repeat, Rem, End, Invalid };

/// The command a lower-case command word names; every other word (the empty one included) is
/// Invalid.
ScriptCommand scriptCommandOf(std::string_view command);

/// The memory number of play: a whole number, 1 to 4.
struct MemoryNumberReading {
    enum class Problem { None, NotWholeNumber, OutOfRange };
    Problem problem = Problem::None;
    int number = 0; // valid when problem is None
};
MemoryNumberReading readScriptMemoryNumber(std::string_view argument);

/// The seconds of delay, a decimal number with comma or point; nullopt when it is none.
std::optional<double> readScriptDelaySeconds(std::string_view argument);

/// The 100 ms steps a delay waits: the smallest whole n with n >= 1 and n >= 10 * seconds. A
/// tenth that the binary number misses by a rounding error (0.3 s is 3.0000000000000004 steps)
/// counts as that tenth, so "delay 0,3" waits three steps, not four. Saturates for huge values.
std::int64_t scriptDelaySteps(double seconds);

} // namespace quelmar
