#include "synthesis/FrequencyCorrection.h"

#include "synthesis/Numbers.h"

#include <cmath>

namespace quelmar {

double CorrectionFactor(double value, CorrectionUnit unit) {
    return unit == CorrectionUnit::Percent ? 1.0 + value / 100.0 : std::exp2(value / 1200.0);
}

CorrectionReading ReadCorrectionFactor(std::string_view text, CorrectionUnit unit,
                                       char decimalSeparator) {
    using Kind = CorrectionReading::Kind;
    if (text.empty() || text == "-")
        return {Kind::KeepCurrent};
    const auto value = IntlStrToFloat(text, decimalSeparator);
    if (!value)
        return {Kind::Unreadable};
    const double factor = CorrectionFactor(*value, unit);
    if (!std::isfinite(factor) || factor <= 0.0)
        return {Kind::Unreadable};
    return {Kind::Factor, factor};
}

} // namespace quelmar
