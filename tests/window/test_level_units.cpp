// Levels in volts in the generator window: a level typed with its unit is turned into dBFS by the
// calibration of the device, channel and rate in use; without one, or beyond full scale, it is
// refused with a message and the level in force stays. Beside the level the rms level shows.
#include "generator_fixture.h"
#include "storage/LevelCalibration.h"

namespace {

struct TypedCase {
    const char* typed;
    bool calibrated;
    const char* level; // what the field holds after leaving it
    bool message;
};

TEST(LevelUnits, TypedUnitsAreTurnedIntoDbfsOrRefused) {
    // The calibration is 2 V rms at full scale: 0.5 V rms of a sine is -12.04 dBFS.
    const TypedCase cases[] = {
        {"0.5 V", true, "-12.04", false},
        {"500mV", true, "-12.04", false},
        {"0 dBu", true, "-8.24", false}, // 0.775 V rms
        {"-10 dBV", true, "-16.02", false},
        {"2 Vpp", true, "-9.03", false}, // 1 V peak against 2.83 V peak
        {"-6 dBFS", false, "-6", false}, // dBFS needs no calibration
        {"0.5 V", false, "-20", false},  // no calibration: the level in force stays
        {"5 V", true, "-20", true},      // above full scale
        {"-3", false, "-3", false},      // a plain number is dBFS as always
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        GeneratorWindow window;
        if (c.calibrated) {
            QString problem;
            ASSERT_TRUE(storeFullScaleVolts(window->WaveDevice->currentText(), Channel::Left,
                                            window->currentOutputSettings().samplingRate(), 2.0,
                                            problem));
        }
        QLineEdit* level = window.panel(Channel::Left).amplitude;
        window.typeAndLeave(level, "-20");
        ASSERT_EQ(level->text(), "-20");
        window.typeAndLeave(level, c.typed);
        EXPECT_EQ(level->text(), c.level);
        EXPECT_EQ(window->model().channel(Channel::Left).barAmplitude,
                  qRound(level->text().toDouble() * -100));
        // Without a calibration a volt unit always says why.
        const bool told = !window.dialogs().asked().empty();
        EXPECT_EQ(told, c.message || (!c.calibrated && QString(c.typed).contains('V')));
    }
}

TEST(LevelUnits, TheRmsLevelShowsBesideThePeakLevel) {
    GeneratorWindow window;
    ChannelPanel& left = window.panel(Channel::Left);
    window.typeAndLeave(left.amplitude, "-6");
    EXPECT_EQ(left.rms->text(), "eff. -9.01 dBFS");
    window.chooseWave(Channel::Left, 1); // square: rms is peak
    EXPECT_EQ(left.rms->text(), "eff. -6 dBFS");
    window.chooseWave(Channel::Left, 6); // sine pulse: no rms of its own
    EXPECT_EQ(left.rms->text(), "");
    QString problem;
    ASSERT_TRUE(storeFullScaleVolts(window->WaveDevice->currentText(), Channel::Left,
                                    window->currentOutputSettings().samplingRate(), 1.0, problem));
    window.chooseWave(Channel::Left, 0);
    EXPECT_EQ(left.rms->text(), "eff. -9.01 dBFS\n501.2 mV");
}

} // namespace
