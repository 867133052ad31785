// Typing into the generator window's edits, its track bars and its frequency buttons, under a
// locale that writes a decimal comma and one that writes a point.
#include "generator_fixture.h"

#include "widgets/EditExitFilter.h"
#include "widgets/SmallControls.h"
#include "window/TfrmSettings.h"

#include <QSignalSpy>

#include <cmath>
#include <numbers>

namespace {

// Each test gets its own GeneratorWindow, built with the locale that the suite passes in. left and
// right are declared after window, so they bind to the panels of a window that is already
// constructed. They stay valid only as long as that window lives. local() sends an expected text
// through window.local(). The tests write every expected text with a point, and local() lets the
// same text be checked under both locales.
class Entry : public ::testing::TestWithParam<QLocale::Language> {
protected:
    GeneratorWindow window{QLocale(GetParam())};
    ChannelPanel& left = window.panel(Channel::Left);
    ChannelPanel& right = window.panel(Channel::Right);
    QString local(const char* text) { return window.local(text); }
};

// The suite runs twice: once under German, which writes a decimal comma, and once under English,
// which writes a point. The name lambda turns the two instances into the suffixes Comma and Point,
// so a failure report shows which locale broke.
INSTANTIATE_TEST_SUITE_P(Locales, Entry, ::testing::Values(QLocale::German, QLocale::English),
                         [](const auto& info) {
                             return info.param == QLocale::German ? "Comma" : "Point";
                         });

// One row of the exit table. It holds the text typed into the edit, the text the edit must show
// once focus has left, and whether leaving must raise the yes/no question about the sampling
// limit.
struct FrequencyExitCase {
    const char* typed;
    const char* shown; // with "." for the locale's separator
    bool nyquistQuestion;
};

TEST_P(Entry, FrequencyExitCleansUpOnLeaving) {
    // Worked cases at the 44100 Hz rate of a fresh window. 30000 lies above half the rate, so it
    // becomes 22050 and the question is asked; 22050 itself is accepted without a question. 0.05
    // and an empty text both end as 0.1. Either decimal mark is read, so "1,5" and "1.5" both give
    // 1.5. "1e3" reads as 1000, and the long value is cut to nine decimals.
    const FrequencyExitCase cases[] = {
        {"30000", "22050", true}, {"0.05", "0.1", false},
        {"", "0.1", false},       {"1,5", "1.5", false},
        {"1.5", "1.5", false},    {"22050", "22050", false},
        {"1e3", "1000", false},   {"440.12345678901", "440.123456789", false},
    };
    // The start and end edits share one table. Sweep is clicked on each pass so that the end edit
    // is in use when its turn comes. Clicking the radio again while it is checked leaves it
    // checked.
    for (QLineEdit* edit : {left.fInit, left.fFinal}) {
        window.click(left.sweep);
        for (const FrequencyExitCase& c : cases) {
            // The recorded questions are cleared before each case, so the count checked below
            // covers only this case's typing.
            window.dialogs().clear();
            window.typeAndLeave(edit, c.typed);
            EXPECT_EQ(edit->text(), local(c.shown)) << c.typed;
            // This is an ASSERT so that the test stops before reading asked()[0] when no question
            // was recorded.
            ASSERT_EQ(window.dialogs().asked().size(), c.nyquistQuestion ? 1u : 0u) << c.typed;
            if (c.nyquistQuestion) {
                const auto& asked = window.dialogs().asked()[0];
                EXPECT_EQ(asked.caption, "Information");
                // The question's wording is German under both locales; only the number formatting
                // follows the locale.
                EXPECT_TRUE(asked.text.startsWith("Die Ausgabefrequenz kann nie"));
                EXPECT_EQ(asked.buttons, ButtonsYesNo);
            }
        }
    }
}

// The canned reply is Yes with its box ticked. The first entry, 96000, is clamped to 22050 and
// sends one outputSettingsRequested. The second out-of-range entry is still clamped, but it asks
// nothing and requests nothing, so both counts stay at 1.
TEST_P(Entry, NyquistQuestionOpensTheOutputSettingsOnYesAndStaysAwayOnceTicked) {
    window.chooseStereo(true);
    // window.operator->() yields the TfrmGenerator itself, which the spy needs as the object that
    // sends the signal.
    QSignalSpy settingsRequested(window.operator->(), &TfrmGenerator::outputSettingsRequested);
    window.dialogs().answer(DialogResult::Yes, true);
    window.typeAndLeave(right.fInit, "96000");
    EXPECT_EQ(settingsRequested.count(), 1);
    EXPECT_EQ(right.fInit->text(), "22050");
    window.typeAndLeave(right.fInit, "50000");
    EXPECT_EQ(window.dialogs().asked().size(), 1u) << "suppressed after the tick";
    EXPECT_EQ(settingsRequested.count(), 1);
    EXPECT_EQ(right.fInit->text(), "22050");
}

// The report quotes the raw text and names the field and channel. The edit falls back to 1000 Hz,
// which at 44100 Hz gives StartNorm = 1000/44100 ≈ 0.02268.
TEST_P(Entry, UnreadableFrequencyIsReportedByFieldAndReplaced) {
    window.typeAndLeave(left.fInit, "12abc");
    ASSERT_EQ(window.dialogs().asked().size(), 1u);
    const auto& asked = window.dialogs().asked()[0];
    EXPECT_TRUE(asked.text.contains("12abc")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("Startfrequenz (linker Kanal)")) << asked.text.toStdString();
    EXPECT_EQ(left.fInit->text(), "1000");
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).StartNorm, 1000.0 / 44100);

    // Two decimal marks are no number either.
    window.dialogs().clear();
    // Sweep is chosen so that the end-frequency edit is the one in use.
    window.click(left.sweep);
    // The text holds a point and a comma at once, so neither locale reads it as a number. The edit
    // falls back to 1000, just as the start edit does.
    window.typeAndLeave(left.fFinal, "1.000,5");
    ASSERT_EQ(window.dialogs().asked().size(), 1u);
    EXPECT_TRUE(window.dialogs().asked()[0].text.contains("Endfrequenz (linker Kanal)"));
    EXPECT_EQ(left.fFinal->text(), "1000");
}

