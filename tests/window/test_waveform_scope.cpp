// The waveform scope: its grid, the time-per-division and zoom tables with their labels, and
// the trace of the frames the output really played: a known sine crosses the centre line where
// its period says, the right channel appears in Stereo, and a stopped output keeps the picture.
#include "audio/TAudioOut.h"
#include "window/companion_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QSlider>

#include <cmath>
#include <vector>

namespace {

// The left trace is not the grid's green.
const QColor LeftTrace(0, 200, 255);
const QColor GridGreen(0, 128, 0);
const QColor Yellow(255, 255, 0);

class WaveformScope : public ::testing::Test {
protected:
    CompanionWindowsFixture f;
    TfrmGenerator& w = *f.window;
    TfrmWaveForm& scope = *f.scope;

    // Renders `buffers` output buffers through the window's fill handler, as the device asks.
    void play(int buffers) {
        w.PrepareSignal();
        std::vector<std::uint8_t> buffer(8192);
        for (int i = 0; i < buffers; ++i) {
            int size = int(buffer.size());
            ASSERT_TRUE(w.AudioOut1FillBuffer(buffer.data(), size));
        }
    }
    static bool has(const QImage& image, int x, int y, const QColor& colour) {
        return image.pixelColor(x, y) == colour;
    }
    static bool columnHas(const QImage& image, int x, int fromY, int toY, const QColor& colour) {
        for (int y = fromY; y <= toY; ++y)
            if (has(image, x, y, colour))
                return true;
        return false;
    }
    static bool rowHas(const QImage& image, int y, int fromX, int toX, const QColor& colour) {
        for (int x = std::max(fromX, 0); x <= std::min(toX, image.width() - 1); ++x)
            if (has(image, x, y, colour))
                return true;
        return false;
    }
};

TEST_F(WaveformScope, WindowAndGrid) {
    EXPECT_EQ(scope.windowTitle(), "Wellenform");
    EXPECT_EQ(scope.size(), QSize(460, 447));
    EXPECT_EQ(scope.minimumSize(), scope.maximumSize());
    EXPECT_EQ(scope.pbxScope->geometry(), QRect(8, 8, 401, 401));
    const QImage& grid = scope.imgPhantomScopeGrid;
    ASSERT_EQ(grid.size(), QSize(401, 401));
    // Division lines every 40.1 pixels, rounded (ties to even: 200.5 is 200), cells black. The
    // last cell's far border falls on pixel 401, just outside the screen.
    for (int line : {0, 40, 80, 120, 160, 200, 241, 281, 321, 361}) {
        EXPECT_TRUE(has(grid, line, 13, GridGreen)) << line;
        EXPECT_TRUE(has(grid, 13, line, GridGreen)) << line;
    }
    EXPECT_TRUE(has(grid, 20, 20, Qt::black));
    EXPECT_TRUE(has(grid, 220, 380, Qt::black));
    // With nothing played the screen is the grid.
    EXPECT_EQ(scope.screenImage(), grid);
}

TEST_F(WaveformScope, TimePerDivisionTable) {
    const std::pair<const char*, double> table[] = {
        {"100µs", 0.0001}, {"200µs", 0.0002}, {"500µs", 0.0005}, {"1ms", 0.001}, {"2ms", 0.002},
        {"5ms", 0.005},    {"10ms", 0.01},    {"20ms", 0.02},    {"50ms", 0.05}, {"100ms", 0.1},
        {"200ms", 0.2},    {"500ms", 0.5},    {"1s", 1.0},       {"2s", 2.0},    {"5s", 5.0}};
    for (int position = 1; position <= 15; ++position) {
        const auto& [text, seconds] = table[position - 1];
        EXPECT_EQ(TfrmWaveForm::timePerDivisionText(position), QString::fromUtf8(text));
        EXPECT_NEAR(TfrmWaveForm::timePerDivisionSeconds(position), seconds, seconds * 1e-6);
    }
    // The micro sign, not the Greek mu.
    EXPECT_EQ(TfrmWaveForm::timePerDivisionText(1).at(3), QChar(0x00B5));
    // After creation the label shows position 3; the track bar reaches 1 to 10.
    EXPECT_EQ(scope.lbltDiv->text(), QString::fromUtf8("500µs/div"));
    EXPECT_EQ(scope.tbTDiv->minimum(), 1);
    EXPECT_EQ(scope.tbTDiv->maximum(), 10);
    scope.tbTDiv->setValue(10);
    EXPECT_EQ(scope.lbltDiv->text(), "100ms/div");
    EXPECT_NEAR(scope.timeBase(), 0.1, 1e-7);
}

TEST_F(WaveformScope, ZoomTable) {
    const std::pair<int, const char*> table[] = {
        {15, "1x Zoom"}, {14, "2x Zoom"}, {12, "8x Zoom"}, {1, "16384x Zoom"}, {0, "32768x Zoom"}};
    EXPECT_EQ(scope.lblZoom->text(), "1x Zoom");
    for (const auto& [position, label] : table) {
        scope.tbZoom->setValue(position);
        EXPECT_EQ(scope.lblZoom->text(), label);
        EXPECT_EQ(TfrmWaveForm::zoomFactor(position), 1 << (15 - position));
    }
}

TEST_F(WaveformScope, SineCrossesTheCentreLineWhereItsPeriodSays) {
    // 1 kHz at 44.1 kHz, 1 ms per division: ten periods over 400 pixels, a zero crossing every
    // 20 pixels, rising ones at multiples of 40 beginning at the trigger on the left edge.
    f.trigger("WaveformDisplay1");
    scope.tbTDiv->setValue(4);
    w.left().amplitude->setText("-6.0206"); // half of full scale: peaks 100 pixels from centre
    play(3);
    const QImage screen = scope.screenImage();
    for (int crossing = 0; crossing <= 19; ++crossing) {
        const int x = crossing * 20;
        EXPECT_TRUE(rowHas(screen, 200, x - 1, x + 1, LeftTrace)) << "no crossing near " << x;
        // Half-way between crossings the trace is at a peak, 100 pixels off the centre: above
        // it after a rising crossing, below after a falling one.
        const int peakX = x + 10;
        const bool above = crossing % 2 == 0;
        EXPECT_FALSE(has(screen, peakX, 200, LeftTrace)) << peakX;
        EXPECT_TRUE(columnHas(screen, peakX, above ? 98 : 298, above ? 102 : 302, LeftTrace))
            << peakX;
    }
    // Mono: no right-channel trace.
    for (int x = 0; x < 401; ++x)
        ASSERT_FALSE(columnHas(screen, x, 0, 400, Yellow));
}

TEST_F(WaveformScope, SteadyToneStandsStillAndTheZoomScalesIt) {
    f.trigger("WaveformDisplay1");
    scope.tbTDiv->setValue(4);
    w.left().fInit->setText("1000");
    w.left().amplitude->setText("-20");
    play(2);
    const QImage first = scope.screenImage();
    std::vector<std::uint8_t> buffer(8192);
    for (int i = 0; i < 3; ++i) {
        int size = int(buffer.size());
        ASSERT_TRUE(w.AudioOut1FillBuffer(buffer.data(), size));
    }
    // The trigger holds the crossings in place, to within a pixel of rounding.
    const QImage later = scope.screenImage();
    for (const auto& [one, other] : {std::pair{&first, &later}, std::pair{&later, &first}}) {
        for (int x = 0; x < 401; ++x) {
            if (has(*one, x, 200, LeftTrace)) {
                EXPECT_TRUE(rowHas(*other, 200, x - 1, x + 1, LeftTrace)) << x;
            }
        }
    }
    // A tenth of full scale reaches 20 pixels off centre; eight times zoomed, 160.
    EXPECT_TRUE(columnHas(first, 10, 178, 182, LeftTrace));
    scope.tbZoom->setValue(12);
    EXPECT_TRUE(columnHas(scope.screenImage(), 10, 38, 42, LeftTrace));
}

TEST_F(WaveformScope, LongTimeBaseDrawsTheSpanOfEachColumn) {
    f.trigger("WaveformDisplay1");
    scope.tbTDiv->setValue(9); // 50 ms per division: 22050 frames over 400 pixels
    play(24);
    const QImage screen = scope.screenImage();
    // A 1 kHz tone fills every column from its lowest to its highest sample.
    for (int x : {5, 100, 250, 390})
        EXPECT_TRUE(columnHas(screen, x, 0, 3, LeftTrace) &&
                    columnHas(screen, x, 397, 400, LeftTrace))
            << x;
}

TEST_F(WaveformScope, RightChannelInASecondColourInStereo) {
    f.window.chooseStereo(true);
    f.trigger("WaveformDisplay1");
    scope.tbTDiv->setValue(4);
    w.PhaseEdit->setText("90");
    play(3);
    const QImage screen = scope.screenImage();
    int yellow = 0;
    for (int x = 0; x < 401; ++x)
        yellow += columnHas(screen, x, 0, 400, Yellow) ? 1 : 0;
    EXPECT_GT(yellow, 300);
}

TEST_F(WaveformScope, HiddenItTakesNothingAndAStoppedOutputKeepsThePicture) {
    play(3); // hidden: nothing is kept
    f.trigger("WaveformDisplay1");
    EXPECT_EQ(scope.screenImage(), scope.imgPhantomScopeGrid);
    play(3);
    const QImage playing = scope.screenImage();
    EXPECT_NE(playing, scope.imgPhantomScopeGrid);
    w.StopAtOnce();
    QCoreApplication::processEvents();
    EXPECT_EQ(scope.screenImage(), playing);
    // Closed and opened again, it still shows what was played last.
    f.trigger("WaveformDisplay1");
    f.trigger("WaveformDisplay1");
    EXPECT_EQ(scope.screenImage(), playing);
}

TEST_F(WaveformScope, MenuEntryOpensAndClosesItAnyNumberOfTimes) {
    QAction* entry = f.entry("WaveformDisplay1");
    EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+W"));
    auto* view = w.findChild<QMenu*>("View1");
    ASSERT_NE(view, nullptr);
    // Shown in the View menu beside the other windows' entries, so it can be found.
    EXPECT_TRUE(view->actions().contains(entry));
    EXPECT_EQ(entry->text(), "&Wellenform anzeigen");
    for (int round = 0; round < 3; ++round) {
        QTest::keySequence(&w, QKeySequence("Ctrl+W"));
        EXPECT_TRUE(scope.isVisible());
        EXPECT_TRUE(entry->isChecked());
        QTest::keySequence(&w, QKeySequence("Ctrl+W"));
        EXPECT_FALSE(scope.isVisible());
        f.trigger("WaveformDisplay1");
        scope.close();
        EXPECT_FALSE(entry->isChecked());
    }
}

// Beside the screen: what a division of the height is worth in dBFS at each zoom, and which
// colour is which channel, the right one only while it plays.
TEST_F(WaveformScope, LegendAndVerticalScale) {
    CompanionWindowsFixture german(QLocale(QLocale::German, QLocale::Germany));
    TfrmWaveForm& s = *german.scope;
    const struct {
        int position;
        const char* text;
    } scales[] = {{15, "-14,0\ndBFS/div"},
                  {14, "-20,0\ndBFS/div"},
                  {12, "-32,0\ndBFS/div"},
                  {0, "-104,3\ndBFS/div"}};
    for (const auto& scale : scales) {
        s.tbZoom->setValue(scale.position);
        EXPECT_EQ(s.lblVDiv->text(), scale.text) << scale.position;
    }
    // A full-scale sine at zoom 1 reaches the top line, five divisions above the middle.
    EXPECT_NEAR(TfrmWaveForm::dbfsPerDivision(15), 20 * std::log10(1.0 / 5), 1e-9);
    for (QLabel* label : {s.lblZoom, s.lblVDiv, s.lblLeft, s.lblRight})
        EXPECT_TRUE(s.rect().contains(label->geometry())) << label->objectName().toStdString();
    EXPECT_LT(s.tbZoom->geometry().bottom(), s.lblZoom->y());
    EXPECT_LT(s.lblZoom->geometry().bottom(), s.lblVDiv->y());
    EXPECT_LT(s.lblVDiv->geometry().bottom(), s.lblLeft->y());

    EXPECT_EQ(scope.lblLeft->text(), "Links");
    EXPECT_EQ(scope.lblRight->text(), "Rechts");
    EXPECT_EQ(scope.lblLeft->palette().color(QPalette::WindowText), LeftTrace);
    EXPECT_EQ(scope.lblRight->palette().color(QPalette::WindowText), Yellow);
    f.trigger("WaveformDisplay1");
    play(2);
    EXPECT_TRUE(scope.lblLeft->isVisible());
    EXPECT_FALSE(scope.lblRight->isVisible()) << "mono";
    f.window.chooseStereo(true);
    play(2);
    EXPECT_TRUE(scope.lblRight->isVisible()) << "stereo";
}

TEST_F(WaveformScope, TimeBaseAndZoomComeBackAfterARestart) {
    scope.tbTDiv->setValue(7);
    scope.tbZoom->setValue(12);
    ASSERT_TRUE(w.saveStoredSettings());
    CompanionWindowsFixture next(QLocale::c(), CompanionWindowsFixture::Restore::No);
    next.window.settings().writeFile(f.window.settings().readFile());
    next.window->loadStoredSettings();
    EXPECT_EQ(next.scope->tbTDiv->value(), 7);
    EXPECT_EQ(next.scope->lbltDiv->text(), "10ms/div");
    EXPECT_EQ(next.scope->tbZoom->value(), 12);
    EXPECT_EQ(next.scope->lblZoom->text(), "8x Zoom");
    // A stored value out of range is brought into it.
    QByteArray stored = f.window.settings().readFile();
    ASSERT_TRUE(stored.contains("ScopeTimeBase=7")) << stored.toStdString();
    next.window.settings().writeFile(stored.replace("ScopeTimeBase=7", "ScopeTimeBase=99"));
    next.window->loadStoredSettings();
    EXPECT_EQ(next.scope->tbTDiv->value(), 10);
}

} // namespace
