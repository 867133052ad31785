#include "synthesis/Cleanup.h"

#include "synthesis/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace quelmar;

namespace {

struct CleanupCase {
    const char* what;
    const char* input;
    double minimum;
    double maximum;
    int decimals;
    double standard;
    const char* point; // result with the decimal separator "."
    const char* comma; // result with the decimal separator ","
};

// The bounds, decimals and standard values are those of the program's edits.
constexpr double kHalfFs = 22050.0;
constexpr double kOneSample = 1.0 / 44100.0;

TEST(Cleanup, ClampsRoundsAndFallsBackAsTheEditsNeed) {
    const CleanupCase cases[] = {
        {"frequency above fs/2", "30000", 0.1, kHalfFs, 10, 1000, "22050", "22050"},
        {"frequency below the floor", "0.05", 0.1, kHalfFs, 10, 1000, "0.1", "0,1"},
        {"frequency of 0", "0", 0.1, kHalfFs, 10, 1000, "0.1", "0,1"},
        {"unreadable frequency", "abc", 0.1, kHalfFs, 10, 1000, "1000", "1000"},
        {"empty frequency", "", 0.1, kHalfFs, 10, 1000, "1000", "1000"},
        {"two decimal marks", "1.000,5", 0.1, kHalfFs, 10, 1000, "1000", "1000"},
        {"semitone above 1000 Hz", "1059.46309435929526", 0.1, kHalfFs, 10, 1000, "1059.4630943593",
         "1059,4630943593"},
        {"ten decimals", "0,123456789049", 0.1, kHalfFs, 10, 1000, "0.123456789", "0,123456789"},
        {"amplitude below -100", "-120", -100, 0, 2, 0, "-100", "-100"},
        {"amplitude above 0", "3", -100, 0, 2, 0, "0", "0"},
        {"amplitude with comma", "-12,3456", -100, 0, 2, 0, "-12.35", "-12,35"},
        {"tie rounds down to even", "0.125", -100, 0.5, 2, 0, "0.12", "0,12"},
        {"tie rounds up to even", "0.375", -100, 0.5, 2, 0, "0.38", "0,38"},
        {"negative tie", "-0.125", -100, 0, 2, 0, "-0.12", "-0,12"},
        {"depth above 100", "150", 0, 100, 10, 100, "100", "100"},
        {"unreadable depth", "x", 0, 100, 10, 100, "100", "100"},
        // The phase's lower bound is a tiny positive number: a negative phase rounds to 0.
        {"negative modulation phase", "-30", 1e-98, 1e100, 10, 0, "0", "0"},
        {"modulation phase of 400", "400", 1e-98, 1e100, 10, 0, "400", "400"},
        {"unreadable modulation phase", "?", 1e-98, 1e100, 10, 0, "0", "0"},
        {"duration of one sample", "0", kOneSample, 1e100, 10, 1, "2.26757E-5", "2,26757E-5"},
        {"unreadable duration", "five", kOneSample, 1e100, 10, 1, "1", "1"},
        // 1e100 at 10 decimals is far beyond a 64-bit count; the value must survive unharmed.
        {"duration at its maximum", "1e100", kOneSample, 1e100, 10, 1, "1E100", "1E100"},
        {"duration above its maximum", "1e200", kOneSample, 1e100, 10, 1, "1E100", "1E100"},
        {"duration with a fraction too fine", "12345678901.23456789", kOneSample, 1e100, 10, 1,
         "12345678901.2346", "12345678901,2346"},
        {"MLS length above 32", "40", 1, 32, 0, 16, "32", "32"},
        {"MLS length with a fraction", "12.6", 1, 32, 0, 16, "13", "13"},
        {"MLS length on a tie", "12,5", 1, 32, 0, 16, "12", "12"},
        {"MLS length of 0", "0", 1, 32, 0, 16, "1", "1"},
        {"unreadable MLS length", "x", 1, 32, 0, 16, "16", "16"},
        // Crossed bounds: the maximum is applied first, then the minimum wins.
        {"crossed bounds, value between", "5", 10, 1, 0, 0, "10", "10"},
        {"crossed bounds, value above both", "50", 10, 1, 0, 0, "10", "10"},
        {"crossed bounds, unreadable", "x", 10, 1, 0, 3, "10", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cleanup(c.input, c.minimum, c.maximum, c.decimals, c.standard, '.'), c.point)
            << c.what;
        EXPECT_EQ(Cleanup(c.input, c.minimum, c.maximum, c.decimals, c.standard, ','), c.comma)
            << c.what;
    }
}

TEST(Cleanup, CleanedTextReadsBackAsTheCleanedValue) {
    const char* inputs[] = {"-12,345", "1059.46309435929526", "0.05", "7.777777777777", "1e-3"};
    for (const char* input : inputs) {
        const double value = CleanupValue(input, 0.1, 22050, 10, 1000, ',');
        const auto back = IntlStrToFloat(Cleanup(input, 0.1, 22050, 10, 1000, ','), ',');
        ASSERT_TRUE(back.has_value()) << input;
        EXPECT_DOUBLE_EQ(*back, value) << input;
    }
}

TEST(Cleanup, TrackBarPositionFollowsTheCleanedAmplitude) {
    // Leaving an amplitude edit sets the track bar to Round(value * -100); -120 dBFS ends at the
    // bar's end, 10000.
    EXPECT_EQ(Round(CleanupValue("-120", -100, 0, 2, 0, '.') * -100), 10000);
    EXPECT_EQ(Round(CleanupValue("-12,34", -100, 0, 2, 0, '.') * -100), 1234);
    EXPECT_EQ(FloatToGeneralText(1234 * -0.01, ','), "-12,34");
}

} // namespace
