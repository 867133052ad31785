// The generator window's numbered messages: each acts on the controls as a program-side
// assignment does, so the handlers and the sound follow; values a foreign controller may send
// out of range are refused without harm.
#include "window/generator_fixture.h"

#include "audio/TAudioOut.h"
#include "window/GeneratorMessages.h"

#include <functional>

namespace {

// This is the upper bound in milliseconds for each wait on the output to start or stop.
constexpr int WaitMs = 20000;

// before prepares the window and expect checks it after WndProc has handled msg with wParam and
// lParam.
struct MessageCase {
    const char* name;
    std::uint32_t msg;
    std::uint32_t wParam;
    std::int32_t lParam;
    std::function<void(GeneratorWindow&)> before;
    std::function<void(GeneratorWindow&)> expect;
};

void nothing(GeneratorWindow&) {}

// The phase message only acts in stereo with both channels on, as the case that uses no
// preparation shows.
void stereo(GeneratorWindow& g) {
    g.chooseStereo(true);
}

// A frequency arrives in hundredths: 950 becomes 9.5 and 123456 becomes 1234.56. The expected text
// is formatted through g.local, so it matches in each locale.
const MessageCase Cases[] = {
    {"1031 sets the left start frequency in hundredths", MsgStartFrequencyLeft, 950, 0, nothing,
     [](GeneratorWindow& g) { EXPECT_EQ(g.panel(Channel::Left).fInit->text(), g.local("9.5")); }},
    {"1133 sets the right end frequency", MsgEndFrequencyLeft + RightChannelMessageOffset, 123456,
     0, nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g.panel(Channel::Right).fFinal->text(), g.local("1234.56"));
     }},
    {"1030 chooses the left sweep", MsgSweepLeft, 1, 0, nothing,
     [](GeneratorWindow& g) {
         EXPECT_TRUE(g.panel(Channel::Left).sweep->isChecked());
         // The check on the generator's controls shows that the handler ran as well, not only that
         // the box changed.
         EXPECT_TRUE(g->generator().controls(Channel::Left).sweep);
     }},
    {"1034 sets the duration in tenths and cleans it up", MsgDuration, 25, 0, nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g->Duration->text(), g.local("2.5"));
         // A duration of 25 tenths is 2.5 s, and 110250 samples is 2.5 × 44100.
         EXPECT_EQ(g->generator().values().TotalSamples, 110250);
     }},
    {"1038 with code 2: stereo, left off, right on", MsgChannels, 2, 0, nothing,
     [](GeneratorWindow& g) {
         // Code 2 selects stereo (index 1) with the left tick off and the right one on. The left
         // channel state is switched off as well, and the right fields stay enabled.
         EXPECT_EQ(g->cboChannels->currentIndex(), 1);
         EXPECT_FALSE(g.panel(Channel::Left).tick->isChecked());
         EXPECT_TRUE(g.panel(Channel::Right).tick->isChecked());
         EXPECT_EQ(g->state(Channel::Left).ChannelOn, 0);
         EXPECT_TRUE(g.panel(Channel::Right).fInit->isEnabled());
     }},
    {"1039 in mono changes nothing", MsgPhase, 90, 0, nothing,
     [](GeneratorWindow& g) { EXPECT_EQ(g->PhaseEdit->text(), "0"); }},
    {"1039 in stereo with both channels on sets the phase", MsgPhase, 90, 0, stereo,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g->PhaseEdit->text(), "90");
         // A phase of 90 degrees becomes an offset of π/2 radians on the right channel.
         EXPECT_NEAR(g->state(Channel::Right).PhaseOffset, 3.14159265 / 2, 1e-6);
     }},
    {"1040 carries a level below 0 dBFS as its two's complement", MsgLevelLeft, 0xFFFFFFFAu, 0,
     nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g.panel(Channel::Left).amplitude->text(), "-6");
         // As a signed 32-bit value, 0xFFFFFFFA is -6 dBFS, and 10^(-6/20) ≈ 0.501187.
         EXPECT_NEAR(g->state(Channel::Left).Gain, 0.501187, 1e-6);
     }},
    {"1043 sets both depths, the right one from lParam", MsgModDepths, 50, 20, nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g.panel(Channel::Left).modDepth->text(), "50");
         EXPECT_EQ(g.panel(Channel::Right).modDepth->text(), "20");
     }},
    {"1042 sets both periods, a negative right one from lParam", MsgModPeriods, 3, -2, nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g.panel(Channel::Left).modPeriod->text(), "3");
         EXPECT_EQ(g.panel(Channel::Right).modPeriod->text(), "-2");
     }},
    {"1040 takes 0 dBFS", MsgLevelLeft, 0, 0,
     [](GeneratorWindow& g) { g.panel(Channel::Left).amplitude->setText("-20"); },
     [](GeneratorWindow& g) { EXPECT_EQ(g.panel(Channel::Left).amplitude->text(), "0"); }},
    {"1044 refuses an index outside the list", MsgModFunctions, 7, -1, nothing,
     [](GeneratorWindow& g) {
         // With 7 and -1 both refused, each modulation box keeps index 1.
         EXPECT_EQ(g.panel(Channel::Left).modFunction->currentIndex(), 1);
         EXPECT_EQ(g.panel(Channel::Right).modFunction->currentIndex(), 1);
     }},
    {"1146 selects the right wave function and the sound follows", MsgWaveFunctionLeft + 100, 5, 0,
     nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g.panel(Channel::Right).waveForm->currentIndex(), 5);
         // Index 5 of the wave list is pink noise, and the right channel's generator controls take
         // it.
         EXPECT_EQ(g->generator().controls(Channel::Right).waveFunction,
                   quelmar::WaveFunction::PinkNoise);
     }},
    {"1046 refuses a wave function the list does not have", MsgWaveFunctionLeft, 14, 0, nothing,
     [](GeneratorWindow& g) { EXPECT_EQ(g.panel(Channel::Left).waveForm->currentIndex(), 0); }},
    {"1047 selects a device without handing it to the output", MsgOutputDevice, 0, 0, nothing,
     [](GeneratorWindow& g) {
         EXPECT_EQ(g->WaveDevice->currentIndex(), 1);
         // wParam 0 lands on list entry 1, while the output keeps WAVE_MAPPER as its device.
         EXPECT_EQ(g->AudioOut1->WaveDevice(), TAudioOut::WAVE_MAPPER);
     }},
    {"1047 refuses a device number the list does not have", MsgOutputDevice, 0xFFFFFFFFu, 0,
     nothing, [](GeneratorWindow& g) { EXPECT_EQ(g->WaveDevice->currentIndex(), 0); }},
    {"1027 checks the synchronisation box", MsgSyncCheck, 3, 0, nothing,
     [](GeneratorWindow& g) { EXPECT_TRUE(g->chkSync->isChecked()); }},
    {"1035 switches Repeat on, which enables the sweep direction box", MsgRepeat, 1, 0, nothing,
     [](GeneratorWindow& g) {
         EXPECT_TRUE(g->Loop->isChecked());
         EXPECT_TRUE(g.panel(Channel::Left).bidirectional->isEnabled());
     }},
    {"1100 sets the fill handler's handshake", MsgPerformanceHandshake, 0, 0,
     [](GeneratorWindow& g) { g->PerformanceHandshake = false; },
     [](GeneratorWindow& g) { EXPECT_TRUE(g->PerformanceHandshake); }},
    {"an unknown number changes nothing", 1049, 1, 1, nothing,
     [](GeneratorWindow& g) { EXPECT_FALSE(g->AudioOut1->Active()); }},
};

