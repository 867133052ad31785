// The frequency display: its text by channel mode, the nominal frequency under a correction
// factor, a sweep followed once per output buffer, the width that follows the height, and the
// menu entry with its check mark.
#include "audio/TAudioOut.h"
#include "window/companion_fixture.h"

#include <QLabel>
#include <QScreen>

#include <functional>
#include <vector>

namespace {

// w and d are references into f, so f must stay the first member declared.
class FrequencyDisplay : public ::testing::Test {
protected:
    CompanionWindowsFixture f;
    TfrmGenerator& w = *f.window;
    TfrmFrequencyDisplay& d = *f.display;
    QString shown() const { return d.lblDisplay->text(); }
};

// In Mono only the left frequency is shown. With Same as Left, the right shows the left's value.
// Values are rounded to whole hertz with ties to even, so 440.5 gives 440 and 19999.5 gives 20000.
TEST_F(FrequencyDisplay, TextForEachChannelMode) {
    struct Case {
        int mode; // 0 Mono, 1 Stereo, 2 Stereo with Same as Left
        const char* left;
        const char* right;
        const char* text;
    };
    const Case cases[] = {
        {0, "1000", "1500", "1000 Hz"},
        {1, "1000", "1500", "L:1000 Hz R:1500 Hz"},
        {2, "1000", "1500", "L:1000 Hz R:1000 Hz"},
        {0, "440.5", "1500", "440 Hz"}, // whole hertz, ties to even
        {1, "20000", "19999.5", "L:20000 Hz R:20000 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Same as Left is unticked before the right text is set, so that the text is not tied to
        // the left's. It is ticked again last, for mode 2 only.
        w.chkAsLeft->setChecked(false);
        f.window.chooseStereo(c.mode != 0);
        w.right().fInit->setText(c.right);
        w.left().fInit->setText(c.left);
        w.chkAsLeft->setChecked(c.mode == 2);
        EXPECT_EQ(shown(), c.text);
    }
}

TEST_F(FrequencyDisplay, ShowsTheNominalFrequencyUnderACorrection) {
    // With a 1 % correction, c is 1.01. The display keeps the nominal 1000 Hz while the oscillator
    // runs at 1000 * 1.01 = 1010 Hz.
    f.settings.cboCorrectionUnits->setCurrentIndex(0); // percent
    f.settings.txtCorrectionFactor->setText("1");
    w.left().fInit->setText("1000");
    w.PrepareSignal();
    ASSERT_NEAR(w.generator().values().c, 1.01, 1e-12);
    EXPECT_EQ(shown(), "1000 Hz");
    std::vector<std::uint8_t> buffer(8192);
    // size is an int variable handed to the fill, and it is set again before every call.
    int size = int(buffer.size());
    ASSERT_TRUE(w.AudioOut1FillBuffer(buffer.data(), size));
    EXPECT_EQ(shown(), "1000 Hz");
    // The oscillator really runs 1 % faster.
    EXPECT_NEAR(w.state(Channel::Left).PhaseIncrement * 44100 / (2 * M_PI), 1010, 1e-6);
}

// A one-second sweep from 100 Hz to 10 kHz. The display may change only once per filled buffer,
// each time rising, and must stay put between buffers.
TEST_F(FrequencyDisplay, FollowsASweepOncePerOutputBuffer) {
    w.left().sweep->setChecked(true);
    w.left().fInit->setText("100");
    w.left().fFinal->setText("10000");
    w.Duration->setText("1");
    w.PrepareSignal();
    ASSERT_EQ(shown(), "100 Hz");
    std::vector<std::uint8_t> buffer(8192);
    int previous = 100;
    for (int fill = 0; fill < 5; ++fill) {
        int size = int(buffer.size());
        ASSERT_TRUE(w.AudioOut1FillBuffer(buffer.data(), size));
        // The display changed at the start of this buffer, before it was rendered: it shows
        // where the previous buffer left the sweep.
        const int hertz = shown().section(' ', 0, 0).toInt();
        // Before the first buffer is rendered the sweep has not moved, so the display still shows
        // the start.
        if (fill == 0) {
            EXPECT_EQ(hertz, 100);
        } else {
            EXPECT_GT(hertz, previous);
        }
        previous = hertz;
        EXPECT_EQ(shown(), QString("%1 Hz").arg(hertz));
    }
    // Nothing plays between buffers, and nothing changes.
    const QString last = shown();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), last);
}

