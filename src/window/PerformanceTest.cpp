/*
 * Runs the guided performance test as one call that walks a fixed sequence of dialogs. It checks
 * the user's presets and the test file, loads the file into the memories, and times a rendering
 * into the null device. A slow result then leads to the mono branch and a fast one to the stereo
 * branch. Each step recalls a memory, may change the sampling rate through the output settings
 * dialog, asks for confirmation, plays while processing events, and asks what the user heard or
 * saw.
 */
#include "window/PerformanceTest.h"

#include "audio/TAudioOut.h"
#include "storage/ExamplePresets.h"
#include "storage/InterfaceTranslation.h"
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

// The texts are German; the English interface shows their translations (context
// "PerformanceTest"). %1 is the time in seconds or the output device.
const char* const StartText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Dieser Test prüft die Leistung und Kompatibilität Ihres Computers. Seine Testsignale "
    "ersetzen die vier Speicher und die aktuellen Einstellungen. Bitte stellen Sie die "
    "Lautstärke Ihrer Lautsprecher leise, aber hörbar ein. Drücken Sie OK zum Starten oder "
    "Abbrechen zum Beenden.");
const char* const MissingText = QT_TRANSLATE_NOOP(
    "PerformanceTest", "Presetdatei nicht gefunden. Bitte installieren Sie das Programm neu, "
                       "bevor Sie es noch einmal versuchen.");
const char* const FirstText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Erster Test: Gemessen wird die Zeit, die das Erzeugen eines 10 Sekunden langen "
    "Stereotons mit 44,1kHz Abtastrate (CD-Qualität) dauert. Liegt sie deutlich unter 10 "
    "Sekunden, ist Ihr Computer für Signale in CD-Qualität geeignet.");
const char* const SlowText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. "
    "Ihr Computer ist nicht schnell genug für Tests in voller Stereo-CD-Qualität. Mögliche "
    "Verbesserungen finden Sie in der Hilfe.");
const char* const MarginalText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. "
    "Ihr Computer ist knapp schnell genug für Tests in voller Stereo-CD-Qualität. Mögliche "
    "Verbesserungen finden Sie in der Hilfe.");
const char* const FastText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. "
    "Ihr Computer ist schnell genug für Tests in voller Stereo-CD-Qualität.");
const char* const Mono22Text = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Nächster Test: Ein 5 Sekunden langer Sinuston von 1kHz in Mono mit 22050Hz Abtastrate. "
    "Bitte berühren Sie während der Wiedergabe keines der Bedienelemente.");
const char* const Mono44Text = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Letzter Test: Ein 5 Sekunden langer Sinuston von 1kHz in MONO mit 44,1 kHz Abtastrate. "
    "Achten Sie darauf, ob Ihr Computer während der Wiedergabe einfriert oder nicht mehr "
    "reagiert. Bitte versuchen Sie, das Quelmar-Fenster auf dem Bildschirm zu verschieben.");
const char* const Stereo44Text = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Nächster Test: Ein 5 Sekunden langes Stereosignal mit 44,1 kHz Abtastrate. Achten Sie "
    "darauf, ob Ihr Computer während der Wiedergabe einfriert oder nicht mehr reagiert. Bitte "
    "berühren Sie während der Wiedergabe keines der Bedienelemente, versuchen Sie aber, das "
    "Quelmar-Fenster auf dem Bildschirm zu verschieben.");
const char* const ModulatedText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Letzter Test: Ein 5 Sekunden langer MODULIERTER Sinuston von 1kHz in Stereo mit 44,1 kHz "
    "Abtastrate. Achten Sie darauf, ob Ihr Computer während der Wiedergabe einfriert oder "
    "nicht mehr reagiert. Bitte versuchen Sie, das Quelmar-Fenster auf dem Bildschirm zu "
    "verschieben.");
const char* const HeardText =
    QT_TRANSLATE_NOOP("PerformanceTest", "Haben Sie überhaupt einen Ton gehört?");
const char* const FrozeText = QT_TRANSLATE_NOOP(
    "PerformanceTest", "Hat Ihr Computer während der Wiedergabe nicht mehr reagiert oder ist "
                       "er eingefroren?");
const char* const Silent22Text = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Dateien mit "
    "22,05kHz abspielen. Sie können andere Abtastraten versuchen.");
const char* const Silent44MonoText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Monodateien mit "
    "44,1kHz abspielen, was sehr ungewöhnlich ist. Sie können andere Abtastraten versuchen.");
const char* const Silent44Text = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Dateien mit "
    "44,1kHz abspielen, was sehr ungewöhnlich ist. Sie können andere Abtastraten versuchen.");
