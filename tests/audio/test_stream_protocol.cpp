// The streaming protocol of TAudioOut, on the null device with a real Qt event loop.

#include "support/AudioTestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Upper bound for every wait on the event loop below, so a test whose stream never reaches the
// expected state fails after ten seconds instead of hanging.
constexpr int WaitMs = 10000;

// 48 kHz 16-bit mono, 512-byte buffers: 256 frames, about 5.3 ms each.
void useShortBuffers(TAudioOut& out, int numBuffers = 4) {
    configure(out, 48000, 16, false, numBuffers, 512);
}

// 8 kHz 16-bit mono, 1600-byte buffers: 100 ms each, long enough that a test can act between
// two buffers however busy the machine is.
constexpr int LongBufferMs = 100;
void useLongBuffers(TAudioOut& out, int numBuffers = 4) {
    // 1600 bytes of 2-byte mono frames are 800 frames, and 800 / 8000 Hz is 0.1 s, which is where
    // LongBufferMs comes from; the two must change together.
    configure(out, 8000, 16, false, numBuffers, 1600);
}

// Spins without returning to the event loop, so no posted notification or refill can run
// meanwhile. Unlike QTest::qWait, it keeps the UI thread busy so that buffers that finished pile
// up unserved.
void busyWaitMs(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

// Polls the log until it holds exactly `count` stop entries. It returns false if that does not
// happen within WaitMs, and callers ASSERT on the result.
bool waitForStops(const NotificationLog& log, int count) {
    return QTest::qWaitFor([&] { return log.count("stop") == count; }, WaitMs);
}

enum BufferLength { ShortBuffers, LongBuffers };

// One component on the null device with its notification log and a counting fill handler.
class NullStream : public ::testing::Test {
protected:
    // The format is set before the handler is installed. As the tests use CountingFiller, the
    // first `acceptedRequests` fill requests are answered true and later ones false, which ends
    // the stream.
    void prepare(BufferLength length, int numBuffers, int acceptedRequests) {
        if (length == ShortBuffers)
            useShortBuffers(out, numBuffers);
        else
            useLongBuffers(out, numBuffers);
        filler.accepted = acceptedRequests;
        out.setOnFillBuffer(filler.handler());
    }
    // Declared before `log`, because members are built in declaration order and the log is
    // attached to the already-built component.
    TAudioOut out{AudioBackend::Null};
    NotificationLog log{out};
    CountingFiller filler{0};
};

// A fresh component with no configure call; later tests override these values through configure.
TEST(StreamProperties, StartsWithDocumentedDefaults) {
    TAudioOut out(AudioBackend::Null);
    EXPECT_EQ(out.BufferSize(), 8192);
    EXPECT_EQ(out.NumBuffers(), 4);
    EXPECT_EQ(out.FrameRate(), 22050);
    EXPECT_FALSE(out.Stereo());
    EXPECT_EQ(out.Quantization(), 16);
    EXPECT_EQ(out.WaveDevice(), TAudioIO::WAVE_MAPPER);
    EXPECT_FALSE(out.Paused());
    EXPECT_FALSE(out.Active());
    EXPECT_TRUE(out.ErrorMessage().isEmpty());
    EXPECT_EQ(out.ElapsedTime(), 0.0);
}

TEST(StreamProperties, ClampsCountsSizesAndQuantisation) {
    struct Case {
        int numBuffers, bufferSize, bits;
        int wantNumBuffers, wantBufferSize, wantBits;
    };
    // The setters run in the order quantisation, count, size, because the size is rounded down to
    // whole frames of the format in force. Example: 33 bits become 24, and mono frames are then 3
    // bytes, so 512 = 170*3 + 2 gives 510. The count lands in 2..4: 7 gives 4, and 1 and -5 give
    // 2.
    const Case cases[] = {
        {7, 100, 16, 4, 512, 16}, {1, 511, 4, 2, 512, 8},     {3, 512, 33, 3, 510, 24},
        {-5, -1, 0, 2, 512, 8},   {2, 8193, 17, 2, 8192, 17}, {4, 65536, 8, 4, 65536, 8},
        {3, 1002, 32, 3, 1000, 32}, // float samples: 4-byte mono frames
    };
    for (const Case& c : cases) {
        TAudioOut out(AudioBackend::Null);
        out.setQuantization(c.bits);
        out.setNumBuffers(c.numBuffers);
        out.setBufferSize(c.bufferSize);
        EXPECT_EQ(out.NumBuffers(), c.wantNumBuffers) << c.numBuffers;
        EXPECT_EQ(out.BufferSize(), c.wantBufferSize) << c.bufferSize;
        EXPECT_EQ(out.Quantization(), c.wantBits) << c.bits;
    }
}

TEST(StreamProperties, EffectiveBufferSizeHoldsWholeFrames) {
    struct Case {
        int requested, bits;
        bool stereo;
        int effective;
    };
    // Each effective size is the request rounded down to whole frames. 24-bit stereo has 6-byte
    // frames, so 8192 = 1365*6 + 2 gives 8190, 1000 = 166*6 + 4 gives 996, and 65536 gives 65532.
    // 16-bit frames of 2 or 4 bytes divide 8192 evenly.
    const Case cases[] = {
        {8192, 24, true, 8190},  {8192, 16, true, 8192}, {8192, 24, false, 8190},
        {8192, 16, false, 8192}, {1000, 24, true, 996},  {65536, 24, true, 65532},
    };
    for (const Case& c : cases) {
        TAudioOut out(AudioBackend::Null);
        out.setQuantization(c.bits);
        out.setStereo(c.stereo);
        out.setBufferSize(c.requested);
        EXPECT_EQ(out.BufferSize(), c.effective) << c.requested << " " << c.bits << " " << c.stereo;
    }
}

TEST(StreamProperties, FormatChangedAfterBufferSizeStillFillsWholeBuffers) {
    // Buffers sized for 24-bit stereo (8190 bytes) must also hold the 8192 bytes a later
    // switch to 16 bits asks the handler for; the sanitizer build catches any overrun.
    TAudioOut out(AudioBackend::Null);
    configure(out, 48000, 24, true, 2, 8192);
    ASSERT_EQ(out.BufferSize(), 8190);
    // The requested 8192 is kept, so switching to 2-byte frames re-derives BufferSize from it
    // rather than from the 8190 in force before.
    out.setQuantization(16);
    ASSERT_EQ(out.BufferSize(), 8192);
    int lastSize = 0;
    // The handler writes `size` bytes and records the size it was asked for. Its return value
    // tells whether the buffer was filled.
    out.setOnFillBuffer([&lastSize](uint8_t* buffer, int& size) {
        std::memset(buffer, 0x55, size_t(size));
        lastSize = size;
        return true;
    });
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    // Priming at Start asks for full 8192-byte buffers, which only fit if the buffers were
    // allocated for the new size.
    EXPECT_EQ(lastSize, 8192);
    out.StopAtOnce();
}

TEST(StreamProperties, MoreBuffersThanAllocatedStillStart) {
    // Raising the count after the size was set leaves the extra buffers to the opening.
    TAudioOut out(AudioBackend::Null);
    configure(out, 48000, 16, false, 2, 1024);
    // The size was set while two buffers were configured; Start must still provide all four.
    out.setNumBuffers(4);
    CountingFiller filler(100);
    out.setOnFillBuffer(filler.handler());
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    EXPECT_EQ(out.FilledBuffers(), 4);
    out.StopAtOnce();
}

TEST(StreamProtocol, RefusedFormatOrDeviceFailsStartWithoutNotifications) {
    struct Case {
        int frameRate, bits;
        uint32_t device;
        const char* error;
    };
    // 12 bits is a format the backend refuses, 400000 and 7999 lie outside the accepted rates
    // (8000 itself is used by the long buffers), and device 1 is refused by the null backend.
    const Case cases[] = {
        {48000, 12, TAudioIO::WAVE_MAPPER, "Sample format not supported"},
        {400000, 16, TAudioIO::WAVE_MAPPER, "Invalid sample rate"},
        {7999, 16, TAudioIO::WAVE_MAPPER, "Invalid sample rate"},
        {48000, 16, 1, "Invalid device"},
    };
    for (const Case& c : cases) {
        TAudioOut out(AudioBackend::Null);
        NotificationLog log(out);
        configure(out, c.frameRate, c.bits, true, 4, 4096);
        out.setWaveDevice(c.device);
        CountingFiller filler(100);
        out.setOnFillBuffer(filler.handler());
        EXPECT_FALSE(out.Start());
        EXPECT_EQ(out.ErrorMessage().toStdString(), c.error);
        EXPECT_FALSE(out.Active());
        EXPECT_FALSE(out.WaveDeviceOpen());
        // The format and device are checked before any fill request, so the handler is never
        // called.
        EXPECT_EQ(filler.requests, 0);
        // Posted notifications are delivered first, so a start or stop notification that had been
        // posted would now be in the log.
        flushPostedEvents();
        EXPECT_TRUE(log.events.isEmpty()) << log.events.join(",").toStdString();
    }
}

TEST(StreamProtocol, HandlerDecliningAtOnceFailsStartButStillStartsAndStops) {
    // Without a handler nothing fills the first buffer either, and Start fails with the same
    // message.
    for (bool withHandler : {true, false}) {
        TAudioOut out(AudioBackend::Null);
        useShortBuffers(out);
        NotificationLog log(out);
        CountingFiller filler(0);
        if (withHandler)
            out.setOnFillBuffer(filler.handler());
        EXPECT_FALSE(out.Start());
        EXPECT_EQ(out.ErrorMessage(), "There must be at least one filled buffer");
        EXPECT_FALSE(out.Active());
        EXPECT_FALSE(out.WaveDeviceOpen());
        EXPECT_EQ(filler.requests, withHandler ? 1 : 0);
        EXPECT_TRUE(log.events.isEmpty()) << "notifications arrive only after Start returned";
        flushPostedEvents();
        // Even a failed Start opened the device, so both notifications arrive, in order, once the
        // event loop runs.
        EXPECT_EQ(log.events, QStringList({"start", "stop"}));
    }
}

TEST(StreamProtocol, PlaysPrimedBuffersPlusAcceptedOnesThenStops) {
    struct Case {
        int numBuffers, acceptedAfterPriming;
    };
    // The filler accepts numBuffers + acceptedAfterPriming requests. For {4, 1} four buffers are
    // primed, one refill is accepted and the sixth request is declined, so five buffers play.
    const Case cases[] = {{2, 0}, {2, 3}, {4, 0}, {4, 1}, {4, 9}, {3, 5}};
    for (const Case& c : cases) {
        TAudioOut out(AudioBackend::Null);
        useShortBuffers(out, c.numBuffers);
        NotificationLog log(out);
        CountingFiller filler(c.numBuffers + c.acceptedAfterPriming);
        out.setOnFillBuffer(filler.handler());
        int processedAtStop = -1;
        // The counter is read at the moment OnStop is delivered, to prove that the last buffer
        // came back before the stop was signalled.
        QObject::connect(&out, &TAudioIO::OnStop, &log.context,
                         [&] { processedAtStop = out.ProcessedBuffers(); });

        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
        EXPECT_TRUE(out.Active());
        EXPECT_EQ(out.FilledBuffers(), c.numBuffers);
        EXPECT_EQ(out.QueuedBuffers(), c.numBuffers);
        EXPECT_EQ(out.ProcessedBuffers(), 0);
        ASSERT_TRUE(waitForStops(log, 1));

        const int played = c.numBuffers + c.acceptedAfterPriming;
        EXPECT_EQ(log.events, QStringList({"start", "stop"}));
        EXPECT_EQ(out.FilledBuffers(), played);
        EXPECT_EQ(out.ProcessedBuffers(), played);
        EXPECT_EQ(processedAtStop, played) << "OnStop only after the last buffer has played";
        EXPECT_EQ(out.QueuedBuffers(), 0);
        EXPECT_FALSE(out.Active());
        EXPECT_FALSE(out.WaveDeviceOpen());
        // Only refills after priming count towards the refill latency, so its count equals the
        // accepted refills.
        EXPECT_EQ(out.RefillLatency().count, c.acceptedAfterPriming);
        // Each buffer is done only after its playing time (256 frames at 48 kHz).
        EXPECT_GE(clock.nsecsElapsed(), qint64(played) * 256 * 1'000'000'000 / 48000);
    }
}

TEST(StreamProtocol, RunningOutOfDataIsNoUnderrun) {
    // Long buffers, so a busy machine cannot starve the stream for real.
    for (bool graceful : {false, true}) {
        TAudioOut out(AudioBackend::Null);
        useLongBuffers(out, 2);
        NotificationLog log(out);
        // With 3 accepted requests, two buffers are primed and one is refilled before the handler
        // declines. In the graceful case the queue is simply played out. Neither ending may count
        // as an underrun.
        CountingFiller filler(graceful ? 1'000'000 : 3);
        out.setOnFillBuffer(filler.handler());
        ASSERT_TRUE(out.Start());
        if (graceful)
            out.StopGracefully();
        ASSERT_TRUE(waitForStops(log, 1));
        EXPECT_EQ(out.Underruns(), 0) << graceful;
    }
}

TEST(StreamProtocol, DecliningHandlerIsAskedAgainForTheSameBuffer) {
    // A false answer during streaming leaves the ring where it is; a later true answer for
    // the same buffer keeps the stream going.
    TAudioOut out(AudioBackend::Null);
    useShortBuffers(out, 4);
    NotificationLog log(out);
    std::vector<const uint8_t*> offered;
    int calls = 0;
    out.setOnFillBuffer([&](uint8_t* buffer, int& size) {
        std::memset(buffer, 0, size_t(size));
        ++calls;
        if (calls > 4)
            offered.push_back(buffer);
        // Calls 1 to 4 prime the ring, call 5 is declined, calls 6 and 7 are accepted and later
        // calls are declined. From call 5 on, each offered buffer is recorded, so offered[0] is
        // the declined buffer and offered[1] the one offered next. Filled becomes 4 + 2 = 6.
        return calls <= 4 || calls == 6 || calls == 7;
    });
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(waitForStops(log, 1));
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(offered[0], offered[1]) << "the declined buffer is offered again";
    EXPECT_EQ(out.FilledBuffers(), 6);
    EXPECT_EQ(out.ProcessedBuffers(), 6);
}

TEST_F(NullStream, StopGracefullyPlaysOutTheQueueWithoutAskingForMore) {
    prepare(ShortBuffers, 4, 1'000'000);
    ASSERT_TRUE(out.Start());
    // Waiting for three done buffers puts the stop in the middle of a running stream.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.ProcessedBuffers() >= 3; }, WaitMs));
    out.StopGracefully();
    const int requestsAtStop = filler.requests;
    const int filledAtStop = out.FilledBuffers();
    EXPECT_TRUE(out.Active()) << "queued buffers still play";
    ASSERT_TRUE(waitForStops(log, 1));
    // No request follows the graceful stop, and every buffer filled by then is played.
    EXPECT_EQ(filler.requests, requestsAtStop);
    EXPECT_EQ(out.FilledBuffers(), filledAtStop);
    EXPECT_EQ(out.ProcessedBuffers(), filledAtStop);
    EXPECT_EQ(out.Underruns(), 0);
}

TEST_F(NullStream, StopAtOnceAbandonsQueuedBuffers) {
    // Long buffers, so the stop lands while most of the 100 ms buffers are still queued.
    prepare(LongBuffers, 4, 1'000'000);
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("start") == 1; }, WaitMs));
    out.StopAtOnce();
    EXPECT_FALSE(out.Active());
    EXPECT_FALSE(out.WaveDeviceOpen());
    // The stop resets the elapsed time at once.
    EXPECT_EQ(out.ElapsedTime(), 0.0);
    const int requests = filler.requests;
    ASSERT_TRUE(waitForStops(log, 1));
    flushPostedEvents();
    // OnStop still arrives once, but the abandoned buffers lead to no further fill requests.
    EXPECT_EQ(filler.requests, requests);
    EXPECT_EQ(log.events, QStringList({"start", "stop"}));
}

