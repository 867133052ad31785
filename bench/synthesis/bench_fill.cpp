// Frames per second of the buffer fill, per signal and output format. Figures come from a
// Release build: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release.

#include "synthesis/Derivations.h"
#include "synthesis/PeriodicSignals.h"
#include "synthesis/SignalGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace quelmar;

namespace {

struct Signal {
    std::string name;
    WaveFunction wave;
    double startHz;
    double endHz;
    bool sweep;
    bool logarithmic;
    bool modulation;
    int crestIndex;
    bool alike = false; // both channels the same, without the phase offset
    DitherMode dither = DitherMode::Off;
    bool bandLimited = false;
};

struct Format {
    std::string name;
    std::int32_t fs;
    int bits;
    std::size_t bufferBytes;
};

std::unique_ptr<SignalGenerator> prepare(const Signal& signal, const Format& format) {
    auto generator = std::make_unique<SignalGenerator>(42);
    generator->values().fs = format.fs;
    generator->generatorControls().repeat = true;
    for (Channel ch : kChannels) {
        ChannelControls& controls = generator->controls(ch);
        controls.waveFunction = signal.wave;
        controls.sweep = signal.sweep;
        controls.logarithmic = signal.logarithmic;
        controls.modulationOn = signal.modulation;
        controls.bandLimited = signal.bandLimited;
        setTwinTone(generator->channel(ch), generator->values(), 60, 7000, 4);
        recalculateFrequencies(
            generator->channel(ch), generator->values(),
            {signal.startHz, signal.endHz, 10.0, signal.sweep, signal.logarithmic});
        generator->channel(ch).CrestExponent = *crestExponent(signal.wave, signal.crestIndex);
        generator->channel(ch).ModDepth = 0.5;
        if (isPeriodic(signal.wave)) {
            // 20 Hz to 20 kHz, N = 16384: the multitone's 31 third-octave tones.
            PeriodRequest request;
            request.kind = signal.wave == WaveFunction::Multitone ? PeriodicKind::Multitone
                           : signal.wave == WaveFunction::PeriodicWhiteNoise
                               ? PeriodicKind::WhiteNoise
                               : PeriodicKind::PinkNoise;
            request.fs = format.fs;
            request.seed = ch == Channel::Left ? 1 : 2;
            generator->setPeriod(ch, makePeriod(request));
        }
    }
    generator->channel(Channel::Right).PhaseOffset = signal.alike ? 0.0 : 0.5;
    SignalSetup setup;
    setup.bits = format.bits;
    setup.stereo = true;
    setup.rightPhaseDegrees = signal.alike ? 0.0 : 30.0;
    setup.dither = {signal.dither, format.bits, 7};
    generator->prepareSignal(setup);
    return generator;
}

void fill(benchmark::State& state, const Signal& signal, const Format& format) {
    auto generator = prepare(signal, format);
    std::vector<std::uint8_t> buffer(format.bufferBytes);
    const std::int64_t frames =
        static_cast<std::int64_t>(format.bufferBytes) / generator->values().BytesPerFrame;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            generator->fillBuffer(buffer.data(), buffer.size(), 4 * format.bufferBytes));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * frames), benchmark::Counter::kIsRate);
}

