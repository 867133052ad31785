#include "synthesis/PeriodicSignals.h"

#include "synthesis/RandomSource.h"
#include "synthesis/SynthesisTypes.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

namespace quelmar {

namespace {

// One real transform pair of length N on buffers of FFTW's own alignment. The plans are made
// with FFTW_ESTIMATE: the same plan on every run (a measured plan may pick another algorithm,
// whose last bits differ), and no time spent measuring.
class RealTransform {
public:
    explicit RealTransform(int length)
        : length_(length), time_(fftw_alloc_real(std::size_t(length))),
          spectrum_(fftw_alloc_complex(std::size_t(length / 2 + 1))),
          inverse_(fftw_plan_dft_c2r_1d(length, spectrum_, time_, FFTW_ESTIMATE)),
          forward_(fftw_plan_dft_r2c_1d(length, time_, spectrum_, FFTW_ESTIMATE)) {}
    ~RealTransform() {
        fftw_destroy_plan(forward_);
        fftw_destroy_plan(inverse_);
        fftw_free(spectrum_);
        fftw_free(time_);
    }
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    // time := Σ a cos(2π k n / N + φ) over the components.
    void synthesise(const std::vector<int>& bins, const std::vector<double>& amplitudes,
                    const std::vector<double>& phases) {
        for (int k = 0; k <= length_ / 2; ++k)
            spectrum_[k][0] = spectrum_[k][1] = 0.0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            // The inverse transform adds each bin and its mirror: a/2 on each gives a.
            spectrum_[bins[i]][0] = 0.5 * amplitudes[i] * std::cos(phases[i]);
            spectrum_[bins[i]][1] = 0.5 * amplitudes[i] * std::sin(phases[i]);
        }
        fftw_execute(inverse_);
    }
    // spectrum := the forward transform of time (which it overwrites).
    void analyse() { fftw_execute(forward_); }

    double* time() { return time_; }
    std::complex<double> bin(int k) const { return {spectrum_[k][0], spectrum_[k][1]}; }

private:
    int length_;
    double* time_;
    fftw_complex* spectrum_;
    fftw_plan inverse_;
    fftw_plan forward_;
};

double peakOf(const double* samples, int length) {
    double peak = 0.0;
    for (int n = 0; n < length; ++n)
        peak = std::max(peak, std::fabs(samples[n]));
    return peak;
}

// The bin nearest to `hertz`.
long nearestBin(double hertz, int fs, int length) {
    return std::lround(hertz * length / fs);
}

// The candidate tones before any exclusion: ascending, each bin once, none at 0 or N/2.
std::vector<int> candidateBins(const PeriodRequest& r) {
    std::vector<int> bins;
    const long last = r.length / 2 - 1;
    if (!(r.startHz > 0) || !(r.endHz >= r.startHz) || !std::isfinite(r.endHz))
        return bins;
    const double endBin = r.endHz * r.length / r.fs;
    if (r.tonesPerOctave > 0) {
        // Base-ten octaves: the ratio of the n-th tone to the start is 10^(0.3 n / perOctave).
        // A hair of tolerance keeps an end frequency that is itself a tone of the series. No
        // more tones are tried than the bins could take.
        for (int i = 0; i <= 64 * r.length; ++i) {
            const double hertz = r.startHz * std::pow(10.0, 0.3 * i / r.tonesPerOctave);
            if (hertz > r.endHz * (1 + 1e-9))
                break;
            const long bin = nearestBin(hertz, r.fs, r.length);
            if (bin < 1 || bin > last)
                continue;
            if (bins.empty() || bin > bins.back())
                bins.push_back(int(bin));
        }
    } else {
        // The multiples of the start frequency's bin: a harmonic series of one exact period.
        const long spacing = std::max(1L, nearestBin(r.startHz, r.fs, r.length));
        for (long bin = spacing; bin <= last && bin <= endBin + 1e-9; bin += spacing)
            bins.push_back(int(bin));
    }
    return bins;
}

// Leaves out, from the lowest tone up, each tone that a second-order (a + b, b - a) or
// third-order (2a + b, 2a - b, a + 2b, 2b - a) product of two tones kept before it falls on, or
// whose own products with a tone kept before it would fall on a third kept tone.
std::vector<int> withoutProducts(const std::vector<int>& candidates, int length) {
    const int size = length / 2;
    std::vector<char> kept(std::size_t(size), 0);
    std::vector<char> product(std::size_t(size), 0);
    std::vector<int> result;
    const auto productsOf = [](int a, int b, int out[6]) {
        out[0] = a + b;
        out[1] = std::abs(a - b);
        out[2] = 2 * a + b;
        out[3] = std::abs(2 * a - b);
        out[4] = a + 2 * b;
        out[5] = std::abs(2 * b - a);
    };
    for (const int t : candidates) {
        if (product[std::size_t(t)])
            continue;
        bool clash = false;
        int products[6];
        for (const int a : result) {
            productsOf(t, a, products);
            for (const int p : products)
                clash = clash || (p < size && p != t && p != a && kept[std::size_t(p)]);
            if (clash)
                break;
        }
        if (clash)
            continue;
        for (const int a : result) {
            productsOf(t, a, products);
            for (const int p : products)
                if (p > 0 && p < size)
                    product[std::size_t(p)] = 1;
        }
        kept[std::size_t(t)] = 1;
        result.push_back(t);
    }
    return result;
}

// Lowers the peak of the multitone by gradient steps on its p-norm (Adam's steps: each phase's
// step scaled by its own gradient's running size), keeping the phases of the lowest peak met.
// The rms of the tones does not depend on their phases, so a lower peak is a lower crest factor.
void lowerPeak(RealTransform& transform, int length, const std::vector<int>& bins,
               const std::vector<double>& amplitudes, std::vector<double>& phases) {
    const std::size_t count = bins.size();
    if (count < 2)
        return;
    // Each step costs two transforms of the whole period: fewer steps for longer periods.
    const int steps = std::clamp(40 * 16384 / length, 4, 40);
    constexpr double kRate = 0.05;
    constexpr double kMomentum = 0.9;
    constexpr double kSquares = 0.999;
    std::vector<double> best = phases;
    double bestPeak = HUGE_VAL;
    std::vector<double> mean(count);
    std::vector<double> square(count);
    double* x = transform.time();
    // p = 2^doublings: |u|^p by squaring.
    for (int doublings = 2; doublings <= 9; ++doublings) {
        std::fill(mean.begin(), mean.end(), 0.0);
        std::fill(square.begin(), square.end(), 0.0);
        for (int step = 1;; ++step) {
            transform.synthesise(bins, amplitudes, phases);
            const double peak = peakOf(x, length);
            if (peak < bestPeak) {
                bestPeak = peak;
                best = phases;
            }
            if (step > steps || !(peak > 0))
                break;
            // The p-norm's derivative by each sample, up to a positive factor:
            // u^(p-1) with u = x / peak (so no power overflows).
            for (int n = 0; n < length; ++n) {
                const double u = x[n] / peak;
                double power = u * u;
                for (int d = 1; d < doublings; ++d)
                    power *= power;
                x[n] = u != 0.0 ? power / u : 0.0;
            }
            transform.analyse();
            for (std::size_t i = 0; i < count; ++i) {
                // d/dφ Σ w[n] a cos(θn + φ) = -a Im(e^(iφ) conj(W[k])), W the forward transform.
                const std::complex<double> turn = std::polar(1.0, phases[i]);
                const double gradient =
                    -amplitudes[i] * (turn * std::conj(transform.bin(bins[i]))).imag();
                mean[i] = kMomentum * mean[i] + (1 - kMomentum) * gradient;
                square[i] = kSquares * square[i] + (1 - kSquares) * gradient * gradient;
                const double meanHat = mean[i] / (1 - std::pow(kMomentum, step));
                const double squareHat = square[i] / (1 - std::pow(kSquares, step));
                phases[i] -= kRate * meanHat / (std::sqrt(squareHat) + 1e-300);
            }
        }
    }
    // Kept in [0, 2π), as stated.
    for (double& phase : best)
        phase -= kTwoPi * std::floor(phase / kTwoPi);
    phases = best;
}

} // namespace

