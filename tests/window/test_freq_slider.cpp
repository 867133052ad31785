// The frequency slider: track-bar moves write the rounded frequency into the channel and retune
// it, the bound edits with their refusals, the right track bar's enabled state, the maxima that
// follow the sampling rate, the menu entry with its check mark, and the window's size rules.
#include "window/companion_fixture.h"

#include <QCloseEvent>
#include <QRadioButton>
#include <QSlider>

#include <cmath>
#include <numbers>

namespace {

// w and s are references into f, so f must stay the first member declared: members are initialised
// in declaration order.
class FreqSlider : public ::testing::Test {
protected:
    CompanionWindowsFixture f;
    TfrmGenerator& w = *f.window;
    TfrmFreqSlider& s = *f.slider;

    // The menu entry toggles the window, so it is triggered only when the window is hidden.
    void open() {
        if (!s.isVisible())
            f.trigger("FreqSlider1");
        // A tool window counts as active with its owner; the focus needs it really active.
        s.activateWindow();
        // qWaitFor uses its default timeout here.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &s; }));
    }
    // A drag of the track bar to `position`: the track bar holds the focus while it moves.
    void drag(QSlider* bar, int position) {
        // A value set while no track bar has the focus is not written to the channel (see
        // OnlyTheUsersMovesWrite), so the focus is taken first.
        bar->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(bar->hasFocus());
        bar->setValue(position);
    }
    // selectAll makes the typing replace the text; an empty text is typed as Delete on that
    // selection. The focus then moves to another edit to leave this one: MinFreqEdit when leaving
    // txtRound, otherwise txtRound.
    void typeAndLeave(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        (edit == s.txtRound ? s.MinFreqEdit : s.txtRound)->setFocus(Qt::MouseFocusReason);
    }
    // TargetIncrement is the phase step per sample in radians, so the frequency is step * fs / 2π.
    // At 44100 Hz, 2000 Hz gives a step of about 0.28495.
    double playingFrequency(Channel channel) {
        return w.state(channel).TargetIncrement * w.generator().values().fs /
               (2 * std::numbers::pi);
    }
};

// frequencyAt(p) = 20 * 10^((p - 1000) / 1000). For example 100 gives 20 * 10^-0.9 ≈ 2.5179, and
// 4000 gives 20000. positionOf(22050) = 1000 + 1000 * log10(1102.5) ≈ 4042.4, truncated or rounded
// to 4042.
TEST_F(FreqSlider, ScaleHasADecadePerThousandPositions) {
    EXPECT_DOUBLE_EQ(TfrmFreqSlider::frequencyAt(1000), 20.0);
    EXPECT_NEAR(TfrmFreqSlider::frequencyAt(4000), 20000.0, 1e-9);
    EXPECT_NEAR(TfrmFreqSlider::frequencyAt(100), 2.5179, 1e-4);
    EXPECT_EQ(TfrmFreqSlider::positionOf(20000), 4000);
    EXPECT_EQ(TfrmFreqSlider::positionOf(22050), 4042);
}

struct MoveCase {
    const char* name;
    int position;
    const char* rounding;      // typed into txtRound before the move
    const char* written;       // the left start frequency afterwards
    const char* roundingShown; // txtRound afterwards
};

// Position 3000 is 2000 Hz; 2301 is 20 * 10^1.301 ≈ 399.97 Hz, which rounds to 400 at steps of 1,
// 5 and 0.1. A rounding step of zero, below zero or not a number is used as 1 and shown as 1.
const MoveCase moveCases[] = {
    {"WholeHertz", 3000, "1", "2000", "1"},
    {"ToMultipleOfFive", 2301, "5", "400", "5"},
    {"ToATenth", 2301, "0.1", "400", "0.1"},
    {"TieGoesToTheEvenMultiple", 1000, "40", "0", "40"}, // 20 / 40 = 0.5 rounds to 0
    {"ZeroCountsAsOne", 2301, "0", "400", "1"},
    {"NegativeCountsAsOne", 2301, "-5", "400", "1"},
    {"NoNumberCountsAsOne", 2301, "abc", "400", "1"},
};

class TrackBarMove : public FreqSlider, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TrackBarMove, WritesTheRoundedFrequencyAndRetunesTheChannel) {
    const MoveCase& c = GetParam();
    open();
    s.txtRound->setText(QString::fromLatin1(c.rounding));
    drag(s.FreqSliderLeft, c.position);
    EXPECT_EQ(w.left().fInit->text(), c.written);
    EXPECT_EQ(s.txtRound->text(), c.roundingShown);
    // A written 0 is not checked against the playing frequency.
    if (QString::fromLatin1(c.written) != "0") {
        EXPECT_NEAR(playingFrequency(Channel::Left), QString(c.written).toDouble(), 1e-6);
    }
    EXPECT_EQ(w.right().fInit->text(), "1000"); // the other channel is untouched
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Cases, TrackBarMove, ::testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the German locale the rounding step is written with a comma. Position 1001 is 20.046 Hz,
// which rounds to 20 at a step of 0.5 and is written without decimals. Position 1002 is 20 *
// 10^0.002 ≈ 20.092, which gives 20,09 at a step of 0.01.
TEST_F(FreqSlider, WritesWithTheUsersDecimalSeparator) {
    LocaleScope german{QLocale(QLocale::German)};
    open();
    s.txtRound->setText("0,5");
    drag(s.FreqSliderLeft, 2000); // 200 Hz exactly
    EXPECT_EQ(w.left().fInit->text(), "200");
    drag(s.FreqSliderLeft, 1001); // 20.046 Hz
    EXPECT_EQ(w.left().fInit->text(), "20");
    s.txtRound->setText("0,01");
    drag(s.FreqSliderLeft, 1002);
    EXPECT_EQ(w.left().fInit->text(), "20,09");
}

TEST_F(FreqSlider, OnlyTheUsersMovesWrite) {
    open();
    s.txtRound->setFocus(); // no track bar has the focus
    // txtRound holds the focus, so neither move counts as the user's.
    s.FreqSliderLeft->setValue(3000);
    s.FreqSliderRight->setValue(3000);
    EXPECT_EQ(w.left().fInit->text(), "1000");
    EXPECT_EQ(w.right().fInit->text(), "1000");
}

// Stereo is chosen before opening so that the right track bar is enabled.
TEST_F(FreqSlider, RightTrackBarWritesTheRightChannelInStereo) {
    f.window.chooseStereo(true);
    open();
    ASSERT_TRUE(s.FreqSliderRight->isEnabled());
    drag(s.FreqSliderRight, 3000);
    EXPECT_EQ(w.right().fInit->text(), "2000");
    EXPECT_EQ(w.left().fInit->text(), "1000");
    EXPECT_NEAR(playingFrequency(Channel::Right), 2000, 1e-6);
}

TEST_F(FreqSlider, TrackBarsFollowAStartFrequencySetElsewhereWithoutWritingBack) {
    open();
    w.left().fInit->setText("2000");
    // 2000 Hz is position 1000 + 1000 * log10(100) = 3000.
    EXPECT_EQ(s.FreqSliderLeft->value(), 3000);
    w.left().fInit->setText("399.97");
    EXPECT_EQ(s.FreqSliderLeft->value(), 2301);
    // Moving the bar did not rewrite the typed 399.97 as 400, because the bar does not have the
    // focus.
    EXPECT_EQ(w.left().fInit->text(), "399.97");
}

// The right track bar is enabled only in Stereo with Same as Left unticked.
TEST_F(FreqSlider, RightTrackBarIsDisabledInMonoAndWithSameAsLeft) {
    EXPECT_FALSE(s.FreqSliderRight->isEnabled()); // a new window is Mono
    f.window.chooseStereo(true);
    EXPECT_TRUE(s.FreqSliderRight->isEnabled());
    w.chkAsLeft->setChecked(true);
    EXPECT_FALSE(s.FreqSliderRight->isEnabled());
    w.chkAsLeft->setChecked(false);
    EXPECT_TRUE(s.FreqSliderRight->isEnabled());
    f.window.chooseStereo(false);
    EXPECT_FALSE(s.FreqSliderRight->isEnabled());
}

TEST_F(FreqSlider, PressingATrackBarSelectsConstantAndMarksTheEditYellowWhileDown) {
    f.window.chooseStereo(true);
    open();
    // The normal colour is taken before the press so that the release can be compared with it.
    const QColor normal = w.right().fInit->palette().color(QPalette::Base);
    for (Channel channel : {Channel::Left, Channel::Right}) {
        w.panel(channel).sweep->setChecked(true);
        ASSERT_TRUE(f.window.shown(w.panel(channel).fFinal));
    }
    // Only the pressed channel switches from sweep to constant; the left channel keeps its sweep.
    QTest::mousePress(s.FreqSliderRight, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.right().constant->isChecked());
    EXPECT_FALSE(f.window.shown(w.right().fFinal)); // the constant layout ran
    EXPECT_TRUE(w.left().sweep->isChecked());
    EXPECT_EQ(w.right().fInit->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::mouseRelease(s.FreqSliderRight, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.right().fInit->palette().color(QPalette::Base), normal);
}

// ---- the bound edits ------------------------------------------------------------------------

struct BoundCase {
    const char* name;
    // true for MinFreqEdit, false for MaxFreqEdit.
    bool lowerEdit; // which edit is typed into
    const char* typed;
    const char* other; // the other bound's text
    const char* shown; // the typed edit afterwards
    // The track bars' range afterwards, as positions.
    int minimum, maximum;
};

// Shown at 44.1 kHz the maxima are 4042 (22050 Hz); the built minimum is 100 (2.52 Hz).
const BoundCase boundCases[] = {
    {"LowerAccepted", true, "20", "20000", "20", 1000, 4042},
    {"LowerZero", true, "0", "20000", "3", 100, 4042},
    {"LowerNegative", true, "-5", "20000", "3", 100, 4042},
    {"LowerNoNumber", true, "abc", "20000", "3", 100, 4042},
    {"LowerCommaIsNoDecimalMark", true, "20,5", "20000", "3", 100, 4042},
    {"LowerNotBelowUpper", true, "20000", "20000", "3", 100, 4042},
    {"LowerWithUpperEmpty", true, "20", "", "3", 100, 4042},
    {"LowerWithUpperNoNumber", true, "20", "x", "3", 100, 4042},
    {"LowerEmptyDoesNothing", true, "", "20000", "", 100, 4042},
    {"UpperAccepted", false, "10000", "2", "10000", 100, 3699},
    {"UpperAtNyquist", false, "22050", "2", "22031", 100, 4042},
    {"UpperAboveNyquist", false, "30000", "2", "22031", 100, 4042},
    {"UpperNotAboveLower", false, "100", "200", "22031", 100, 4042},
    {"UpperWithLowerEmpty", false, "10000", "", "22031", 100, 4042},
    {"UpperWithLowerNoNumber", false, "10000", "abc", "22031", 100, 4042},
    {"UpperEmptyDoesNothing", false, "", "2", "", 100, 4042},
};

class BoundEdit : public FreqSlider, public ::testing::WithParamInterface<BoundCase> {};

// The other bound is set before typing, because each edit is checked against it when it is left.
TEST_P(BoundEdit, AppliesOrRestoresFromTheTrackBar) {
    const BoundCase& c = GetParam();
    open();
    QLineEdit* typed = c.lowerEdit ? s.MinFreqEdit : s.MaxFreqEdit;
    (c.lowerEdit ? s.MaxFreqEdit : s.MinFreqEdit)->setText(QString::fromLatin1(c.other));
    typeAndLeave(typed, QString::fromLatin1(c.typed));
    EXPECT_EQ(typed->text(), c.shown);
    // Both track bars share one range. An accepted lower 20 gives positionOf(20) = 1000, and an
    // accepted upper 10000 gives 1000 + 1000 * log10(500) ≈ 3699. A refused lower bound is shown
    // again from position 100 as 3 (2.52 Hz), and a refused upper bound from 4042 as 22031 (20 *
    // 10^3.042 ≈ 22030.8).
    for (QSlider* bar : {s.FreqSliderLeft, s.FreqSliderRight}) {
        EXPECT_EQ(bar->minimum(), c.minimum);
        EXPECT_EQ(bar->maximum(), c.maximum);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundEdit, ::testing::ValuesIn(boundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A lower bound of 1500 raises the left start from 1000 to 1500; a right start of 5000 is above an
// upper bound of 2500.5 and is pulled down to that exact text, not to a track-bar position.
TEST_F(FreqSlider, NewBoundsPullTheStartFrequenciesInside) {
    open();
    w.left().fInit->setText("1000");
    w.right().fInit->setText("5000");
    typeAndLeave(s.MinFreqEdit, "1500");
    EXPECT_EQ(w.left().fInit->text(), "1500");
    EXPECT_EQ(w.right().fInit->text(), "5000");
    typeAndLeave(s.MaxFreqEdit, "2500.5");
    EXPECT_EQ(w.left().fInit->text(), "1500");
    EXPECT_EQ(w.right().fInit->text(), "2500.5");
}

// Return leaves the edit for the left track bar. The refused 0 is shown again as 3.
TEST_F(FreqSlider, EnterLeavesAnEditForTheLeftTrackBar) {
    open();
    s.MinFreqEdit->setFocus(Qt::MouseFocusReason);
    s.MinFreqEdit->selectAll();
    QTest::keyClicks(s.MinFreqEdit, "0");
    QTest::keyClick(s.MinFreqEdit, Qt::Key_Return);
    EXPECT_TRUE(s.FreqSliderLeft->hasFocus());
    EXPECT_EQ(s.MinFreqEdit->text(), "3");
}

// A dot is taken as the decimal mark and written back with the locale's comma, without the
// trailing zero. x, an empty text and 0 all become 1.
TEST_F(FreqSlider, RoundingEditIsNormalisedWhenLeft) {
    LocaleScope german{QLocale(QLocale::German)};
    open();
    const std::pair<const char*, const char*> cases[] = {
        {"2.50", "2,5"}, {"0,1", "0,1"}, {"x", "1"}, {"", "1"}, {"0", "1"}};
    for (const auto& [typed, shown] : cases) {
        typeAndLeave(s.txtRound, typed);
        EXPECT_EQ(s.txtRound->text(), shown) << typed;
    }
}

// 48000 Hz gives an upper bound of 24000 and a position of 1000 + 1000 * log10(1200) ≈ 4079. 8000
// Hz gives 4000 and 1000 + 1000 * log10(200) ≈ 3301.
TEST_F(FreqSlider, MaximaFollowANewSamplingRate) {
    open();
    f.chooseRate(48000);
    EXPECT_EQ(s.MaxFreqEdit->text(), "24000");
    EXPECT_EQ(s.FreqSliderLeft->maximum(), 4079);
    EXPECT_EQ(s.FreqSliderRight->maximum(), 4079);
    f.chooseRate(8000);
    EXPECT_EQ(s.MaxFreqEdit->text(), "4000");
    EXPECT_EQ(s.FreqSliderLeft->maximum(), 3301);
}

// ---- the menu entry and the window ----------------------------------------------------------

TEST_F(FreqSlider, MenuEntryOpensAndClosesItAnyNumberOfTimes) {
    QAction* entry = f.entry("FreqSlider1");
    ASSERT_TRUE(entry->isCheckable());
    EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+F"));
    // A sweep and an odd upper bound are set first, so each opening shows it resets both: the
    // upper bound to 22050 and the channel to constant.
    w.left().sweep->setChecked(true);
    s.MaxFreqEdit->setText("123");
    // Three rounds, so that repeated toggling keeps the window and the check mark in step.
    for (int round = 0; round < 3; ++round) {
        f.trigger("FreqSlider1");
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(entry->isChecked());
        EXPECT_EQ(s.MaxFreqEdit->text(), "22050");
        EXPECT_EQ(s.FreqSliderLeft->maximum(), 4042);
        EXPECT_TRUE(w.left().constant->isChecked());
        f.trigger("FreqSlider1");
        EXPECT_FALSE(s.isVisible());
        EXPECT_FALSE(entry->isChecked());
        // The close box unchecks the entry as well.
        f.trigger("FreqSlider1");
        ASSERT_TRUE(s.isVisible());
        s.close();
        EXPECT_FALSE(s.isVisible());
        EXPECT_FALSE(entry->isChecked());
    }
}

TEST_F(FreqSlider, HeightIsFixedAndNothingIsCutOffAtTheMinimumWidth) {
    open();
    EXPECT_EQ(s.minimumHeight(), s.maximumHeight());
    // bottom() is the last pixel row of Label3, so +1 is the row just below it, followed by a
    // 10-pixel margin.
    EXPECT_EQ(s.height(), s.Label3->geometry().bottom() + 1 + 10);
    // The window is asked for a size below its minimum width and above its fixed height, and is
    // clamped to both.
    s.resize(100, 400);
    EXPECT_EQ(s.width(), s.minimumWidth());
    EXPECT_EQ(s.height(), s.minimumHeight());
    for (QLabel* label : s.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    for (QWidget* control : s.findChildren<QWidget*>()) {
        // Only direct children of the slider window are checked, not its nested widgets or
        // separate windows.
        if (control->isWindow() || control->parentWidget() != &s)
            continue;
        EXPECT_TRUE(s.rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    EXPECT_LT(s.Label5->geometry().right(), s.lblUpper->x());
    EXPECT_LT(s.MinFreqEdit->geometry().right(), s.MaxFreqEdit->x());
    // Wider: the track bars and the upper bound follow the right edge.
    s.resize(700, s.height());
    // Right margin of 15 pixels.
    EXPECT_EQ(s.FreqSliderLeft->width(), 700 - 15);
    EXPECT_EQ(s.MaxFreqEdit->geometry().right() + 1, 700 - 15);
}

TEST_F(FreqSlider, PlaceTextsAndOpenStateComeBackAfterARestart) {
    open();
    s.move(40, 50);
    s.resize(620, s.height());
    s.MinFreqEdit->setText("25");
    s.txtRound->setText("5");
    // Closing the main window stores the slider's open state as 1, along with its place and texts.
    w.close();
    EXPECT_EQ(f.window.settings().readValue("frmFreqSlider"), "1");

    CompanionWindowsFixture next(QLocale::c(), CompanionWindowsFixture::Restore::No);
    // The first window's settings file is copied in before loadStoredSettings, so the second
    // window reads it.
    next.window.settings().writeFile(f.window.settings().readFile());
    next.window->loadStoredSettings();
    TfrmFreqSlider& again = *next.slider;
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(next.entry("FreqSlider1")->isChecked());
    EXPECT_EQ(again.pos(), QPoint(40, 50));
    EXPECT_EQ(again.width(), 620);
    EXPECT_EQ(again.MinFreqEdit->text(), "25");
    EXPECT_EQ(again.txtRound->text(), "5");
}

} // namespace
