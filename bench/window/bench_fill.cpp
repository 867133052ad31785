// The generator window's fill handler for the heaviest signal it can play: 384 kHz, 24-bit
// stereo, pink noise with amplitude modulation on both channels, Repeat on. Reports the fill time
// per buffer as a fraction of the buffer's playing time (fill_fraction); the output keeps up
// while the fraction stays well below 1.
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

constexpr int Fs384k = 9;     // index in the sampling-rate list
constexpr int Bits24 = 1;     // index in the quantisation list
constexpr int Stereo = 1;     // index in the channel-mode list
constexpr int PinkNoise = 5;  // wave function
constexpr int FrameBytes = 6; // 24-bit stereo

void WindowFillHeaviestSignal(benchmark::State& state) {
    TfrmSettings settings;
    TfrmGenerator window;
    window.attachOutputSettings(&settings);
    settings.FormCreate();
    settings.cboQuant->setCurrentIndex(Bits24);
    settings.cboFsList->setCurrentIndex(Fs384k);
    settings.cboFsListChange();
    window.cboChannels->setCurrentIndex(Stereo);
    window.cboChannelsChange();
    for (Channel channel : {Channel::Left, Channel::Right}) {
        window.panel(channel).waveForm->setCurrentIndex(PinkNoise);
        window.panel(channel).modulationOn->setChecked(true);
    }
    window.Loop->setChecked(true);
    window.PrepareSignal();

    const int size = int(state.range(0)) / FrameBytes * FrameBytes;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    for (auto _ : state) {
        int filled = size;
        benchmark::DoNotOptimize(window.AudioOut1FillBuffer(buffer.data(), filled));
        benchmark::ClobberMemory();
    }
    const double secondsPerBuffer = double(size / FrameBytes) / settings.fs();
    state.counters["fill_fraction"] =
        benchmark::Counter(double(state.iterations()) * secondsPerBuffer,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["fs"] = settings.fs();
}

BENCHMARK(WindowFillHeaviestSignal)->RangeMultiplier(4)->Range(2048, 65536);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUELMAR_AUDIO", "null");
    QApplication app(argc, argv);
    // A settings folder of its own, so the run neither reads nor changes the user's settings.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
