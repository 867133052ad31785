// The script language's text rules: line splitting, the lines of a file, the command words and
// the numbers of play and delay.
#include "synthesis/ScriptLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace quelmar;

namespace {

// The expected ScriptLine holds command, argument and rest. Only the space character separates
// words, and only the first two blanks split, so the rest keeps later blanks except for one
// trailing blank.
TEST(ScriptLineSplit, DividesAtBlanksOnly) {
    struct Case {
        const char* line;
        ScriptLine expected;
    };
    const Case cases[] = {
        {"play 1 C:\\Presets\\Set A.qlm", {"play", "1", "C:\\Presets\\Set A.qlm"}},
        {"delay 2,5", {"delay", "2,5", ""}},
        {"end", {"end", "", ""}},
        {"", {"", "", ""}},
        // The command is lowered, argument and rest keep their case.
        {"PLAY 3 /Mess/Pegel.QLM", {"play", "3", "/Mess/Pegel.QLM"}},
        {"Pause", {"pause", "", ""}},
        {"pause Check the level", {"pause", "Check", "the level"}},
        // No second blank: the argument is everything after the first.
        {"pause Hello", {"pause", "Hello", ""}},
        // Two blanks in a row make an empty word.
        {"play  1 x", {"play", "", "1 x"}},
        {"play 1  x", {"play", "1", " x"}},
        // One trailing blank of the rest goes, a second one stays.
        {"pause a b ", {"pause", "a", "b"}},
        {"pause a b  ", {"pause", "a", "b "}},
        // A trailing blank right after the argument leaves an empty rest.
        {"play 2 ", {"play", "2", ""}},
        {"end ", {"end", "", ""}},
        // A tab is an ordinary character.
        {"play\t1 x.qlm", {"play\t1", "x.qlm", ""}},
        {"delay\t1", {"delay\t1", "", ""}},
        // Blanks inside the rest are kept, also many of them.
        {"play 1 a  b   c.qlm", {"play", "1", "a  b   c.qlm"}},
        {" play 1 x", {"", "play", "1 x"}},
        // Bytes beyond ASCII (a Windows-1252 or UTF-8 path) pass through unchanged.
        {"PLAY 1 /m\xC3\xA4ssung.qlm", {"play", "1", "/m\xC3\xA4ssung.qlm"}},
        {"\xC3\x84ND", {"\xC3\x84nd", "", ""}},
    };
    // Quoting the line in the failure message makes leading and trailing blanks visible.
    for (const Case& c : cases) {
        EXPECT_EQ(splitScriptLine(c.line), c.expected) << '"' << c.line << '"';
    }
}

// Forty extra words after the argument must all land in the rest unchanged, however many there
// are.
TEST(ScriptLineSplit, MoreWordsThanABufferHoldsStayInTheRest) {
    std::string line = "pause a";
    std::string rest;
    for (int i = 0; i < 40; ++i)
        rest += (i ? " w" : "w") + std::to_string(i);
    line += " " + rest;
    EXPECT_EQ(splitScriptLine(line), (ScriptLine{"pause", "a", rest}));
}

// A line ends at LF, CR LF or a lone CR. A final terminator does not start an empty last line, but
// an empty line between others stays as an empty string, so "a\n\r\nb" gives a, "", b.
TEST(ScriptText, LinesEndAtLfCrLfOrCr) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"end", {"end"}},
        {"end\n", {"end"}},
        {"play 1 a.qlm\r\nend\r\n", {"play 1 a.qlm", "end"}},
        {"rem\rend", {"rem", "end"}},
        {"rem\n\nend\n", {"rem", "", "end"}},
        {"rem\r\n\r\n", {"rem", ""}},
        {"\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitScriptText(c.text), c.lines) << '"' << c.text << '"';
    }
}

