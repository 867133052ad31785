// The hand-over of sample buffers between the UI thread and the device thread.

#include "audio/BufferQueue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

TEST(BufferQueue, DeviceSlicesCrossBufferBoundariesInWrittenOrder) {
    // Whatever slice sizes the device asks for, it gets the queued bytes in order, then
    // silence; each buffer is retired once its last byte is out.
    struct Case {
        std::vector<size_t> slices;
        std::vector<uint64_t> retiredAfterSlice;
    };
    const Case cases[] = {
        {{9}, {3}}, // everything in one slice, with silence after
        {{1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 2, 3}},
        {{2, 3, 4}, {1, 2, 3}}, // each slice ends inside the next buffer, the last in silence
        {{6, 0, 3}, {3, 3, 3}},
    };
    const auto a = bytes({1, 2}), b = bytes({3, 4, 5}), c = bytes({6});
    for (const Case& test : cases) {
        BufferQueue queue;
        ASSERT_TRUE(queue.push(a.data(), int(a.size())));
        ASSERT_TRUE(queue.push(b.data(), int(b.size())));
        ASSERT_TRUE(queue.push(c.data(), int(c.size())));
        std::vector<uint8_t> played;
        for (size_t i = 0; i < test.slices.size(); ++i) {
            std::vector<uint8_t> out(test.slices[i], 0xEE);
            queue.read(out.data(), out.size(), 0x80);
            played.insert(played.end(), out.begin(), out.end());
            EXPECT_EQ(queue.retired(), test.retiredAfterSlice[i]) << "slice " << i;
        }
        std::vector<uint8_t> expected = bytes({1, 2, 3, 4, 5, 6});
        expected.resize(played.size(), 0x80);
        expected.resize(std::min(expected.size(), played.size()));
        EXPECT_EQ(played, expected);
        EXPECT_EQ(queue.consumedBytes(), std::min<uint64_t>(6, played.size()));
    }
}

TEST(BufferQueue, HoldsAtMostFourBuffersAndEmptyOnesRetireAtOnce) {
    BufferQueue queue;
    const auto data = bytes({7, 8});
    for (int i = 0; i < BufferQueue::Capacity; ++i)
        ASSERT_TRUE(queue.push(data.data(), i == 1 ? 0 : 2));
    EXPECT_FALSE(queue.push(data.data(), 2)) << "a fifth buffer would overwrite an unplayed one";
    uint8_t out[3];
    EXPECT_EQ(queue.read(out, 3, 0), 3u);
    EXPECT_EQ(queue.retired(), 2u) << "the empty second buffer goes with the first";
    EXPECT_TRUE(queue.push(data.data(), 2));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.read(out, 3, 0x80), 0u);
    EXPECT_EQ(out[0], 0x80);
}

TEST(BufferQueue, ConsumerThreadSeesEveryByteInOrder) {
    // One producer refilling retired buffers, one consumer reading odd-sized slices: the
    // stream of bytes that comes out is exactly the one that went in.
    constexpr int BufferBytes = 257, Passes = 4000;
    std::vector<std::vector<uint8_t>> ring(BufferQueue::Capacity,
                                           std::vector<uint8_t>(BufferBytes));
    BufferQueue queue;
    std::thread consumer;
    std::vector<uint8_t> played;
    played.reserve(size_t(BufferBytes) * Passes);
    consumer = std::thread([&] {
        std::vector<uint8_t> slice(97);
        while (played.size() < size_t(BufferBytes) * Passes) {
            const size_t got = queue.read(slice.data(), slice.size(), 0);
            played.insert(played.end(), slice.begin(), slice.begin() + long(got));
        }
    });
    uint8_t next = 0;
    for (int pass = 0; pass < Passes; ++pass) {
        auto& buffer = ring[size_t(pass % BufferQueue::Capacity)];
        while (pass >= BufferQueue::Capacity &&
               queue.retired() < uint64_t(pass - BufferQueue::Capacity + 1))
            std::this_thread::yield();
        for (auto& byte : buffer)
            byte = next++;
        while (!queue.push(buffer.data(), BufferBytes))
            std::this_thread::yield();
    }
    consumer.join();
    ASSERT_EQ(played.size(), size_t(BufferBytes) * Passes);
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], uint8_t(i)) << i;
}

} // namespace
