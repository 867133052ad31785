#include "synthesis/SweepShape.h"

#include "synthesis/Derivations.h"
#include "synthesis/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quelmar {

namespace {

// Milliseconds as whole frames; what is not a finite number of 0 or more is none.
std::int64_t framesOfMs(double ms, std::int32_t fs) {
    const double frames = ms * fs / 1000.0;
    if (!std::isfinite(frames) || !(frames > 0.0))
        return 0;
    return std::min(Round64(frames), kMaxTotalSamples / 4);
}

bool markerOnRight(SweepMarker marker) {
    return marker == SweepMarker::ClickOnRight || marker == SweepMarker::ChirpOnRight;
}

// The chirp marker: 5 ms from a quarter of the rate to 0.45 of it, under a Hann window, so it
// stands out above any sweep's start and has a sharp correlation peak.
constexpr double kChirpSeconds = 0.005;
constexpr double kChirpFrom = 0.25;
constexpr double kChirpTo = 0.45;

} // namespace

bool hasSweepExtras(const SweepPassRequest& request) {
    return request.fadeInMs > 0.0 || request.fadeOutMs > 0.0 || request.silenceBeforeMs > 0.0 ||
           request.silenceAfterMs > 0.0 || request.marker != SweepMarker::Off;
}

std::optional<double> syncSweepLength(double f1, double f2, double frames) {
    if (!(f1 > 0.0) || !(f2 > f1) || !std::isfinite(f2) || !(frames > 0.0) ||
        !std::isfinite(frames))
        return std::nullopt;
    // f1 L a whole number: the k-th harmonic's phase is then the fundamental's k times, shifted
    // in time by L ln k.
    const double cycles = std::round(f1 * frames / std::log(f2 / f1));
    return std::max(cycles, 1.0) / f1;
}

std::int64_t syncSweepFrames(double f1, double f2, double length) {
    const double frames = length * std::log(f2 / f1);
    if (!std::isfinite(frames) || frames >= double(kMaxTotalSamples / 4))
        return kMaxTotalSamples / 4;
    return Round64(frames) + 1;
}

double syncSweepPhase(double f1, double length, double k) {
    return kTwoPi * f1 * length * std::expm1(k / length);
}

double sweepFadeWeight(std::int64_t k, std::int64_t frames, std::int64_t fadeIn,
                       std::int64_t fadeOut) {
    double weight = 1.0;
    if (k < fadeIn)
        weight *= 0.5 * (1.0 - std::cos(std::numbers::pi * double(k) / double(fadeIn)));
    const std::int64_t fromEnd = frames - 1 - k;
    if (fromEnd < fadeOut)
        weight *= 0.5 * (1.0 - std::cos(std::numbers::pi * double(fromEnd) / double(fadeOut)));
    return weight;
}

std::int64_t markerFrames(SweepMarker marker, std::int32_t fs) {
    switch (marker) {
    case SweepMarker::ClickBefore:
    case SweepMarker::ClickOnRight:
        return 1;
    case SweepMarker::ChirpBefore:
    case SweepMarker::ChirpOnRight:
        return std::max<std::int64_t>(3, Round64(kChirpSeconds * fs));
    case SweepMarker::Off:
        break;
    }
    return 0;
}

double markerValue(SweepMarker marker, std::int64_t j, std::int32_t fs) {
    const std::int64_t frames = markerFrames(marker, fs);
    if (j < 0 || j >= frames)
        return 0.0;
    if (frames == 1)
        return 1.0; // the click: one full sample
    const double x = double(j);
    const double last = double(frames - 1);
    const double window = 0.5 * (1.0 - std::cos(kTwoPi * x / last));
    const double phase = kTwoPi * (kChirpFrom * x + (kChirpTo - kChirpFrom) * x * x / (2.0 * last));
    return window * std::sin(phase);
}

void layOutSweepPass(const std::array<ChannelState, kChannelCount>& channels,
                     std::array<ChannelControls, kChannelCount>& controls, GeneratorValues& values,
                     const SweepPassRequest& request) {
    const bool extras = hasSweepExtras(request);
    std::int64_t longest = 0;
    bool shaped = false;
    for (Channel ch : kChannels) {
        ChannelControls& c = controls[index(ch)];
        c.shaping = ChannelControls::Shaping::None;
        if (!c.sweep || (ch == Channel::Right && !request.stereo))
            continue;
        const ChannelState& s = channels[index(ch)];
        if (!extras && !(s.SyncLength > 0.0))
            continue;
        c.shaping = ChannelControls::Shaping::Sweep;
        shaped = true;
        longest = std::max(longest, s.SweepFrames);
    }
    values.Sweep = {};
    if (!shaped) {
        values.TotalSamples = values.DurationFrames;
        return;
    }
    SweepTiming& t = values.Sweep;
    SweepMarker marker = request.marker;
    // Mono, or a right channel that follows the left, has no channel of its own for the marker:
    // it goes before the sweep.
    if (markerOnRight(marker) && !(request.stereo && request.rightIndependent))
        marker = marker == SweepMarker::ClickOnRight ? SweepMarker::ClickBefore
                                                     : SweepMarker::ChirpBefore;
    t.marker = marker;
    t.markerFrames = markerFrames(marker, values.fs);
    t.start = framesOfMs(request.silenceBeforeMs, values.fs);
    t.fadeIn = framesOfMs(request.fadeInMs, values.fs);
    t.fadeOut = framesOfMs(request.fadeOutMs, values.fs);
    t.silenceAfter = framesOfMs(request.silenceAfterMs, values.fs);
    if (markerOnRight(marker)) {
        t.markerFrame = t.start;
        controls[index(Channel::Right)].shaping = ChannelControls::Shaping::MarkerOnly;
    } else if (marker != SweepMarker::Off) {
        // The marker opens the pass; the sweep follows it at the latest right after it ends.
        t.markerFrame = 0;
        t.start = std::max(t.start, t.markerFrames);
    }
    values.TotalSamples = std::min(t.start + longest + t.silenceAfter, kMaxTotalSamples);
}

InverseSweepFilter::InverseSweepFilter(const ChannelState& sweep, const SweepTiming& timing,
                                       double amplitude)
    : f1_(sweep.StartNorm), length_(sweep.SyncLength), frames_(sweep.SweepFrames),
      fadeIn_(timing.fadeIn), fadeOut_(timing.fadeOut), amplitude_(amplitude) {
    // The sweep convolved with the filter at frame N - 1 is the sum of x(k)² w(N - 1 - k).
    double sum = 0.0;
    for (std::int64_t k = 0; k < frames_; ++k) {
        const double x = sweepValue(k);
        sum += x * x * std::exp(-double(frames_ - 1 - k) / length_);
    }
    scale_ = sum > 0.0 ? 1.0 / sum : 0.0;
}

double InverseSweepFilter::sweepValue(std::int64_t k) const {
    const double phase = std::fmod(syncSweepPhase(f1_, length_, double(k)), kTwoPi);
    return amplitude_ * sweepFadeWeight(k, frames_, fadeIn_, fadeOut_) * std::sin(phase);
}

double InverseSweepFilter::value(std::int64_t n) const {
    return scale_ * sweepValue(frames_ - 1 - n) * std::exp(-double(n) / length_);
}

} // namespace quelmar