TEST(Messages, EachMessageActsOnItsControls) {
    // Each case runs under German and under the C locale, because the two format decimals
    // differently.
    for (const QLocale& locale : {QLocale(QLocale::German), QLocale::c()}) {
        for (const MessageCase& c : Cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << locale.name().toStdString());
            GeneratorWindow generator(locale);
            c.before(generator);
            generator->WndProc(c.msg, c.wParam, c.lParam);
            c.expect(generator);
            // Neither a valid message nor a refused one may open a dialog.
            EXPECT_TRUE(generator.dialogs().asked().empty());
        }
    }
}

// Values a foreign controller may send that the field's own clean-up would not keep, or that
// would silence a playing generator: each is refused, the field keeps its text and the output
// plays on.
struct RefusedCase {
    const char* name;
    std::uint32_t msg;
    std::uint32_t wParam;
    std::int32_t lParam;
    std::function<QLineEdit*(GeneratorWindow&)> field;
};

QLineEdit* leftStart(GeneratorWindow& g) {
    return g.panel(Channel::Left).fInit;
}

const RefusedCase RefusedCases[] = {
    {"start frequency 0", MsgStartFrequencyLeft, 0, 0, leftStart},
    {"start frequency 2^32 - 1", MsgStartFrequencyLeftToo, 0xFFFFFFFFu, 0, leftStart},
    {"start frequency above half the sampling rate", MsgStartFrequencyLeft, 2205001, 0, leftStart},
    {"right end frequency 0", MsgEndFrequencyLeft + RightChannelMessageOffset, 0, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Right).fFinal; }},
    {"level 2^31 - 1 dBFS", MsgLevelLeft, 0x7FFFFFFFu, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Left).amplitude; }},
    {"level above full scale", MsgLevelLeft + RightChannelMessageOffset, 6, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Right).amplitude; }},
    {"level -2^31 dBFS", MsgLevelLeft, 0x80000000u, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Left).amplitude; }},
    {"duration 0", MsgDuration, 0, 0, [](GeneratorWindow& g) { return g->Duration; }},
    {"left modulation period 0", MsgModPeriods, 0, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Left).modPeriod; }},
    {"right modulation period 0", MsgModPeriods, 0, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Right).modPeriod; }},
    {"left depth 2^32 - 1", MsgModDepths, 0xFFFFFFFFu, 0,
     [](GeneratorWindow& g) { return g.panel(Channel::Left).modDepth; }},
    {"right depth below 0", MsgModDepths, 50, -20,
     [](GeneratorWindow& g) { return g.panel(Channel::Right).modDepth; }},
    {"right modulation phase below 0", MsgModPhases, 90, -90,
     [](GeneratorWindow& g) { return g.panel(Channel::Right).modPhase; }},
};

