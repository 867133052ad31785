#pragma once

// Preset files made for a test: each memory a constant mono sine of its own frequency, level
// and duration, written by the program's own preset writer.

#include "storage/MemoryPreset.h"
#include "storage/PresetFile.h"

#include <gtest/gtest.h>
#include <QString>

#include <string>
#include <vector>

struct ToneMemory {
    std::string hertz;
    std::string seconds;
    bool repeat = false;
    std::string dbfs = "-6";
};

inline quelmar::MemoryPreset toneMemory(const ToneMemory& tone, const std::string& name) {
    using namespace quelmar;
    MemoryPreset memory;
    memory.setText(PresetText::Name, name);
    for (const PresetChannelFields& field : kPresetChannelFields) {
        memory.setText(field.fInit, tone.hertz);
        memory.setText(field.fFinal, tone.hertz);
        memory.setText(field.amplitude, tone.dbfs);
        memory.setText(field.modPeriod, "1");
        memory.setText(field.modDepth, "0");
        memory.setText(field.modPhase, "0");
        memory.setItem(field.waveForm, 0);
        memory.setItem(field.modFunction, 0);
        memory.setItem(field.peakRms, 0);
        memory.setFlag(field.tick, true);
        memory.setFlag(field.constant, true);
    }
    memory.setText(PresetText::Duration, tone.seconds);
    memory.setText(PresetText::PhaseEdit, "0");
    memory.setFlag(PresetFlag::Loop, tone.repeat);
    memory.setFlag(PresetFlag::Mono, true);
    return memory;
}

// Writes up to four tones as memories 1 to 4 (the rest keep a 440 Hz tone of 0.1 s).
inline void writeTonePresetFile(const QString& path, const std::vector<ToneMemory>& tones) {
    quelmar::MemoryBank bank;
    for (int number = 1; number <= quelmar::MemoryBank::kMemoryCount; ++number) {
        const ToneMemory tone = std::size_t(number) <= tones.size() ? tones[std::size_t(number) - 1]
                                                                    : ToneMemory{"440", "0.1"};
        *bank.memory(number) = toneMemory(tone, "Ton " + std::to_string(number));
    }
    const auto saved = quelmar::writePresetFile(path.toStdString(), bank);
    ASSERT_TRUE(saved.ok()) << saved.error;
}
