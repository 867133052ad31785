// The scope's ring of output frames: 16- and 24-bit little-endian samples scaled to -1 .. 1,
// float samples as they are, mono frames on both channels, and the oldest frames making room.
#include "synthesis/ScopeRing.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace quelmar {
namespace {

// Two little-endian bytes per sample; the cast to uint16_t before the shift keeps a negative
// sample's high byte, so -1 becomes FF FF.
std::vector<std::uint8_t> frames16(std::initializer_list<std::int16_t> samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t sample : samples) {
        bytes.push_back(std::uint8_t(sample & 0xff));
        bytes.push_back(std::uint8_t((std::uint16_t(sample) >> 8) & 0xff));
    }
    return bytes;
}

// Three little-endian bytes per sample, the low 24 bits of the two's-complement value: -8388608
// becomes 00 00 80.
std::vector<std::uint8_t> frames24(std::initializer_list<std::int32_t> samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t sample : samples)
        for (int shift : {0, 8, 16})
            bytes.push_back(std::uint8_t((std::uint32_t(sample) >> shift) & 0xff));
    return bytes;
}

// The float's IEEE bits in little-endian order, so the ring must read them back as floats rather
// than scale them.
std::vector<std::uint8_t> framesFloat(std::initializer_list<float> samples) {
    std::vector<std::uint8_t> bytes;
    for (float sample : samples)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(std::uint8_t((std::bit_cast<std::uint32_t>(sample) >> shift) & 0xff));
    return bytes;
}

// Four samples of two channels make two frames, with left taking the even samples and right the
// odd ones. Integers are divided by 2^(bits-1): 16384 / 32768 = 0.5, and the largest positive
// sample stays just below 1.
TEST(ScopeRing, ScalesSamplesOfEveryWidthToPlusMinusOne) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        int bytesPerSample;
        std::vector<float> left, right;
    };
    const Case cases[] = {
        {frames16({-32768, 16384, 32767, -1}), 2, {-1.0f, 32767 / 32768.0f}, {0.5f, -1 / 32768.0f}},
        {frames24({-8388608, 4194304, 8388607, -1}),
         3,
         {-1.0f, 8388607 / 8388608.0f},
         {0.5f, -1 / 8388608.0f}},
        {framesFloat({-1.0f, 0.5f, 0.1f, -1e-9f}), 4, {-1.0f, 0.1f}, {0.5f, -1e-9f}},
    };
    for (const Case& c : cases) {
        // Room for 8 frames, more than the 2 appended, so nothing is dropped.
        ScopeRing ring(8);
        ring.append(c.bytes.data(), c.bytes.size(), c.bytesPerSample, 2);
        ASSERT_EQ(ring.size(), 2u);
        EXPECT_EQ(ring.channels(), 2);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(ring.at(0, i), c.left[i]);
            EXPECT_FLOAT_EQ(ring.at(1, i), c.right[i]);
        }
    }
}

TEST(ScopeRing, MonoFramesFillBothChannels) {
    ScopeRing ring(8);
    const auto bytes = frames16({16384, -16384, 8192});
    ring.append(bytes.data(), bytes.size(), 2, 1);
    // channels() reports the 1 channel appended, even though at() gives the same value for both
    // channels.
    EXPECT_EQ(ring.channels(), 1);
    ASSERT_EQ(ring.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ring.at(0, i), ring.at(1, i));
    // 8192 / 32768 = 0.25.
    EXPECT_FLOAT_EQ(ring.at(0, 2), 0.25f);
}

TEST(ScopeRing, KeepsTheNewestFramesWhenFull) {
    // Four frames of room for eight appended frames: the newest four, samples 5 to 8, remain, with
    // the oldest at index 0.
    ScopeRing ring(4);
    // Three buffers; the last frames overwrite the oldest, also across the end of the ring.
    for (const auto& bytes : {frames16({1, 2, 3}), frames16({4, 5}), frames16({6, 7, 8})})
        ring.append(bytes.data(), bytes.size(), 2, 1);
    ASSERT_EQ(ring.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(ring.at(0, i) * 32768.0f, float(5 + i));
}

TEST(ScopeRing, IgnoresAPartialFrameAndFormatsItCannotRead) {
    ScopeRing ring(4);
    auto bytes = frames16({100, 200, 300});
    // Five bytes hold one stereo 16-bit frame of 4 bytes and one stray byte, which is dropped.
    ring.append(bytes.data(), 5, 2, 2); // one stereo frame and a byte
    EXPECT_EQ(ring.size(), 1u);
    // The next four appends use 1-byte samples, 5-byte samples, three channels and a null buffer,
    // and each is expected to change nothing.
    ring.append(bytes.data(), bytes.size(), 1, 1);
    ring.append(bytes.data(), bytes.size(), 5, 1);
    ring.append(bytes.data(), bytes.size(), 2, 3);
    ring.append(nullptr, 6, 2, 1);
    // The size is still the one frame from the first append.
    EXPECT_EQ(ring.size(), 1u);
}

} // namespace
} // namespace quelmar
