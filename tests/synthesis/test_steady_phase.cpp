#include "synthesis/SteadyAccumulators.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace quelmar;

namespace {

// Two steps at a time must give, bit for bit, what the plain steps give: through every binade
// of the phase from 0 to 2π, across the wrap, from negative starts, and where the increment lies
// half-way between two multiples of a binade's spacing (a rounding tie that depends on the
// phase).
TEST(SteadyPhase, TwoStepsAtATimeGiveThePlainStepsBitForBit) {
    struct Case {
        const char* name;
        double phase;
        double increment;
        double offset;
    };
    const Case cases[] = {
        {"1 kHz at 384 kHz", 0.0, kTwoPi * 1000.0 / 384000.0, 0.0},
        {"997 Hz at 384 kHz, right channel", 0.3, kTwoPi * 997.0 / 384000.0, kTwoPi / 4.0},
        {"20 Hz at 192 kHz", 6.2, kTwoPi * 20.0 / 192000.0, 0.0},
        {"just below the cut-over", 1.0, kTwoPi / 129.0, 0.0},
        // Ties: from an odd multiple of the spacing the first sum rounds down to an even one,
        // from which the next rounds up.
        {"tie in the binade from 4 to 8", 4.0 + 0x1p-50, 0x1p-7 + 0x1p-50 + 0x1p-51, 0.0},
        {"tie in the binade from 2 to 4", 2.5 + 0x1p-51, 0x1p-8 + 0x1p-51 + 0x1p-52, 0.5},
        {"tie in the binade from 1 to 2", 1.0 + 0x1p-52, 0x1p-9 + 0x1p-52 + 0x1p-53, 0.0},
        {"negative start", -3.0, kTwoPi * 440.0 / 96000.0, 0.0},
        {"start at a binade's edge", 4.0 - 0x1p-51, kTwoPi * 1000.0 / 384000.0, 0.0},
        {"start just below 2π", std::nextafter(kTwoPi, 0.0), kTwoPi * 1000.0 / 384000.0, 1.0},
        {"start a hair above 2π", std::nextafter(kTwoPi, 8.0), kTwoPi * 1000.0 / 384000.0, 0.0},
        {"tiny increment", 0.5, 1.0e-12, 0.0},
    };
    for (const Case& c : cases) {
        SteadyPhase plain{c.phase, c.increment, c.offset};
        SteadyPhase paired = plain;
        ExactStride stride = paired.stride();
        constexpr int kPairs = 600000;
        for (int i = 0; i < kPairs; ++i) {
            const double first = plain.next();
            const double second = plain.next();
            const SteadyPhase::Two two = paired.nextTwo(stride);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(two.first), std::bit_cast<std::uint64_t>(first))
                << c.name << ", step " << 2 * i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(two.second),
                      std::bit_cast<std::uint64_t>(second))
                << c.name << ", step " << 2 * i + 1;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(paired.phase),
                  std::bit_cast<std::uint64_t>(plain.phase))
            << c.name;
    }
}

TEST(SteadyPhase, NoStrideIsVouchedForWhereTheRoundingWouldDependOnThePhase) {
    // The increment 2^-7 + 2^-51 lies exactly half-way between two multiples of 2^-50, the
    // spacing from 4 to 8: the sums round to even, sometimes up and sometimes down.
    EXPECT_EQ(ExactStride::from(4.5, 0x1p-7 + 0x1p-51, kTwoPi).last,
              -std::numeric_limits<double>::infinity());
    // Elsewhere the stride is the increment rounded to the binade's spacing.
    const ExactStride stride = ExactStride::from(4.5, 0x1p-7 + 0x1p-53, kTwoPi);
    EXPECT_EQ(stride.step, 0x1p-7);
    EXPECT_EQ(stride.last, kTwoPi);
    EXPECT_EQ(ExactStride::from(2.5, 0.01, kTwoPi).last, 4.0 - 0x1p-51);
    EXPECT_EQ(ExactStride::from(-3.0, 0.01, kTwoPi).last, -2.0 - 0x1p-51);
    // Near 0, where a step is not small against the phase, none.
    EXPECT_EQ(ExactStride::from(0.01, 0.01, kTwoPi).last, -std::numeric_limits<double>::infinity());
}

} // namespace
