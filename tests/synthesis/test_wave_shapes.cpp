// The sample functions of a phase against the library forms they replace: sin, sign(sin) and the
// arctangent triangle, over whole periods and next to the points where they are delicate (zero
// crossings, turning points, quadrant edges), including phases a few units in the last place
// away from those points.

#include "synthesis/WaveShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace quelmar {
namespace {

constexpr double kPi = std::numbers::pi;

// Phases at and around multiples of a step: the double nearest each multiple, 40 units in the
// last place either side of it, and points 1e-12 to 1e-6 away.
std::vector<double> phasesAround(double step, int multiples) {
    std::vector<double> phases;
    for (int k = -multiples; k <= multiples; ++k) {
        const double centre = k * step;
        double up = centre, down = centre;
        for (int i = 0; i < 40; ++i) {
            phases.push_back(up);
            phases.push_back(down);
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        }
        for (double away : {1e-12, 1e-10, 9.9e-10, 1.01e-9, 3e-9, 1e-8, 1e-6}) {
            phases.push_back(centre + away);
            phases.push_back(centre - away);
        }
    }
    return phases;
}

// Every phase an oscillator passes in a few periods of some increments (radians per sample),
// as its accumulator makes them, with and without the right channel's offset.
std::vector<double> phasesOfPeriods() {
    std::vector<double> phases;
    const double increments[] = {2 * kPi * 1000 / 44100, 2 * kPi * 997 / 48000,
                                 2 * kPi * 20 / 384000 * 37, 2 * kPi * 20000 / 44100, 0.001};
    for (double increment : increments) {
        for (double offset : {0.0, kPi / 2, 2 * kPi * 359 / 360}) {
            double phase = 0.0;
            for (int i = 0; i < 20000; ++i) {
                phase += increment;
                if (phase > 2 * kPi)
                    phase -= 2 * kPi;
                phases.push_back(phase + offset);
            }
        }
    }
    return phases;
}

struct Region {
    const char* name;
    std::vector<double> phases;
};

std::vector<Region> regions() {
    return {{"periods", phasesOfPeriods()},
            {"zero crossings", phasesAround(kPi, 4)},
            {"quadrant edges and turning points", phasesAround(kPi / 2, 9)},
            {"multiples of the rounded 2π", phasesAround(6.283185307179586477, 2)}};
}

TEST(PhaseFunctions, SquareIsExactlyTheSignOfTheSine) {
    for (const Region& region : regions()) {
        SCOPED_TRACE(region.name);
        int mismatches = 0;
        for (double x : region.phases)
            if (squareOfPhase(x) != sign(std::sin(x)) && ++mismatches <= 5)
                ADD_FAILURE() << "x = " << x;
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(PhaseFunctions, SineIsWithinAUnitInTheLastPlaceOfOne) {
    // 2^-52: a sample of 24 bits moves by 2e-9 of a step at most.
    const double tolerance = std::numeric_limits<double>::epsilon();
    for (const Region& region : regions()) {
        SCOPED_TRACE(region.name);
        double worst = 0.0, worstAt = 0.0;
        for (double x : region.phases) {
            const double off = std::fabs(sineOfPhase(x) - std::sin(x));
            if (off > worst) {
                worst = off;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, tolerance) << "at x = " << worstAt;
    }
}

TEST(PhaseFunctions, TriangleFollowsTheArctangentFormWithinItsOwnError) {
    for (const Region& region : regions()) {
        SCOPED_TRACE(region.name);
        for (double x : region.phases) {
            const double fast = triangleOfPhase(x);
            ASSERT_LE(std::fabs(fast), 1.0) << "x = " << x;
            // The arctangent form loses digits towards a peak: an error of a unit in the last
            // place of sin(x) becomes one of about that divided by |cos(x)|, and next to the
            // peak only about half the digits are left (1 - s² cancels).
            const double tolerance = std::min(3e-8, 1e-15 + 1e-15 / std::fabs(std::cos(x)));
            ASSERT_NEAR(fast, triangle(x), tolerance) << "x = " << x;
        }
    }
}

TEST(PhaseFunctions, TurningPointsAndCrossingsHaveTheirValues) {
    struct Point {
        double x, triangle;
    };
    const Point points[] = {{0.0, 0.0},          {kPi / 2, 1.0}, {kPi, 0.0},
                            {3 * kPi / 2, -1.0}, {2 * kPi, 0.0}, {-kPi / 2, -1.0}};
    for (const Point& point : points) {
        SCOPED_TRACE(point.x);
        EXPECT_NEAR(triangleOfPhase(point.x), point.triangle, 1e-15);
        EXPECT_NEAR(sineOfPhase(point.x), std::sin(point.x), 1e-16);
    }
    EXPECT_EQ(squareOfPhase(0.0), 1); // sign(0) is +1
}

TEST(PhaseFunctions, PhasesBeyondTheRangeUseTheLibrary) {
    for (double x : {2.0e5, -3.5e7, 1.0e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(squareOfPhase(x), sign(std::sin(x)));
        const double s = sineOfPhase(x), reference = std::sin(x);
        EXPECT_TRUE(s == reference || (std::isnan(s) && std::isnan(reference)));
    }
}

} // namespace
} // namespace quelmar
