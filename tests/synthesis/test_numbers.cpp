/*
 * Tests for the number helpers. Round and Round64 must round halfway values to the even neighbour,
 * clamp at their integer limits, and give 0 for NaN. IntlStrToFloat is run over one case table
 * with '.' and then ',' as the separator, so a comma and a point both read as the decimal mark
 * either way; it must reject mixed marks, blanks, words, hex, inf, nan and overflow.
 * FloatToGeneralText is checked against fixed texts for both separators, then read back through
 * IntlStrToFloat on 20000 seeded random values.
 */
#include "synthesis/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace quelmar;

namespace {

// In these cases NaN is expected to become the integer 0 and the text NAN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();

// Ties go to the even side: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. Values just off the
// midpoint, such as 2.4999999 and 2.5000001, round the ordinary way. 2147483647.6 would round to
// 2^31, one past kInt32Max, so it saturates instead.
TEST(Round, TiesGoToTheEvenNeighbourAndLargeValuesSaturate) {
    struct Case {
        double x;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999999, 2},
        {2.5000001, 3},
        {-7.6, -8},
        // Beyond the 32-bit range the count saturates rather than wrapping to a negative one.
        {2147483647.4, kInt32Max},
        {2147483647.6, kInt32Max},
        {1e10, kInt32Max},
        {-2147483648.4, kInt32Min},
        {-1e10, kInt32Min},
        {std::numeric_limits<double>::infinity(), kInt32Max},
        {kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << "x = " << c.x;
}

// 14 h · 3600 s · 44100 Hz = 2,222,640,000 frames, above kInt32Max (2,147,483,647). Near 4.5e9 a
// double still holds .5 exactly, so the even-tie rule applies there too. 1e19 exceeds the int64
// maximum of about 9.22e18 and saturates.
TEST(Round64, HoldsFrameCountsBeyondThirtyTwoBits) {
    struct Case {
        double x;
        std::int64_t expected;
    };
    const Case cases[] = {
        // 14 hours at 44100 Hz: more frames than a 32-bit count holds.
        {14.0 * 3600.0 * 44100.0, 2222640000},
        {4500000000.5, 4500000000},
        {4500000001.5, 4500000002},
        {-4500000000.5, -4500000000},
        {1e19, kInt64Max},
        {-1e19, kInt64Min},
        {kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round64(c.x), c.expected) << "x = " << c.x;
}

// Each case must give the same result under both separators. A text carrying both marks, such as
// 1.000,5, is rejected rather than read as digit grouping. An underflow like 1e-400 reads as 0,
// but an overflow like 1e400 fails.
TEST(IntlStrToFloat, ReadsCommaAndPointAsTheDecimalMarkUnderEitherSeparator) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"-3,25", -3.25},
        {"+7", 7.0},
        {"  42\t", 42.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1E3", 1000.0},
        {"2,5e-3", 0.0025},
        {"1e+2", 100.0},
        {"0.0853125", 0.0853125},
        {"1e-400", 0.0}, // too small for a double: zero, not a failure
        {"1.000,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 000", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt}, // no double holds it
    };
    for (const char separator : {'.', ','}) {
        for (const auto& c : cases) {
            const auto value = IntlStrToFloat(c.text, separator);
            // ASSERT stops the case when presence differs, so the dereference below never touches
            // an empty optional.
            ASSERT_EQ(value.has_value(), c.expected.has_value())
                << "'" << c.text << "' with separator " << separator;
            if (value) {
                EXPECT_DOUBLE_EQ(*value, *c.expected)
                    << "'" << c.text << "' with separator " << separator;
            }
        }
    }
}

// The apostrophe works as a decimal mark only when it is passed as the separator. Even then, a
// text that mixes it with a point is rejected.
TEST(IntlStrToFloat, AlsoAcceptsTheUsersOwnSeparator) {
    EXPECT_EQ(IntlStrToFloat("2'5", '\''), 2.5);
    EXPECT_EQ(IntlStrToFloat("2'5", '.'), std::nullopt);
    EXPECT_EQ(IntlStrToFloat("1'000.5", '\''), std::nullopt);
}

TEST(FloatToGeneralText, WritesTheShortestFormWithFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1000.0, "1000", "1000"},
        {0.1, "0.1", "0,1"},
        {-12.34, "-12.34", "-12,34"},
        {1234567.891, "1234567.891", "1234567,891"},
        {0.1 + 0.2, "0.3", "0,3"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {1000.0 * std::pow(2.0, 1.0 / 12.0), "1059.4630943593", "1059,4630943593"},
        {4095.0 / 48000.0, "0.0853125", "0,0853125"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {100000000000000.0, "100000000000000", "100000000000000"},
        {0.0001, "0.0001", "0,0001"},
        {-0.00012345, "-0.00012345", "-0,00012345"},
        // Scientific notation from 10^15 up and below 0.0001.
        {999999999999999.0, "999999999999999", "999999999999999"},
        {999999999999999.9, "1E15", "1E15"},
        {1e15, "1E15", "1E15"},
        {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {1e100, "1E100", "1E100"},
        {-2.5e20, "-2.5E20", "-2,5E20"},
        {0.00001, "1E-5", "1E-5"},
        {1.5e-7, "1.5E-7", "1,5E-7"},
        {1e-98, "1E-98", "1E-98"},
        // Rounded, the largest doubles would lie beyond the double range and never read back;
        // they are cut instead. Just below them, rounding is as everywhere.
        {std::numeric_limits<double>::max(), "1.79769313486231E308", "1,79769313486231E308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231E308", "-1,79769313486231E308"},
        {1.797693134862314e308, "1.79769313486231E308", "1,79769313486231E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324",
         "4,94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), "INF", "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF", "-INF"},
        {kNaN, "NAN", "NAN"},
    };
    // Every finite case's point text must also parse, which covers E forms like 1E-5 and
    // 4.94065645841247E-324.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToGeneralText(c.value, '.'), c.point) << c.value;
        EXPECT_EQ(FloatToGeneralText(c.value, ','), c.comma) << c.value;
        // Braced: EXPECT_TRUE expands to an if-else of its own.
        if (std::isfinite(c.value)) {
            EXPECT_TRUE(IntlStrToFloat(c.point, '.').has_value()) << c.point;
        }
    }
}

// The fixed seed makes the 20000 values identical on every run; they span about 10^-120 to 10^121.
// A tolerance of 5e-15 relative is half a unit in the fifteenth significant digit of a mantissa
// that starts with 1, the worst case for rounding to fifteen digits.
TEST(FloatToGeneralText, ReadsBackToTheSameValueAtFifteenDigits) {
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-120, 120);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        for (const char separator : {'.', ','}) {
            const std::string text = FloatToGeneralText(value, separator);
            const auto back = IntlStrToFloat(text, separator);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_NEAR(*back, value, std::fabs(value) * 5e-15) << text;
        }
    }
}

} // namespace
