/*
 * Implements the script text rules as free functions with no shared state. They split text into
 * lines and a line into words, map a command word to its enum, read play's memory number and
 * delay's seconds, and turn seconds into 100 ms steps.
 */
#include "synthesis/ScriptLine.h"

#include "synthesis/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quelmar {

ScriptLine splitScriptLine(std::string_view line) {
    ScriptLine split;
    // For example, "PLAY 2 x y" gives command "play", argument "2" and rest "x y". For "a b c"
    // followed by two blanks, rest is "c" followed by one blank, as only one trailing blank is
    // removed.
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) {
        split.command = line;
    } else {
        split.command = line.substr(0, first);
        const std::string_view afterFirst = line.substr(first + 1);
        const std::size_t second = afterFirst.find(' ');
        if (second == std::string_view::npos) {
            split.argument = afterFirst;
        } else {
            split.argument = afterFirst.substr(0, second);
            std::string_view rest = afterFirst.substr(second + 1);
            if (!rest.empty() && rest.back() == ' ')
                rest.remove_suffix(1);
            split.rest = rest;
        }
    }
    // Lowered only after splitting, so argument and rest keep their case.
    for (char& c : split.command) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return split;
}

std::vector<std::string> splitScriptText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n' && text[at] != '\r')
            continue;
        lines.emplace_back(text.substr(start, at - start));
        // A CR directly followed by LF is one ending. For example, "a", CR, LF, LF, "b" gives "a",
        // "" and "b".
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    // Text ending in a line ending leaves start at the end, so no empty line is added; empty text
    // gives no lines at all.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

ScriptCommand scriptCommandOf(std::string_view command) {
    struct Word {
        std::string_view text;
        ScriptCommand command;
    };
    static constexpr Word Words[] = {
        {"play", ScriptCommand::Play},   {"pause", ScriptCommand::Pause},
        {"delay", ScriptCommand::Delay}, {"repeat", ScriptCommand::Repeat},
        {"rem", ScriptCommand::Rem},     {"end", ScriptCommand::End},
    };
    for (const Word& word : Words) {
        if (word.text == command)
            return word.command;
    }
    return ScriptCommand::Invalid;
}

MemoryNumberReading readScriptMemoryNumber(std::string_view argument) {
    using Problem = MemoryNumberReading::Problem;
    MemoryNumberReading reading;
    std::string_view digits = argument;
    bool negative = false;
    // A lone sign leaves no digits and is NotWholeNumber, while "+3" reads as 3.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        reading.problem = Problem::NotWholeNumber;
        return reading;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Too many digits for any integer: still a whole number, only far outside the memories.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        reading.problem = Problem::OutOfRange;
        return reading;
    }
    if (negative)
        value = -value;
    // "-3" and "0" are whole numbers outside 1 to 4, so they are OutOfRange rather than
    // NotWholeNumber.
    if (value < 1 || value > 4) {
        reading.problem = Problem::OutOfRange;
        return reading;
    }
    reading.number = int(value);
    return reading;
}

std::optional<double> readScriptDelaySeconds(std::string_view argument) {
    // Comma and point are both the decimal mark; the user's own separator is one of them.
    return IntlStrToFloat(argument, '.');
}

std::int64_t scriptDelaySteps(double seconds) {
    constexpr double tolerance = 1e-9;
    // For 0.3 s, 3.0000000000000004 minus the tolerance rounds up to 3, while 0.31 s gives 3.1 and
    // rounds up to 4.
    const double tenths = std::ceil(seconds * 10.0 - tolerance);
    // NaN, zero and negative seconds fail this test and wait the minimum of one step.
    if (!(tenths >= 1.0))
        return 1;
    // Infinity and huge values are caught before the conversion, which could not hold them.
    if (tenths >= double(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(tenths);
}

} // namespace quelmar