TEST(StreamProtocol, StopWhileClosedDoesNothing) {
    TAudioOut out(AudioBackend::Null);
    useShortBuffers(out);
    NotificationLog log(out);
    out.StopAtOnce();
    out.StopGracefully();
    // Also after a stream has come and gone.
    CountingFiller filler(4);
    out.setOnFillBuffer(filler.handler());
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(waitForStops(log, 1));
    // The device is already closed here, so neither stop may post another notification.
    out.StopAtOnce();
    out.StopGracefully();
    flushPostedEvents();
    EXPECT_EQ(log.events, QStringList({"start", "stop"}));
    EXPECT_FALSE(out.Active());
}

TEST_F(NullStream, StartWhileOpenFailsAndLeavesTheRunningStreamAlone) {
    // Twelve accepted requests: four primed plus eight refills, all of which must play despite the
    // failed second Start.
    prepare(ShortBuffers, 4, 12);
    ASSERT_TRUE(out.Start());
    const int requests = filler.requests;
    EXPECT_FALSE(out.Start());
    EXPECT_EQ(out.ErrorMessage(), "Wave output device is already open");
    EXPECT_EQ(filler.requests, requests) << "the second Start asks for no data";
    EXPECT_TRUE(out.Active());
    ASSERT_TRUE(waitForStops(log, 1));
    EXPECT_EQ(out.ProcessedBuffers(), 12);
    EXPECT_EQ(log.events, QStringList({"start", "stop"}));
}