TEST(Messages, AbsurdValuesAreRefusedAndAPlayingGeneratorPlaysOn) {
    for (const RefusedCase& c : RefusedCases) {
        SCOPED_TRACE(c.name);
        GeneratorWindow generator;
        TfrmGenerator& w = *generator;
        // Repeat and both modulations are switched on before ON, so the output is playing with
        // modulation active when each message arrives.
        w.Loop->setChecked(true);
        w.panel(Channel::Left).modulationOn->setChecked(true);
        w.panel(Channel::Right).modulationOn->setChecked(true);
        QLineEdit* field = c.field(generator);
        w.btnONClick();
        // The output starts asynchronously, so the message is sent only once playing() reports
        // true, within WaitMs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
        const QString before = field->text();
        w.WndProc(c.msg, c.wParam, c.lParam);
        // 2205001 hundredths is 22050.01 Hz, which is above half of 44100. As signed values,
        // 0x7FFFFFFF and 0x80000000 are 2^31 - 1 and -2^31 dBFS.
        EXPECT_EQ(field->text(), before);
        EXPECT_TRUE(w.AudioOut1->Active());
        EXPECT_TRUE(w.playing());
        EXPECT_TRUE(generator.dialogs().asked().empty());
        w.btnOFFClick();
    }
}

// Each button sets SyncCommand to the message number that matches it, with or without
// synchronisation.
TEST(Messages, SwitchingOnOffAndPauseWithAndWithoutSynchronisation) {
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synchronised" : "alone");
        GeneratorWindow generator;
        TfrmGenerator& w = *generator;
        w.chkSync->setChecked(sync);
        w.btnONClick();
        EXPECT_EQ(w.SyncCommand, MsgSwitchOn);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
        w.btnPauseClick();
        EXPECT_EQ(w.SyncCommand, MsgPauseToggle);
        EXPECT_TRUE(w.AudioOut1->Paused());
        // A pause toggle sent as a message undoes the pause that the button set.
        w.WndProc(MsgPauseToggle, 0, 0);
        EXPECT_FALSE(w.AudioOut1->Paused());
        w.btnOFFClick();
        EXPECT_EQ(w.SyncCommand, MsgSwitchOff);
        // The device is closed as soon as OFF returns, while playing() becomes false only later,
        // so the test waits for it.
        EXPECT_FALSE(w.AudioOut1->WaveDeviceOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs));
        // Switching on and off by message has to work just as the buttons do.
        w.WndProc(MsgSwitchOn, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
        w.WndProc(MsgSwitchOff, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs));
    }
}

} // namespace
