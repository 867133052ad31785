// The generator window's creation and the layout rules of its channel panels, driven through
// the controls as a user would.
#include "audio/TAudioOut.h"
#include "generator_fixture.h"

#include "widgets/SmallControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

namespace {

// These are indices into each panel's wave list. Other indices appear below as bare numbers: 1 is
// the square, 10 the twin tone, 11 the multitone and 13 the periodic pink noise, as the list texts
// checked further down show.
constexpr int Sine = 0, WhiteNoise = 4, PinkNoise = 5, SinePulse = 6, DiracPulse = 7, Silence = 8,
              MLS = 9;

// A run of spaces, used to build the expected texts that are padded with blanks.
QString blanks(int count) {
    return QString(count, ' ');
}

// Each row pairs an object name with the caption that a fresh window must show. All expected
// captions are German, including those of the right panel and of the short button captions.
TEST(GeneratorCreation, CaptionsAfterCreation) {
    GeneratorWindow window;
    struct Row {
        const char* control;
        QString caption;
    };
    const Row rows[] = {
        {"btnON", "EIN"},
        {"btnOFF", "AUS"},
        {"chkSync", "Synchronstart"},
        {"GroupBox1", QString::fromUtf8(" Kanäle ")},
        {"boxLeftFrequency", " Frequenz "},
        {"boxFrequencyRight", " Frequenz "},
        {"boxLeftAll", " Linker Kanal" + blanks(5)},
        {"boxRightAll", " Rechter Kanal" + blanks(17)},
        {"Label16", " Wellenfunktion "},
        {"Label18", " Wellenfunktion "},
        {"GroupBox8", " Soundkarte "},
        {"GroupBox2", " Dauer "},
        {"BidirectionalLeft", "Bi-direktional"},
        {"BidirectionalRight", "Bi-direktional"},
        {"lblPhaseReLeft", "Phase"},
        {"lblFreqFromLeft", "Start"},
        {"lblFreqFromRight", "Start"},
        {"lblFreqToLeft", "Ende"},
        {"lblFreqToRight", "Ende"},
        {"chkConstantLeft", "Konstant"},
        {"chkConstantRight", "Konstant"},
        {"Memory1", "Speicher 1"},
        {"Memory2", "Speicher 2"},
        {"Memory3", "Speicher 3"},
        {"Memory4", "Speicher 4"},
        {"LogarithmicLeft", "Log"},
        {"LogarithmicRight", "Log"},
        {"GroupBox7", " Presets "},
        {"boxAmpModLeft", "Amplitudenmodulation"},
        {"boxAmpModRight", "Amplitudenmodulation"},
        {"lblAMperiodLeft", "Periode"},
        {"Label13", "Tiefe"},
        {"lblAMfunctionLeft", "Funktion"},
        {"lblPeakRMSratioL", "Scheitelfaktor"},
        {"lblPeakRMSratioR", "Scheitelfaktor"},
        {"grpNoiseL", " Parameter "},
        {"grpNoiseR", " Parameter "},
        {"Loop", "Endlos"},
        {"Lefttick", "EIN"},
        {"RightTick", "EIN"},
        {"chkAsLeft", "Wie links"},
        {"CopySettingsfromleftChannel1",
         QString::fromUtf8("Einstellungen vom linken Kanal übernehmen")},
        {"CopySettingsfromrightChannel1",
         QString::fromUtf8("Einstellungen vom rechten Kanal übernehmen")},
        {"Store", "Speichern"},
        {"Store2", "Speichern"},
        {"Store3", "Speichern"},
        {"Store4", "Speichern"},
        {"Rename", "Umbenennen"},
        {"Rename1", "Umbenennen"},
        {"Rename2", "Umbenennen"},
        {"Rename3", "Umbenennen"},
        // The right panel's modulation labels as the left ones, and the controls whose
        // English caption had no German one, in German too: no window mixes the languages.
        {"lblAMfunctionRight", "Funktion"},
        {"Label27", "Tiefe"},
        {"lblAMperiodRight", "Periode"},
        {"Label14", "Phase"},
        {"Label29", "Phase"},
        {"grpMLSLeft", " MLS-Parameter "},
        {"chkSweepLeft", "Sweep"},
        {"SemiUpLeft", "#"},
        {"SemiDownRight", "b"},
        {"fInitLeftPlus", "+"},
        {"fInitRightMinus", "-"},
        {"btnPause", "Pause"},
    };
    // The caption is read from whichever of the four kinds the control is: group box title, button
    // text, label text or action text. A control of none of these kinds leaves shown empty, and
    // its row then fails.
    for (const Row& row : rows) {
        QObject* control = window->findChild<QObject*>(row.control);
        // findChild searches every descendant by object name. This is an ASSERT, so a missing name
        // stops the test before the casts are tried.
        ASSERT_NE(control, nullptr) << row.control;
        QString shown;
        if (auto* box = qobject_cast<QGroupBox*>(control)) {
            shown = box->title();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            shown = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            shown = label->text();
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            shown = action->text();
        }
        EXPECT_EQ(shown, row.caption) << row.control;
    }
    // The file dialogs' titles are kept in dialogTitles rather than in child widgets, so they are
    // checked on their own.
    EXPECT_EQ(window->dialogTitles.OpenDialog1, QString::fromUtf8("Presets öffnen"));
    EXPECT_EQ(window->dialogTitles.OpenDialog2, QString::fromUtf8("QLM Skript öffnen"));
    EXPECT_EQ(window->dialogTitles.SaveDialog1, "Signal als Wave-Datei speichern");
    EXPECT_EQ(window->dialogTitles.SaveDialog2, "Presets speichern");
    EXPECT_EQ(window->windowTitle(), "Quelmar");
}

// Each wave list holds 14 items. The first nine are checked against German texts. Dirac and
// silence are padded with spaces before a trailing "Rauschen".
TEST(GeneratorCreation, ListItemsTextsAndPictures) {
    GeneratorWindow window;
    const QString shownWaves[] = {
        "Sinus",
        "Rechteck",
        "Dreieck",
        QString::fromUtf8("Sägezahn"),
        QString::fromUtf8("Weißes Rauschen"),
        "Rosa Rauschen",
        "Sinuspuls",
        "Diracpuls" + blanks(45) + "Rauschen",
        "Digitale Stille" + blanks(41) + "Rauschen",
    };
    for (Channel channel : {Channel::Left, Channel::Right}) {
        QComboBox* waves = window.panel(channel).waveForm;
        ASSERT_EQ(waves->count(), 14);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(waves->itemText(i), shownWaves[i]) << i;
        }
        // MLS keeps the text it was added with, padded to the list's width.
        const int padded = channel == Channel::Left ? 52 : 51;
        EXPECT_EQ(waves->itemText(MLS), "MLS" + blanks(padded - 8) + "Noise");
        EXPECT_EQ(waves->itemText(10), "Zweiton");
        EXPECT_EQ(waves->itemText(11), "Multiton");
        EXPECT_EQ(waves->itemText(12), "Periodisches Rauschen (weiß)");
        EXPECT_EQ(waves->itemText(13), "Periodisches Rauschen (rosa)");
        EXPECT_EQ(window.panel(channel).multitoneSlope->itemText(1), "-3 dB/Oktave");
        QComboBox* standards = window.panel(channel).twinTone;
        ASSERT_EQ(standards->count(), 7);
        EXPECT_EQ(standards->itemText(0), "SMPTE RP120 (60 Hz + 7 kHz, 4:1)");
        EXPECT_EQ(standards->itemText(6), "eigene");
        // Every item of the list, the padded ones included, carries a non-null image under
        // PictureRole.
        for (int i = 0; i < waves->count(); ++i) {
            EXPECT_FALSE(waves->itemData(i, PictureRole).value<QImage>().isNull()) << i;
        }
        QComboBox* mods = window.panel(channel).modFunction;
        ASSERT_EQ(mods->count(), 4);
        EXPECT_EQ(mods->itemText(0), "Sinus");
        EXPECT_EQ(mods->itemText(1), "Cosinus");
        EXPECT_EQ(mods->itemText(2), "Rechteck");
        EXPECT_EQ(mods->itemText(3), "Dreieck");
        EXPECT_EQ(mods->currentIndex(), 1) << "Cosine is selected at creation";
        EXPECT_EQ(waves->currentIndex(), Sine);
    }
    ASSERT_EQ(window->cboChannels->count(), 2);
    EXPECT_EQ(window->cboChannels->itemText(0), "Mono");
    EXPECT_EQ(window->cboChannels->itemText(1), "Stereo");
}

