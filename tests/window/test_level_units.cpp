// Levels in volts in the generator window: a level typed with its unit is turned into dBFS by the
// calibration of the device, channel and rate in use; without one, or beyond full scale, it is
// refused with a message and the level in force stays. Beside the level the rms level shows. The
// unit list beside the level shows it in dBFS only until a calibration is stored, and says why;
// the calibration is made in its own window from a meter's reading of a tone it plays.
#include "generator_fixture.h"
#include "storage/LevelCalibration.h"
#include "window/TfrmCalibration.h"

#include <QStandardItemModel>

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

// Whether each item of a unit list can be chosen, and the reason of those that cannot.
struct UnitItems {
    std::vector<bool> enabled;
    std::vector<QString> reasons;
};
UnitItems unitItems(QComboBox* list) {
    UnitItems result;
    auto* items = qobject_cast<QStandardItemModel*>(list->model());
    for (int item = 0; item < list->count(); ++item) {
        result.enabled.push_back(items->item(item)->isEnabled());
        result.reasons.push_back(items->item(item)->toolTip());
    }
    return result;
}

void calibrate(GeneratorWindow& window, Channel channel, double volts) {
    QString problem;
    ASSERT_TRUE(window->storeFullScaleVoltsInUse(channel, volts, problem)) << problem.toStdString();
}

