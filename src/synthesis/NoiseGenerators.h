#pragma once

#include "synthesis/RandomSource.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace quelmar {

// Crest-factor shaping: sign(x) × |x|^e. A larger exponent pushes most values towards 0 and
// leaves the peaks, so the ratio of peak to RMS grows.
inline double shapeNoise(double x, double exponent) {
    const double magnitude = std::pow(std::fabs(x), exponent);
    return x < 0.0 ? -magnitude : magnitude;
}

// The same shaping for one fixed exponent, about twice as fast as the library's power function
// for the exponents of pink noise (0 < e <= 2) and within a few units in the last place of it,
// so that a rounded sample differs from the plain formula only where that lies within a hair
// of a rounding tie. For |x| = m × 2^-k with m in [1, 2): |x|^e = (2^-k)^e × c^e × (1 + t)^e,
// where c is the nearest lower of 1024 nodes in [1, 2) and t = (m - c) / c < 2^-10. The first
// two factors come from tables built with the library's power function; the last is its
// binomial series to t^4, whose next term is below 2^-55 for these exponents. Other exponents and
// subnormal inputs use std::pow.
class NoiseShaper {
public:
    NoiseShaper();

    // Rebuilds the tables when the exponent changed (a few microseconds).
    void setExponent(double exponent) {
        if (exponent != exponent_)
            rebuild(exponent);
    }
    double exponent() const { return exponent_; }

    // The exponent 1 leaves every value as it is: |x|^1 is |x| exactly, in the library's power
    // function too.
    bool identity() const { return exponent_ == 1.0; }

    [[gnu::always_inline]] double shape(double x) const {
        if (identity())
            return x;
        if (!fast_ || !takesFastPath(x))
            return shapeNoise(x, exponent_);
        return shapeFast(x);
    }

    // Whether the tables serve this exponent at all, and this value (not 0, not subnormal, not
    // above 1 in magnitude).
    bool hasTables() const { return fast_; }
    [[gnu::always_inline]] static bool takesFastPath(double x) {
        const auto biased = (std::bit_cast<std::uint64_t>(x) & ~kSignBit) >> 52;
        // One unsigned comparison rules out 0, subnormals and magnitudes above 1.
        return biased - 1 < std::uint64_t{kExponentBias};
    }

    // shape(x) for a value that takes the fast path, in straight-line code that a loop over a
    // block vectorises. Any other value gives some finite number and touches no memory outside
    // the tables, so a block can be shaped whole and its few other values mended afterwards.
    [[gnu::always_inline]] double shapeFast(double x) const {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const auto magnitudeBits = bits & ~kSignBit;
        const auto biased = static_cast<std::int64_t>(magnitudeBits >> 52);
        std::int64_t k = kExponentBias - biased;
        k = k < 0 ? 0 : k;
        k = k > kExponentBias - 1 ? kExponentBias - 1 : k;
        const auto node =
            static_cast<std::int64_t>((magnitudeBits >> (52 - kNodeBits)) & (kNodeCount - 1));
        const double m = std::bit_cast<double>((magnitudeBits & kMantissaMask) | kOneBits);
        const double c = std::bit_cast<double>((magnitudeBits & kNodeMask) | kOneBits);
        const double t = (m - c) * kNodeReciprocals[node];
        double series = coefficients_[kSeriesDegree];
        for (int i = kSeriesDegree - 1; i >= 1; --i)
            series = coefficients_[i] + t * series;
        const double power = scalePowers_[k] * nodePowers_[node] * (1.0 + t * series);
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(power) | (bits & kSignBit));
    }

private:
    static constexpr int kExponentBias = 1023;
    static constexpr int kNodeBits = 10;
    static constexpr int kNodeCount = 1 << kNodeBits;
    static constexpr int kSeriesDegree = 4;
    static constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;
    static constexpr std::uint64_t kOneBits = std::uint64_t{kExponentBias} << 52;
    static constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
    // The top kNodeBits of the mantissa: m with them alone is the node c.
    static constexpr std::uint64_t kNodeMask = kMantissaMask & ~(kMantissaMask >> kNodeBits);
    static constexpr double nodeValue(int node) { return 1.0 + node / double{kNodeCount}; }
    static const std::array<double, kNodeCount> kNodeReciprocals;

    void rebuild(double exponent);

    double exponent_;
    bool fast_ = false;
    std::array<double, kSeriesDegree + 1> coefficients_{};
    std::array<double, kExponentBias> scalePowers_{}; // (2^-k)^e for k = 0 .. 1022
    std::array<double, kNodeCount> nodePowers_{};     // c^e
};

// White noise in [-1, 1), before shaping.
inline double whiteNoise(RandomSource& random) {
    return 2.0 * random.uniform() - 1.0;
}