int cleanPeriodLength(double length) {
    if (!(length > 0))
        return kShortestPeriod;
    const int exponent = std::clamp(int(std::lround(std::log2(length))), 12, 20);
    return 1 << exponent;
}

std::vector<int> multitoneBins(const PeriodRequest& request) {
    PeriodRequest r = request;
    r.length = cleanPeriodLength(r.length);
    std::vector<int> bins = candidateBins(r);
    return r.excludeProducts ? withoutProducts(bins, r.length) : bins;
}

std::shared_ptr<const Period> makePeriod(const PeriodRequest& request) {
    auto period = std::make_shared<Period>();
    PeriodRequest r = request;
    r.length = cleanPeriodLength(r.length);
    period->request = r;
    const int length = r.length;
    if (r.kind == PeriodicKind::Multitone) {
        period->bins = r.fs > 0 ? multitoneBins(r) : std::vector<int>{};
    } else if (r.fs > 0 && std::isfinite(r.startHz) && std::isfinite(r.endHz)) {
        // Every bin of the band; a band edge within a hair of a bin counts that bin in.
        const double first = std::max(1.0, std::ceil(r.startHz * length / r.fs - 1e-9));
        const double last = std::min(length / 2.0 - 1, std::floor(r.endHz * length / r.fs + 1e-9));
        for (double bin = first; bin <= last; ++bin)
            period->bins.push_back(int(bin));
    }
    const bool falling =
        r.kind == PeriodicKind::PinkNoise || (r.kind == PeriodicKind::Multitone && r.falling);
    RandomSource random(r.seed);
    double power = 0.0;
    for (const int bin : period->bins) {
        // Falling 3 dB per octave: the power of a component goes as 1/f, the lowest one at 1.
        const double amplitude = falling ? std::sqrt(double(period->bins.front()) / bin) : 1.0;
        period->amplitudes.push_back(amplitude);
        period->phases.push_back(kTwoPi * random.uniform());
        power += 0.5 * amplitude * amplitude;
    }
    period->samples.assign(std::size_t(length), 0.0);
    if (period->bins.empty())
        return period;
    RealTransform transform(length);
    if (r.kind == PeriodicKind::Multitone)
        lowerPeak(transform, length, period->bins, period->amplitudes, period->phases);
    transform.synthesise(period->bins, period->amplitudes, period->phases);
    const double peak = peakOf(transform.time(), length);
    if (!(peak > 0))
        return period;
    period->scale = 1.0 / peak;
    for (int n = 0; n < length; ++n)
        period->samples[std::size_t(n)] = transform.time()[n] * period->scale;
    period->crestFactor = peak / std::sqrt(power);
    return period;
}

} // namespace quelmar
