// The generator window's stored settings through a real settings file: what a close writes comes
// back at the next start, a first start gets the reset settings, a missing or mistyped value
// ends the reading and runs the reset, and the window is kept on the screen.
#include "window/generator_fixture.h"
#include "window_states.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {

// The shared stereo set-up, with the right channel off and autostart on besides.
void setUpEverything(GeneratorWindow& window) {
    setUpStereoTone(window);
    window->right().tick->setChecked(false);
    window->PresetRecallAutostart1->setChecked(true);
}

TEST(StoredSettings, WhatTheCloseWritesComesBackAtTheNextStart) {
    GeneratorWindow first;
    setUpEverything(first);
    const ControlStates before = controlStates(&*first);
    first->close(); // the close handler saves
    ASSERT_TRUE(first.settings().fileExists());
    // The channel mode is written under the name that a reader may match without regard to case.
    EXPECT_EQ(first.settings().readValue("mono"), "0");
    EXPECT_TRUE(first.settings().readValue("Mono").isNull());

    auto second = std::make_unique<TfrmGenerator>();
    second->loadStoredSettings();
    EXPECT_EQ(controlStates(second.get()), before);
    EXPECT_TRUE(second->PresetRecallAutostart1->isChecked());
    // Each memory holds the restored settings under its start-up name.
    for (int number = 1; number <= 4; ++number) {
        const quelmar::MemoryPreset& memory = *second->memoryBank().memory(number);
        EXPECT_EQ(memory.text(quelmar::PresetText::Name), "Memory " + std::to_string(number));
        EXPECT_EQ(memory.text(quelmar::PresetText::fInitLeft), "440");
        EXPECT_FALSE(memory.flag(quelmar::PresetFlag::Mono));
    }
}

TEST(StoredSettings, FirstStartGetsTheResetSettingsInWindowAndMemories) {
    GeneratorWindow window;
    window->loadStoredSettings();
    const TfrmGenerator& w = *window;
    EXPECT_EQ(w.Duration->text(), "10");
    EXPECT_EQ(w.cboChannels->currentIndex(), 0);
    for (Channel channel : {Channel::Left, Channel::Right}) {
        EXPECT_EQ(window.panel(channel).fInit->text(), "1000");
        EXPECT_EQ(window.panel(channel).fFinal->text(), "10000");
        EXPECT_EQ(window.panel(channel).waveForm->currentIndex(), 0);
        EXPECT_TRUE(window.panel(channel).constant->isChecked());
    }
    for (int number = 1; number <= 4; ++number) {
        const quelmar::MemoryPreset& memory = *window->memoryBank().memory(number);
        EXPECT_EQ(memory.text(quelmar::PresetText::Name), "Memory " + std::to_string(number));
        EXPECT_EQ(memory.text(quelmar::PresetText::Duration), "10");
        EXPECT_TRUE(memory.flag(quelmar::PresetFlag::Mono));
        // The buttons keep their creation-time captions.
        EXPECT_EQ(window->Memory[number - 1]->text(), QString("Speicher %1").arg(number));
    }
}

// A complete store in which one value is replaced: the reading stops at a missing or mistyped
// integer or boolean, and the reset runs; what was read before it stays unless the reset sets it.
QByteArray storeWith(const QByteArray& replaced, const QByteArray& by) {
    QByteArray text = "[General]\n"
                      "WaveDevice=0\nDuration=3\nLoop=1\nBidirectionalLeft=0\n"
                      "BidirectionalRight=0\nLogarithmicLeft=0\nLogarithmicRight=0\n"
                      "PeakRmsL=5\nPeakRmsR=6\nMono=1\nLeftTick=1\nRightTick=1\nPhaseEdit=0\n"
                      "AmplitudeLeft=-3\nAmplitudeRight=-3\nModulationOnLeft=0\n"
                      "ModulationOnRight=0\nModPeriodLeftEdit=1\nModDepthLeftEdit=100\n"
                      "ModFunctionLeft=0\nModPhaseLeftEdit=0\nModPeriodRightEdit=1\n"
                      "ModDepthRightEdit=100\nModFunctionRight=0\nModPhaseRightEdit=0\n"
                      "WaveFormLeft=1\nWaveFormRight=1\nPresetAutoStart=1\nfrmFreqSlider=0\n"
                      "frmFrequencyDisplay=0\nFormX=5\nFormY=6\nDisplayX=7\nDisplayY=8\n"
                      "DisplayW=250\nSliderX=9\nSliderY=10\nSliderW=300\nMinFreqEdit=20\n"
                      "MaxFreqEdit=20000\ntxtRound=1\nchkConstantLeft=1\nchkConstantRight=1\n"
                      "fInitLeft=2000\nfFinalLeft=4000\nfInitRight=2000\nfFinalRight=4000\n"
                      "AsLeft=0\n";
    const QByteArray line = replaced + "=";
    const qsizetype at = text.indexOf("\n" + line) + 1;
    EXPECT_GT(at, 0) << replaced.toStdString();
    const qsizetype end = text.indexOf('\n', at);
    return text.replace(at, end - at + 1, by);
}

