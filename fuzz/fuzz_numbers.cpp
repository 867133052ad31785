// Numbers as users type them: the tolerant reading, the text form written back into an edit and
// the clean-up when an edit is left. Whatever the text and the edit's bounds, nothing faults, a
// text the program writes back can be read again to the value it stands for, and leaving an
// edit a second time changes nothing more.
#include "FuzzCheck.h"
#include "synthesis/Cleanup.h"
#include "synthesis/Numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using namespace quelmar;

namespace {

// The text form keeps 15 significant digits; reading it back lands within that precision (or,
// among the subnormal numbers, within their own spacing).
bool closeEnough(double written, double read) {
    return std::fabs(written - read) <= std::fabs(written) * 1e-14 + 1e-320;
}

void checkReadBack(double value, char separator) {
    const std::string text = FloatToGeneralText(value, separator);
    const std::optional<double> again = IntlStrToFloat(text, separator);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(closeEnough(value, *again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const char separator = input.ConsumeBool() ? ',' : '.';
    const int decimals = input.ConsumeIntegralInRange(0, 15);
    const double minimum = input.ConsumeFloatingPoint<double>();
    const double maximum = input.ConsumeFloatingPoint<double>();
    const double standard = input.ConsumeFloatingPointInRange(
        minimum < maximum ? minimum : maximum, minimum < maximum ? maximum : minimum);
    const std::string text = input.ConsumeRemainingBytesAsString();

    if (const std::optional<double> value = IntlStrToFloat(text, separator)) {
        FUZZ_CHECK(std::isfinite(*value));
        checkReadBack(*value, separator);
    }

    const double cleaned = CleanupValue(text, minimum, maximum, decimals, standard, separator);
    FUZZ_CHECK(std::isfinite(cleaned));
    const std::string shown = Cleanup(text, minimum, maximum, decimals, standard, separator);
    FUZZ_CHECK(shown == FloatToGeneralText(cleaned, separator));
    checkReadBack(cleaned, separator);
    // Leaving the edit again keeps its text.
    FUZZ_CHECK(Cleanup(shown, minimum, maximum, decimals, standard, separator) == shown);
    return 0;
}
