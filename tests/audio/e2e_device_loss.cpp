// A sound server that dies while TAudioOut plays through it: the stream must end through
// OnStop with a text saying why, without a crash or a hang. Runs alone in its own server
// (tests/support/with-pulseaudio), which the test kills.

#include "support/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// What reaches file descriptor 2 while it lives; what was caught is passed on afterwards, so a
// sanitizer's report is not lost.
class CapturedErrorOutput {
public:
    CapturedErrorOutput() {
        if (!file_.open())
            ADD_FAILURE() << "no temporary file";
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedErrorOutput() { release(); }
    QString release() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            file_.seek(0);
            text_ = QString::fromUtf8(file_.readAll());
            std::fputs(qPrintable(text_), stderr);
        }
        return text_;
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
    QString text_;
};

TEST(PortAudioDeviceLoss, StreamEndsWithAnErrorWhenTheServerDies) {
    const pid_t server = pid_t(qEnvironmentVariableIntValue("QUELMAR_PULSE_PID"));
    ASSERT_GT(server, 0) << "run inside tests/support/with-pulseaudio";
    CapturedErrorOutput errorOutput;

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

    // PortAudio's own reports of the lost server stay off the terminal; every other line,
    // also one written in pieces, reaches it whole.
    std::fprintf(stderr, "quelmar: kept %d\n", 1);
    std::fputs("Expression 'split' ", stderr);
    std::fputs("failed in 'src/hostapi/alsa/pa_linux_alsa.c', line: 1\nExpress", stderr);
    std::fputs("ive kept 2\n", stderr);
    std::fputs("ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred\n", stderr);
    std::fputs("kept 3 (unfinished)", stderr);
    const QString written = errorOutput.release();
    EXPECT_FALSE(written.contains("Expression '")) << written.toStdString();
    EXPECT_FALSE(written.contains("ALSA lib")) << written.toStdString();
    EXPECT_TRUE(written.contains("quelmar: kept 1\nExpressive kept 2\nkept 3 (unfinished)"))
        << written.toStdString();
}

} // namespace
