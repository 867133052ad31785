#include "synthesis/RandomSource.h"

#include <chrono>

namespace quelmar {

namespace {

// splitmix64 spreads one 64-bit seed over the generator's 256 bits of state; it never yields
// the all-zero state from which xoshiro could not leave.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

RandomSource::RandomSource(std::uint64_t seed) {
    for (auto& word : state_)
        word = splitMix64(seed);
}

std::uint64_t RandomSource::clockSeed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(wall) << 1);
}

} // namespace quelmar