TEST_F(NullStream, PausedBeforeStartHoldsTheStreamUntilResumed) {
    prepare(ShortBuffers, 4, 6);
    // The pause can be set while closed; Active stays false until Start.
    out.setPaused(true);
    EXPECT_FALSE(out.Active());
    ASSERT_TRUE(out.Start());
    EXPECT_TRUE(out.Paused());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("start") == 1; }, WaitMs));
    // Several times the queue's playing time (4 x 5.3 ms) passes without a buffer coming back.
    QTest::qWait(100);
    // Start primed the ring, but the paused device returns no buffer, and a held stream is no
    // underrun.
    EXPECT_EQ(out.ProcessedBuffers(), 0);
    EXPECT_EQ(out.ElapsedTime(), 0.0);
    EXPECT_EQ(out.Underruns(), 0);

    out.setPaused(false);
    ASSERT_TRUE(waitForStops(log, 1));
    // Six accepted requests: four primed and two refills, played after the resume.
    EXPECT_EQ(out.ProcessedBuffers(), 6);
    EXPECT_FALSE(out.Paused()) << "closing the device clears the pause";
}

TEST_F(NullStream, PauseWhilePlayingKeepsTheQueuedBuffers) {
    prepare(ShortBuffers, 4, 1'000'000);
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.ProcessedBuffers() >= 2; }, WaitMs));
    out.setPaused(true);
    // Done buffers reported before the pause are counted first, so the snapshot below is stable.
    flushPostedEvents(); // buffers done before the pause may still be reported
    const int processed = out.ProcessedBuffers();
    const double elapsed = out.ElapsedTime();
    QTest::qWait(100);
    EXPECT_EQ(out.ProcessedBuffers(), processed);
    // Buffers that came back before the pause have been refilled, so the whole ring of four is
    // queued.
    EXPECT_EQ(out.QueuedBuffers(), 4);
    EXPECT_DOUBLE_EQ(out.ElapsedTime(), elapsed);
    out.setPaused(false);
    // More than two further buffers must come back, which shows the stream really resumed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.ProcessedBuffers() > processed + 2; }, WaitMs));
    EXPECT_GT(out.ElapsedTime(), elapsed);
    out.StopAtOnce();
}