TEST(StoredSettings, AMissingOrMistypedValueEndsTheReadingAndResets) {
    struct Case {
        const char* what;
        QByteArray store;
        bool completed;
    };
    const Case cases[] = {
        {"complete", storeWith("AsLeft", "AsLeft=0\n"), true},
        {"PresetAutoStart missing", storeWith("PresetAutoStart", ""), false},
        {"WaveFormLeft not a number", storeWith("WaveFormLeft", "WaveFormLeft=Sinus\n"), false},
        // The values of windows that are not there are never a reason to stop.
        {"DisplayW missing", storeWith("DisplayW", ""), true},
        // A text that is missing only reads as the empty text.
        {"MinFreqEdit missing", storeWith("MinFreqEdit", ""), true},
        // A store that cannot be parsed is read as far as it goes.
        {"a line that is no value", storeWith("AsLeft", "AsLeft=0\n\x01garbage\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorWindow window;
        window.settings().writeFile(c.store);
        const QPoint placeBefore = window->pos();
        window->loadStoredSettings();
        // Read before any failing value and not set by the reset.
        EXPECT_EQ(window->left().cboCrestFactor->currentIndex(), 5);
        EXPECT_EQ(window->right().cboCrestFactor->currentIndex(), 6);
        if (c.completed) {
            EXPECT_EQ(window->Duration->text(), "3");
            EXPECT_EQ(window->left().fInit->text(), "2000");
            EXPECT_EQ(window->left().waveForm->currentIndex(), 1);
            EXPECT_EQ(window->pos(), QPoint(5, 6));
        } else {
            EXPECT_EQ(window->Duration->text(), "10");
            EXPECT_EQ(window->left().fInit->text(), "1000");
            EXPECT_EQ(window->left().waveForm->currentIndex(), 0);
            EXPECT_EQ(window->pos(), placeBefore);
        }
        EXPECT_TRUE(window.dialogs().asked().empty());
        // The close after it writes a whole store, and says so.
        EXPECT_TRUE(window->saveStoredSettings());
    }
}

TEST(StoredSettings, MonoIsReadUnderEitherCaseAndWrittenAsLowerCase) {
    GeneratorWindow window;
    window.settings().writeFile(storeWith("Mono", "mono=0\n"));
    window->loadStoredSettings();
    EXPECT_EQ(window->cboChannels->currentIndex(), 1);
    window.chooseStereo(false);
    ASSERT_TRUE(window->saveStoredSettings());
    EXPECT_EQ(window.settings().readValue("mono"), "1");
}

TEST(StoredSettings, TheWindowIsKeptWithinTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    GeneratorWindow window;
    QByteArray store =
        storeWith("FormX", "FormX=" + QByteArray::number(screen.width() + 500) + "\n");
    store.replace("FormY=6", "FormY=-40");
    window.settings().writeFile(store);
    window->loadStoredSettings();
    EXPECT_EQ(window->x(), screen.width() - window->frameGeometry().width());
    // Negative places are left as they are.
    EXPECT_EQ(window->y(), -40);
}

// Ctrl+N hands the new generator the place of its starter, offset, in QUELMAR_WINDOW_PLACE: it
// opens there instead of on top of its starter, kept on the screen, and passes nothing on.
TEST(StoredSettings, AGeneratorStartedByAnotherOpensOffsetFromIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    GeneratorWindow window;
    window->move(15, 25);
    const QSize size = window->size();
    struct Case {
        QByteArray given;
        QPoint expected;
    };
    const Case cases[] = {
        {"140,150", {140, 150}},
        {QByteArray::number(area.right() + 300) + ",-70",
         {std::max(area.left(), area.right() - size.width() + 1), area.top()}},
        {"zwei,drei", {15, 25}},
        {"140", {15, 25}},
    };
    for (const Case& c : cases) {
        window->move(15, 25);
        qputenv(TfrmGenerator::WindowPlaceVariable, c.given);
        window->takePlaceFromStarter();
        EXPECT_EQ(window->pos(), c.expected) << c.given.toStdString();
        EXPECT_FALSE(qEnvironmentVariableIsSet(TfrmGenerator::WindowPlaceVariable));
    }
}

TEST(StoredSettings, ValuesOfWindowsThatAreNotThereAreKeptAsStored) {
    GeneratorWindow window;
    window.settings().writeFile(storeWith("AsLeft", "AsLeft=0\n"));
    window->loadStoredSettings();
    ASSERT_TRUE(window->saveStoredSettings());
    const TempSettingsFolder& settings = window.settings();
    EXPECT_EQ(settings.readValue("DisplayW"), "250");
    EXPECT_EQ(settings.readValue("SliderW"), "300");
    EXPECT_EQ(settings.readValue("MaxFreqEdit"), "20000");
    EXPECT_EQ(settings.readValue("frmFreqSlider"), "0");
}

} // namespace
