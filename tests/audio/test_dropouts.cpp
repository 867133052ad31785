// Counting the gaps in the sound per run: the component adds up the refills that came too late
// and the device's own underflows, tells when the count grows, and starts again at 0 with the
// next opening. A device that plays when the test says so withholds buffers to make it starve.
#include "support/AudioTestSupport.h"
#include "support/ManualWaveOutStream.h"

#include <QSignalSpy>

namespace {

class Dropouts : public ::testing::Test {
protected:
    void SetUp() override {
        configure(out, 48000, 16, true, 4, 4096);
        out.setStreamFactory(ManualWaveOutStream::factory(&device));
        out.setOnFillBuffer(filler.handler());
        ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
        flushPostedEvents();
    }
    // Plays `count` buffer times, letting the component see the device's report after each;
    // less if the device closes (and is gone) before.
    void play(int count) {
        for (int i = 0; i < count && out.WaveDeviceOpen(); ++i) {
            device->play(1);
            flushPostedEvents();
        }
    }
    QList<int> reported() const {
        QList<int> counts;
        for (const QList<QVariant>& signal : spy)
            counts << signal.at(0).toInt();
        return counts;
    }

    TAudioOut out{AudioBackend::Null};
    ManualWaveOutStream* device = nullptr;
    CountingFiller filler{1'000'000};
    QSignalSpy spy{&out, &TAudioOut::OnDropout};
};

TEST_F(Dropouts, EveryDryRunAndDeviceUnderflowCountsOnceAndIsReportedAsItHappens) {
    // Refilled in time, the ring never runs dry however long it plays.
    play(3);
    play(40);
    EXPECT_EQ(out.Dropouts(), 0);
    EXPECT_TRUE(spy.isEmpty());

    // Withheld buffers cannot be refilled: the four queued ones play, then the device is dry.
    // A long dry spell is one gap, not one per buffer time.
    device->withhold();
    play(4);
    EXPECT_EQ(out.Dropouts(), 0) << "four buffers were queued";
    play(3);
    EXPECT_EQ(out.Underruns(), 1);
    device->release();
    flushPostedEvents();
    play(8);
    EXPECT_EQ(out.Dropouts(), 1) << "refilled again";

    device->underflow();
    flushPostedEvents();
    EXPECT_EQ(out.DeviceUnderflows(), 1);
    device->withhold();
    play(5);
    device->release();
    flushPostedEvents();
    EXPECT_EQ(out.Dropouts(), 3);
    EXPECT_EQ(reported(), QList<int>({1, 2, 3}));
}

TEST_F(Dropouts, TheCountOutlivesItsRunAndTheNextOpeningStartsAtZero) {
    device->withhold();
    play(6);
    EXPECT_EQ(out.Dropouts(), 1);
    out.StopAtOnce();
    flushPostedEvents();
    EXPECT_EQ(out.Dropouts(), 1) << "readable after the stop";
    EXPECT_EQ(out.Underruns(), 1);

    ASSERT_TRUE(out.Start());
    EXPECT_EQ(out.Dropouts(), 0);
    play(10);
    EXPECT_EQ(out.Dropouts(), 0);
    EXPECT_EQ(reported(), QList<int>({1}));
}

TEST_F(Dropouts, RunningOutOfDataAtTheEndIsNoGap) {
    filler.accepted = filler.requests + 2; // two more buffers, then the signal ends
    play(10);
    flushPostedEvents();
    EXPECT_FALSE(out.WaveDeviceOpen());
    EXPECT_EQ(out.Dropouts(), 0);
    EXPECT_TRUE(spy.isEmpty());
}

} // namespace
