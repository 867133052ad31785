#include "synthesis/NoiseGenerators.h"

#include <cmath>

namespace quelmar {

namespace {

// Row k (1 .. 12) takes a new value when n mod period equals offset. Rows 8 and 9 both change
// every 256 samples, at different offsets.
struct RowSchedule {
    std::uint64_t period;
    std::uint64_t offset;
};
constexpr RowSchedule kSchedule[PinkRows::kRowCount] = {
    {1, 0}, // row 0: every call, drawn apart
    {2, 1},    {4, 2},     {8, 4},     {16, 14},   {32, 15},    {64, 31},
    {128, 64}, {256, 129}, {256, 238}, {512, 474}, {1024, 875}, {2048, 1875},
};

} // namespace

const std::array<std::uint16_t, 2048> PinkRows::kDueRows = [] {
    std::array<std::uint16_t, 2048> due{};
    for (std::uint64_t n = 0; n < due.size(); ++n) {
        for (int row = 1; row < kRowCount; ++row) {
            if (n % kSchedule[row].period == kSchedule[row].offset)
                due[n] |= static_cast<std::uint16_t>(1u << row);
        }
    }
    return due;
}();

PinkRows::PinkRows() {
    updateTailSums(kRowCount - 1);
}

const std::array<double, NoiseShaper::kNodeCount> NoiseShaper::kNodeReciprocals = [] {
    std::array<double, kNodeCount> reciprocals{};
    for (int node = 0; node < kNodeCount; ++node)
        reciprocals[node] = 1.0 / nodeValue(node);
    return reciprocals;
}();

NoiseShaper::NoiseShaper() {
    rebuild(0.0);
}

void NoiseShaper::rebuild(double exponent) {
    exponent_ = exponent;
    // Beyond 2 the binomial coefficients grow and the series would need more terms.
    fast_ = exponent > 0.0 && exponent <= 2.0;
    if (!fast_)
        return;
    // Binomial coefficients C(e, i) of (1 + t)^e.
    coefficients_[0] = 1.0;
    for (int i = 1; i <= kSeriesDegree; ++i)
        coefficients_[i] = coefficients_[i - 1] * (exponent - (i - 1)) / i;
    for (int k = 0; k < kExponentBias; ++k)
        scalePowers_[k] = std::pow(std::ldexp(1.0, -k), exponent);
    for (int node = 0; node < kNodeCount; ++node)
        nodePowers_[node] = std::pow(nodeValue(node), exponent);
}

} // namespace quelmar
