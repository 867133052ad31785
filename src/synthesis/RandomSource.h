#pragma once

#include <array>
#include <cstdint>

namespace quelmar {

// The one uniform pseudo-random source of a generator: xoshiro256** (Blackman and Vigna),
// fast, of good statistical quality and with a period far beyond any signal's length. Noise
// differs from run to run because the program seeds it from a clock; tests pass a fixed seed.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed);

    static std::uint64_t clockSeed();

    // Uniform in [0, 1), with 53 random bits: every double the interval can hold at that
    // spacing is equally likely.
    // (Converted through a signed integer: the value fits, and the signed conversion is one
    // instruction where the unsigned one is a branch.)
    double uniform() {
        return static_cast<double>(static_cast<std::int64_t>(next() >> 11)) * 0x1.0p-53;
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

private:
    static constexpr std::uint64_t rotl(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }

    std::array<std::uint64_t, 4> state_{};
};

} // namespace quelmar