// One second at 44100 Hz makes 44100 TotalSamples. A linear sweep from 100 to 1000 Hz spreads the
// 900 Hz span over the 44099 steps between the first and last sample: SweepStep =
// 2π·900/44100/44099. The factor stays 1 because the sweep is linear.
TEST_P(Entry, FrequencyChangeDerivesTheSweep) {
    window.click(left.sweep);
    window.type(window->Duration, "1");
    window.type(left.fInit, "100");
    window.type(left.fFinal, local("1000.0"));
    const quelmar::ChannelState& state = window->state(Channel::Left);
    EXPECT_DOUBLE_EQ(state.SweepStep, 2 * std::numbers::pi * 900 / 44100 / 44099);
    EXPECT_DOUBLE_EQ(state.SweepFactor, 1.0);
    EXPECT_EQ(window->generator().values().TotalSamples, 44100);

    // The counter is moved away from zero on purpose, so the test can see that switching to Log
    // restarts it. Under Log, the factor per step is (1000/100)^(1/44099) = 10^(1/44099). The
    // additive step drops to 0, and the increment starts at the start frequency: 2π·100/44100.
    window->generator().values().SampleCounter = 1234;
    window.click(left.logarithmic);
    EXPECT_EQ(window->generator().values().SampleCounter, 0) << "the pass starts over";
    EXPECT_NEAR(state.SweepFactor, std::pow(10.0, 1.0 / 44099), 1e-15);
    EXPECT_DOUBLE_EQ(state.SweepStep, 0.0);
    EXPECT_DOUBLE_EQ(state.PhaseIncrement, 2 * std::numbers::pi * 100 / 44100);
}

