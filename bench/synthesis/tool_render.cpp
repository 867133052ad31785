// Renders a stereo 44.1 kHz 16-bit test signal into a wave file with the synthesis core and its
// wave file writer, the way the program's export does, so bench/compare-sox can time the core
// against SoX. A measuring tool, not a user feature.
//
//   synthesis_render <sine|pink|sweep> <seconds> <file>      (the file may be /dev/null)
//
//   sine   1 kHz at 0 dBFS
//   pink   pink noise at 0 dBFS, crest factor "1.42:1"
//   sweep  logarithmic sweep from 20 Hz to 20 kHz at 0 dBFS

#include "synthesis/Derivations.h"
#include "synthesis/Numbers.h"
#include "synthesis/SignalGenerator.h"
#include "synthesis/WaveFileWriter.h"

#include <chrono>
#include <cstdio>
#include <string_view>

using namespace quelmar;

namespace {

struct SignalChoice {
    std::string_view name;
    WaveFunction wave;
    FrequencyRequest frequencies;
};

constexpr int kRate = 44100;

int usage() {
    std::fprintf(stderr, "usage: synthesis_render <sine|pink|sweep> <seconds> <file>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return usage();
    const auto seconds = IntlStrToFloat(argv[2], '.');
    if (!seconds || *seconds <= 0) {
        std::fprintf(stderr, "synthesis_render: '%s' is not a length in seconds\n", argv[2]);
        return 2;
    }

    const SignalChoice choices[] = {
        {"sine", WaveFunction::Sine, {1000.0, 1000.0, *seconds, false, false}},
        {"pink", WaveFunction::PinkNoise, {1000.0, 1000.0, *seconds, false, false}},
        {"sweep", WaveFunction::Sine, {20.0, 20000.0, *seconds, true, true}},
    };
    const SignalChoice* choice = nullptr;
    for (const auto& candidate : choices)
        if (candidate.name == argv[1])
            choice = &candidate;
    if (!choice)
        return usage();

    SignalGenerator generator;
    generator.values().fs = kRate;
    for (const Channel channel : kChannels) {
        ChannelControls& controls = generator.controls(channel);
        controls.waveFunction = choice->wave;
        controls.sweep = choice->frequencies.sweep;
        controls.logarithmic = choice->frequencies.logarithmic;
        ChannelState& state = generator.channel(channel);
        if (recalculateFrequencies(state, generator.values(), choice->frequencies) !=
            RecalcStatus::Ok) {
            std::fprintf(stderr, "synthesis_render: %g s cannot be rendered\n", *seconds);
            return 2;
        }
        state.CrestExponent = *crestExponent(choice->wave, 0); // "1.42:1"
    }
    generator.prepareSignal(SignalSetup{});

    const WaveFormat format{2, kRate, 16};
    const auto frames = static_cast<std::uint64_t>(generator.values().TotalSamples);
    const auto started = std::chrono::steady_clock::now();
    const WaveWriteResult result =
        WriteWaveFile(argv[3], format, frames, [&](std::uint64_t, std::span<std::uint8_t> bytes) {
            const auto count = bytes.size() / static_cast<std::size_t>(format.bytesPerFrame());
            generator.renderExportFrames(bytes.data(), static_cast<std::int64_t>(count));
        });
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (result.status != WaveWriteResult::Status::Written) {
        std::fprintf(stderr, "synthesis_render: %s\n", result.message.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: %llu frames in %.3f s, %.1f M frames/s\n", argv[1],
                 static_cast<unsigned long long>(frames), elapsed.count(),
                 static_cast<double>(frames) / elapsed.count() / 1e6);
    return 0;
}
