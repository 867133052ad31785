#include "window/PerformanceTest.h"

#include "audio/TAudioOut.h"
#include "storage/ExamplePresets.h"
#include "storage/ProgramFolder.h"
#include "storage/ResourceText.h"
#include "widgets/DialogService.h"
#include "widgets/LocaleNumbers.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

const char* const StartText =
    "This test will check the performance and compatibility of your computer. Its test signals "
    "replace the four memory presets and the current settings. Please set your loudspeaker "
    "volume to a low but audible level. Press OK to start or cancel to abort.";
const char* const MissingText =
    "Preset file not found. Please re-install application before trying again.";
const char* const FirstText =
    "First test: Measuring the time it takes to generate a stereo 10 second tone at 44.1kHz "
    "Sampling frequency (CD quality). If this is well under 10 seconds, your computer is fine "
    "for CD quality signals.";
const char* const TookText = "It took ";
const char* const SlowText =
    " seconds to generate a 10 second stereo CD quality signal. Your computer is not fast enough "
    "to run tests at full stereo CD quality. Check the help files for possible improvements.";
const char* const MarginalText =
    " seconds to generate a 10 second stereo CD quality signal. Your computer is marginally fast "
    "enough to run tests at full stereo CD quality. Check the help files for possible "
    "improvements.";
const char* const FastText = " seconds to generate a 10 second stereo CD quality signal. Your "
                             "computer is fast enough to run tests at full stereo CD quality.";
const char* const Mono22Text =
    "Next test: A 5 second, 1kHz mono sine wave signal at 22050Hz sampling frequency. Please do "
    "not touch any of the controls during play.";
const char* const Mono44Text =
    "Last test: A 5 second, 1kHz MONO sine wave signal at 44.1 kHz sampling frequency. Check if "
    "your computer freezes or fails to respond during signal playback. Please try to move the "
    "Quelmar window around on the desktop.";
const char* const Stereo44Text =
    "Next test: A 5 sec stereo wave at 44.1 kHz sampling rate. Check if your computer freezes or "
    "fails to respond during signal playback. Please do not touch any of the controls during "
    "play, but do try to move the Quelmar window on the desktop.";
const char* const ModulatedText =
    "Last test: A 5 second, 1kHz stereo MODULATED sine wave signal at 44.1 kHz sampling "
    "frequency. Check if your computer freezes or fails to respond during signal playback. "
    "Please try to move the Quelmar window around on the desktop.";
const char* const HeardText = "Did you hear any tone at all?";
const char* const FrozeText = "Did your computer stop to respond or freeze during playback?";
const char* const SilentBefore = "If you did not hear anything, your sound card (";
const char* const Silent22After =
    ") cannot play 16 bit files at 22.05kHz. You could try other sampling rates.";
const char* const Silent44MonoAfter = ") cannot play 16 bit mono files at 44.1kHz, which is very "
                                      "unusual. You could try other sampling rates.";
const char* const Silent44After = ") cannot play 16 bit files at 44.1kHz, which is very unusual. "
                                  "You could try other sampling rates.";
const char* const SlowMonoText = "Your computer might be too slow for 44.1 kHz sampling frequency. "
                                 "The program will be set to 22.05kHz samplingrate";
const char* const SlowStereoText =
    "Your computer might be too slow for 44.1 kHz sampling frequency stereo signals. Please "
    "choose a lower samplingrate in \"Compatibility settings\" when playing stereo signals";
const char* const SlowModText =
    "Your computer might be too slow for 44.1 kHz sampling frequency modulated stereo signals. "
    "Please choose a lower samplingrate in \"Compatibility settings\" when playing modulated "
    "stereo signals";
// Step number, step name, number of gaps.
const char* const GapsText =
    "Test step %1 (%2) is not passed: the sound had %3 dropout(s), gaps where the sound card did "
    "not get its data in time. Your computer or sound card cannot play this signal without gaps "
    "at these settings. Check the help files for possible improvements.";
const char* const Mono22Step = "1 kHz mono sine at 22.05 kHz";
const char* const Mono44Step = "1 kHz mono sine at 44.1 kHz";
const char* const Stereo44Step = "stereo wave at 44.1 kHz";
const char* const ModulatedStep = "modulated stereo sine at 44.1 kHz";
const char* const DoneText =
    "Congratulations, your computer can handle the most complex signal generation at CD quality "
    "and is perfectly suitable for use with this program.";

constexpr int CdRate = 44100;
constexpr int HalfCdRate = 22050;
// The memory presets of the test file.
constexpr int MonoMemory = 1;
constexpr int StereoMemory = 2;
constexpr int ModulatedMemory = 3;
constexpr int TimingMemory = 4;

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

} // namespace

PerformanceTest::Setup PerformanceTest::standardSetup() {
    Setup setup;
    setup.presetFile =
        QDir(programDataFolder())
            .filePath(QString::fromUtf8(quelmar::kCompatibilityTestFileName.data(),
                                        qsizetype(quelmar::kCompatibilityTestFileName.size())));
#ifdef Q_OS_WIN
    setup.nullDevice = QStringLiteral("NUL");
#else
    setup.nullDevice = QStringLiteral("/dev/null");
#endif
    // A monotonic clock: a wall clock set back during the test, or a 32-bit tick count that
    // wraps, would make a fast computer look slow.
    setup.now = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid())
            clock->start();
        return std::int64_t(clock->elapsed());
    };
    return setup;
}

PerformanceTest::PerformanceTest(TfrmGenerator& generator, Setup setup)
    : generator_(generator), setup_(std::move(setup)) {}

