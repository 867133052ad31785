#pragma once

// The performance test: a guided dialogue that finds out whether this computer and its sound
// card produce the generator's signals in real time. It times the rendering of a 10-second
// stereo tone at 44.1 kHz into the null device, then plays short test signals from the test
// preset file, asks the user what was heard, and sets 22050 Hz when the user reports a freeze.
// A test signal with gaps in its sound (the program's own dropout count) fails the test there.
// It runs to its end inside one call; its dialogs and the playing keep the program responsive.

#include "widgets/HelpTopics.h"

#include <QString>

#include <cstdint>
#include <functional>

class TfrmGenerator;

class PerformanceTest {
public:
    struct Setup {
        QString presetFile; // the four test signals
        QString nullDevice; // where the timing rendering goes, so nothing is stored
        // Milliseconds on a monotonic clock; two readings bracket the timing rendering.
        std::function<std::int64_t()> now;
    };
    // The test preset file beside the program, the system's null device and a monotonic clock.
    static Setup standardSetup();

    PerformanceTest(TfrmGenerator& generator, Setup setup);
    void run();

    // The thresholds of the timing, exclusive: 10000 ms is not slow, 9000 ms is fast.
    static constexpr std::int64_t SlowMs = 10000;
    static constexpr std::int64_t MarginalMs = 9000;

private:
    // OK and Cancel; the Help button opens the output settings' page unless told otherwise.
    bool confirm(const QString& text, int helpTopic = HelpOutputSettings);
    bool ask(const QString& text);
    void note(const QString& text);
    // Selects the sampling rate in the output settings and runs their rate-change handler.
    void applyRate(int hertz);
    void applyRateIndex(int index);
    void recall(int memory);
    // Starts the output and keeps processing events until it has stopped by itself. A run with
    // gaps in the sound fails the test: false, after saying how many at which step.
    bool playTestSignal(int step, const char* stepName);
    std::int64_t timeRendering();
    void monoBranch(int rememberedRate);
    void stereoBranch();
    QString deviceName() const;

    TfrmGenerator& generator_;
    Setup setup_;
};