// -120 dB is below the floor, so it becomes -100 dB. The bar holds the negated level in hundredths
// of a dB, so -100 dB gives 10000. The gain is 10^(-100/20) = 1e-5.
TEST_P(Entry, AmplitudeTrackBarAndEditFollowEachOther) {
    window.typeAndLeave(left.amplitude, "-120");
    EXPECT_EQ(left.amplitude->text(), "-100");
    EXPECT_EQ(left.barAmplitude->value(), 10000);
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).Gain, 1e-5);

    // With the bar focused, the value 1234 reads back as -12.34 dB in the edit. The gain is
    // 10^(-12.34/20) = 10^-0.617.
    left.barAmplitude->setFocus();
    left.barAmplitude->setValue(1234);
    EXPECT_EQ(left.amplitude->text(), local("-12.34"));
    EXPECT_NEAR(window->state(Channel::Left).Gain, std::pow(10.0, -0.617), 1e-15);

    // -3.456 is rounded to two decimals, -3.46, which puts the bar at 346. The unreadable "loud"
    // falls back to 0 dB and a bar value of 0.
    window.typeAndLeave(left.amplitude, local("-3.456"));
    EXPECT_EQ(left.amplitude->text(), local("-3.46"));
    EXPECT_EQ(left.barAmplitude->value(), 346);
    window.typeAndLeave(left.amplitude, "loud");
    EXPECT_EQ(left.amplitude->text(), "0");
    EXPECT_EQ(left.barAmplitude->value(), 0);

    // One step down with the keyboard on the bar: 0.01 dB.
    left.barAmplitude->setFocus();
    // From a bar value of 0, one keyboard step moves the bar by 1, and the edit then shows -0.01
    // dB.
    QTest::keyClick(left.barAmplitude, Qt::Key_Down);
    EXPECT_EQ(left.amplitude->text(), local("-0.01"));
}

// With "same as left" ticked, a level typed on the left reaches the right panel's edit, its bar
// (2000 for -20 dB) and its gain, 10^(-20/20) = 0.1.
TEST_P(Entry, AmplitudeWithSameAsLeftReachesTheRightChannel) {
    window.chooseStereo(true);
    window.click(window->chkAsLeft);
    window.type(left.amplitude, "-20");
    EXPECT_EQ(right.amplitude->text(), "-20");
    EXPECT_EQ(right.barAmplitude->value(), 2000);
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).Gain, 0.1);
}

// One row of the cleanup table. An edit is found by its object name through window.control. Both
// the typed text and the expected text are written with a point.
struct CleanupCase {
    const char* edit;
    const char* typed;
    const char* shown;
};

// Modulation is switched on for both channels so that their modulation edits are enabled. The
// table shows each edit's rule. Depth is clamped to 0..100. The left modulation phase lifts -30 to
// 0, while the right one keeps 400. The period is rounded to three decimals and the phase to two.
// An unreadable text gives 0, or 1 for a period or a duration. Values too large to round stay as
// typed, in exponent form.
TEST_P(Entry, ModulationAndPhaseEditsCleanUpOnLeaving) {
    window.chooseStereo(true);
    window.click(left.modulationOn);
    window.click(right.modulationOn);
    const CleanupCase cases[] = {
        // Too large to round at all: kept, not saturated into another number.
        {"ModPeriodLeftEdit", "1e20", "1E20"},
        {"PhaseEdit", "-1e30", "-1E30"},
        {"ModPhaseLeftEdit", "-30", "0"},
        {"ModPhaseRightEdit", "400", "400"},
        {"ModPhaseLeftEdit", "x", "0"},
        {"ModDepthLeftEdit", "150", "100"},
        {"ModDepthRightEdit", "-5", "0"},
        {"ModDepthLeftEdit", "33.33", "33.33"},
        {"ModPeriodLeftEdit", "2.34567", "2.346"},
        {"ModPeriodRightEdit", "?", "1"},
        {"PhaseEdit", "12.5", "12.5"},
        {"PhaseEdit", "-90.123", "-90.12"},
        {"PhaseEdit", "none", "0"},
        {"Duration", "abc", "1"},
    };
    // The rows run in order on one window, so a later row for the same edit replaces the earlier
    // one. The checks below therefore see the last values: left period 2.346, right period 1, left
    // depth 33.33 (stored as the fraction 0.3333) and phase 0.
    for (const CleanupCase& c : cases) {
        QLineEdit* edit = window.control<QLineEdit>(c.edit);
        window.typeAndLeave(edit, local(c.typed));
        EXPECT_EQ(edit->text(), local(c.shown)) << c.edit << " " << c.typed;
    }
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).ModPeriod, 1.0);
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModPeriod, 2.346);
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModDepth, 0.3333);
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).PhaseOffset, 0.0);
}