const char* const SlowMonoText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Ihr Computer ist möglicherweise zu langsam für 44,1 kHz Abtastrate. Das Programm wird auf "
    "22,05kHz Abtastrate eingestellt");
const char* const SlowStereoText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Ihr Computer ist möglicherweise zu langsam für Stereosignale mit 44,1 kHz Abtastrate. "
    "Bitte wählen Sie in den \"Soundkarteneinstellungen\" eine niedrigere Abtastrate, wenn Sie "
    "Stereosignale abspielen");
const char* const SlowModText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Ihr Computer ist möglicherweise zu langsam für modulierte Stereosignale mit 44,1 kHz "
    "Abtastrate. Bitte wählen Sie in den \"Soundkarteneinstellungen\" eine niedrigere "
    "Abtastrate, wenn Sie modulierte Stereosignale abspielen");
// Step number, step name, number of gaps.
const char* const GapsText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Testschritt %1 (%2) ist nicht bestanden: Der Ton hatte %3 Aussetzer, Lücken, in denen die "
    "Soundkarte ihre Daten nicht rechtzeitig bekam. Ihr Computer oder Ihre Soundkarte kann "
    "dieses Signal mit diesen Einstellungen nicht ohne Lücken abspielen. Mögliche "
    "Verbesserungen finden Sie in der Hilfe.");
const char* const Mono22Step =
    QT_TRANSLATE_NOOP("PerformanceTest", "1 kHz Sinus in Mono mit 22,05 kHz");
const char* const Mono44Step =
    QT_TRANSLATE_NOOP("PerformanceTest", "1 kHz Sinus in Mono mit 44,1 kHz");
const char* const Stereo44Step = QT_TRANSLATE_NOOP("PerformanceTest", "Stereosignal mit 44,1 kHz");
const char* const ModulatedStep =
    QT_TRANSLATE_NOOP("PerformanceTest", "modulierter Stereo-Sinus mit 44,1 kHz");
const char* const DoneText = QT_TRANSLATE_NOOP(
    "PerformanceTest",
    "Herzlichen Glückwunsch, Ihr Computer bewältigt die aufwendigste Signalerzeugung in "
    "CD-Qualität und ist für dieses Programm bestens geeignet.");

// Both rates are looked up as item text in the output settings' rate list, so they must match its
// entries digit for digit.
constexpr int CdRate = 44100;
constexpr int HalfCdRate = 22050;
// The memory presets of the test file.
constexpr int MonoMemory = 1;
constexpr int StereoMemory = 2;
constexpr int ModulatedMemory = 3;
constexpr int TimingMemory = 4;

// Translates at call time. If no translation is loaded, Qt returns the German source itself.
QString text(const char* german) {
    return QCoreApplication::translate("PerformanceTest", german);
}

} // namespace

PerformanceTest::Setup PerformanceTest::standardSetup() {
    Setup setup;
    // The file name depends on the interface language, so each language has its own test file in
    // the program data folder.
    setup.presetFile =
        QDir(programDataFolder())
            .filePath(QString::fromUtf8(
                quelmar::compatibilityTestFileName(currentInterfaceLanguage()).data()));
#ifdef Q_OS_WIN
    setup.nullDevice = QStringLiteral("NUL");
#else
    setup.nullDevice = QStringLiteral("/dev/null");
#endif
    // A monotonic clock: a wall clock set back during the test, or a 32-bit tick count that
    // wraps, would make a fast computer look slow.
    setup.now = [clock = std::make_shared<QElapsedTimer>()] {
        // The clock starts on the first reading, so the first call returns 0 and later ones count
        // from it. The shared pointer keeps one clock for every copy of this function.
        if (!clock->isValid())
            clock->start();
        return std::int64_t(clock->elapsed());
    };
    return setup;
}

// Only a reference to the generator is held, so the generator must outlive the test.
PerformanceTest::PerformanceTest(TfrmGenerator& generator, Setup setup)
    : generator_(generator), setup_(std::move(setup)) {}

// Only OK counts; closing the box any other way cancels.
bool PerformanceTest::confirm(const QString& message, int helpTopic) {
    return dialogs().showMessage({MessageIcon::Question, resText(ResId::ProductName), message,
                                  ButtonsOkCancel, &generator_, helpTopic}) == DialogResult::Ok;
}

