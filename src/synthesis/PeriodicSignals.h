#pragma once
// Signals that repeat exactly every N samples, for an analyser whose FFT has the same length N:
// every component lies on one of its bins, so the analyser sees each one in a single bin with no
// leakage and no window.
//
//   multitone       tones from the start to the end frequency, n per base-ten octave (ratio
//                   10^0.3, the third-octave centres for n = 3) or at the multiples of the start
//                   frequency (n = 0), each moved to its nearest bin; equal in level or falling
//                   3 dB per octave; optionally none on which a sum, difference or third-order
//                   product (2a ± b) of two others falls
//   periodic noise  every bin from the start to the end frequency, its magnitude flat (white)
//                   or falling exactly 3 dB per octave (pink), its phase random
//
// A component on bin k with amplitude a and phase φ is a·cos(2π k n / N + φ). One period is
// made once, with FFTW's inverse transform, and scaled so that its peak is 1: the channel's
// level is the peak of the period, as for every wave of this program. The multitone's phases
// are chosen to keep that peak low against the rms: from random phases of a fixed seed, the
// p-norm of the period (which tends to the peak as p grows) is brought down by gradient steps
// for p = 4, 8, ... 512, and the phases of the lowest peak met are kept. Nothing in this depends
// on the time or on a previous run: the same request gives the same phases and samples.

#include <cstdint>
#include <memory>
#include <vector>

namespace quelmar {

enum class PeriodicKind : std::uint8_t { Multitone, WhiteNoise, PinkNoise };

inline constexpr int kShortestPeriod = 1 << 12;
inline constexpr int kLongestPeriod = 1 << 20;

struct PeriodRequest {
    PeriodicKind kind = PeriodicKind::Multitone;
    int fs = 48000;
    double startHz = 20.0;
    double endHz = 20000.0;
    double tonesPerOctave = 3.0; // multitone: 0 puts the tones on the start frequency's multiples
    int length = 16384; // N; anything else than a power of two 2^12 .. 2^20 is put to the nearest
    bool excludeProducts = false; // multitone: leave out tones two others' products fall on
    bool falling = false;         // multitone: -3 dB per octave instead of equal levels
    std::uint64_t seed = 1;       // the random phases' source
    bool operator==(const PeriodRequest&) const = default;
};

struct Period {
    PeriodRequest request;          // as asked (length as cleaned)
    std::vector<int> bins;          // the components' bins, ascending
    std::vector<double> amplitudes; // each component's amplitude before `scale`
    std::vector<double> phases;     // each component's phase, radians
    double scale = 0.0;             // brings the sum's peak to 1 (0 without components)
    std::vector<double> samples;    // one period, N samples, peak 1 (all 0 without components)
    double crestFactor = 0.0;       // peak to rms of the period; 0 without components
};

// The power of two in [2^12, 2^20] nearest to `length` (in octaves).
int cleanPeriodLength(double length);

// The multitone's bins for `request`, after the exclusion of products when it is asked for.
std::vector<int> multitoneBins(const PeriodRequest& request);

// One period for `request`. Takes a moment for long periods (the multitone's phase search
// transforms the period a few hundred times, fewer the longer it is): not for the audio path.
std::shared_ptr<const Period> makePeriod(const PeriodRequest& request);

} // namespace quelmar
