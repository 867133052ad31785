#include "audio/BufferQueue.h"

#include <algorithm>
#include <cstring>

bool BufferQueue::push(const uint8_t* data, int bytes) {
    const uint64_t pushed = pushed_.load(std::memory_order_relaxed);
    if (pushed - retired_.load(std::memory_order_acquire) >= Capacity)
        return false;
    slots_[pushed % Capacity] = Slot{data, bytes > 0 ? size_t(bytes) : 0};
    pushed_.store(pushed + 1, std::memory_order_release);
    return true;
}

size_t BufferQueue::read(uint8_t* out, size_t bytes, uint8_t silence) {
    size_t copied = 0;
    uint64_t retired = retired_.load(std::memory_order_relaxed);
    const uint64_t pushed = pushed_.load(std::memory_order_acquire);
    while (retired != pushed) {
        const Slot& head = slots_[retired % Capacity];
        const size_t take = std::min(head.bytes - headOffset_, bytes - copied);
        if (take > 0)
            std::memcpy(out + copied, head.data + headOffset_, take);
        copied += take;
        headOffset_ += take;
        if (headOffset_ < head.bytes)
            break; // the device's slice is full
        headOffset_ = 0;
        ++retired;
        retired_.store(retired, std::memory_order_release);
    }
    if (copied < bytes)
        std::memset(out + copied, silence, bytes - copied);
    consumedBytes_.store(consumedBytes_.load(std::memory_order_relaxed) + copied,
                         std::memory_order_relaxed);
    return copied;
}

void BufferQueue::clear() {
    retired_.store(pushed_.load(std::memory_order_relaxed), std::memory_order_release);
    headOffset_ = 0;
}
