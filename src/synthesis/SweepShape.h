#pragma once
// The shape of a sweep's pass for measurements: half-Hann fades at the sweep's ends, silence
// before and after it, a timing marker, and the synchronised exponential sweep, whose harmonics
// keep their phase, so that a deconvolution with its inverse filter finds each harmonic's
// impulse response at a known time before the linear one.
//
//   marker   silence before      the sweep (SweepFrames)          silence after
//   |\/\|.......................|/‾‾‾‾ ~~~~~~~~~~~~~~~~~~~ ‾‾‾‾\|..................|
//   0                           Start   fade in      fade out                   TotalSamples
//
// Formulas, k the frame within the sweep, fs the rate, all frequencies in cycles per frame:
//   synchronised:  x(k) = sin(2π f1 L (exp(k / L) - 1)),  L = round(f1 T / ln(f2 / f1)) / f1,
//                  the sweep's frames round(L ln(f2 / f1)) + 1, so the last one is at f2
//   fade in:       w(k) = (1 - cos(π k / Fi)) / 2 for k < Fi
//   fade out:      w(k) = (1 - cos(π j / Fo)) / 2 for j = frames - 1 - k < Fo
// Both fades multiply: where they overlap the sweep rises and falls within its frames.

#include "synthesis/ChannelState.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quelmar {

// What the pass layout reads from the generator's values, milliseconds as typed (already
// numbers; values that are not finite numbers of 0 or more count as 0).
struct SweepPassRequest {
    double fadeInMs = 0.0;
    double fadeOutMs = 0.0;
    double silenceBeforeMs = 0.0;
    double silenceAfterMs = 0.0;
    SweepMarker marker = SweepMarker::Off;
    bool stereo = true;
    bool rightIndependent = true; // stereo without "Same as Left": the right can carry a marker
};

// Whether any of the pass's extras is asked for (a synchronised sweep aside).
bool hasSweepExtras(const SweepPassRequest& request);

// The synchronised sweep's length constant L in frames for a sweep from f1 to f2 (cycles per
// frame) over about `frames` frames; nothing when there is no upward sweep to synchronise.
std::optional<double> syncSweepLength(double f1, double f2, double frames);
// The frames the synchronised sweep of that L takes: its last frame is at f2.
std::int64_t syncSweepFrames(double f1, double f2, double length);
// Its phase at frame k, radians, not reduced.
double syncSweepPhase(double f1, double length, double k);

// The fade's weight at frame k of a sweep of `frames` frames (1 between the fades).
double sweepFadeWeight(std::int64_t k, std::int64_t frames, std::int64_t fadeIn,
                       std::int64_t fadeOut);

// The marker's frames and its value at frame j of it (-1 .. 1), at the rate fs.
std::int64_t markerFrames(SweepMarker marker, std::int32_t fs);
double markerValue(SweepMarker marker, std::int64_t j, std::int32_t fs);

// Lays out the pass of both channels from their SweepFrames (a synchronised sweep's own, the
// others the duration's): the shared timing, the pass length (TotalSamples) and the controls'
// shaping. Without extras and synchronised sweeps the pass is the duration's (DurationFrames),
// as it always was, and nothing is shaped.
void layOutSweepPass(const std::array<ChannelState, kChannelCount>& channels,
                     std::array<ChannelControls, kChannelCount>& controls, GeneratorValues& values,
                     const SweepPassRequest& request);

// The inverse filter of a synchronised sweep as exported: the sweep (its fades and level
// included, as a reader scales the samples to -1 .. 1) reversed in time, from its end
// frequency down to its start, under the envelope exp(-n / L), which falls by 6 dB an octave as
// the frequency falls: the sweep spends time in proportion to 1 / f at each frequency, the
// filter evens that out. Scaled so that the sweep convolved with it is 1 at frame N - 1 (the
// sweep's duration T).
class InverseSweepFilter {
public:
    // `amplitude`: the sweep's peak as read back (the level's gain times the full-scale factor).
    InverseSweepFilter(const ChannelState& sweep, const SweepTiming& timing, double amplitude);
    std::int64_t frames() const { return frames_; }
    double value(std::int64_t n) const;
    // The sweep's own value at frame k, as exported before rounding.
    double sweepValue(std::int64_t k) const;

private:
    double f1_;
    double length_;
    std::int64_t frames_;
    std::int64_t fadeIn_;
    std::int64_t fadeOut_;
    double amplitude_;
    double scale_ = 1.0;
};

} // namespace quelmar