TEST_F(FrequencyDisplay, FollowsEveryChangeOfWaveFunctionAndModeWithADashForNoFrequency) {
    // A sweep from 20 Hz to 20 kHz has played to its end.
    w.left().sweep->setChecked(true);
    w.left().fInit->setText("20");
    w.left().fFinal->setText("20000");
    w.Duration->setText("0.1");
    w.PrepareSignal();
    // Two fills take the short sweep to its end, past 10 kHz.
    std::vector<std::uint8_t> buffer(8820);
    int size = int(buffer.size());
    ASSERT_TRUE(w.AudioOut1FillBuffer(buffer.data(), size));
    size = int(buffer.size());
    w.AudioOut1FillBuffer(buffer.data(), size);
    ASSERT_GT(shown().section(' ', 0, 0).toInt(), 10000) << "the sweep was followed";

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* text;
    };
    // The waveform numbers chooseWave takes for each kind of signal.
    constexpr int Square = 1, WhiteNoise = 4, Silence = 8, Mls = 9, Sine = 0;
    // Steps run in order on one window. A waveform without a single frequency shows an em dash
    // (U+2014), per channel in Stereo. Returning to constant shows the start frequency, 20 Hz, not
    // where the sweep ended.
    const Step steps[] = {
        {"constant", [&] { w.left().constant->setChecked(true); }, "20 Hz"},
        {"square", [&] { f.window.chooseWave(Channel::Left, Square); }, "20 Hz"},
        {"white noise", [&] { f.window.chooseWave(Channel::Left, WhiteNoise); }, "\u2014"},
        {"silence", [&] { f.window.chooseWave(Channel::Left, Silence); }, "\u2014"},
        {"MLS", [&] { f.window.chooseWave(Channel::Left, Mls); }, "\u2014"},
        {"sine again", [&] { f.window.chooseWave(Channel::Left, Sine); }, "20 Hz"},
        {"stereo, right noise",
         [&] {
             f.window.chooseStereo(true);
             w.right().fInit->setText("1000");
             f.window.chooseWave(Channel::Right, WhiteNoise);
         },
         "L:20 Hz R:\u2014"},
        {"right sine", [&] { f.window.chooseWave(Channel::Right, Sine); }, "L:20 Hz R:1000 Hz"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(shown(), QString::fromUtf8(step.text));
    }
}

// The width is 6 times the height in Mono and 12 times in Stereo, so a height of 50 gives 300 or
// 600. The maximum height of screen width / 6 in Mono and screen width / 12 in Stereo keeps the
// width within the screen.
TEST_F(FrequencyDisplay, WidthFollowsTheHeightAndNeverPassesTheScreen) {
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    f.trigger("FrequencyDisplay1");
    d.resize(d.width(), 50);
    EXPECT_EQ(d.size(), QSize(300, 50));
    f.window.chooseStereo(true);
    EXPECT_EQ(d.size(), QSize(600, 50));
    EXPECT_EQ(d.maximumHeight(), screenWidth / 12);
    f.window.chooseStereo(false);
    EXPECT_EQ(d.size(), QSize(300, 50));
    d.resize(d.width(), screenWidth); // higher than the screen is wide
    EXPECT_EQ(d.height(), screenWidth / 6);
    EXPECT_LE(d.width(), screenWidth);
    EXPECT_EQ(d.lblDisplay->geometry(), d.rect());
}

// 20000 Hz on both channels gives the widest text. The font must use at least three quarters of
// the height, and the text must still fit the width.
TEST_F(FrequencyDisplay, DigitsFillTheHeightAndFitTheWidth) {
    f.trigger("FrequencyDisplay1");
    for (bool stereo : {false, true}) {
        f.window.chooseStereo(stereo);
        w.left().fInit->setText("20000");
        w.right().fInit->setText("20000");
        d.resize(d.width(), 40);
        const QFontMetrics metrics(d.lblDisplay->font());
        EXPECT_LE(metrics.height(), d.height());
        EXPECT_GE(metrics.height(), d.height() * 3 / 4) << "digits far smaller than the window";
        EXPECT_LE(metrics.horizontalAdvance(shown()), d.width()) << shown().toStdString();
    }
}

TEST_F(FrequencyDisplay, CaptionAndColours) {
    EXPECT_EQ(d.windowTitle(), " Frequenz ");
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(d.lblDisplay->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_TRUE(d.lblDisplay->alignment() & Qt::AlignHCenter);
}

// The entry toggles the window, and the close box unchecks it. Hidden, the display still follows
// the left start frequency.
TEST_F(FrequencyDisplay, MenuEntryOpensAndClosesItAnyNumberOfTimes) {
    QAction* entry = f.entry("FrequencyDisplay1");
    EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+D"));
    for (int round = 0; round < 3; ++round) {
        f.trigger("FrequencyDisplay1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(entry->isChecked());
        f.trigger("FrequencyDisplay1");
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(entry->isChecked());
        f.trigger("FrequencyDisplay1");
        d.close();
        EXPECT_FALSE(entry->isChecked());
    }
    // Hidden, it still follows the generator.
    w.left().fInit->setText("1234");
    EXPECT_EQ(shown(), "1234 Hz");
}

TEST_F(FrequencyDisplay, PlaceHeightAndOpenStateComeBackAfterARestart) {
    f.trigger("FrequencyDisplay1");
    d.move(30, 40);
    d.resize(d.width(), 70);
    // Closing the main window stores the display's open state, place and height.
    w.close();
    CompanionWindowsFixture next(QLocale::c(), CompanionWindowsFixture::Restore::No);
    next.window.settings().writeFile(f.window.settings().readFile());
    next.window->loadStoredSettings();
    EXPECT_TRUE(next.display->isVisible());
    EXPECT_TRUE(next.entry("FrequencyDisplay1")->isChecked());
    EXPECT_EQ(next.display->pos(), QPoint(30, 40));
    // The width is not restored by itself; it follows the height, 6 * 70 = 420 in Mono.
    EXPECT_EQ(next.display->size(), QSize(420, 70));
}

} // namespace
