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

void Ditherer::quantiseBlock(const double* values, std::int32_t* samples, int frames,
                             int channelsPerFrame, const std::array<bool, kChannelCount>& live,
                             int liveFrames, bool copyLeft) {
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channelsPerFrame; ++c) {
            const Channel ch = kChannels[c];
            const int slot = i * channelsPerFrame + c;
            const double d = next(ch);
            if (c == 1 && copyLeft)
                samples[slot] = samples[slot - 1];
            else if (i >= liveFrames || !live[std::size_t(c)])
                samples[slot] = 0;
            else
                samples[slot] = quantise(values[slot], d);
        }
    }
}

} // namespace quelmar
