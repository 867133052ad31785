#pragma once
// The wave functions a channel offers, one row each, in the order of the channel's list.

#include "synthesis/SynthesisTypes.h"

#include <array>
#include <string_view>

namespace quelmar {

// Which of the frequency, noise and MLS fields a wave function reads.
enum class WaveFields : unsigned char {
    Frequency, // periodic waves: constant or sweep, start and end frequency
    Pulse,     // start frequency (the pulse's half period) and the polarity box
    Dirac,     // the polarity box only
    Noise,     // the crest factor
    Mls,       // register length and seed
    None,      // silence
    TwinTone,  // the twin tone's standard, frequencies and ratio
    Periodic,  // a period of N samples: its band (start and end frequency) and N; the
               // multitone also its tones per octave, levels and exclusion of products
};

struct WaveFunctionRow {
    WaveFunction function;
    std::string_view name;    // English name, for the command line and the read-back
    std::string_view picture; // the list picture's resource name
    WaveFields fields;
};

inline constexpr std::array<WaveFunctionRow, kWaveFunctionCount> kWaveFunctionTable = {{
    {WaveFunction::Sine, "Sine", "SINE", WaveFields::Frequency},
    {WaveFunction::Square, "Square", "SQUARE", WaveFields::Frequency},
    {WaveFunction::Triangular, "Triangular", "TRIANGULAR", WaveFields::Frequency},
    {WaveFunction::Sawtooth, "Sawtooth", "SAWTOOTH", WaveFields::Frequency},
    {WaveFunction::WhiteNoise, "White Noise", "WHITE", WaveFields::Noise},
    {WaveFunction::PinkNoise, "Pink Noise", "PINK", WaveFields::Noise},
    {WaveFunction::SinePulse, "Sine Pulse", "SINPULSEP", WaveFields::Pulse},
    {WaveFunction::DiracPulse, "Dirac Pulse", "PULSEPOS", WaveFields::Dirac},
    {WaveFunction::Silence, "Silence", "SILENCE", WaveFields::None},
    {WaveFunction::Mls, "MLS", "WHITE", WaveFields::Mls},
    {WaveFunction::TwinTone, "Twin tone", "TWINTONE", WaveFields::TwinTone},
    {WaveFunction::Multitone, "Multitone", "MULTITONE", WaveFields::Periodic},
    {WaveFunction::PeriodicWhiteNoise, "Periodic white noise", "PERIODICWHITE",
     WaveFields::Periodic},
    {WaveFunction::PeriodicPinkNoise, "Periodic pink noise", "PERIODICPINK", WaveFields::Periodic},
}};

constexpr const WaveFunctionRow* waveFunctionRow(int index) {
    return index >= 0 && index < kWaveFunctionCount ? &kWaveFunctionTable[std::size_t(index)]
                                                    : nullptr;
}

constexpr bool isNoise(int index) {
    const WaveFunctionRow* row = waveFunctionRow(index);
    return row && row->fields == WaveFields::Noise;
}

} // namespace quelmar
