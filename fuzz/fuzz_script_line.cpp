// Script files as any editor may leave them: the text falls into lines and each line into
// command, argument and rest without a fault and without losing or inventing a character, and
// the numbers of play and delay are read into their ranges.
#include "FuzzCheck.h"
#include "synthesis/ScriptLine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace quelmar;

namespace {

// The text with every line ending written as LF and a last ending dropped: what the lines,
// joined with LF, must give back.
std::string joinedForm(std::string_view text) {
    std::string joined;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') {
            joined += '\n';
            if (at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
        } else {
            joined += text[at];
        }
    }
    if (!joined.empty() && joined.back() == '\n')
        joined.pop_back();
    return joined;
}

void checkLine(const std::string& line) {
    const ScriptLine split = splitScriptLine(line);
    FUZZ_CHECK(split.command.find(' ') == std::string::npos);
    FUZZ_CHECK(split.argument.find(' ') == std::string::npos);
    for (const char c : split.command)
        FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
    // Every character is in one of the parts, apart from the two blanks between them and one
    // blank at the end of the rest.
    std::size_t accounted = split.command.size();
    const std::size_t blanks = line.find(' ') == std::string::npos ? 0 : 1;
    accounted += blanks + split.argument.size();
    if (blanks && line.find(' ', line.find(' ') + 1) != std::string::npos) {
        accounted += 1 + split.rest.size();
        if (accounted + 1 == line.size())
            FUZZ_CHECK(line.back() == ' ');
        else
            FUZZ_CHECK(accounted == line.size());
    } else {
        FUZZ_CHECK(split.rest.empty());
        FUZZ_CHECK(accounted == line.size());
    }

    (void)scriptCommandOf(split.command);
    const MemoryNumberReading memory = readScriptMemoryNumber(split.argument);
    if (memory.problem == MemoryNumberReading::Problem::None)
        FUZZ_CHECK(memory.number >= 1 && memory.number <= 4);
    if (const std::optional<double> seconds = readScriptDelaySeconds(split.argument)) {
        FUZZ_CHECK(std::isfinite(*seconds));
        const std::int64_t steps = scriptDelaySteps(*seconds);
        FUZZ_CHECK(steps >= 1);
        // Never shorter than asked, beyond the tolerance for a tenth missed by rounding.
        if (*seconds * 10.0 < 9e18)
            FUZZ_CHECK(double(steps) >= *seconds * 10.0 - 1e-6);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = splitScriptText(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find_first_of("\r\n") == std::string::npos);
        if (i > 0)
            joined += '\n';
        joined += lines[i];
        checkLine(lines[i]);
    }
    FUZZ_CHECK(joined == joinedForm(text));
    return 0;
}
