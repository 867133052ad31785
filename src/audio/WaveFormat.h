#pragma once

#include <cstdint>

// The PCM layout of one stream: interleaved little-endian frames of integer samples, or of
// IEEE single-precision float samples at 32 bits (the only 32-bit format).
struct WaveFormat {
    int frameRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;

    // Computed in 16 bits, as the wave-out format record holds it.
    int blockAlign() const { return static_cast<uint16_t>((bitsPerSample / 8) * channels); }
    int64_t bytesPerSecond() const { return int64_t(frameRate) * blockAlign(); }
    // 8-bit PCM is unsigned and rests at 0x80; wider formats are signed and rest at zero.
    uint8_t silenceByte() const { return bitsPerSample == 8 ? 0x80 : 0x00; }

    bool operator==(const WaveFormat&) const = default;
};
