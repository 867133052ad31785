/*
 * Decodes freshly rendered frame bytes into the per-channel float rings of ScopeRing. append()
 * writes at next_ and grows size_, and at() reads from those same two fields. A mono frame is
 * copied into the second ring, so at() can read either channel whatever was appended last.
 */
#include "synthesis/ScopeRing.h"

#include <algorithm>
#include <bit>

namespace quelmar {

// A capacity of 0 is raised to 1, so every frame always has a slot and next_ always has a slot to
// wrap back to.
ScopeRing::ScopeRing(std::size_t capacityFrames)
    : capacity_(std::max<std::size_t>(capacityFrames, 1)) {
    for (std::vector<float>& channel : samples_)
        channel.assign(capacity_, 0.0f);
}

void ScopeRing::append(const std::uint8_t* frames, std::size_t bytes, int bytesPerSample,
                       int channels) {
    // Unsupported input returns without touching the ring, and channels_ keeps its old value.
    if (frames == nullptr || bytesPerSample < 2 || bytesPerSample > 4 ||
        (channels != 1 && channels != 2))
        return;
    channels_ = channels;
    const std::size_t frameBytes = std::size_t(bytesPerSample) * std::size_t(channels);
    const float scale = bytesPerSample == 2 ? 1.0f / 32768.0f : 1.0f / 8388608.0f;
    // A trailing partial frame is dropped. For example, 10 bytes of 16-bit stereo (4 bytes per
    // frame) give 2 frames.
    const std::size_t count = bytes / frameBytes;
    for (std::size_t frame = 0; frame < count; ++frame) {
        const std::uint8_t* at = frames + frame * frameBytes;
        for (int channel = 0; channel < channels; ++channel, at += bytesPerSample) {
            if (bytesPerSample == 4) {
                std::uint32_t bits = 0;
                // Assembled from the last byte down, so the value is read as little-endian on any
                // host.
                for (int b = 3; b >= 0; --b)
                    bits = bits << 8 | at[b];
                samples_[channel][next_] = std::bit_cast<float>(bits);
                continue;
            }
            // Sign-extended from the top byte.
            std::int32_t value = std::int32_t(at[0]) | (std::int32_t(at[1]) << 8);
            // The top byte taken as int8_t carries the sign. Bytes 00 00 80 give -8388608, which
            // scales to -1.0; for 16 bits, 0x8000 gives -32768, also -1.0.
            if (bytesPerSample == 3)
                value |= std::int32_t(std::int8_t(at[2])) << 16;
            else
                value = std::int16_t(value);
            samples_[channel][next_] = float(value) * scale;
        }
        if (channels == 1)
            samples_[1][next_] = samples_[0][next_];
        next_ = next_ + 1 == capacity_ ? 0 : next_ + 1;
    }
    // When count exceeds the capacity, the same call has already overwritten its own earlier
    // frames, and size_ stops at the capacity.
    size_ = std::min(capacity_, size_ + count);
}

} // namespace quelmar
