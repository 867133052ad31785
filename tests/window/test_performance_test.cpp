// The performance test driven through scripted answers with the elapsed time of the timing
// rendering supplied by the test: each threshold, each Cancel point, the answers about what was
// heard and about a freeze, the test signals really played on the null device, and the sampling
// rate each path leaves behind.
#include "audio/OutputSettings.h"
#include "audio/TAudioOut.h"
#include "storage/ExamplePresets.h"
#include "storage/PresetFile.h"
#include "support/ManualWaveOutStream.h"
#include "support/ScopedLanguage.h"
#include "synthesis/ChannelState.h"
#include "window/companion_fixture.h"
#include "window/PerformanceTest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using R = DialogResult;

// Which of the test's messages a text is.
std::string key(const QString& text) {
    const std::pair<const char*, const char*> keys[] = {
        {"This test will check", "start"},
        {"Preset file not found", "missing"},
        {"First test:", "first"},
        {"not fast enough", "slow"},
        {"marginally fast", "marginal"},
        {"is fast enough", "fast"},
        {"1kHz mono sine wave signal at 22050Hz", "mono22"},
        {"1kHz MONO sine", "mono44"},
        {"5 sec stereo wave", "stereo44"},
        {"MODULATED", "modulated"},
        {"Did you hear", "heard"},
        {"Did your computer stop", "froze"},
        {"at 22.05kHz. You could", "silent22"},
        {"16 bit mono files", "silent44mono"},
        {"16 bit files at 44.1kHz", "silent44"},
        {"will be set to 22.05kHz", "slowmono"},
        {"when playing stereo signals", "slowstereo"},
        {"when playing modulated stereo", "slowmod"},
        {"Congratulations", "done"},
        {"is not passed", "gaps"},
        {"Save them as a preset file", "presets"},
    };
    for (const auto& [part, name] : keys)
        if (text.contains(QString::fromLatin1(part)))
            return name;
    return "unknown: " + text.toStdString();
}

struct PathCase {
    const char* name;
    std::int64_t elapsedMs;
    std::vector<R> answers; // notes are answered with Ok
    std::vector<std::string> asked;
    int plays;
    int rateAfter;
};

// The user's rate before the test is 48000 Hz; the test presets are short versions of the
// shipped ones.
const PathCase pathCases[] = {
    {"CancelAtStart", 5000, {R::Cancel}, {"start"}, 0, 48000},
    {"CancelAtFirst", 5000, {R::Ok, R::Cancel}, {"start", "first"}, 0, 48000},
    {"FastAllWell",
     9000,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::No, R::Ok, R::No, R::Ok},
     {"start", "first", "fast", "stereo44", "heard", "froze", "modulated", "froze", "done"},
     2,
     44100},
    {"MarginalStereoFreezes",
     9001,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::Yes, R::Ok},
     {"start", "first", "marginal", "stereo44", "heard", "froze", "slowstereo"},
     1,
     22050},
    {"ExactlyTenSecondsEndsAfterTheReport",
     10000,
     {R::Ok, R::Ok, R::Ok},
     {"start", "first", "marginal"},
     0,
     44100},
    {"StereoSilentGoesOnToModulated",
     500,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::No, R::Ok, R::Ok, R::Yes, R::Ok},
     {"start", "first", "fast", "stereo44", "heard", "silent44", "modulated", "froze", "slowmod"},
     2,
     22050},
    {"CancelAtStereo",
     500,
     {R::Ok, R::Ok, R::Ok, R::Cancel},
     {"start", "first", "fast", "stereo44"},
     0,
     44100},
    {"CancelAtModulated",
     500,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::No, R::Cancel},
     {"start", "first", "fast", "stereo44", "heard", "froze", "modulated"},
     1,
     44100},
    {"SlowMonoFreezes",
     10001,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::No, R::Ok, R::Ok, R::Yes, R::Yes, R::Ok},
     {"start", "first", "slow", "mono22", "heard", "silent22", "mono44", "heard", "froze",
      "slowmono"},
     2,
     22050},
    {"SlowMonoAllWell",
     10001,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::Ok, R::Yes, R::No},
     {"start", "first", "slow", "mono22", "heard", "mono44", "heard", "froze"},
     2,
     44100},
    {"SlowMonoSilentAt44",
     10001,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::Ok, R::No, R::Ok},
     {"start", "first", "slow", "mono22", "heard", "mono44", "heard", "silent44mono"},
     2,
     44100},
    {"CancelAtMono22",
     10001,
     {R::Ok, R::Ok, R::Ok, R::Cancel},
     {"start", "first", "slow", "mono22"},
     0,
     48000},
    {"CancelAtMono44",
     10001,
     {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::Cancel},
     {"start", "first", "slow", "mono22", "heard", "mono44"},
     1,
     48000},
};