TEST(LevelUnits, TheUnitListOffersVoltsOnlyWithACalibrationAndShowsTheLevelInTheUnitChosen) {
    GeneratorWindow window;
    ChannelPanel& left = window.panel(Channel::Left);
    QComboBox* units = left.levelUnit;
    ASSERT_EQ(units->count(), 6);
    EXPECT_EQ(units->currentText(), "dBFS");
    // Without a calibration: dBFS only, and every other unit says why.
    UnitItems items = unitItems(units);
    EXPECT_EQ(items.enabled, (std::vector<bool>{true, false, false, false, false, false}));
    for (int item = 1; item < 6; ++item)
        EXPECT_TRUE(items.reasons[std::size_t(item)].contains("Kalibrierung")) << item;
    EXPECT_TRUE(units->toolTip().contains("Kalibrierung"));

    window.typeAndLeave(left.amplitude, "-20");
    calibrate(window, Channel::Left, 2.0); // a sine at -20 dBFS is 0.2 V rms
    EXPECT_EQ(unitItems(units).enabled, std::vector<bool>(6, true));
    EXPECT_EQ(unitItems(window.panel(Channel::Right).levelUnit).enabled[3], false);

    const struct {
        int item;
        const char* shown; // the field at -20 dBFS
        const char* typed; // a plain number in that unit ...
        const char* level; // ... gives this level in dBFS
        const char* shownAfter;
    } cases[] = {
        {1, "-11.76", "0", "-8.24", "0"},      // 0 dBu = 0.775 V rms
        {2, "-13.98", "-10", "-16.02", "-10"}, // dBV
        {3, "0.2", "0.5", "-12.04", "0.5"},    // V rms
        {4, "200", "775", "-8.23", "775"},     // mV rms
        {5, "0.566", "2", "-9.03", "2"},       // V peak-to-peak
        {0, "-20", "-6", "-6", "-6"},          // dBFS
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window.typeAndLeave(left.amplitude, "-20 dBFS");
        window.choose(units, c.item);
        EXPECT_EQ(window->model().channel(Channel::Left).levelUnit, c.item);
        EXPECT_EQ(left.amplitude->text(), c.shown);
        EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-20");
        window.typeAndLeave(left.amplitude, c.typed);
        EXPECT_EQ(window->model().channel(Channel::Left).amplitude, c.level);
        EXPECT_EQ(left.barAmplitude->value(), qRound(QString(c.level).toDouble() * -100));
        EXPECT_EQ(left.amplitude->text(), c.shownAfter);
    }
    EXPECT_TRUE(window.dialogs().asked().empty());

    // The track bar moves the level; the field follows in its unit.
    window.choose(units, 3);
    left.barAmplitude->setValue(2000);
    EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-20");
    EXPECT_EQ(left.amplitude->text(), "0.2");
    // A unit typed into the field wins over the list's; no number keeps the level.
    window.typeAndLeave(left.amplitude, "-6 dBFS");
    EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-6");
    EXPECT_EQ(left.amplitude->text(), "1");
    window.typeAndLeave(left.amplitude, "loud");
    EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-6");
    EXPECT_EQ(left.amplitude->text(), "1");
    // Beyond full scale: refused with a message, the level in force stays.
    window.typeAndLeave(left.amplitude, "3");
    EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-6");
    EXPECT_EQ(window.dialogs().asked().size(), 1u);

    // A pulse has no rms of its own: the rms units grey out with the reason and the field shows
    // dBFS, while V peak-to-peak stays; back on a sine the chosen unit shows again.
    window.chooseWave(Channel::Left, 6);
    items = unitItems(units);
    EXPECT_EQ(items.enabled, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_TRUE(items.reasons[3].contains("Effektivwert"));
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(left.amplitude->text(), "-6");
    window.chooseWave(Channel::Left, 0);
    EXPECT_EQ(units->currentIndex(), 3);
    EXPECT_EQ(left.amplitude->text(), "1");
}

TEST(LevelUnits, TheCalibrationWindowPlaysATonesTakesTheMeterReadingAndPutsTheSettingsBack) {
    GeneratorWindow window;
    ChannelPanel& left = window.panel(Channel::Left);
    window.chooseWave(Channel::Left, 1);
    window.typeAndLeave(left.amplitude, "-3");
    window.typeAndLeave(left.fInit, "440");
    const std::string before = window->model().channel(Channel::Left).fInit;
    window->LevelCalibration1Click();
    auto* dialog = window->findChild<TfrmCalibration*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->lblTarget->text().contains(window->WaveDevice->currentText()));
    EXPECT_TRUE(dialog->lblStored->text().contains("keine Kalibrierung"));
    EXPECT_FALSE(dialog->btnSave->isEnabled());

    dialog->txtToneLevel->setText("-20");
    dialog->btnToneClick();
    ASSERT_TRUE(window->outputActive());
    const quelmar::ChannelValues& playing = window->model().channel(Channel::Left);
    EXPECT_EQ(playing.waveForm, 0);
    EXPECT_EQ(playing.amplitude, "-20");
    EXPECT_EQ(playing.fInit, "1000");
    EXPECT_TRUE(window->model().wide().loop);
    EXPECT_EQ(dialog->btnTone->text(), "Ton anhalten");

    // The meter reads 0.2 V rms of a sine at -20 dBFS: 2 V rms at full scale.
    dialog->txtReading->setText("200 mV");
    ASSERT_TRUE(dialog->fullScaleVolts().has_value());
    EXPECT_NEAR(*dialog->fullScaleVolts(), 2.0, 1e-9);
    EXPECT_TRUE(dialog->lblResult->text().contains("2 V eff"));
    ASSERT_TRUE(dialog->saveClick());
    EXPECT_FALSE(dialog->isVisible());
    // Closing ended the tone and put the generator's own settings back.
    EXPECT_FALSE(window->outputActive());
    EXPECT_EQ(window->model().channel(Channel::Left).waveForm, 1);
    EXPECT_EQ(window->model().channel(Channel::Left).amplitude, "-3");
    EXPECT_EQ(window->model().channel(Channel::Left).fInit, before);
    EXPECT_FALSE(window->model().wide().loop);
    EXPECT_EQ(window->fullScaleVoltsInUse(Channel::Left), 2.0);
    EXPECT_TRUE(unitItems(left.levelUnit).enabled[3]);

    // The interface's published figure, for the right channel; a text that is no voltage
    // gives no result.
    window->LevelCalibration1Click();
    dialog->cboChannel->setCurrentIndex(1);
    dialog->optPublished->setChecked(true);
    dialog->txtPublished->setText("-6 dBFS");
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    dialog->txtPublished->setText("+24 dBu");
    ASSERT_TRUE(dialog->fullScaleVolts().has_value());
    EXPECT_NEAR(*dialog->fullScaleVolts(), 12.277, 1e-3);
    ASSERT_TRUE(dialog->saveClick());
    EXPECT_NEAR(window->fullScaleVoltsInUse(Channel::Right).value_or(0), 12.277, 1e-3);
    EXPECT_NEAR(window->fullScaleVoltsInUse(Channel::Left).value_or(0), 2.0, 1e-9);
    EXPECT_TRUE(window.dialogs().asked().empty());
}

} // namespace
