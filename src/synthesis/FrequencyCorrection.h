#pragma once
// The correction factor c that every generated frequency is multiplied by, so a sound card whose
// clock runs slightly fast or slow can be compensated. The user gives it in percent or in cent.

#include <string_view>

namespace quelmar {

enum class CorrectionUnit { Percent, Cent };

/// c for a correction value: 1 + value / 100 in percent, 2^(value / 1200) in cent.
double CorrectionFactor(double value, CorrectionUnit unit);

/// What a correction text, read while the user types it, means for c.
struct CorrectionReading {
    enum class Kind {
        KeepCurrent, ///< "" or a lone "-": the user is still typing; c keeps its value.
        Unreadable,  ///< not a number, or no usable factor: the text goes back to "0".
        Factor,      ///< `factor` is the new c.
    };
    Kind kind;
    double factor = 1.0;
};

/// Reads a correction text. A value whose factor is not a positive finite number (-100 % or
/// less, or cents beyond what a double holds) would make every frequency zero, negative or
/// infinite, so it counts as unreadable like a text that is not a number.
CorrectionReading ReadCorrectionFactor(std::string_view text, CorrectionUnit unit,
                                       char decimalSeparator);

} // namespace quelmar