// Matching is exact and case-sensitive: an upper-case word, a longer word, a word joined by a tab
// and the empty word are all Invalid.
TEST(ScriptCommands, OnlyTheSixLowerCaseWordsAreCommands) {
    struct Case {
        const char* word;
        ScriptCommand command;
    };
    const Case cases[] = {
        {"play", ScriptCommand::Play},     {"pause", ScriptCommand::Pause},
        {"delay", ScriptCommand::Delay},   {"repeat", ScriptCommand::Repeat},
        {"rem", ScriptCommand::Rem},       {"end", ScriptCommand::End},
        {"", ScriptCommand::Invalid},      {"PLAY", ScriptCommand::Invalid},
        {"plays", ScriptCommand::Invalid}, {"play\t1", ScriptCommand::Invalid},
        {"#", ScriptCommand::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scriptCommandOf(c.word), c.command) << '"' << c.word << '"';
    }
}

// A sign and leading zeros are accepted. Anything other than digits after an optional sign is
// NotWholeNumber. A whole number outside 1 to 4 is OutOfRange, even one too long for any integer
// type.
TEST(ScriptNumbers, MemoryNumberIsAWholeNumberFromOneToFour) {
    using Problem = MemoryNumberReading::Problem;
    struct Case {
        const char* argument;
        Problem problem;
        int number;
    };
    const Case cases[] = {
        {"1", Problem::None, 1},
        {"4", Problem::None, 4},
        {"+2", Problem::None, 2},
        {"03", Problem::None, 3},
        {"0", Problem::OutOfRange, 0},
        {"5", Problem::OutOfRange, 0},
        {"-1", Problem::OutOfRange, 0},
        {"99999999999999999999999", Problem::OutOfRange, 0},
        {"", Problem::NotWholeNumber, 0},
        {"1.0", Problem::NotWholeNumber, 0},
        {"2,5", Problem::NotWholeNumber, 0},
        {"x", Problem::NotWholeNumber, 0},
        {"1x", Problem::NotWholeNumber, 0},
        {"-", Problem::NotWholeNumber, 0},
        {"1e0", Problem::NotWholeNumber, 0},
        {"\t1", Problem::NotWholeNumber, 0},
    };
    for (const Case& c : cases) {
        const MemoryNumberReading reading = readScriptMemoryNumber(c.argument);
        EXPECT_EQ(reading.problem, c.problem) << '"' << c.argument << '"';
        // number is compared only for good readings; for the problem cases its value is not
        // checked.
        if (c.problem == Problem::None) {
            EXPECT_EQ(reading.number, c.number) << '"' << c.argument << '"';
        }
    }
}

// The argument is seconds with a dot or a comma as the decimal mark, rounded up to whole tenths
// with at least one step. So 0.11 s gives 2 steps, 0.05 s gives 1, and zero or anything below it
// gives 1.
TEST(ScriptNumbers, DelayWaitsWholeStepsOfATenth) {
    struct Case {
        const char* argument;
        std::int64_t steps; // 0: not a number
    };
    const Case cases[] = {
        {"2,5", 25}, {"2.5", 25}, {"0", 1},       {"0.05", 1}, {"0,05", 1}, {"-3", 1},
        {"0.3", 3},  {"0,7", 7},  {"1", 10},      {"10", 100}, {"0.11", 2}, {"1e1", 100},
        {"", 0},     {"x", 0},    {"1.000,5", 0}, {"inf", 0},  {"nan", 0},  {"2s", 0},
    };
    for (const Case& c : cases) {
        const auto seconds = readScriptDelaySeconds(c.argument);
        if (c.steps == 0) {
            EXPECT_FALSE(seconds.has_value()) << '"' << c.argument << '"';
            continue;
        }
        ASSERT_TRUE(seconds.has_value()) << '"' << c.argument << '"';
        EXPECT_EQ(scriptDelaySteps(*seconds), c.steps) << '"' << c.argument << '"';
    }
    // A huge delay saturates at the largest int64 instead of overflowing, and a huge negative one
    // still waits the one-step minimum.
    EXPECT_EQ(scriptDelaySteps(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(scriptDelaySteps(-1e300), 1);
}

} // namespace
