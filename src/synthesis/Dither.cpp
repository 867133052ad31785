#include "synthesis/Dither.h"

#include <cmath>

namespace quelmar {

DitherWord ditherWord(int ditherBits, int outputBits) {
    const int output = outputBits == 24 ? 24 : 16;
    const int target = ditherBits < output ? (ditherBits == 16 ? 16 : output) : output;
    const double step = std::ldexp(1.0, output - target);
    const double maxSample = std::ldexp(1.0, output - 1) - 1.0;
    return {step, 1.0 / step, std::floor(maxSample / step)};
}

void Ditherer::prepare(const DitherSetup& setup, int outputBits) {
    mode_ = setup.mode;
    word_ = ditherWord(setup.bits, outputBits);
    for (Channel ch : kChannels) {
        sources_[std::size_t(index(ch))] = RandomSource(ditherStreamSeed(setup.seed, ch));
        // The high-pass shape's first sample needs a number before it.
        previous_[std::size_t(index(ch))] =
            mode_ == DitherMode::TpdfHighPass ? sources_[std::size_t(index(ch))].uniform() : 0.0;
    }
}

namespace {

// The dither of `frames` frames, interleaved as the samples are: the numbers of each channel's
// source in its own order. The two sources run side by side; a loop of its own keeps them in
// registers.
template <bool HighPass, int Channels>
void ditherValues(std::array<RandomSource, kChannelCount>& sources,
                  std::array<double, kChannelCount>& previous, double* d, int frames) {
    RandomSource left = sources[0];
    RandomSource right = sources[1];
    double leftPrevious = previous[0];
    double rightPrevious = previous[1];
    for (int i = 0; i < frames; ++i) {
        if constexpr (HighPass) {
            const double u = left.uniform();
            d[i * Channels] = u - leftPrevious;
            leftPrevious = u;
        } else {
            const double u1 = left.uniform();
            const double u2 = left.uniform();
            d[i * Channels] = u1 + u2 - 1.0;
        }
        if constexpr (Channels == 2) {
            if constexpr (HighPass) {
                const double u = right.uniform();
                d[i * 2 + 1] = u - rightPrevious;
                rightPrevious = u;
            } else {
                const double u1 = right.uniform();
                const double u2 = right.uniform();
                d[i * 2 + 1] = u1 + u2 - 1.0;
            }
        }
    }
    sources[0] = left;
    sources[1] = right;
    previous[0] = leftPrevious;
    previous[1] = rightPrevious;
}

} // namespace

void Ditherer::quantiseBlock(const double* values, std::int32_t* samples, int frames,
                             int channelsPerFrame, const std::array<bool, kChannelCount>& live,
                             int liveFrames, bool copyLeft) {
    constexpr int kChunkFrames = 256;
    double d[2 * kChunkFrames];
    for (int first = 0; first < frames; first += kChunkFrames) {
        const int count = frames - first < kChunkFrames ? frames - first : kChunkFrames;
        const bool highPass = mode_ == DitherMode::TpdfHighPass;
        if (channelsPerFrame == 2)
            (highPass ? ditherValues<true, 2> : ditherValues<false, 2>)(sources_, previous_, d,
                                                                        count);
        else
            (highPass ? ditherValues<true, 1> : ditherValues<false, 1>)(sources_, previous_, d,
                                                                        count);
        const int slots = count * channelsPerFrame;
        const double* in = values + first * channelsPerFrame;
        std::int32_t* out = samples + first * channelsPerFrame;
        // Straight-line code over the chunk, which the compiler vectorises.
        const double inverseStep = word_.inverseStep;
        const double limit = word_.limit;
        const auto step = static_cast<std::int32_t>(word_.step);
        for (int slot = 0; slot < slots; ++slot)
            out[slot] = roundSampleInLine(in[slot] * inverseStep + d[slot], limit) * step;
        // Exact zeros where nothing sounds; Same as Left copies the left sample.
        for (int c = 0; c < channelsPerFrame; ++c) {
            if (!live[std::size_t(c)])
                for (int i = 0; i < count; ++i)
                    out[i * channelsPerFrame + c] = 0;
        }
        for (int i = liveFrames - first < 0 ? 0 : liveFrames - first; i < count; ++i)
            for (int c = 0; c < channelsPerFrame; ++c)
                out[i * channelsPerFrame + c] = 0;
        if (copyLeft && channelsPerFrame == 2)
            for (int i = 0; i < count; ++i)
                out[2 * i + 1] = out[2 * i];
    }
}

} // namespace quelmar
