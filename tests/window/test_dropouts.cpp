// A gap in the sound is never hidden: from the first gap of a run the LED turns amber and the
// count shows beside the rate until the next start; the performance alarm names the count. The
// window plays into a device that plays when the test says so and withholds buffers on demand.
#include "support/AudioTestSupport.h"
#include "support/ManualWaveOutStream.h"
#include "window/generator_fixture.h"

#include "widgets/SmallControls.h"
#include "window/GeneratorReadBack.h"

namespace {

const QColor Green(0, 128, 0);
const QColor Maroon(128, 0, 0);
const QColor Amber(255, 160, 0);

class DropoutDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        w.AudioOut1->setStreamFactory(ManualWaveOutStream::factory(&device));
        generator.click(w.Loop); // plays until OFF
    }
    void switchOn() {
        generator.click(w.btnON);
        flushPostedEvents();
        ASSERT_TRUE(w.playing());
    }
    // Plays `count` buffer times, the window refilling after each as the device reports.
    void play(int count) {
        for (int i = 0; i < count && w.AudioOut1->WaveDeviceOpen(); ++i) {
            device->play(1);
            flushPostedEvents();
        }
    }
    // One gap: the device plays on while the window gets no buffer back to refill.
    void starve() {
        device->withhold();
        play(w.AudioOut1->NumBuffers() + 2);
        device->release();
        flushPostedEvents();
    }
    bool labelShown() { return generator.shown(w.lblDropouts); }

    GeneratorWindow generator;
    TfrmGenerator& w = *generator;
    ManualWaveOutStream* device = nullptr;
};

TEST_F(DropoutDisplay, AGaplessRunShowsNothing) {
    switchOn();
    play(30);
    EXPECT_EQ(w.LED->colour(), Green);
    EXPECT_FALSE(labelShown());
    EXPECT_EQ(w.dropouts(), 0);
    generator.click(w.btnOFF);
    flushPostedEvents();
    EXPECT_EQ(w.LED->colour(), Maroon);
    EXPECT_FALSE(labelShown());
}

TEST_F(DropoutDisplay, GapsShowFromTheFirstOnUntilTheNextStart) {
    switchOn();
    play(5);
    starve();
    EXPECT_EQ(w.LED->colour(), Amber);
    ASSERT_TRUE(labelShown());
    EXPECT_EQ(w.lblDropouts->text(), "Aussetzer: 1");
    EXPECT_TRUE(w.playing());
    EXPECT_EQ(w.windowTitle(), "EIN - Quelmar");

    play(5);
    EXPECT_EQ(w.lblDropouts->text(), "Aussetzer: 1") << "refilled in time again";
    device->underflow(); // the device layer's own report counts as well
    flushPostedEvents();
    EXPECT_EQ(w.lblDropouts->text(), "Aussetzer: 2");
    EXPECT_EQ(w.dropouts(), 2);
    EXPECT_EQ(generatorReadBack(w).value(ReadBackDropouts), 2) << "what a remote program reads";

    // Stopped, the LED shows the stopped state; the count stays for the user to read.
    generator.click(w.btnOFF);
    flushPostedEvents();
    EXPECT_FALSE(w.playing());
    EXPECT_EQ(w.LED->colour(), Maroon);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(w.lblDropouts->text(), "Aussetzer: 2");
    EXPECT_EQ(w.dropouts(), 2);

    switchOn();
    EXPECT_FALSE(labelShown());
    EXPECT_EQ(w.LED->colour(), Green);
    EXPECT_EQ(w.dropouts(), 0);
    EXPECT_EQ(generatorReadBack(w).value(ReadBackDropouts), 0);
    play(10);
    EXPECT_FALSE(labelShown());
    generator.click(w.btnOFF);
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

TEST_F(DropoutDisplay, TheCountMakesRoomInTheCorrectionAlertsRow) {
    // The alert shows while a frequency correction is in force; both must stay readable.
    w.lblCorrectionAlert->setText("Frequency correction applied: 0.5 %");
    w.lblCorrectionAlert->show();
    const QRect alertBefore = w.lblCorrectionAlert->geometry();
    switchOn();
    starve();
    ASSERT_TRUE(labelShown());
    EXPECT_FALSE(w.lblCorrectionAlert->geometry().intersects(w.lblDropouts->geometry()));
    EXPECT_EQ(w.lblCorrectionAlert->toolTip(), "Frequency correction applied: 0.5 %");
    generator.click(w.btnOFF);
    switchOn();
    EXPECT_EQ(w.lblCorrectionAlert->geometry(), alertBefore);
    generator.click(w.btnOFF);
}

TEST_F(DropoutDisplay, ThePerformanceAlarmNamesTheCount) {
    switchOn();
    starve();
    w.PerformanceHandshake = false; // the window missed a handshake: the next fill stops
    play(1);
    flushPostedEvents();
    EXPECT_FALSE(w.playing());
    ASSERT_EQ(generator.dialogs().asked().size(), 1u);
    EXPECT_TRUE(generator.dialogs().asked()[0].text.contains("1 Aussetzer"))
        << generator.dialogs().asked()[0].text.toStdString();
    EXPECT_TRUE(labelShown());
}

} // namespace
