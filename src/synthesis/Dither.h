#pragma once
// TPDF dither for the output word. A dithered sample is the scaled value plus d LSB of the
// target word, rounded to that word and clipped to it:
//   plain TPDF:     d = u1 + u2 - 1, two new uniform numbers in [0, 1) per sample;
//   high-pass TPDF: d = u(n) - u(n - 1), one new number per sample (the same triangular
//                   distribution, its spectrum rising 6 dB per octave instead of flat).
// Each channel has its own random source, seeded from the dither seed, so a dithered file is
// made again bit for bit from the same settings. The target word may be shorter than the
// output word (16 bits inside a 24-bit output): the sample is then a 16-bit value in the upper
// bits. A channel that is off, digital silence and the silence after a pass stay exact zeros.

#include "synthesis/RandomSource.h"
#include "synthesis/SampleFormat.h"
#include "synthesis/SynthesisTypes.h"

#include <array>
#include <cstdint>

namespace quelmar {

enum class DitherMode : int { Off = 0, Tpdf = 1, TpdfHighPass = 2 };
inline constexpr int kDitherModeCount = 3;

struct DitherSetup {
    DitherMode mode = DitherMode::Off;
    int bits = 16; // the target word, 16 or 24; never finer than the output word
    std::uint64_t seed = 1;
};

// The seed of a channel's dither source: the two channels' streams never meet.
constexpr std::uint64_t ditherStreamSeed(std::uint64_t seed, Channel ch) {
    return seed * 2u + static_cast<std::uint64_t>(index(ch));
}

// The target word's step in output samples and its largest value in steps.
struct DitherWord {
    double step = 1.0;        // 1, or 256 for 16 bits inside 24
    double inverseStep = 1.0; // 1 / step, exact
    double limit = 0.0;       // the largest sample in steps, the output's limit over the step
};
DitherWord ditherWord(int ditherBits, int outputBits);

class Ditherer {
public:
    // Restarts both sources; with mode Off nothing is dithered.
    void prepare(const DitherSetup& setup, int outputBits);
    bool active() const { return mode_ != DitherMode::Off; }

    // The dither of the next sample of a channel, in LSB of the target word.
    double next(Channel ch) {
        RandomSource& random = sources_[std::size_t(index(ch))];
        if (mode_ == DitherMode::TpdfHighPass) {
            double& previous = previous_[std::size_t(index(ch))];
            const double u = random.uniform();
            const double d = u - previous;
            previous = u;
            return d;
        }
        const double u1 = random.uniform();
        const double u2 = random.uniform();
        return u1 + u2 - 1.0;
    }

    // One value quantised to the target word with dither d: round(x / step + d), clipped,
    // times step. A broken value (NaN) gives 0.
    std::int32_t quantise(double x, double d) const {
        // The step is a power of two: multiplying by its inverse is the exact division.
        return roundSampleInLine(x * word_.inverseStep + d, word_.limit) *
               static_cast<std::int32_t>(word_.step);
    }

    // `frames` interleaved frames of `channelsPerFrame` values into samples. A channel not
    // `live` (off, or silence) and every frame from `liveFrames` on are written as 0, and each
    // channel's source still steps for every frame, so the stream of a channel depends only on
    // the frame number. With `copyLeft`, the right sample is the left one.
    void quantiseBlock(const double* values, std::int32_t* samples, int frames,
                       int channelsPerFrame, const std::array<bool, kChannelCount>& live,
                       int liveFrames, bool copyLeft);

private:
    DitherMode mode_ = DitherMode::Off;
    DitherWord word_{};
    std::array<RandomSource, kChannelCount> sources_{RandomSource(0), RandomSource(1)};
    std::array<double, kChannelCount> previous_{};
};

} // namespace quelmar
