// The generator window playing through a sound server that dies: the window must return to the
// stopped state by itself and tell the user why, and stay usable. Runs alone in its own server
// (tests/support/with-pulseaudio), which the test kills.
#include "support/AudioTestSupport.h"
#include "window/generator_fixture.h"

#include "widgets/SmallControls.h"

#include <csignal>

namespace {

TEST(WindowDeviceLoss, WindowStopsAndTellsTheUserWhenTheServerDies) {
    const pid_t server = pid_t(qEnvironmentVariableIntValue("QUELMAR_PULSE_PID"));
    ASSERT_GT(server, 0) << "run inside tests/support/with-pulseaudio";
    GeneratorWindow generator;
    TfrmGenerator& w = *generator;
    generator.click(w.Loop);
    generator.click(w.btnON);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.AudioOut1->ProcessedBuffers() >= 4; }, 20000));

    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, 30000))
        << "the window still shows the playing state";
    EXPECT_EQ(w.windowTitle(), "Quelmar");
    EXPECT_EQ(w.LED->colour(), QColor(128, 0, 0));
    EXPECT_TRUE(w.Duration->isEnabled());
    ASSERT_EQ(generator.dialogs().asked().size(), 1u);
    const QString told = generator.dialogs().asked()[0].text;
    EXPECT_TRUE(told.startsWith("Ausgabefehler im Audioadapter: \n")) << told.toStdString();
    EXPECT_GT(told.size(), QString("Ausgabefehler im Audioadapter: \n").size());

    // Still usable: a new start reports that there is no server, and nothing plays.
    generator.dialogs().clear();
    generator.click(w.btnON);
    flushPostedEvents();
    EXPECT_FALSE(w.AudioOut1->Active());
    ASSERT_EQ(generator.dialogs().asked().size(), 1u);
    EXPECT_TRUE(generator.dialogs().asked()[0].text.startsWith("Ausgabefehler im Audioadapter"));
}

} // namespace
