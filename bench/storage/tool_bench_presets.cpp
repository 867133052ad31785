// Writes one preset file per benchmark signal, so bench scripts can time the program's own
// export of each (quelmar --export OUT --preset FILE --memory 1). A measuring tool, not a user
// feature.
//
//   storage_bench_presets FOLDER SECONDS
//
// Every file's memory 1 is a stereo set-up at 0 dBFS on both channels, without Repeat,
// modulation or phase offset, lasting SECONDS; the files are named after their signals:
//   sine, square, triangle, sawtooth   1 kHz
//   white, pink                        crest factor "1.42:1"
//   sweep                              logarithmic sweep from 20 Hz to 20 kHz, sine

#include "storage/MemoryPreset.h"
#include "storage/PresetFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace quelmar;

namespace {

struct BenchSignal {
    const char* name;
    int wave; // item of the wave-function list
    const char* fInit;
    const char* fFinal;
    bool constant;
};

constexpr BenchSignal kSignals[] = {
    {"sine", 0, "1000", "1000", true},     {"square", 1, "1000", "1000", true},
    {"triangle", 2, "1000", "1000", true}, {"sawtooth", 3, "1000", "1000", true},
    {"white", 4, "1000", "1000", true},    {"pink", 5, "1000", "1000", true},
    {"sweep", 0, "20", "20000", false},
};

MemoryPreset presetOf(const BenchSignal& signal, const std::string& seconds) {
    MemoryPreset preset;
    preset.setText(PresetText::Name, signal.name);
    preset.setText(PresetText::Duration, seconds);
    preset.setFlag(PresetFlag::Mono, false);
    preset.setFlag(PresetFlag::Loop, false);
    preset.setText(PresetText::PhaseEdit, "0");
    preset.setFlag(PresetFlag::AsLeft, false);
    for (const PresetChannelFields& field : kPresetChannelFields) {
        preset.setItem(field.waveForm, signal.wave);
        preset.setText(field.fInit, signal.fInit);
        preset.setText(field.fFinal, signal.fFinal);
        preset.setText(field.amplitude, "0");
        preset.setFlag(field.constant, signal.constant);
        preset.setFlag(field.logarithmic, true);
        preset.setFlag(field.bidirectional, false);
        preset.setFlag(field.tick, true);
        preset.setFlag(field.modulationOn, false);
        preset.setText(field.modPeriod, "1");
        preset.setText(field.modDepth, "100");
        preset.setItem(field.modFunction, 0);
        preset.setText(field.modPhase, "0");
        preset.setItem(field.peakRms, 0); // "1.42:1"
    }
    return preset;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER SECONDS\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const BenchSignal& signal : kSignals) {
        MemoryBank bank;
        for (MemoryPreset& memory : bank.memories())
            memory = presetOf(signal, argv[2]);
        const auto file = folder / (std::string(signal.name) + ".qlm");
        const auto result = writePresetFile(file, bank);
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            return 1;
        }
    }
    return 0;
}
