#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace quelmar {

// Round(x) for a sample: the nearest integer, ties to the even neighbour, limited to
// -limit .. limit. The limit keeps an amplitude above full scale (an edit holding a positive
// level while it is typed, a modulation depth outside 0..100 %) from wrapping around in the
// sample's two's-complement bytes; in range the result is exactly the rounded value. Written as
// straight-line code, so that a loop over many samples vectorises.
inline std::int32_t roundSampleInLine(double x, double limit) {
    x = x < -limit ? -limit : x;
    x = x > limit ? limit : x;
    x = x == x ? x : 0.0; // NaN (a broken value) plays as silence
    // Adding and removing 1.5 × 2^52 rounds to an integer with ties to even in the default
    // rounding mode, without a library call; exact for |x| < 2^51.
    constexpr double shifter = 6755399441055744.0;
    return static_cast<std::int32_t>((x + shifter) - shifter);
}

inline std::int32_t roundSample(double x, std::int32_t maxSample) {
    return roundSampleInLine(x, static_cast<double>(maxSample));
}

// roundSample for a finite x, in straight-line code that a loop over many samples vectorises.
inline std::int32_t roundFiniteSample(double x, double limit) {
    x = x < -limit ? -limit : x;
    x = x > limit ? limit : x;
    constexpr double shifter = 6755399441055744.0;
    return static_cast<std::int32_t>((x + shifter) - shifter);
}

// A sample as little-endian two's complement: its low 2 bytes (16 bits) or low 3 (24 bits).
template <int SampleBytes> inline std::uint8_t* putSample(std::uint8_t* out, std::int32_t sample) {
    const auto bits = static_cast<std::uint32_t>(sample);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    if constexpr (SampleBytes == 3)
        out[2] = static_cast<std::uint8_t>(bits >> 16);
    return out + SampleBytes;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four 24-bit samples at a time with one byte shuffle: their low three bytes each, side by side,
// stored as 16 bytes of which the last 4 are written again by the next group. So that nothing
// lands past the last sample, the last four to seven samples are left to the caller; the
// number written is returned.
[[gnu::target("ssse3")]] inline int putSamples24Shuffled(std::uint8_t* out,
                                                         const std::int32_t* samples, int count) {
    const __m128i lowThreeBytes =
        _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 8 <= count; i += 4) {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(group, lowThreeBytes));
        out += 12;
    }
    return i;
}

inline bool haveSsse3() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}
#endif

// `count` samples one after the other, as putSample writes them, and nothing past the last.
// Four 24-bit samples fill twelve bytes: they are shuffled into place where the processor can,
// else stored as one 64-bit and one 32-bit word instead of twelve single bytes.
template <int SampleBytes>
inline std::uint8_t* putSamples(std::uint8_t* out, const std::int32_t* samples, int count) {
    int i = 0;
    if constexpr (SampleBytes == 3) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (haveSsse3()) {
            i = putSamples24Shuffled(out, samples, count);
            out += 3 * i;
        }
#endif
        for (; i + 4 <= count; i += 4) {
            const auto s0 = static_cast<std::uint32_t>(samples[i]);
            const auto s1 = static_cast<std::uint32_t>(samples[i + 1]);
            const auto s2 = static_cast<std::uint32_t>(samples[i + 2]);
            const auto s3 = static_cast<std::uint32_t>(samples[i + 3]);
            // Built in registers and stored as they are: a word array on the stack, read back
            // for a wider store, would stall the processor's store forwarding.
            const std::uint64_t low = (s0 & 0xFFFFFFu) | (std::uint64_t{s1 & 0xFFFFFFu} << 24) |
                                      (std::uint64_t{s2 & 0xFFFFu} << 48);
            const std::uint32_t high = ((s2 >> 16) & 0xFFu) | (s3 << 8);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out, &low, sizeof low);
                std::memcpy(out + sizeof low, &high, sizeof high);
            } else {
                for (int b = 0; b < 8; ++b)
                    out[b] = static_cast<std::uint8_t>(low >> (8 * b));
                for (int b = 0; b < 4; ++b)
                    out[8 + b] = static_cast<std::uint8_t>(high >> (8 * b));
            }
            out += 12;
        }
    }
    for (; i < count; ++i)
        out = putSample<SampleBytes>(out, samples[i]);
    return out;
}

// A value as a float sample: the value itself, full scale 1, not rounded to any grid. Like the
// integer samples it is kept within full scale and NaN plays as silence; -0 is written as 0, so
// a channel that is off holds the same bytes as digital silence.
inline float floatSample(double x) {
    x = x < -1.0 ? -1.0 : x;
    x = x > 1.0 ? 1.0 : x;
    x = x == x ? x : 0.0;
    return static_cast<float>(x) + 0.0f;
}

// A float as little-endian IEEE single precision, as it is.
inline std::uint8_t* putFloat(std::uint8_t* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bits, sizeof bits);
    } else {
        for (int b = 0; b < 4; ++b)
            out[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return out + 4;
}

// `count` values as float samples (floatSample) one after the other.
inline std::uint8_t* putFloatSamples(std::uint8_t* out, const double* values, int count) {
    for (int i = 0; i < count; ++i)
        out = putFloat(out, floatSample(values[i]));
    return out;
}

} // namespace quelmar
