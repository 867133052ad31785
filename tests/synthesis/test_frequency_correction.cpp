#include "synthesis/FrequencyCorrection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quelmar;

namespace {

using Kind = CorrectionReading::Kind;

TEST(FrequencyCorrection, ReadsTheTextInPercentOrCent) {
    struct Case {
        const char* text;
        CorrectionUnit unit;
        Kind kind;
        double factor;
    };
    const Case cases[] = {
        {"1", CorrectionUnit::Percent, Kind::Factor, 1.01},
        {"0", CorrectionUnit::Percent, Kind::Factor, 1.0},
        {"0", CorrectionUnit::Cent, Kind::Factor, 1.0},
        {"5", CorrectionUnit::Percent, Kind::Factor, 1.05},
        {"5", CorrectionUnit::Cent, Kind::Factor, std::pow(2.0, 5.0 / 1200.0)},
        {"-100", CorrectionUnit::Cent, Kind::Factor, std::pow(2.0, -1.0 / 12.0)},
        {"100", CorrectionUnit::Cent, Kind::Factor, std::pow(2.0, 1.0 / 12.0)},
        {"-0,5", CorrectionUnit::Percent, Kind::Factor, 0.995},
        {"0.25", CorrectionUnit::Percent, Kind::Factor, 1.0025},
        // Still being typed: c stays as it was.
        {"", CorrectionUnit::Percent, Kind::KeepCurrent, 0},
        {"-", CorrectionUnit::Cent, Kind::KeepCurrent, 0},
        {"abc", CorrectionUnit::Percent, Kind::Unreadable, 0},
        {"1.2.3", CorrectionUnit::Cent, Kind::Unreadable, 0},
        // No frequency survives a factor of zero or below, or an infinite one.
        {"-100", CorrectionUnit::Percent, Kind::Unreadable, 0},
        {"-150", CorrectionUnit::Percent, Kind::Unreadable, 0},
        {"1e9", CorrectionUnit::Cent, Kind::Unreadable, 0},
        {"-1e9", CorrectionUnit::Cent, Kind::Unreadable, 0},
    };
    for (const auto& c : cases) {
        const CorrectionReading reading = ReadCorrectionFactor(c.text, c.unit, '.');
        ASSERT_EQ(reading.kind, c.kind) << "'" << c.text << "'";
        if (c.kind == Kind::Factor) {
            EXPECT_DOUBLE_EQ(reading.factor, c.factor) << "'" << c.text << "'";
        }
    }
}

TEST(FrequencyCorrection, ChangingTheUnitReinterpretsTheSameValue) {
    EXPECT_DOUBLE_EQ(CorrectionFactor(5, CorrectionUnit::Percent), 1.05);
    EXPECT_DOUBLE_EQ(CorrectionFactor(5, CorrectionUnit::Cent), std::pow(2.0, 5.0 / 1200.0));
    EXPECT_DOUBLE_EQ(CorrectionFactor(1200, CorrectionUnit::Cent), 2.0);
}

} // namespace