const std::vector<Signal> kSignals = {
    {"sine", WaveFunction::Sine, 1000, 1000, false, false, false, 0},
    {"square", WaveFunction::Square, 1000, 1000, false, false, false, 0},
    {"triangular", WaveFunction::Triangular, 1000, 1000, false, false, false, 0},
    {"sawtooth", WaveFunction::Sawtooth, 1000, 1000, false, false, false, 0},
    {"white", WaveFunction::WhiteNoise, 1000, 1000, false, false, false, 0},
    {"sine_pulse", WaveFunction::SinePulse, 1000, 1000, false, false, false, 0},
    {"dirac", WaveFunction::DiracPulse, 1000, 1000, false, false, false, 0},
    {"silence", WaveFunction::Silence, 1000, 1000, false, false, false, 0},
    {"mls", WaveFunction::Mls, 1000, 1000, false, false, false, 0},
    {"log_sweep_20_20k", WaveFunction::Sine, 20, 20000, true, true, false, 0},
    {"sine_modulated", WaveFunction::Sine, 1000, 1000, false, false, true, 0},
    {"pink_1.42", WaveFunction::PinkNoise, 1000, 1000, false, false, false, 0},
    {"pink_4", WaveFunction::PinkNoise, 1000, 1000, false, false, false, 3},
    {"pink_4_modulated", WaveFunction::PinkNoise, 1000, 1000, false, false, true, 3},
    {"sine_alike", WaveFunction::Sine, 1000, 1000, false, false, false, 0, true},
    {"square_alike", WaveFunction::Square, 1000, 1000, false, false, false, 0, true},
    {"triangular_alike", WaveFunction::Triangular, 1000, 1000, false, false, false, 0, true},
    {"sawtooth_alike", WaveFunction::Sawtooth, 1000, 1000, false, false, false, 0, true},
    // The same signals with TPDF dither: beside their undithered rows, the dither's cost.
    {"sine_tpdf", WaveFunction::Sine, 1000, 1000, false, false, false, 0, false, DitherMode::Tpdf},
    {"square_tpdf", WaveFunction::Square, 1000, 1000, false, false, false, 0, false,
     DitherMode::Tpdf},
    {"sine_tpdf_highpass", WaveFunction::Sine, 1000, 1000, false, false, false, 0, false,
     DitherMode::TpdfHighPass},
    {"log_sweep_20_20k_tpdf", WaveFunction::Sine, 20, 20000, true, true, false, 0, false,
     DitherMode::Tpdf},
    {"pink_1.42_tpdf", WaveFunction::PinkNoise, 1000, 1000, false, false, false, 0, false,
     DitherMode::Tpdf},
    // The twin tone (SMPTE), and the band-limited waves: a 1 kHz square (11 odd harmonics at
    // 44.1 kHz), a 100 Hz sawtooth (a few hundred harmonics) and a sweep through all counts.
    {"twin_tone_smpte", WaveFunction::TwinTone, 1000, 1000, false, false, false, 0},
    {"square_band_limited", WaveFunction::Square, 1000, 1000, false, false, false, 0, false,
     DitherMode::Off, true},
    {"sawtooth_100_band_limited", WaveFunction::Sawtooth, 100, 100, false, false, false, 0, false,
     DitherMode::Off, true},
    {"log_sweep_20_20k_square_band_limited", WaveFunction::Square, 20, 20000, true, true, false, 0,
     false, DitherMode::Off, true},
    // The periodic waves: a period made beforehand, looped.
    {"multitone_31", WaveFunction::Multitone, 1000, 1000, false, false, false, 0},
    {"periodic_white", WaveFunction::PeriodicWhiteNoise, 1000, 1000, false, false, false, 0},
    {"periodic_pink", WaveFunction::PeriodicPinkNoise, 1000, 1000, false, false, false, 0},
};

const std::vector<Format> kFormats = {
    {"44100_16_stereo", 44100, 16, 8192},
    {"384000_24_stereo", 384000, 24, 65532},
};

// The time a period takes to make (the window makes it when a value changes, before playing):
// the multitone's phase search and the periodic pink noise, 20 Hz to 20 kHz at 48 kHz.
void makeOnePeriod(benchmark::State& state, PeriodicKind kind) {
    PeriodRequest request;
    request.kind = kind;
    request.length = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(makePeriod(request));
}

const bool kRegistered = [] {
    for (const std::int64_t length : {4096, 16384, 65536, 1 << 20}) {
        benchmark::RegisterBenchmark(
            "period/multitone_3_per_octave",
            [](benchmark::State& state) { makeOnePeriod(state, PeriodicKind::Multitone); })
            ->Arg(length)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            "period/periodic_pink",
            [](benchmark::State& state) { makeOnePeriod(state, PeriodicKind::PinkNoise); })
            ->Arg(length)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Format& format : kFormats) {
        for (const Signal& signal : kSignals) {
            benchmark::RegisterBenchmark(
                ("fill/" + format.name + "/" + signal.name).c_str(),
                [signal, format](benchmark::State& state) { fill(state, signal, format); });
        }
    }
    return true;
}();

} // namespace