class PerformanceTestRun : public ::testing::Test {
protected:
    PerformanceTestRun() {
        // The shipped signals, shortened so the tones end quickly on the null device.
        quelmar::MemoryBank bank = quelmar::compatibilityTestPresets();
        for (int number = 1; number <= 4; ++number)
            bank.memory(number)->setText(quelmar::PresetText::Duration, "0.2");
        presetFile = folder.filePath("Compatibility Test.qlm");
        EXPECT_TRUE(quelmar::writePresetFile(presetFile.toStdString(), bank).ok());
        f.chooseRate(48000);
        // The test signals play on a device that plays a buffer per tick of the test's clock
        // and is refilled in between, so no gap comes from a loaded machine; the play numbered
        // `starvedPlay` (from 1) runs dry once, as when the refills come too late.
        f.window->AudioOut1->setStreamFactory(ManualWaveOutStream::factory(&device));
        QObject::connect(f.window->AudioOut1, &TAudioIO::OnStart, &clock, [this] { ++plays; });
        QObject::connect(&clock, &QTimer::timeout, [this] {
            if (device == nullptr || !f.window->AudioOut1->WaveDeviceOpen())
                return;
            if (plays == starvedPlay && !starved) {
                starved = true;
                device->withhold();
                device->play(f.window->AudioOut1->NumBuffers() + 2);
                device->release();
                return;
            }
            device->play(1);
        });
        clock.start(1);
    }

    // Runs the test with a clock whose two readings lie `elapsedMs` apart.
    void run(std::int64_t elapsedMs, const QString& file = {}) {
        PerformanceTest::Setup setup;
        setup.presetFile = file.isEmpty() ? presetFile : file;
        setup.nullDevice = QStringLiteral("/dev/null");
        setup.now = [this, elapsedMs] { return clockReadings++ == 0 ? 1000 : 1000 + elapsedMs; };
        PerformanceTest(*f.window, setup).run();
    }
    std::vector<std::string> askedKeys() {
        std::vector<std::string> keys;
        for (const auto& asked : f.window.dialogs().asked())
            keys.push_back(key(asked.text));
        return keys;
    }
    int rate() { return f.settings.cboFsList->currentText().toInt(); }

    // The messages are checked as the Part words them: in English.
    ScopedLanguage english{quelmar::InterfaceLanguage::English};
    QTemporaryDir folder;
    QString presetFile;
    CompanionWindowsFixture f;
    int clockReadings = 0;
    ManualWaveOutStream* device = nullptr;
    QTimer clock;
    int plays = 0;
    int starvedPlay = 0;
    bool starved = false;
};

class PerformancePath : public PerformanceTestRun,
                        public ::testing::WithParamInterface<PathCase> {};

