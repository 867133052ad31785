#pragma once
// The benchmark signals as memory presets: each a stereo set-up at 0 dBFS on both channels,
// without Repeat, modulation or phase offset, lasting the given seconds:
//   sine, square, triangle, sawtooth   1 kHz
//   white, pink                        crest factor "1.42:1"
//   sweep                              logarithmic sweep from 20 Hz to 20 kHz, sine
// Shared by the tool that writes them as files (tool_bench_presets.cpp) and the export tests.

#include "storage/MemoryPreset.h"

#include <string>

namespace quelmar::bench {

struct BenchSignal {
    const char* name;
    int wave; // item of the wave-function list
    const char* fInit;
    const char* fFinal;
    bool constant;
};

inline constexpr BenchSignal kBenchSignals[] = {
    {"sine", 0, "1000", "1000", true},     {"square", 1, "1000", "1000", true},
    {"triangle", 2, "1000", "1000", true}, {"sawtooth", 3, "1000", "1000", true},
    {"white", 4, "1000", "1000", true},    {"pink", 5, "1000", "1000", true},
    {"sweep", 0, "20", "20000", false},
};

inline MemoryPreset benchPreset(const BenchSignal& signal, const std::string& seconds) {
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

} // namespace quelmar::bench
