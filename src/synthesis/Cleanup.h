#pragma once
// The clean-up an edit's text gets when the user leaves the edit: read it (or fall back to the
// edit's standard value), keep it inside the edit's bounds, round it to the edit's decimals and
// write it back in the general text form.

#include <string>
#include <string_view>

namespace quelmar {

/// The cleaned value of an edit's text:
/// 1. read with IntlStrToFloat; an unreadable text counts as `standard`;
/// 2. limited to `maximum`, then to `minimum`, so the lower bound wins when the bounds cross;
/// 3. rounded to `decimals` decimals, ties to even. A value too large for a 64-bit count at
///    that scale (beyond about 9.2e18 / 10^decimals) is left as it is: a double that large has
///    no fraction left to round, and the 64-bit round would only saturate.
double CleanupValue(std::string_view input, double minimum, double maximum, int decimals,
                    double standard, char decimalSeparator);

/// The cleaned value as the edit shows it: CleanupValue in the general text form.
std::string Cleanup(std::string_view input, double minimum, double maximum, int decimals,
                    double standard, char decimalSeparator);

} // namespace quelmar