TEST_P(PerformancePath, AsksPlaysAndLeavesTheRate) {
    const PathCase& c = GetParam();
    for (R answer : c.answers)
        f.window.dialogs().answer(answer);
    QSignalSpy started(f.window->AudioOut1, &TAudioIO::OnStart);
    run(c.elapsedMs);
    EXPECT_EQ(askedKeys(), c.asked);
    EXPECT_EQ(f.window.dialogs().pendingAnswers(), 0u);
    // Every confirmation but the modulated one has the Help button of the output settings.
    for (const auto& asked : f.window.dialogs().asked())
        if (asked.buttons == ButtonsOkCancel) {
            EXPECT_EQ(asked.helpTopic, key(asked.text) == "modulated" ? 0 : HelpOutputSettings)
                << key(asked.text);
        }
    EXPECT_EQ(started.count(), c.plays);
    EXPECT_FALSE(f.window->outputActive());
    // The rate is in force everywhere: the dialog, the synthesis and the window's label.
    EXPECT_EQ(rate(), c.rateAfter);
    EXPECT_EQ(f.window->generator().values().fs, c.rateAfter);
    EXPECT_EQ(f.window->lblFS->text(), samplingRateCaption(c.rateAfter));
    const bool started_ = c.asked.size() > 1;
    // Past the start the test presets are loaded; the user's own are gone.
    EXPECT_EQ(f.window->Memory[0]->text(), started_ ? "Mono 1 kHz" : "Memory 1");
    EXPECT_EQ(clockReadings, c.asked.size() > 2 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, PerformancePath, ::testing::ValuesIn(pathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PerformanceTestRun, MessagesCarryTheTimeTheDeviceAndTheirButtons) {
    LocaleScope german{QLocale(QLocale::German)};
    for (R answer : {R::Ok, R::Ok, R::Ok, R::Ok, R::No, R::Ok, R::Cancel})
        f.window.dialogs().answer(answer);
    run(1234);
    const auto& asked = f.window.dialogs().asked();
    ASSERT_EQ(asked.size(), 7u);
    EXPECT_EQ(asked[0].buttons, ButtonsOkCancel);
    EXPECT_EQ(asked[0].icon, MessageIcon::Question);
    EXPECT_EQ(asked[2].helpTopic, 0) << "a note has none";
    EXPECT_EQ(asked[4].helpTopic, 0) << "a question has none";
    EXPECT_EQ(asked[2].text, "It took 1,234 seconds to generate a 10 second stereo CD quality "
                             "signal. Your computer is fast enough to run tests at full stereo "
                             "CD quality.");
    EXPECT_EQ(asked[2].buttons, ButtonsOk);
    EXPECT_EQ(asked[4].buttons, ButtonsYesNo);
    EXPECT_EQ(asked[5].text, "If you did not hear anything, your sound card (" +
                                 f.window->WaveDevice->currentText() +
                                 ") cannot play 16 bit files at 44.1kHz, which is very unusual. "
                                 "You could try other sampling rates.");
}

TEST_F(PerformanceTestRun, SlowAndMarginalTextsAndTheFreezeNote) {
    for (R answer : {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::Yes, R::Ok})
        f.window.dialogs().answer(answer);
    run(9500);
    const auto& asked = f.window.dialogs().asked();
    ASSERT_EQ(asked.size(), 7u);
    EXPECT_EQ(asked[2].text, "It took 9.5 seconds to generate a 10 second stereo CD quality "
                             "signal. Your computer is marginally fast enough to run tests at "
                             "full stereo CD quality. Check the help files for possible "
                             "improvements.");
    EXPECT_EQ(asked[6].text,
              "Your computer might be too slow for 44.1 kHz sampling frequency stereo signals. "
              "Please choose a lower samplingrate in \"Compatibility settings\" when playing "
              "stereo signals");
}

TEST_F(PerformanceTestRun, CancelAtFirstKeepsTheTimingPresetRecalled) {
    f.window.dialogs().answer(R::Ok);
    f.window.dialogs().answer(R::Cancel);
    run(100);
    EXPECT_EQ(rate(), 48000);
    EXPECT_EQ(f.window->memoryBank().memory(4)->text(quelmar::PresetText::Name),
              "Stereo 10 s Zeitmessung");
    EXPECT_EQ(f.window->cboChannels->currentIndex(), 1); // the stereo timing signal
    EXPECT_EQ(f.window->Duration->text(), "0.2");
}

TEST_F(PerformanceTestRun, MissingPresetFileChangesNothing) {
    f.window.dialogs().answer(R::Ok);
    run(100, folder.filePath("gone.qlm"));
    EXPECT_EQ(askedKeys(), (std::vector<std::string>{"start", "missing"}));
    EXPECT_EQ(rate(), 48000);
    EXPECT_EQ(f.window->memoryBank().memory(1)->text(quelmar::PresetText::Name), "Memory 1");
}

TEST_F(PerformanceTestRun, AFileThatIsNoPresetFileCountsAsMissing) {
    QFile other(folder.filePath("other.qlm"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a preset file at all");
    other.close();
    f.window.dialogs().answer(R::Ok);
    run(100, other.fileName());
    EXPECT_EQ(askedKeys().back(), "missing");
    EXPECT_EQ(rate(), 48000);
}

TEST_F(PerformanceTestRun, MenuEntryBearsNoShortcutOfItsOwn) {
    // Ctrl+T belongs to the wave export, which comes first in the menu.
    QAction* entry = f.entry("CompatibilityTest1");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->shortcut().isEmpty());
    EXPECT_EQ(f.entry("SaveWaveFile1")->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(entry->text().section('\t', 0, 0), "Performance &Test");
}

// The test signals played on a device that plays when told; one of them runs dry once, as when
// the refills come too late. The test must not pass over that gap, whatever the user heard.
TEST_F(PerformanceTestRun, AGapInATestSignalFailsTheTestAtItsStep) {
    struct Case {
        const char* what;
        int starvedPlay; // 1-based; 0 for none
        std::vector<R> answers;
        std::vector<std::string> asked;
        const char* gapsText;
    };
    const Case cases[] = {
        {"no gap",
         0,
         {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::No, R::Ok, R::No, R::Ok},
         {"start", "first", "fast", "stereo44", "heard", "froze", "modulated", "froze", "done"},
         nullptr},
        {"a gap in the stereo signal",
         1,
         {R::Ok, R::Ok, R::Ok, R::Ok, R::Ok},
         {"start", "first", "fast", "stereo44", "gaps"},
         "Test step 2 (stereo wave at 44.1 kHz) is not passed: the sound had 1 dropout(s)"},
        {"a gap in the modulated signal",
         2,
         {R::Ok, R::Ok, R::Ok, R::Ok, R::Yes, R::No, R::Ok, R::Ok},
         {"start", "first", "fast", "stereo44", "heard", "froze", "modulated", "gaps"},
         "Test step 3 (modulated stereo sine at 44.1 kHz) is not passed: the sound had 1 "
         "dropout(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.window.dialogs().clear();
        clockReadings = 0;
        plays = 0;
        starved = false;
        starvedPlay = c.starvedPlay;
        for (R answer : c.answers)
            f.window.dialogs().answer(answer);
        run(500);
        EXPECT_EQ(askedKeys(), c.asked);
        EXPECT_EQ(f.window.dialogs().pendingAnswers(), 0u);
        EXPECT_EQ(starved, c.starvedPlay != 0);
        if (c.gapsText != nullptr) {
            EXPECT_TRUE(f.window.dialogs().asked().back().text.startsWith(c.gapsText))
                << f.window.dialogs().asked().back().text.toStdString();
        }
    }
}

TEST_F(PerformanceTestRun, TheFirstQuestionSaysTheMemoriesGoAndChangedOnesAreOfferedFirst) {
    f.window->show();
    f.window->MemStore(1);
    ASSERT_TRUE(f.window->presetsChanged());
    const QString ownName = f.window->Memory[0]->text();
    // Cancel at the presets question: nothing else is asked, nothing replaced.
    f.window.dialogs().answer(R::Cancel);
    run(500);
    EXPECT_EQ(askedKeys(), (std::vector<std::string>{"presets"}));
    EXPECT_EQ(f.window->Memory[0]->text(), ownName);

    // No: the start question follows and names what it replaces.
    f.window.dialogs().clear();
    f.window.dialogs().answer(R::No);
    f.window.dialogs().answer(R::Cancel);
    run(500);
    EXPECT_EQ(askedKeys(), (std::vector<std::string>{"presets", "start"}));
    EXPECT_TRUE(f.window.dialogs().asked()[1].text.contains(
        "Its test signals replace the four memory presets and the current settings."));
}

} // namespace
