#include "synthesis/Cleanup.h"

#include "synthesis/Numbers.h"

#include <cmath>

namespace quelmar {

double CleanupValue(std::string_view input, double minimum, double maximum, int decimals,
                    double standard, char decimalSeparator) {
    double value = IntlStrToFloat(input, decimalSeparator).value_or(standard);
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;

    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (std::fabs(scaled) < twoToThe63)
        value = static_cast<double>(Round64(scaled)) / scale;
    return value;
}

std::string Cleanup(std::string_view input, double minimum, double maximum, int decimals,
                    double standard, char decimalSeparator) {
    return FloatToGeneralText(
        CleanupValue(input, minimum, maximum, decimals, standard, decimalSeparator),
        decimalSeparator);
}

} // namespace quelmar
