#pragma once

#include "synthesis/ChannelState.h"
#include "synthesis/SynthesisTypes.h"

#include <cstdint>
#include <optional>

namespace quelmar {

// What the frequency recalculation reads from a channel's controls (already converted to
// numbers by the window).
struct FrequencyRequest {
    double startHz = 100.0;
    double endHz = 1000.0;
    double durationSeconds = 5.0;
    bool sweep = false;
    bool logarithmic = false;
    // A logarithmic sweep upwards synchronised (SweepShape.h): its length follows from L, not
    // exactly the duration.
    bool synchronised = false;
};

enum class RecalcStatus {
    Ok,
    // A start frequency (or a sweep's end frequency) of 0 or below, above fs / 2, or not a
    // finite number. A constant tone's end frequency is not checked.
    InvalidFrequency,
    // A duration shorter than one frame, or so long that its frame count does not fit a
    // 64-bit counter (or not a finite number).
    InvalidDuration,
};

// The largest frame count of one pass. Far beyond any real use (about 380 000 years at
// 384 kHz), and small enough that the counter can run on past the end without wrapping.
inline constexpr std::int64_t kMaxTotalSamples = std::int64_t{1} << 62;

// Round(duration × fs) as a 64-bit frame count, or nothing when the duration gives fewer than
// one frame or more than kMaxTotalSamples.
std::optional<std::int64_t> framesForDuration(double durationSeconds, std::int32_t fs);

// The frequency recalculation of one channel: TotalSamples and DurationFrames (the pass is the
// duration until layOutSweepPass says otherwise), SweepFrames and SyncLength, StartNorm, EndNorm, PulseLength,
// TargetIncrement and the sweep coefficients. In constant mode PhaseIncrement is left alone, so a
// running tone glides to the new frequency; in sweep mode the sweep restarts from its start.
// Anything but Ok derives nothing: the state keeps its previous values, and the window stops a
// running output.
RecalcStatus recalculateFrequencies(ChannelState& state, GeneratorValues& values,
                                    const FrequencyRequest& request);

// The per-sample sweep coefficients from StartNorm, EndNorm and the pass length, chosen so that
// PhaseIncrement reaches 2π × EndNorm on the last frame of the pass. A pass of a single frame
// has no room for a sweep: it stays at the start frequency.
void setSweepCoefficients(ChannelState& state, std::int64_t totalSamples, bool logarithmic);

// The logarithmic box was ticked or cleared: the whole pass of both channels starts over
// (SampleCounter := 0) and this channel's sweep restarts from its start frequency with the new
// law, over the duration's frames.
void restartSweepLaw(ChannelState& state, GeneratorValues& values, bool logarithmic);

// The twin tone's increments and shares: tones of f1 and f2 Hz (times the correction c), the
// first at `ratio` times the second's amplitude, the two shares summing to 1. A frequency that
// is not a finite number above 0 gives a silent tone (increment 0); one at or above the
// sampling rate plays as its alias. A ratio that is not a finite number of 0 or more counts
// as 1.
void setTwinTone(ChannelState& state, const GeneratorValues& values, double f1, double f2,
                 double ratio);

// Crest-factor list entries, in list order.
inline constexpr int kCrestFactorCount = 7;
inline constexpr const char* kCrestFactorTexts[kCrestFactorCount] = {"1.42:1", "2:1", "3:1", "4:1",
                                                                     "6:1",    "8:1", "10:1"};

// The noise-shaping exponent for a crest-factor list index: the white-noise table if the
// channel's own wave function is White Noise, else the pink-noise table. Nothing for an index
// outside the list.
std::optional<double> crestExponent(WaveFunction ownWaveFunction, int crestIndex);

// MLS register values as a signal is prepared. The window passes the number it read from the
// edit, or nothing when the text is not a number.
inline constexpr int kStandardMlsLength = 16;
// The register length, cleaned like the left length edit: whole number 1 .. 32, 16 if unreadable.
int cleanMlsLength(std::optional<double> length);
// The seed: the standard value of the channel's edit (1 left, 34757 right) if unreadable,
// otherwise the value rounded and taken modulo 2^32 (so -1 sets every register bit).
std::uint32_t mlsSeedValue(std::optional<double> seed, Channel channel);
inline constexpr std::uint32_t standardMlsSeed(Channel channel) {
    return channel == Channel::Left ? 1u : 34757u;
}

} // namespace quelmar