// type() does not leave the edit, so these checks show that each change is stored while the user
// is still typing. "7x" ends at 0.07: the 7 is taken, and the trailing x changes nothing.
TEST_P(Entry, ChangesReachTheStateAtOnce) {
    window.chooseStereo(true);
    window.click(left.modulationOn);
    window.type(left.modDepth, "50");
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModDepth, 0.5);
    window.type(left.modDepth, "7x");
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModDepth, 0.07) << "unreadable keeps the value";
    // Degrees are stored as radians: 90° gives π/2 here, and 180° in the phase edit gives π as the
    // right channel's PhaseOffset.
    window.type(left.modPhase, "90");
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModPhase, std::numbers::pi / 2);
    window.type(left.modPeriod, local("0.25"));
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModPeriod, 0.25);
    window.type(window->PhaseEdit, "180");
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).PhaseOffset, std::numbers::pi);
}

// All six left modulation controls start disabled. ModGain is preset to 0.3 so the test can see
// that switching modulation on sets it back to 1.0.
TEST_P(Entry, ModulationSwitchEnablesItsControls) {
    QWidget* leftControls[] = {left.modPeriod,   left.modDepth,    left.modPhase,
                               left.modFunction, left.lblAMperiod, left.lblDepth};
    for (QWidget* control : leftControls) {
        EXPECT_FALSE(control->isEnabled());
    }
    window->state(Channel::Left).ModGain = 0.3;
    window.click(left.modulationOn);
    for (QWidget* control : leftControls) {
        EXPECT_TRUE(control->isEnabled());
    }
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).ModGain, 1.0);

    // Same as Left carries the switch over, but the right controls stay disabled.
    window.chooseStereo(true);
    window.click(window->chkAsLeft);
    // Modulation is already on from above, so these two clicks turn it off and on again. The right
    // switch ends checked along with the left one, while the right panel's own controls stay
    // disabled.
    window.click(left.modulationOn);
    window.click(left.modulationOn);
    EXPECT_TRUE(right.modulationOn->isChecked());
    EXPECT_FALSE(right.modPeriod->isEnabled());
}

// One semitone is a factor of 2^(1/12) ≈ 1.05946309435930. From the default 100 Hz, one step up
// gives 105.9463094359. The left edit cleans the result to ten decimals, while the right one keeps
// 1000/2^(1/12) = 943.874312681693 in full. 21000·2^(1/12) ≈ 22249 lies above 22050, so that step
// is refused.
TEST_P(Entry, SemitoneButtons) {
    window.chooseStereo(true);
    window.click(left.semiUp);
    EXPECT_EQ(left.fInit->text(), local("105.9463094359"));
    window.typeAndLeave(left.fInit, "1000");
    window.click(left.semiUp);
    EXPECT_EQ(left.fInit->text(), local("1059.4630943593"));
    window.typeAndLeave(left.fInit, "1000");
    window.click(left.semiDown);
    EXPECT_EQ(left.fInit->text(), local("943.8743126817")) << "cleaned to 10 decimals";
    window.typeAndLeave(right.fInit, "1000");
    window.click(right.semiDown);
    EXPECT_EQ(right.fInit->text(), local("943.874312681693")) << "the right keeps every digit";
    window.typeAndLeave(right.fInit, "21000");
    window.click(right.semiUp);
    EXPECT_EQ(right.fInit->text(), "21000") << "a step beyond fs / 2 is not taken";
}