// A new window is mono. Both channel ticks are checked but disabled, and the right wave list is
// disabled with grey text. The expected size of 623×601 is the central widget's size, and the
// audio output starts at 44100.
TEST(GeneratorCreation, NewWindowIsMonoWithTheRightPanelGreyed) {
    GeneratorWindow window;
    EXPECT_EQ(window->centralWidget()->size(), QSize(623, 601)) << "sized from the status light";
    EXPECT_EQ(window->cboChannels->currentIndex(), 0);
    for (Channel channel : {Channel::Left, Channel::Right}) {
        EXPECT_TRUE(window.panel(channel).tick->isChecked());
        EXPECT_FALSE(window.panel(channel).tick->isEnabled());
        EXPECT_TRUE(window.shown(window.panel(channel).boxFrequency));
        EXPECT_TRUE(window.panel(channel).constant->isChecked());
    }
    EXPECT_FALSE(window.panel(Channel::Right).waveForm->isEnabled());
    EXPECT_EQ(
        window.panel(Channel::Right).waveForm->palette().color(QPalette::Active, QPalette::Text),
        QColor(Qt::gray));
    EXPECT_TRUE(window.panel(Channel::Left).waveForm->isEnabled());
    EXPECT_FALSE(window->chkAsLeft->isEnabled());
    EXPECT_FALSE(window->PhaseEdit->isEnabled());
    EXPECT_FALSE(window->udPhase->isEnabled());
    EXPECT_TRUE(window->btnON->isEnabled());
    EXPECT_EQ(window->AudioOut1->FrameRate(), 44100) << "the output starts at CD rate";
}

