// A sound server that dies while TAudioOut plays through it: the stream must end through
// OnStop with a text saying why, without a crash or a hang. Runs alone in its own server
// (tests/support/with-pulseaudio), which the test kills.

#include "support/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(PortAudioDeviceLoss, StreamEndsWithAnErrorWhenTheServerDies) {
    const pid_t server = pid_t(qEnvironmentVariableIntValue("QUELMAR_PULSE_PID"));
    ASSERT_GT(server, 0) << "run inside tests/support/with-pulseaudio";

    TAudioOut out(AudioBackend::PortAudio);
    configure(out, 48000, 16, true, 4, 4096);
    CountingFiller filler(1'000'000'000);
    out.setOnFillBuffer(filler.handler());
    NotificationLog log(out);
    ASSERT_TRUE(out.Start()) << out.ErrorMessage().toStdString();
    // Playing, not only filling the device layer's stock ahead of the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.ElapsedTime() > 0.2; }, 20000));

    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("stop") == 1; }, 30000))
        << "the stream did not end after the server died";
    EXPECT_EQ(log.events, QStringList({"start", "stop"}));
    EXPECT_FALSE(out.Active());
    EXPECT_FALSE(out.WaveDeviceOpen());
    EXPECT_FALSE(out.StopError().isEmpty());
    EXPECT_EQ(out.ErrorMessage(), out.StopError());
    std::cout << "stop error: " << out.StopError().toStdString() << '\n';

    // The component is usable again: a new start fails cleanly, as there is no server.
    EXPECT_FALSE(out.Start());
    EXPECT_FALSE(out.ErrorMessage().isEmpty());
    std::cout << "start without server: " << out.ErrorMessage().toStdString() << '\n';
}

} // namespace