TEST_P(Entry, PlusAndMinusOneHertz) {
    struct Case {
        const char* before;
        bool plus;
        const char* after;
    };
    window.chooseStereo(true);
    // Worked rows: 0.5 - 1 gives -0.5. 22049.5 + 1 gives 22050.5. 22050 + 1 and 0 - 1 leave the
    // value unchanged, and an unreadable text is left as it is.
    const Case cases[] = {
        {"1000", true, "1001"},       {"1000", false, "999"},   {"0.5", false, "-0.5"},
        {"22049.5", true, "22050.5"}, {"22050", true, "22050"}, {"0", false, "0"},
        {"abc", true, "abc"},
    };
    for (const Case& c : cases) {
        // The text is set directly, and then the step is checked twice: after the press, where it
        // must already be applied, and again after the release, which must not add a second step.
        right.fInit->setText(local(c.before));
        QTest::mousePress(c.plus ? right.plusOne : right.minusOne, Qt::LeftButton);
        EXPECT_EQ(right.fInit->text(), local(c.after)) << c.before << (c.plus ? " +" : " -");
        QTest::mouseRelease(c.plus ? right.plusOne : right.minusOne, Qt::LeftButton);
        EXPECT_EQ(right.fInit->text(), local(c.after)) << "once per press";
    }
}

// At 48000 Hz, an MLS of order 12 has a period of 2^12 - 1 = 4095 samples, and 4095/48000 =
// 0.0853125 s. Setting it fixes both the duration and TotalSamples. An order of 40 is cut to 32,
// and an empty text stays empty.
TEST_P(Entry, MlsLengthSetsTheDurationToOnePeriod) {
    window->generator().values().fs = 48000;
    window.chooseWave(Channel::Left, 9);
    window.type(left.txtMLSLength, "12");
    EXPECT_EQ(window->Duration->text(), local("0.0853125"));
    EXPECT_EQ(window->generator().values().TotalSamples, 4095);
    window.type(left.txtMLSLength, "40");
    EXPECT_EQ(left.txtMLSLength->text(), "32");
    window.type(left.txtMLSLength, "");
    EXPECT_EQ(left.txtMLSLength->text(), "");
}

// Left plays pink noise (5) and right plays white noise (4). The same list index, 3, gives a
// different exponent on each side, which shows that each channel reads the index from its own
// noise type's table.
TEST_P(Entry, CrestFactorUsesTheChannelsOwnNoiseTable) {
    window.chooseStereo(true);
    window.chooseWave(Channel::Left, 5);
    window.chooseWave(Channel::Right, 4);
    window.choose(right.cboCrestFactor, 3);
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).CrestExponent, 7.5);
    window.choose(left.cboCrestFactor, 3);
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).CrestExponent, 0.7);
}

// Stepping up from 358.6 gives the whole degree 359, and a further step up stays at 359. Stepping
// down from 0 stays at 0. The up-down therefore keeps the phase within 0..359.
TEST_P(Entry, UpDownStepsThePhaseWithinItsRange) {
    window.chooseStereo(true);
    window->PhaseEdit->setText(local("358.6"));
    window->udPhase->step(1);
    EXPECT_EQ(window->PhaseEdit->text(), "359");
    window->udPhase->step(1);
    EXPECT_EQ(window->PhaseEdit->text(), "359");
    window->PhaseEdit->setText("0");
    window->udPhase->step(-1);
    EXPECT_EQ(window->PhaseEdit->text(), "0");
}

// The rate is shown in kHz with only the decimals it needs: 44100 gives 44.1, 8000 gives 8, and
// 384000 gives 384. local() supplies the decimal mark.
TEST_P(Entry, FormActivateShowsTheSamplingRate) {
    struct Case {
        int fs;
        const char* shown;
    };
    for (const Case& c :
         {Case{44100, "fs=44.1kHz"}, Case{8000, "fs=8kHz"}, Case{384000, "fs=384kHz"}}) {
        window->generator().values().fs = c.fs;
        window->FormActivate();
        EXPECT_EQ(window->lblFS->text(), local(c.shown));
    }
}

