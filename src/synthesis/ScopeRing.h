#pragma once

// The latest output frames for the waveform scope: a fixed ring of samples per channel, scaled
// to -1 .. 1, filled from the bytes the fill handler has just rendered. The ring is allocated
// once; appending never allocates, so it may run inside the fill handler.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelmar {

class ScopeRing {
public:
    explicit ScopeRing(std::size_t capacityFrames);

    // Appends the whole frames of a rendered buffer: little-endian signed samples of
    // `bytesPerSample` bytes (2 or 3), or float samples (4), `channels` (1 or 2) per frame. Mono frames fill both
    // channels with the same samples. The oldest frames make room.
    void append(const std::uint8_t* frames, std::size_t bytes, int bytesPerSample, int channels);

    std::size_t capacity() const { return capacity_; }
    // Frames held, at most the capacity.
    std::size_t size() const { return size_; }
    // The channel count of the frames appended last.
    int channels() const { return channels_; }
    // A sample by its age order: index 0 is the oldest frame held, size() - 1 the newest.
    // Called for every frame a picture shows: two subtractions instead of a division.
    float at(int channel, std::size_t index) const {
        std::size_t slot = next_ + (capacity_ - size_) + index; // below three capacities
        if (slot >= capacity_)
            slot -= capacity_;
        if (slot >= capacity_)
            slot -= capacity_;
        return samples_[channel][slot];
    }

private:
    std::size_t capacity_;
    std::vector<float> samples_[2];
    std::size_t next_ = 0; // where the next frame goes
    std::size_t size_ = 0;
    int channels_ = 1;
};

} // namespace quelmar
