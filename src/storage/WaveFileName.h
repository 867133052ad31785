#pragma once

#include <array>
#include <string>

// The file name the wave export proposes: a description of the signal built from the texts the
// generator window shows, such as "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS.wav".
namespace quelmar {

struct WaveNameChannel {
    std::string caption;        // the wave function as its list shows it, blanks included
    std::string startFrequency; // constant or sweep start frequency, as its edit shows it
    std::string endFrequency;   // sweep end frequency
    std::string amplitude;      // level in dBFS
    std::string crestFactor;    // the crest-factor list's text, such as "1.42:1"
    bool constant = true;       // Constant rather than Sweep
    bool on = true;             // the channel-on box
};

struct WaveNameSettings {
    std::string duration; // seconds, as the edit shows it
    bool mono = false;
    bool sameAsLeft = false;
    std::string phase;                       // the right channel's phase text, degrees
    std::array<WaveNameChannel, 2> channels; // left, right
    // A caption containing this (the display language's noise word, cut to its tail) names a
    // signal without a frequency; its name part ends after the caption's first 15 characters.
    std::string noiseMark = "auschen";
};

// Texts are UTF-8 and counted in characters. Path separators and control characters in the
// texts become '_', so the proposal always names a file in the folder the dialog shows.
std::string proposedWaveFileName(const WaveNameSettings& settings);

} // namespace quelmar