// With the output settings dialog attached, its sampling rate and correction are in force.
TEST_P(Entry, OutputSettingsDialogSetsRateLabelsAndLimits) {
    // The settings dialog lives on the stack for this test only. FormCreate runs before
    // FormActivate, so the window shows the dialog's rate from a first start.
    TfrmSettings settings;
    window->attachOutputSettings(&settings);
    settings.FormCreate();
    window->FormActivate();
    EXPECT_EQ(window->lblFS->text(), local("fs=44.1kHz")) << "a first start's rate";
    EXPECT_FALSE(window->lblCorrectionAlert->isVisibleTo(window.operator->()));

    window.chooseStereo(true);
    window.typeAndLeave(left.fInit, "5000");
    window.typeAndLeave(right.fInit, "3000");
    // Index 0 is the 8000 Hz entry. Emitting activated plays the part of the user's choice. The
    // new limit is 4000 Hz, so the left 5000 is clamped to 4000 while the right 3000 is kept.
    // StartNorm becomes 4000/8000 = 0.5.
    settings.cboFsList->setCurrentIndex(0);
    emit settings.cboFsList->activated(0); // the user picks 8000 Hz
    EXPECT_EQ(window->lblFS->text(), "fs=8kHz");
    EXPECT_EQ(left.fInit->text(), "4000");
    EXPECT_EQ(right.fInit->text(), "3000");
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).StartNorm, 4000.0 / 8000);

    // 4500 lies above half of 8000, so the question is asked once and the edit is clamped to 4000.
    window.typeAndLeave(right.fInit, "4500");
    ASSERT_EQ(window.dialogs().asked().size(), 1u) << "above half of 8000 Hz";
    EXPECT_EQ(right.fInit->text(), "4000");

    struct Case {
        const char* correction;
        int unit;
        bool shown;
        const char* alert;
    };
    // Unit index 0 shows "%" and index 1 shows "cent". A correction written "0.0" still shows the
    // alert, while a plain "0" hides it.
    const Case cases[] = {{"0.0", 0, true, "Frequenzkorrektur aktiv: 0.0 %"},
                          {"-1.5", 1, true, "Frequenzkorrektur aktiv: -1.5 cent"},
                          {"0", 0, false, ""}};
    for (const Case& c : cases) {
        settings.cboCorrectionUnits->setCurrentIndex(c.unit);
        settings.txtCorrectionFactor->setText(local(c.correction));
        settings.txtCorrectionFactorExit();
        EXPECT_EQ(window->lblCorrectionAlert->isVisibleTo(window.operator->()), c.shown);
        if (c.shown) {
            EXPECT_EQ(window->lblCorrectionAlert->text(), local(c.alert));
        }
    }
    // The window is disabled by hand, so the test can see that closing the settings dialog enables
    // it again.
    window->setEnabled(false);
    settings.FormClose();
    EXPECT_TRUE(window->isEnabled());
}

// The exit handler runs when focus moves to another control of the window, and only then.
TEST(EditExit, OnlyAFocusMoveWithinTheWindowIsAnExit) {
    // Focus moving to another edit by Tab, Backtab, mouse or program counts as an exit. Focus
    // arriving through window activation or a popup does not. Before each case, focus is put back
    // on the bound edit, and the counter is reset so that only the move under test is counted.
    struct Case {
        Qt::FocusReason reason;
        int exits;
    };
    const Case cases[] = {{Qt::TabFocusReason, 1},          {Qt::MouseFocusReason, 1},
                          {Qt::OtherFocusReason, 1},        {Qt::BacktabFocusReason, 1},
                          {Qt::ActiveWindowFocusReason, 0}, {Qt::PopupFocusReason, 0}};
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    int exits = 0;
    EditExitFilter::bind(edit, [&exits] { ++exits; });
    // The window must be shown and active, or setFocus would not move focus and no case would
    // reach the handler.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& c : cases) {
        exits = 0;
        edit->setFocus(Qt::OtherFocusReason);
        other->setFocus(c.reason);
        EXPECT_EQ(exits, c.exits) << c.reason;
    }
    exits = 0;
    edit->setFocus(Qt::OtherFocusReason);
    edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(exits, 0) << "staying is not leaving";
}

} // namespace