TEST(StreamProtocol, RestartInsideTheFillHandlerIgnoresTheEarlierOpening) {
    // The UI thread is kept busy until two buffers are due, so one wake-up reports both; the
    // handler restarts the output on the first. Nothing of the first opening (its second done
    // buffer, its pending notifications) may count against the second.
    TAudioOut out(AudioBackend::Null);
    useLongBuffers(out, 4);
    NotificationLog log(out);
    int opening = 1;
    int requests = 0;
    int processedAtSecondStart = -1, filledAtSecondStart = -1;
    QObject::connect(&out, &TAudioIO::OnStart, &log.context, [&] {
        if (log.count("start") == 2) {
            processedAtSecondStart = out.ProcessedBuffers();
            filledAtSecondStart = out.FilledBuffers();
        }
    });
    out.setOnFillBuffer([&](uint8_t* buffer, int& size) {
        std::memset(buffer, 0, size_t(size));
        ++requests;
        // Requests 1 to 4 primed the first opening, so request 5 is its first refill. The handler
        // sets opening and requests before calling Start, because Start calls this handler again
        // from inside to prime four buffers for the second opening. It answers false for the outer
        // request, which belongs to the closed opening.
        if (opening == 1 && requests == 5) { // the first refill of the first opening
            opening = 2;
            requests = 0;
            out.StopAtOnce();
            EXPECT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
            return false;
        }
        // The second opening accepts requests 1 to 6: four primed and two refills, so six are
        // filled and played.
        return opening == 2 ? requests <= 4 + 2 : true;
    });
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("start") == 1; }, WaitMs));
    // 250 ms is two and a half buffer times, so the first two buffers are done when the event loop
    // next runs.
    busyWaitMs(LongBufferMs * 5 / 2);
    ASSERT_TRUE(waitForStops(log, 2));
    flushPostedEvents();
    EXPECT_EQ(log.events, QStringList({"start", "stop", "start", "stop"}));
    // At the second OnStart the counters describe only the new opening.
    EXPECT_EQ(processedAtSecondStart, 0);
    EXPECT_EQ(filledAtSecondStart, 4);
    EXPECT_EQ(out.FilledBuffers(), 6);
    EXPECT_EQ(out.ProcessedBuffers(), 6);
}