bool PerformanceTest::confirm(const QString& message, int helpTopic) {
    return dialogs().showMessage({MessageIcon::Question, resText(ResId::ProductName), message,
                                  ButtonsOkCancel, &generator_, helpTopic}) == DialogResult::Ok;
}

bool PerformanceTest::ask(const QString& message) {
    return dialogs().showMessage({MessageIcon::Question, resText(ResId::ProductName), message,
                                  ButtonsYesNo, &generator_}) == DialogResult::Yes;
}

void PerformanceTest::note(const QString& message) {
    dialogs().showMessage(
        {MessageIcon::None, resText(ResId::ProductName), message, ButtonsOk, &generator_});
}

void PerformanceTest::applyRateIndex(int index) {
    TfrmSettings* settings = generator_.outputSettingsDialog();
    if (settings == nullptr || index < 0)
        return;
    settings->cboFsList->setCurrentIndex(index);
    settings->cboFsListChange();
}

void PerformanceTest::applyRate(int hertz) {
    if (TfrmSettings* settings = generator_.outputSettingsDialog())
        applyRateIndex(settings->cboFsList->findText(QString::number(hertz)));
}

void PerformanceTest::recall(int memory) {
    generator_.MemRecall(memory);
}

bool PerformanceTest::playTestSignal(int step, const char* stepName) {
    generator_.startsignal();
    if (!generator_.outputActive())
        return true; // the start failed and said why; the question about the tone follows
    // The tone ends by itself at the end of the preset's duration; until then the program
    // keeps working, so the window can be moved and the output refilled.
    QEventLoop waiting;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
        if (!generator_.outputActive())
            waiting.quit();
    });
    poll.start(20);
    waiting.exec();
    // What the user heard may hide a short gap; the program's own count of the run does not.
    const int gaps = generator_.dropouts();
    if (gaps == 0)
        return true;
    note(text(GapsText).arg(step).arg(text(stepName)).arg(gaps));
    return false;
}

std::int64_t PerformanceTest::timeRendering() {
    // A recall may have started the output (autostart): the rendering must not move a running
    // pass, so the output stops first, as for every wave export.
    generator_.StopAtOnce();
    generator_.PrepareSignal();
    const std::int64_t start = setup_.now();
    generator_.WriteWaveData(setup_.nullDevice);
    return setup_.now() - start;
}

QString PerformanceTest::deviceName() const {
    return generator_.WaveDevice->currentText();
}

void PerformanceTest::run() {
    // The test presets replace the memories: changed ones are offered for saving first.
    if (!generator_.keepChangedPresets())
        return;
    if (!confirm(text(StartText)))
        return;
    if (!QFileInfo(setup_.presetFile).isFile()) {
        note(text(MissingText));
        return;
    }
    using Kind = quelmar::PresetFileContents::Kind;
    const Kind loaded = generator_.LoadSettings(setup_.presetFile);
    if (loaded != Kind::Current && loaded != Kind::Old) {
        // A damaged file has been reported by the loading; one that is no preset file at all
        // is as good as missing. The user's memories are untouched either way.
        if (loaded == Kind::Foreign)
            note(text(MissingText));
        return;
    }
    TfrmSettings* settings = generator_.outputSettingsDialog();
    const int rememberedRate = settings ? settings->cboFsList->currentIndex() : -1;
    applyRate(CdRate);
    recall(TimingMemory);
    if (!confirm(text(FirstText))) {
        applyRateIndex(rememberedRate);
        return;
    }
    const std::int64_t elapsed = timeRendering();
    const QString seconds = userGeneralText(double(elapsed) / 1000.0);
    if (elapsed > SlowMs)
        note(text(TookText) + seconds + text(SlowText));
    else if (elapsed > MarginalMs)
        note(text(TookText) + seconds + text(MarginalText));
    else
        note(text(TookText) + seconds + text(FastText));
    if (elapsed > SlowMs)
        monoBranch(rememberedRate);
    else if (elapsed < SlowMs)
        stereoBranch();
}

void PerformanceTest::monoBranch(int rememberedRate) {
    recall(MonoMemory);
    applyRate(HalfCdRate);
    if (!confirm(text(Mono22Text))) {
        applyRateIndex(rememberedRate);
        return;
    }
    if (!playTestSignal(2, Mono22Step))
        return;
    if (!ask(text(HeardText)))
        note(text(SilentBefore) + deviceName() + text(Silent22After));
    applyRate(CdRate);
    if (!confirm(text(Mono44Text))) {
        applyRateIndex(rememberedRate);
        return;
    }
    if (!playTestSignal(3, Mono44Step))
        return;
    if (!ask(text(HeardText))) {
        note(text(SilentBefore) + deviceName() + text(Silent44MonoAfter));
    } else if (ask(text(FrozeText))) {
        note(text(SlowMonoText));
        applyRate(HalfCdRate);
    }
}

void PerformanceTest::stereoBranch() {
    recall(StereoMemory);
    if (!confirm(text(Stereo44Text)))
        return;
    if (!playTestSignal(2, Stereo44Step))
        return;
    if (!ask(text(HeardText))) {
        note(text(SilentBefore) + deviceName() + text(Silent44After));
    } else if (ask(text(FrozeText))) {
        note(text(SlowStereoText));
        applyRate(HalfCdRate);
        return;
    }
    recall(ModulatedMemory);
    if (!confirm(text(ModulatedText), 0))
        return;
    if (!playTestSignal(3, ModulatedStep))
        return;
    if (ask(text(FrozeText))) {
        note(text(SlowModText));
        applyRate(HalfCdRate);
    } else {
        note(text(DoneText));
    }
}
