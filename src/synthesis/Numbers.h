#pragma once
// Number conversion shared by every part of the program: rounding, reading numbers typed into
// edits, and writing numbers back into edits. Locale-dependent steps take the user's decimal
// separator as an argument, so this stays free of any locale machinery.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar {

/// Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as a signed
/// 64-bit integer: the form for frame counts and the clean-up of edits. Values beyond the range
/// saturate at its limits instead of wrapping; NaN has no nearest integer and gives 0.
inline std::int64_t Round64(double x) {
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (std::isnan(x))
        return 0;
    if (x <= -twoToThe63)
        return std::numeric_limits<std::int64_t>::min();
    if (x >= twoToThe63)
        return std::numeric_limits<std::int64_t>::max();
    // llrint rounds in the current mode, which this program never leaves (to nearest, ties to
    // even), and compiles to one conversion instruction, so it is cheap enough per sample.
    return std::llrint(x);
}

/// Round as a signed 32-bit integer, saturating like Round64: a count that does not fit must
/// not come back as a negative number.
inline std::int32_t Round(double x) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(Round64(x), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

/// Reads a number typed by the user. Both "," and "." (and the user's own separator) count as
/// the decimal mark, whatever the locale, so "1,5" and "1.5" both read 1.5. Accepted: optional
/// blanks around, an optional sign, digits with at most one decimal mark, an optional exponent
/// ("1E5", "2,5e-3"). Anything else fails with std::nullopt: the empty text, letters, two marks
/// ("1.000,5"), infinities, NaN, and values too large for a double. A value too small for a
/// double reads as zero.
std::optional<double> IntlStrToFloat(std::string_view text, char decimalSeparator);

/// The general text form of a number, the one written back into edits: rounded to 15
/// significant digits, trailing zeros and a needless decimal mark removed. Fixed notation while
/// the value lies between 0.0001 and 10^15 (exclusive); outside that, scientific notation with
/// a mantissa in the same short form, "E", a "-" only for negative exponents and no leading
/// zeros: 1000 -> "1000", 0.1 -> "0.1", 0.00001 -> "1E-5", 1e15 -> "1E15", 1e-98 -> "1E-98".
/// Zero is "0" (also negative zero); infinities and NaN read "INF", "-INF", "NAN".
std::string FloatToGeneralText(double value, char decimalSeparator);

} // namespace quelmar