TEST(GeneratorCreation, WelcomeQuestionUnlessSuppressed) {
    {
        GeneratorWindow window;
        window.dialogs().answer(DialogResult::No, true);
        window->askWelcomeQuestion();
        ASSERT_EQ(window.dialogs().asked().size(), 1u);
        EXPECT_EQ(window.dialogs().asked()[0].caption, "Willkommen");
        window->askWelcomeQuestion();
        EXPECT_EQ(window.dialogs().asked().size(), 1u) << "ticked once, never asked again";
    }
    // Here the suppression comes only from the settings file, where Welcome is stored as 0, so no
    // question is recorded at all.
    GeneratorWindow stored;
    stored.settings().writeFile("[General]\nWelcome=0\n");
    stored->askWelcomeQuestion();
    EXPECT_TRUE(stored.dialogs().asked().empty()) << "a flag stored as 0 suppresses too";
}

// What each wave function shows of its panel's frequency, noise and MLS groups.
struct WaveLayoutCase {
    const char* name;
    Channel channel;
    int wave;
    // The flags give which of the three groups are shown and, inside the frequency group, whether
    // the constant/sweep radios, the start edit, the four step buttons and the box that doubles as
    // the polarity box are visible.
    bool frequencyGroup, noiseGroup, mlsGroup, radios, startFrequency, stepButtons, polarityBox;
};

class WaveFunctionLayout : public ::testing::TestWithParam<WaveLayoutCase> {};

// Stereo is chosen first so that the right panel is enabled too. isVisibleTo(boxFrequency) judges
// a control relative to its group. That is why the noise cases can expect the radios to be true
// while the whole group is hidden.
TEST_P(WaveFunctionLayout, ShowsExactlyItsControls) {
    const auto& c = GetParam();
    GeneratorWindow window;
    window.chooseStereo(true);
    ChannelPanel& p = window.panel(c.channel);
    window.chooseWave(c.channel, c.wave);
    EXPECT_EQ(window.shown(p.boxFrequency), c.frequencyGroup);
    EXPECT_EQ(window.shown(p.grpNoise), c.noiseGroup);
    EXPECT_EQ(window.shown(p.grpMLS), c.mlsGroup);
    EXPECT_EQ(p.constant->isVisibleTo(p.boxFrequency), c.radios);
    EXPECT_EQ(p.sweep->isVisibleTo(p.boxFrequency), c.radios);
    EXPECT_EQ(p.fInit->isVisibleTo(p.boxFrequency), c.startFrequency);
    for (QWidget* button : {static_cast<QWidget*>(p.semiUp), static_cast<QWidget*>(p.semiDown),
                            static_cast<QWidget*>(p.plusOne), static_cast<QWidget*>(p.minusOne)}) {
        EXPECT_EQ(button->isVisibleTo(p.boxFrequency), c.stepButtons)
            << button->objectName().toStdString();
    }
    EXPECT_EQ(p.logarithmic->isVisibleTo(p.boxFrequency), c.polarityBox);
    if (c.polarityBox) {
        EXPECT_EQ(p.logarithmic->text(), QString::fromUtf8("Negative Polarität"));
        EXPECT_TRUE(p.logarithmic->toolTip().isEmpty());
    }
    // The amplitude and the modulation stay for every wave function.
    EXPECT_TRUE(window.shown(p.amplitude));
    EXPECT_TRUE(window.shown(p.boxAmpMod));
}

