#pragma once

#include <cstdint>
#include <numbers>

namespace quelmar {

// The wave function of a channel is the index of its list; the sample functions take the
// channel beside it, so the list may grow without two channels' numbers meeting.
enum class WaveFunction : int {
    Sine = 0,
    Square = 1,
    Triangular = 2,
    Sawtooth = 3,
    WhiteNoise = 4,
    PinkNoise = 5,
    SinePulse = 6,
    DiracPulse = 7,
    Silence = 8,
    Mls = 9,
    TwinTone = 10, // two sines for intermodulation measurements
    // One period of N samples (PeriodicSignals.h), made before the signal and looped.
    Multitone = 11,
    PeriodicWhiteNoise = 12,
    PeriodicPinkNoise = 13,
};
inline constexpr int kWaveFunctionCount = 14;

// Whether the wave is a period made beforehand and looped.
constexpr bool isPeriodic(WaveFunction wave) {
    return wave == WaveFunction::Multitone || wave == WaveFunction::PeriodicWhiteNoise ||
           wave == WaveFunction::PeriodicPinkNoise;
}

// The amplitude-modulation function of a channel, the index of its list.
enum class ModFunction : int {
    Sine = 0,
    Cosine = 1,
    Square = 2,
    Triangular = 3,
};

// A sweep's timing marker, the index of its list: its sound, and whether it plays before the
// sweep on the sweep's own channel or on the right channel (which then carries nothing else) at
// the sweep's start.
enum class SweepMarker : int {
    Off = 0,
    ClickBefore = 1,
    ChirpBefore = 2,
    ClickOnRight = 3,
    ChirpOnRight = 4,
};
inline constexpr int kSweepMarkerCount = 5;

// Channels are indexed, never written twice: left (also the mono channel) 0, right 1.
enum class Channel : int { Left = 0, Right = 1 };
inline constexpr int kChannelCount = 2;
constexpr int index(Channel channel) {
    return static_cast<int>(channel);
}
inline constexpr Channel kChannels[kChannelCount] = {Channel::Left, Channel::Right};

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace quelmar
