// Which callbacks show a gap in the sound: callbacks as PortAudio makes them, with the
// time the buffer being filled will be heard ("ahead" of now while the device holds sound).
#include "audio/DeviceUnderflowCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Callback {
    bool reported;
    double ahead; // seconds from now until the buffer being filled is heard
};

// A device of 0.1 s latency, filled 0.025 s per callback.
constexpr double Latency = 0.1;
constexpr Callback Sound{false, 0.095};
constexpr Callback Starting{false, 0.0};      // the device holds nothing yet
constexpr Callback StartingOne{false, 0.025}; // one callback's buffer, not yet playing
constexpr Callback Report{true, 0.0};
constexpr Callback ReportWithSound{true, 0.095};

struct Case {
    std::string name;
    std::vector<Callback> callbacks;
    int gaps;
};

int gapsIn(const std::vector<Callback>& callbacks, bool timed) {
    DeviceUnderflowCounter counter;
    counter.reset(Latency / 2);
    int gaps = 0;
    double now = 100.0; // a stream clock that does not start at 0
    for (const Callback& callback : callbacks) {
        const double current = timed ? now : 0.0;
        const double dac = timed ? now + callback.ahead : 0.0;
        gaps += counter.onCallback(callback.reported, dac, current) ? 1 : 0;
        now += 0.025;
    }
    return gaps;
}

TEST(DeviceUnderflowCounter, AGapNeedsSoundBeforeIt) {
    const std::vector<Case> cases = {
        {"reports while the device starts are no gap",
         {Report, Starting, Report, Starting, Report, Sound, Sound},
         0},
        {"a report after sound is a gap", {Starting, Sound, Sound, Report, Sound}, 1},
        {"a burst of reports is one gap", {Sound, Report, Report, Report, Sound}, 1},
        {"reports while the device restarts after a gap belong to it",
         {Sound, Report, Starting, Report, Starting, Report, Sound},
         1},
        {"each return of sound opens the way to the next gap",
         {Sound, Report, Sound, Report, Sound, ReportWithSound, Sound},
         3},
        {"a report that comes with sound still counts", {Sound, ReportWithSound}, 1},
        {"a device found empty after sound is a gap, flagged or not",
         {Sound, Sound, Starting, StartingOne, Sound, Starting, Report, Sound},
         2},
        {"no report, no gap", {Starting, Sound, Sound, Sound}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gapsIn(c.callbacks, true), c.gaps) << c.name;
}

TEST(DeviceUnderflowCounter, WithoutTimingEachBurstOfReportsCountsOnce) {
    // A host that gives no times must not hide a gap: every burst counts, even the first one.
    EXPECT_EQ(gapsIn({Report, Report, Sound, Sound, Report, Sound, Report, Report}, false), 3);
}

TEST(DeviceUnderflowCounter, ANewRunStartsWithoutSound) {
    DeviceUnderflowCounter counter;
    counter.reset(Latency / 2);
    EXPECT_FALSE(counter.onCallback(false, 1.1, 1.0));
    counter.reset(Latency / 2);
    EXPECT_FALSE(counter.onCallback(true, 2.0, 2.0)) << "the restarted device's start-up report";
}

// The gaps that late data leaves, callback by callback: how much of each callback's bytes came
// from the data. 100 is a whole callback.
TEST(DrySpellCounter, EverySilenceAfterSoundIsAGap) {
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> cases = {
        {"whole callbacks, no gap", {100, 100, 100}},
        {"one long dry spell", {100, 40, 0, 0, 0, 100}},
        {"a callback of silence first", {100, 0, 0, 100}},
        {"refills in pieces: each piece is heard between two silences",
         {100, 40, 0, 30, 0, 20, 100}},
        {"pieces one after the other", {100, 50, 50, 50, 100}},
    };
    const int gaps[] = {0, 1, 1, 3, 3};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        DrySpellCounter counter;
        int counted = 0;
        for (std::size_t played : cases[i].second)
            counted += counter.onCallback(played, 100) ? 1 : 0;
        EXPECT_EQ(counted, gaps[i]) << cases[i].first;
    }
    DrySpellCounter counter;
    EXPECT_TRUE(counter.onCallback(0, 100));
    counter.reset();
    EXPECT_TRUE(counter.onCallback(0, 100)) << "a new run starts with sound to lose";
}

} // namespace