// Each case's name field becomes the instance's suffix in test reports.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveFunctionLayout,
    ::testing::Values(WaveLayoutCase{"LeftSine", Channel::Left, Sine, true, false, false, true,
                                     true, true, false},
                      WaveLayoutCase{"RightSquare", Channel::Right, 1, true, false, false, true,
                                     true, true, false},
                      WaveLayoutCase{"LeftWhite", Channel::Left, WhiteNoise, false, true, false,
                                     true, true, true, false},
                      WaveLayoutCase{"RightPink", Channel::Right, PinkNoise, false, true, false,
                                     true, true, true, false},
                      WaveLayoutCase{"LeftSinePulse", Channel::Left, SinePulse, true, false, false,
                                     false, true, true, true},
                      WaveLayoutCase{"RightDirac", Channel::Right, DiracPulse, true, false, false,
                                     false, false, false, true},
                      WaveLayoutCase{"LeftDirac", Channel::Left, DiracPulse, true, false, false,
                                     false, false, false, true},
                      WaveLayoutCase{"LeftSilence", Channel::Left, Silence, false, false, false,
                                     true, true, true, false},
                      WaveLayoutCase{"RightMls", Channel::Right, MLS, false, false, true, true,
                                     true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sweep is chosen first so that the sweep-only controls are showing when Dirac is picked. The
// group is then searched for every child visible relative to it, and the only one left must be the
// log box, which here acts as the polarity box.
TEST(ChannelLayout, DiracPulseLeavesOnlyThePolarityBox) {
    GeneratorWindow window;
    for (Channel channel : {Channel::Left, Channel::Right}) {
        window.chooseStereo(true);
        ChannelPanel& p = window.panel(channel);
        window.click(p.sweep);
        window.chooseWave(channel, DiracPulse);
        QStringList visible;
        for (QWidget* child : p.boxFrequency->findChildren<QWidget*>()) {
            if (child->isVisibleTo(p.boxFrequency)) {
                visible << child->objectName();
            }
        }
        EXPECT_EQ(visible, QStringList{p.logarithmic->objectName()});
    }
}

// A twin tone (10) shows its own group in place of the frequency group and turns the sweep back to
// constant. Standard 0 fills in 60 Hz, and standard 1 fills in 250 Hz, 8000 Hz and a ratio of 4.
// Typing a different F2 moves the list to index 6, the own pair.
TEST(ChannelLayout, TwinToneShowsItsGroupWhoseStandardFillsTheFields) {
    GeneratorWindow window;
    ChannelPanel& p = window.panel(Channel::Left);
    window.click(p.sweep);
    window.chooseWave(Channel::Left, 10);
    EXPECT_TRUE(window.shown(p.grpTwinTone));
    EXPECT_FALSE(window.shown(p.boxFrequency));
    EXPECT_TRUE(p.constant->isChecked()) << "a twin tone does not sweep";
    EXPECT_EQ(p.twinToneF1->text(), "60");
    window.choose(p.twinTone, 1);
    EXPECT_EQ(p.twinToneF1->text(), "250");
    EXPECT_EQ(p.twinToneF2->text(), "8000");
    EXPECT_EQ(p.twinToneRatio->text(), "4");
    window.typeAndLeave(p.twinToneF2, "9000");
    EXPECT_EQ(p.twinTone->currentIndex(), 6) << "a changed value makes the pair the own one";
    // The band-limited box belongs to the square, triangle and sawtooth only.
    EXPECT_FALSE(window.shown(p.bandLimited));
    window.chooseWave(Channel::Left, 1);
    EXPECT_TRUE(window.shown(p.bandLimited));
    EXPECT_FALSE(window.shown(p.grpTwinTone));
    window.click(p.bandLimited);
    EXPECT_TRUE(window->model().channel(Channel::Left).bandLimited);
    window.chooseWave(Channel::Left, Sine);
    EXPECT_FALSE(window.shown(p.bandLimited));
}

// The multitone (11) swaps the modulation group for the periodic group. A period length of 10000
// becomes 8192, since 10000 - 8192 = 1808 is smaller than 16384 - 10000 = 6384.
TEST(ChannelLayout, PeriodicWavesShowTheirBandAndPeriodInsteadOfTheModulation) {
    GeneratorWindow window;
    ChannelPanel& p = window.panel(Channel::Left);
    window.typeAndLeave(p.fInit, "20");
    window.chooseWave(Channel::Left, 11);
    EXPECT_TRUE(window.shown(p.grpPeriodic));
    EXPECT_FALSE(window.shown(p.boxAmpMod));
    // The band: both frequencies, without the radio pair, the steps and the sweep's boxes.
    for (QWidget* shown : {static_cast<QWidget*>(p.fInit), static_cast<QWidget*>(p.fFinal)})
        EXPECT_TRUE(window.shown(shown)) << shown->objectName().toStdString();
    for (QWidget* hidden : {static_cast<QWidget*>(p.constant), static_cast<QWidget*>(p.sweep),
                            static_cast<QWidget*>(p.semiUp), static_cast<QWidget*>(p.logarithmic)})
        EXPECT_FALSE(window.shown(hidden)) << hidden->objectName().toStdString();
    window.typeAndLeave(p.fFinal, "20000");
    window.typeAndLeave(p.periodLength, "10000");
    EXPECT_EQ(p.periodLength->text(), "8192") << "the nearest power of two";
    // The tones really placed and the crest factor reached, as the period has them.
    const auto period = window->model().period(Channel::Left);
    ASSERT_TRUE(period);
    // The expected text is built from the period the model actually holds: its bin count and its
    // crest factor in dB, 20·log10, with one decimal in the current locale's format.
    const QString expected =
        QString("%1 Töne, Crest %2 dB")
            .arg(period->bins.size())
            .arg(QLocale().toString(20 * std::log10(period->crestFactor), 'f', 1));
    EXPECT_EQ(p.periodFigures->text(), expected);
    window.click(p.excludeProducts);
    EXPECT_TRUE(window->model().channel(Channel::Left).excludeProducts);
    // Toggling the products box must leave the model with a different period than before. Choosing
    // slope 1, "-3 dB/Oktave", must set the falling flag of the new request.
    EXPECT_NE(window->model().period(Channel::Left), period);
    window.choose(p.multitoneSlope, 1);
    EXPECT_TRUE(window->model().period(Channel::Left)->request.falling);
    // The noises have no tones per octave, levels or products of their own.
    window.chooseWave(Channel::Left, 13);
    EXPECT_TRUE(window.shown(p.periodLength));
    EXPECT_FALSE(window.shown(p.tonesPerOctave));
    EXPECT_FALSE(window.shown(p.excludeProducts));
    EXPECT_TRUE(p.periodFigures->text().contains("Bins"));
    window.chooseWave(Channel::Left, Sine);
    EXPECT_FALSE(window.shown(p.grpPeriodic));
    EXPECT_TRUE(window.shown(p.boxAmpMod));
}

// Sweep is chosen first, so the test can see that the sine pulse forces constant mode and hides
// the end edit, the bidirectional box and the constant radio. The log box stays, relabelled as the
// polarity box.
TEST(ChannelLayout, SinePulseForcesConstantAndSineBringsTheSweepBack) {
    GeneratorWindow window;
    ChannelPanel& p = window.panel(Channel::Left);
    window.click(p.sweep);
    ASSERT_TRUE(window.shown(p.fFinal));
    window.chooseWave(Channel::Left, SinePulse);
    EXPECT_TRUE(p.constant->isChecked());
    EXPECT_FALSE(window.shown(p.fFinal));
    EXPECT_FALSE(window.shown(p.bidirectional));
    EXPECT_FALSE(window.shown(p.constant));
    EXPECT_TRUE(window.shown(p.logarithmic));
    EXPECT_EQ(p.logarithmic->text(), QString::fromUtf8("Negative Polarität"));

    // Back on the sine, the radios return with constant still checked. The log box gets its own
    // caption and tooltip back, but stays hidden because constant mode has no sweep law.
    window.chooseWave(Channel::Left, Sine);
    EXPECT_TRUE(window.shown(p.constant));
    EXPECT_TRUE(window.shown(p.sweep));
    EXPECT_TRUE(p.constant->isChecked());
    EXPECT_EQ(p.logarithmic->text(), "Log");
    EXPECT_EQ(p.logarithmic->toolTip(), QString::fromUtf8("Logarithmische Änderung der Frequenz"));
    EXPECT_FALSE(window.shown(p.logarithmic)) << "constant mode hides the sweep law";
    EXPECT_TRUE(window.shown(p.semiUp));
}

TEST(ChannelLayout, ConstantAndSweepSwapTheirControls) {
    GeneratorWindow window;
    ChannelPanel& p = window.panel(Channel::Left);
    // The sweep-only and constant-only sets must swap visibility with each mode. The third pass
    // switches back to sweep, so the swap is checked in both directions. Visibility is judged
    // relative to the window, and the start edit stays shown in both modes.
    const QWidget* sweepOnly[] = {p.freqFrom, p.freqTo,      p.hzTo,
                                  p.fFinal,   p.logarithmic, p.bidirectional};
    const QWidget* constantOnly[] = {p.semiUp, p.semiDown, p.plusOne, p.minusOne};
    for (bool sweep : {true, false, true}) {
        window.click(sweep ? static_cast<QAbstractButton*>(p.sweep) : p.constant);
        for (const QWidget* control : sweepOnly) {
            EXPECT_EQ(control->isVisibleTo(window.operator->()), sweep)
                << control->objectName().toStdString();
        }
        for (const QWidget* control : constantOnly) {
            EXPECT_EQ(control->isVisibleTo(window.operator->()), !sweep)
                << control->objectName().toStdString();
        }
        EXPECT_TRUE(window.shown(p.fInit));
    }
}

// Picking MLS on the right must leave the left panel's wave choice, its frequency group and its
// sweep's end edit as they were.
TEST(ChannelLayout, WaveFunctionOnTheRightLeavesTheLeftPanelAlone) {
    GeneratorWindow window;
    window.chooseStereo(true);
    window.click(window.panel(Channel::Left).sweep);
    window.chooseWave(Channel::Right, MLS);
    ChannelPanel& left = window.panel(Channel::Left);
    EXPECT_EQ(left.waveForm->currentIndex(), Sine);
    EXPECT_TRUE(window.shown(left.boxFrequency));
    EXPECT_TRUE(window.shown(left.fFinal));
    EXPECT_FALSE(window.shown(left.grpMLS));
}

// The phase controls are disabled while either channel plays noise. MLS leaves them in whatever
// state it finds, here disabled from the white noise before it. A sine re-enables them only when
// the other channel is not playing noise either, as the last check shows.
TEST(ChannelLayout, PhaseControlsFollowNoiseOnEitherChannel) {
    GeneratorWindow window;
    window.chooseStereo(true);
    EXPECT_TRUE(window->PhaseEdit->isEnabled());
    for (Channel channel : {Channel::Left, Channel::Right}) {
        window.chooseWave(channel, WhiteNoise);
        EXPECT_FALSE(window->PhaseEdit->isEnabled());
        EXPECT_FALSE(window->lblPhaseReLeft->isEnabled());
        EXPECT_FALSE(window->udPhase->isEnabled());
        window.chooseWave(channel, MLS);
        EXPECT_FALSE(window->PhaseEdit->isEnabled()) << "MLS keeps the state it found";
        window.chooseWave(channel, Sine);
        EXPECT_TRUE(window->PhaseEdit->isEnabled());
        EXPECT_TRUE(window->udPhase->isEnabled());
    }
    window.chooseWave(Channel::Right, PinkNoise);
    window.chooseWave(Channel::Left, Sine);
    EXPECT_FALSE(window->PhaseEdit->isEnabled()) << "the other channel still plays noise";
}

// The bidirectional boxes are enabled only with Loop checked, and the right one also needs stereo.
// Unchecking Loop disables both again.
TEST(ChannelLayout, RepeatRuleEnablesBidirectionalOnlyForRepeatedOutput) {
    GeneratorWindow window;
    QCheckBox* leftBox = window.panel(Channel::Left).bidirectional;
    QCheckBox* rightBox = window.panel(Channel::Right).bidirectional;
    EXPECT_FALSE(leftBox->isEnabled());
    window.click(window->Loop);
    EXPECT_TRUE(leftBox->isEnabled());
    EXPECT_FALSE(rightBox->isEnabled()) << "mono";
    window.chooseStereo(true);
    EXPECT_TRUE(rightBox->isEnabled());
    window.click(window->Loop);
    EXPECT_FALSE(leftBox->isEnabled());
    EXPECT_FALSE(rightBox->isEnabled());
}

// The right tick is unticked and the phase set to 90 before mono is chosen, so that each reset
// that mono performs can be seen.
TEST(ChannelLayout, MonoChecksBothChannelsAndResetsThePhase) {
    GeneratorWindow window;
    window.chooseStereo(true);
    ChannelPanel& right = window.panel(Channel::Right);
    EXPECT_TRUE(right.tick->isEnabled());
    EXPECT_TRUE(right.waveForm->isEnabled());
    EXPECT_EQ(right.waveForm->palette().color(QPalette::Active, QPalette::Text),
              window->palette().color(QPalette::WindowText));
    window.click(right.tick);
    window.typeAndLeave(window->PhaseEdit, "90");
    ASSERT_FALSE(right.tick->isChecked());

    // Mono checks the right tick again and disables it, sets the phase to 0 and disables it, and
    // greys the right panel. The right channel is marked on (ChannelOn 1).
    window.chooseStereo(false);
    EXPECT_TRUE(right.tick->isChecked());
    EXPECT_FALSE(right.tick->isEnabled());
    EXPECT_FALSE(window.panel(Channel::Left).tick->isEnabled());
    EXPECT_EQ(window->PhaseEdit->text(), "0");
    EXPECT_FALSE(window->PhaseEdit->isEnabled());
    EXPECT_FALSE(right.waveForm->isEnabled());
    EXPECT_FALSE(right.fInit->isEnabled());
    EXPECT_EQ(right.boxAmpMod->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::gray));
    EXPECT_EQ(window->state(Channel::Right).ChannelOn, 1);

    // Back in stereo, the right tick stays checked, and the right panel's controls, the amplitude
    // bar and edit among them, are enabled again.
    window.chooseStereo(true);
    EXPECT_TRUE(right.tick->isChecked());
    EXPECT_TRUE(right.tick->isEnabled());
    for (QWidget* control :
         {static_cast<QWidget*>(right.waveForm), static_cast<QWidget*>(right.fInit),
          static_cast<QWidget*>(right.barAmplitude), static_cast<QWidget*>(right.amplitude),
          static_cast<QWidget*>(right.modulationOn)}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
}

// With "same as left" ticked, the right wave list is disabled and grey. It follows the left's
// wave, and the right panel takes that wave's layout. A modulation function chosen on the left is
// copied too.
TEST(ChannelLayout, SameAsLeftCarriesTheWaveFunctionAndGreysTheRight) {
    GeneratorWindow window;
    window.chooseStereo(true);
    window.click(window->chkAsLeft);
    ChannelPanel& right = window.panel(Channel::Right);
    EXPECT_FALSE(right.waveForm->isEnabled());
    EXPECT_FALSE(window->PhaseEdit->isEnabled());

    window.chooseWave(Channel::Left, PinkNoise);
    EXPECT_EQ(right.waveForm->currentIndex(), PinkNoise);
    EXPECT_TRUE(window.shown(right.grpNoise));
    EXPECT_FALSE(window.shown(right.boxFrequency));
    EXPECT_FALSE(right.waveForm->isEnabled());
    EXPECT_EQ(right.waveForm->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::gray));

    window.click(window.panel(Channel::Left).modulationOn);
    window.choose(window.panel(Channel::Left).modFunction, 3);
    EXPECT_EQ(right.modFunction->currentIndex(), 3) << "a modulation function copies too";
}

// Unticking a channel sets its ChannelOn to 0. Only with both channels off are the ON button, the
// OnOff1 action and the wave-file save disabled, and ticking either channel enables all three
// again.
TEST(ChannelLayout, ChannelOnRuleFollowsBothBoxes) {
    GeneratorWindow window;
    window.chooseStereo(true);
    ChannelPanel& left = window.panel(Channel::Left);
    ChannelPanel& right = window.panel(Channel::Right);
    window.click(left.tick);
    EXPECT_EQ(window->state(Channel::Left).ChannelOn, 0);
    EXPECT_TRUE(window->btnON->isEnabled()) << "the right channel still plays";
    window.click(right.tick);
    EXPECT_EQ(window->state(Channel::Right).ChannelOn, 0);
    EXPECT_FALSE(window->btnON->isEnabled());
    EXPECT_FALSE(window->OnOff1->isEnabled());
    EXPECT_FALSE(window->SaveWaveFile1->isEnabled());
    window.click(right.tick);
    EXPECT_TRUE(window->btnON->isEnabled());
    EXPECT_TRUE(window->OnOff1->isEnabled());
    EXPECT_TRUE(window->SaveWaveFile1->isEnabled());
}

TEST(ChannelLayout, StartupPassCountsPaddedItemsAsNoise) {
    GeneratorWindow window;
    struct Case {
        int left, right;
        bool phaseEnabled;
    };
    const Case cases[] = {{Sine, Sine, true},
                          {DiracPulse, Sine, false},
                          {Sine, Silence, false},
                          {SinePulse, MLS, true},
                          {WhiteNoise, Sine, false}};
    // These selections are made by program, which runs no handler, as the ProgrammaticChanges
    // tests show. monoClick is therefore called by hand so the layout pass runs. In this pass,
    // Dirac (7) and silence (8) count as noise and disable the phase, while the sine pulse and MLS
    // do not.
    window->cboChannels->setCurrentIndex(1);
    for (const Case& c : cases) {
        window.panel(Channel::Left).waveForm->setCurrentIndex(c.left);
        window.panel(Channel::Right).waveForm->setCurrentIndex(c.right);
        window->monoClick();
        EXPECT_EQ(window->PhaseEdit->isEnabled(), c.phaseEnabled) << c.left << "/" << c.right;
    }
    // Selecting mono and then running the pass disables the right panel's wave list and its
    // heading.
    window->cboChannels->setCurrentIndex(0);
    window->monoClick();
    EXPECT_FALSE(window.panel(Channel::Right).waveForm->isEnabled());
    EXPECT_FALSE(window.panel(Channel::Right).heading->isEnabled());
}

// Selecting white noise by program runs no layout, so the frequency group stays and the noise
// group stays hidden. The generator's wave function still follows the selection. Likewise,
// changing the channel list by program sends no rightChannelIndependenceChanged, and the right
// list stays disabled.
TEST(ProgrammaticChanges, ListSelectionByProgramRunsNoHandler) {
    GeneratorWindow window;
    ChannelPanel& left = window.panel(Channel::Left);
    left.waveForm->setCurrentIndex(WhiteNoise);
    EXPECT_TRUE(window.shown(left.boxFrequency)) << "no layout ran";
    EXPECT_FALSE(window.shown(left.grpNoise));
    EXPECT_EQ(window->generator().controls(Channel::Left).waveFunction,
              quelmar::WaveFunction::WhiteNoise)
        << "the sound follows the selection all the same";
    QSignalSpy modeRuns(window.operator->(), &TfrmGenerator::rightChannelIndependenceChanged);
    window->cboChannels->setCurrentIndex(1);
    EXPECT_EQ(modeRuns.count(), 0);
    EXPECT_FALSE(window.panel(Channel::Right).waveForm->isEnabled());
}

// Setting a check box by program does run its handler, once per actual change: a second
// setChecked(true) sends nothing. Loop enables bidirectional this way, and a radio set by program
// shows its sweep controls.
TEST(ProgrammaticChanges, CheckBoxSetByProgramRunsItsHandlerOnce) {
    GeneratorWindow window;
    window.chooseStereo(true);
    QSignalSpy modeRuns(window.operator->(), &TfrmGenerator::rightChannelIndependenceChanged);
    window->chkAsLeft->setChecked(true);
    EXPECT_EQ(modeRuns.count(), 1);
    EXPECT_FALSE(window.panel(Channel::Right).waveForm->isEnabled());
    window->chkAsLeft->setChecked(true);
    EXPECT_EQ(modeRuns.count(), 1) << "no change, no event";

    window->Loop->setChecked(true);
    EXPECT_TRUE(window.panel(Channel::Left).bidirectional->isEnabled());

    // A radio runs its handler when it becomes selected.
    window.panel(Channel::Left).sweep->setChecked(true);
    EXPECT_TRUE(window.shown(window.panel(Channel::Left).fFinal));
}

// Setting the text by program runs the change handler once. The signal's second argument carries
// the value read, and StartNorm becomes 440/44100 ≈ 0.009977.
TEST(ProgrammaticChanges, EditTextSetByProgramRunsItsChangeHandlerOnce) {
    GeneratorWindow window;
    QSignalSpy accepted(window.operator->(), &TfrmGenerator::startFrequencyAccepted);
    window.panel(Channel::Left).fInit->setText("440");
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_DOUBLE_EQ(accepted[0][1].toDouble(), 440.0);
    EXPECT_DOUBLE_EQ(window->state(Channel::Left).StartNorm, 440.0 / 44100);
}

// The copy takes the sweep, both frequencies, Log, the level and the modulation switch. The phase
// set to 45 comes back as 0, and the right MLS length of 12 is left as it was. The copied -6 dB
// gives a gain of 10^(-6/20) ≈ 0.501.
TEST(ChannelCopy, LeftToRightTakesEverythingButTheMlsFields) {
    GeneratorWindow window;
    window.chooseStereo(true);
    ChannelPanel& left = window.panel(Channel::Left);
    ChannelPanel& right = window.panel(Channel::Right);
    window.click(left.sweep);
    window.typeAndLeave(left.fInit, "440");
    window.typeAndLeave(left.fFinal, "880");
    window.click(left.logarithmic);
    window.typeAndLeave(left.amplitude, "-6");
    window.click(left.modulationOn);
    window.typeAndLeave(window->PhaseEdit, "45");
    right.txtMLSLength->setText("12");

    window->CopySettingsfromleftChannel1Click();
    EXPECT_TRUE(right.sweep->isChecked());
    EXPECT_EQ(right.fInit->text(), "440");
    EXPECT_EQ(right.fFinal->text(), "880");
    EXPECT_TRUE(right.logarithmic->isChecked());
    EXPECT_EQ(right.amplitude->text(), "-6");
    EXPECT_TRUE(right.modulationOn->isChecked());
    EXPECT_EQ(window->PhaseEdit->text(), "0");
    EXPECT_EQ(right.txtMLSLength->text(), "12");
    EXPECT_DOUBLE_EQ(window->state(Channel::Right).Gain, std::pow(10.0, -6.0 / 20));
}

// The right channel is unticked and set to silence before the copy. The copy unticks the left
// channel too, so both channels are off and ON is disabled. The left panel takes silence's layout,
// with no frequency group.
TEST(ChannelCopy, RightToLeftSwitchesTheLeftOffWithTheRight) {
    GeneratorWindow window;
    window.chooseStereo(true);
    window.click(window.panel(Channel::Right).tick);
    window.chooseWave(Channel::Right, Silence);
    window->CopySettingsfromrightChannel1Click();
    EXPECT_FALSE(window.panel(Channel::Left).tick->isChecked());
    EXPECT_EQ(window.panel(Channel::Left).waveForm->currentIndex(), Silence);
    EXPECT_FALSE(window.shown(window.panel(Channel::Left).boxFrequency));
    EXPECT_FALSE(window->btnON->isEnabled());
}

// The popup is only as wide as the combo box, while the padded Dirac text is wider in the box's
// font. The trailing noise word therefore falls outside the visible part of the list.
TEST(PictureItems, PopUpKeepsTheListWidthSoThePaddingStaysHidden) {
    GeneratorWindow window;
    for (Channel channel : {Channel::Left, Channel::Right}) {
        QComboBox* waves = window.panel(channel).waveForm;
        waves->showPopup();
        QWidget* popup = waves->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->width(), waves->width());
        const int padded = waves->fontMetrics().horizontalAdvance(waves->itemText(DiracPulse));
        EXPECT_GT(padded, popup->width()) << "the noise word lies beyond the visible width";
        waves->hidePopup();
    }
}