// Pink noise as a Voss-style sum of 13 random rows, each held for a different number of
// samples. The rows are shared by both channels: in stereo both draw the rows due at the same
// frame, so the slowly changing rows (the low frequencies) are common to both channels.
class PinkRows {
public:
    static constexpr int kRowCount = 13;

    PinkRows();

    // The sum of the rows after those due at frame n (n >= 0) have taken new values.
    double nextSum(std::int64_t n, RandomSource& random) {
        rows_[0] = random.uniform();
        // Every row's period divides 2048, so n mod 2048 tells which rows are due, in row
        // order; most frames draw none or one.
        std::uint32_t due = kDueRows[static_cast<std::uint64_t>(n) & (kCycle - 1)];
        if (due != 0) {
            const int highest = std::bit_width(due) - 1;
            while (due != 0) {
                rows_[std::countr_zero(due)] = random.uniform();
                due &= due - 1;
            }
            updateTailSums(highest);
        }
        return sum();
    }

    // What nextSum gives for `count` frames from frame n on, called `Channels` times a frame
    // (1 or 2, in call order), into sums[frame * Channels + call]. Most frames renew at most
    // one of rows 1 to 3 (they are due at different frames); for those the three rows and the
    // sum of the slower ones stay in registers and the sum is added up anew in its usual
    // order, which gives the same value as keeping the partial sums. The held partial sums of
    // rows 1 to 3 lag behind meanwhile; a frame that renews a slower row adds them up again
    // from that row down, and so does the end of the block.
    template <int Channels>
    void nextSums(std::int64_t n, int count, double* sums, RandomSource& random) {
        constexpr std::uint32_t kFastRows = 0b1110; // rows 1 .. 3
        double row0 = rows_[0], row1 = rows_[1], row2 = rows_[2], row3 = rows_[3];
        double slowSum = tailSums_[4];
        for (int frame = 0; frame < count; ++frame) {
            const std::uint32_t dueRows =
                kDueRows[static_cast<std::uint64_t>(n + frame) & (kCycle - 1)];
            double* frameSums = sums + frame * Channels;
            if ((dueRows & ~kFastRows) == 0) {
                for (int call = 0; call < Channels; ++call) {
                    row0 = random.uniform();
                    if (dueRows != 0) {
                        const double renewed = random.uniform();
                        row1 = dueRows & 0b0010 ? renewed : row1;
                        row2 = dueRows & 0b0100 ? renewed : row2;
                        row3 = dueRows & 0b1000 ? renewed : row3;
                    }
                    frameSums[call] = row0 + (row1 + (row2 + (row3 + slowSum)));
                }
                continue;
            }
            rows_[1] = row1;
            rows_[2] = row2;
            rows_[3] = row3;
            for (int call = 0; call < Channels; ++call)
                frameSums[call] = nextSum(n + frame, random);
            row0 = rows_[0];
            row1 = rows_[1];
            row2 = rows_[2];
            row3 = rows_[3];
            slowSum = tailSums_[4];
        }
        rows_[0] = row0;
        rows_[1] = row1;
        rows_[2] = row2;
        rows_[3] = row3;
        updateTailSums(3);
    }

    // The next value in [-1, 1] for the frame counter n (n >= 0), before shaping.
    double next(std::int64_t n, RandomSource& random) { return valueOfSum(nextSum(n, random)); }

    // The value for a sum of the rows. A block of noise keeps the sums and divides them all
    // together afterwards; the division stays a division (not a product with 1 / 6.5), which
    // would round differently.
    [[gnu::always_inline]] static double valueOfSum(double sum) { return sum / 6.5 - 1.0; }

    // The sum of the 13 rows, added from the slowest row to row 0:
    // rows[0] + (rows[1] + (... + (rows[11] + rows[12]))). Holding the partial sums of the slow
    // rows makes this one addition per sample instead of a chain of twelve.
    double sum() const { return rows_[0] + tailSums_[1]; }

    // Before a signal: rows 0 to 11 start from 0; the slowest row keeps its last value.
    void clearForNewSignal() {
        for (int row = 0; row < kRowCount - 1; ++row)
            rows_[row] = 0.0;
        updateTailSums(kRowCount - 1);
    }

    const std::array<double, kRowCount>& rows() const { return rows_; }

private:
    static constexpr std::uint64_t kCycle = 2048;
    // Bit k of kDueRows[n mod 2048] is set when row k (1 .. 12) takes a new value at n.
    static const std::array<std::uint16_t, kCycle> kDueRows;

    // tailSums_[k] = rows[k] + tailSums_[k + 1]; refreshed from row `from` down to row 1.
    void updateTailSums(int from) {
        for (int row = from; row >= 1; --row)
            tailSums_[row] = rows_[row] + tailSums_[row + 1];
    }

    std::array<double, kRowCount> rows_{};
    std::array<double, kRowCount + 1> tailSums_{};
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