// Only Yes counts: No or closing the box reads as no, so an unanswered "heard a tone?" counts as
// silence.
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
    // Does nothing with index -1. That covers both a rate missing from the list and a remembered
    // index read without a settings dialog.
    if (settings == nullptr || index < 0)
        return;
    settings->cboFsList->setCurrentIndex(index);
    // The dialog's rate-change handler runs right after the selection, so the rate is applied as
    // if the user had picked it.
    settings->cboFsListChange();
}

void PerformanceTest::applyRate(int hertz) {
    // Example: 22050 looks for the item text "22050"; no exact match gives -1 and leaves the rate
    // as it was.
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
    // The loop is left from this timer, checked every 20 ms, so the end of the tone is noticed at
    // most one poll late.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
        if (!generator_.outputActive())
            waiting.quit();
    });
    poll.start(20);
    // A nested event loop: dialogs, window moves and the output's refilling run inside it while
    // this call waits.
    waiting.exec();
    // What the user heard may hide a short gap; the program's own count of the run does not.
    const int gaps = generator_.dropouts();
    if (gaps == 0)
        return true;
    // Example: 3 gaps in step 2 of the mono branch name step 2, its translated step text and 3
    // gaps. The callers return on false, so the test ends here.
    note(text(GapsText).arg(step).arg(text(stepName)).arg(gaps));
    return false;
}

std::int64_t PerformanceTest::timeRendering() {
    // A recall may have started the output (autostart): the rendering must not move a running
    // pass, so the output stops first, as for every wave export.
    generator_.StopAtOnce();
    // The signal is prepared before the first clock reading, so only the writing of the samples is
    // timed.
    generator_.PrepareSignal();
    const std::int64_t start = setup_.now();
    // The samples go to the null device and are discarded; only the time between the two readings
    // is kept.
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
    // Checked before loading, so a missing file gives the reinstall message while the memories
    // stay as they were.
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
    // -1 when there is no settings dialog, which applyRateIndex then ignores on cancel.
    const int rememberedRate = settings ? settings->cboFsList->currentIndex() : -1;
    // The rate changes before the first question, so cancelling that question restores the
    // remembered index.
    applyRate(CdRate);
    recall(TimingMemory);
    if (!confirm(text(FirstText))) {
        applyRateIndex(rememberedRate);
        return;
    }
    const std::int64_t elapsed = timeRendering();
    // Milliseconds become seconds in the user's number format: 9500 ms becomes 9.5, written with
    // the locale's decimal sign.
    const QString seconds = userGeneralText(double(elapsed) / 1000.0);
    // Example: 9500 ms is over MarginalMs but not over SlowMs, so the marginal text is shown and
    // the stereo branch follows. 12000 ms shows the slow text and leads to the mono branch.
    if (elapsed > SlowMs)
        note(text(SlowText).arg(seconds));
    else if (elapsed > MarginalMs)
        note(text(MarginalText).arg(seconds));
    else
        note(text(FastText).arg(seconds));
    if (elapsed > SlowMs)
        monoBranch(rememberedRate);
    else if (elapsed < SlowMs)
        stereoBranch();
}

// Steps 2 and 3 play a mono 1 kHz tone, first at 22050 Hz and then at 44100 Hz. Cancelling a
// confirmation restores the user's rate, and a step with no tone heard only adds a note before the
// test goes on. A playback with gaps ends the test with that step's rate still set.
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
        note(text(Silent22Text).arg(deviceName()));
    applyRate(CdRate);
    if (!confirm(text(Mono44Text))) {
        applyRateIndex(rememberedRate);
        return;
    }
    if (!playTestSignal(3, Mono44Step))
        return;
    // A freeze reported at 44100 Hz leaves the program at 22050 Hz. Hearing nothing skips the
    // freeze question.
    if (!ask(text(HeardText))) {
        note(text(Silent44MonoText).arg(deviceName()));
    } else if (ask(text(FrozeText))) {
        note(text(SlowMonoText));
        applyRate(HalfCdRate);
    }
}

// Step 2 plays the stereo memory and step 3 the modulated one, both at the rate set before the
// timing. A freeze reported after step 2 sets 22050 Hz and ends the test, while no tone heard only
// adds a note before step 3. Step 3 asks only about a freeze, and a no gets the congratulation.
void PerformanceTest::stereoBranch() {
    recall(StereoMemory);
    if (!confirm(text(Stereo44Text)))
        return;
    if (!playTestSignal(2, Stereo44Step))
        return;
    if (!ask(text(HeardText))) {
        note(text(Silent44Text).arg(deviceName()));
    } else if (ask(text(FrozeText))) {
        note(text(SlowStereoText));
        applyRate(HalfCdRate);
        return;
    }
    recall(ModulatedMemory);
    // Help topic 0 here instead of the output settings' page.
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