// Only pixels of exactly (255, 0, 0) take the background colour. The blue pixel and the almost-red
// (254, 0, 0) one are kept.
TEST(PictureItems, RedTakesTheBackgroundAndTextFollowsThePicture) {
    QImage picture(10, 4, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixelColor(3, 2, QColor(0, 0, 140));
    picture.setPixelColor(4, 2, QColor(254, 0, 0));
    const QColor background(10, 200, 30);
    const QImage drawn = pictureOnBackground(picture, background);
    EXPECT_EQ(drawn.pixelColor(0, 0), background);
    EXPECT_EQ(drawn.pixelColor(3, 2), QColor(0, 0, 140));
    EXPECT_EQ(drawn.pixelColor(4, 2), QColor(254, 0, 0)) << "only pure red is replaced";

    // The text starts at the picture's width + 8, or 24 without a picture.
    for (const bool withPicture : {true, false}) {
        QImage item(200, 18, QImage::Format_RGB32);
        QPainter painter(&item);
        // The item is drawn with white as the background and black as the text colour, so the
        // picture's red fill turns white. The pixel checks below find the picture placed at (2,
        // 1).
        drawPictureItem(painter, item.rect(), withPicture ? picture : QImage(), "MMM", Qt::white,
                        Qt::black, PictureListMetrics{18, 1, 2});
        painter.end();
        // The scan goes column by column from the left and stops at the first column holding any
        // pixel that is neither the white background nor one of the picture's two kept colours.
        // That column is where the text's ink begins.
        int firstInk = -1;
        for (int x = 0; x < item.width() && firstInk < 0; ++x) {
            for (int y = 0; y < item.height(); ++y) {
                const QColor colour = item.pixelColor(x, y);
                if (colour != Qt::white && colour != QColor(0, 0, 140) &&
                    colour != QColor(254, 0, 0)) {
                    firstInk = x;
                    break;
                }
            }
        }
        // 10 is the picture's width. The check allows up to three pixels between the text's start
        // and the first ink of "MMM".
        const int textOffset = withPicture ? 10 + 8 : 24;
        EXPECT_GE(firstInk, textOffset) << withPicture;
        EXPECT_LE(firstInk, textOffset + 3) << withPicture;
        if (withPicture) {
            // The picture's blue pixel at (3, 2) lands at (5, 3), which matches a placement at (2,
            // 1). The picture's corner pixel, formerly red, is now white.
            EXPECT_EQ(item.pixelColor(2 + 3, 1 + 2), QColor(0, 0, 140)) << "picture at (2, 1)";
            EXPECT_EQ(item.pixelColor(2, 1), Qt::white) << "red became the background";
        }
    }
}

} // namespace