TEST_F(NullStream, LateRefillsAreCountedAsUnderruns) {
    // Two buffers of about 5.3 ms each give the queue roughly 10.7 ms of playing time.
    prepare(ShortBuffers, 2, 1'000'000);
    ASSERT_TRUE(out.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.ProcessedBuffers() >= 1; }, WaitMs));
    // Far longer than the two queued buffers last: a real device would have run dry.
    busyWaitMs(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.Underruns() >= 1; }, WaitMs));
    out.StopAtOnce();
    EXPECT_GE(out.Underruns(), 1) << "still readable after the stream closed";
    // The underrun comes from the late refill; the device's own underflow count stays at 0.
    EXPECT_EQ(out.DeviceUnderflows(), 0);
}

TEST(StreamProtocol, ThousandStartStopCyclesLeaveNothingBehind) {
    TAudioOut out(AudioBackend::Null);
    useShortBuffers(out, 4);
    runStartStopCycles(out, 1000, 10);
}

TEST(StreamProtocol, DestroyingAPlayingComponentStopsIt) {
    auto out = std::make_unique<TAudioOut>(AudioBackend::Null);
    useShortBuffers(*out, 4);
    CountingFiller filler(1'000'000);
    out->setOnFillBuffer(filler.handler());
    ASSERT_TRUE(out->Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return out->ProcessedBuffers() >= 2; }, WaitMs));
    // Destroys the component while it is still playing.
    out.reset();
    const int requests = filler.requests;
    // About nine buffer times pass, with no fill request from the destroyed component.
    QTest::qWait(50); // nothing of the destroyed component may run any more
    EXPECT_EQ(filler.requests, requests);
}

TEST(DeviceList, NullDeviceListsOneOutput) {
    EXPECT_EQ(outputDeviceNames(AudioBackend::Null), QStringList({"Null output"}));
    // The list items put one entry for the system default ahead of the device names.
    EXPECT_EQ(outputDeviceListItems(AudioBackend::Null),
              QStringList({"Systemstandard", "Null output"}));
}

TEST(DeviceList, EnvironmentChoosesTheNullDevice) {
    // The variable is saved first, because the test changes it for the whole process.
    const QByteArray saved = qgetenv("QUELMAR_AUDIO");
    qputenv("QUELMAR_AUDIO", "null");
    EXPECT_EQ(audioBackendFromEnvironment(), AudioBackend::Null);
    // A component built without arguments takes its backend from the same variable.
    EXPECT_EQ(TAudioOut().Backend(), AudioBackend::Null);
    qputenv("QUELMAR_AUDIO", "");
    // An empty value selects PortAudio.
    EXPECT_EQ(audioBackendFromEnvironment(), AudioBackend::PortAudio);
    qputenv("QUELMAR_AUDIO", saved);
}

} // namespace
