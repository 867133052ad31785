#pragma once

#include "synthesis/RandomSource.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace quelmar {

// Crest-factor shaping: sign(x) × |x|^e. A larger exponent pushes most values towards 0 and
// leaves the peaks, so the ratio of peak to RMS grows.
inline double shapeNoise(double x, double exponent) {
    const double magnitude = std::pow(std::fabs(x), exponent);
    return x < 0.0 ? -magnitude : magnitude;
}

// White noise in [-1, 1), shaped.
inline double whiteNoise(RandomSource& random, double exponent) {
    return shapeNoise(2.0 * random.uniform() - 1.0, exponent);
}

// Pink noise as a Voss-style sum of 13 random rows, each held for a different number of
// samples. The rows are shared by both channels: in stereo both draw the rows due at the same
// frame, so the slowly changing rows (the low frequencies) are common to both channels.
class PinkRows {
public:
    static constexpr int kRowCount = 13;

    // The next value for the frame counter n (n >= 0), shaped with the channel's exponent.
    double next(std::int64_t n, RandomSource& random, double exponent) {
        rows_[0] = random.uniform();
        const auto position = static_cast<std::uint64_t>(n);
        for (int row = 1; row < kRowCount; ++row) {
            if ((position & kSchedule[row].mask) == kSchedule[row].offset)
                rows_[row] = random.uniform();
        }
        double sum = 0.0;
        for (double value : rows_)
            sum += value;
        return shapeNoise(sum / 6.5 - 1.0, exponent);
    }

    // Before a signal: rows 0 to 11 start from 0; the slowest row keeps its last value.
    void clearForNewSignal() {
        for (int row = 0; row < kRowCount - 1; ++row)
            rows_[row] = 0.0;
    }

    const std::array<double, kRowCount>& rows() const { return rows_; }

private:
    // Row k takes a new value when n mod (mask + 1) equals offset. Rows 8 and 9 both change
    // every 256 samples, at different offsets.
    struct Due {
        std::uint64_t mask;
        std::uint64_t offset;
    };
    static constexpr std::array<Due, kRowCount> kSchedule{{
        {0, 0}, // row 0: every call (handled above)
        {1, 1},
        {3, 2},
        {7, 4},
        {15, 14},
        {31, 15},
        {63, 31},
        {127, 64},
        {255, 129},
        {255, 238},
        {511, 474},
        {1023, 875},
        {2047, 1875},
    }};

    std::array<double, kRowCount> rows_{};
};

// One bit of a maximum-length sequence from the register R with top bit T = 2^(L-1): the
// feedback is the exclusive or of the two lowest bits, the recurrence of x^L + x + 1.
inline int mlsNextBit(std::uint32_t& reg, std::uint32_t topBit) {
    const std::uint32_t bit = reg & 1u;
    reg >>= 1;
    const std::uint32_t feedback = (bit + (reg & 1u)) & 1u;
    reg += feedback * topBit;
    return static_cast<int>(bit);
}

} // namespace quelmar
