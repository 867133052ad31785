#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Hands sample buffers from the UI thread (the only producer) to a device thread (the only
// consumer) without locks or allocation. The producer queues whole buffers; the consumer copies
// bytes out of them in whatever slices the device asks for and retires each buffer once its last
// byte is copied, in the order the buffers were queued. The queue does not own the buffer memory:
// a queued buffer must stay untouched until it is retired.
class BufferQueue {
public:
    static constexpr int Capacity = 4;

    // Producer side. False when all slots are taken.
    bool push(const uint8_t* data, int bytes);
    // Buffers retired by the consumer so far (acquire: their memory may be reused).
    uint64_t retired() const { return retired_.load(std::memory_order_acquire); }
    bool empty() const { return pushed_.load(std::memory_order_acquire) == retired(); }

    // Consumer side: fills `out` with up to `bytes` queued bytes and pads the rest with
    // `silence`. Returns how many bytes came from the queue.
    size_t read(uint8_t* out, size_t bytes, uint8_t silence);
    uint64_t consumedBytes() const { return consumedBytes_.load(std::memory_order_relaxed); }

    // Forget everything queued; only while no consumer runs.
    void clear();

private:
    struct Slot {
        const uint8_t* data = nullptr;
        size_t bytes = 0;
    };
    std::array<Slot, Capacity> slots_{};
    std::atomic<uint64_t> pushed_{0};  // written by the producer
    std::atomic<uint64_t> retired_{0}; // written by the consumer
    size_t headOffset_ = 0;            // consumer's position inside the oldest buffer
    std::atomic<uint64_t> consumedBytes_{0};
};
