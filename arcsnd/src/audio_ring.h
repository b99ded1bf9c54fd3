// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

// Single-producer, single-consumer ring of 16-bit stereo frames between the
// renderer (the pump, or a song change, always under the engine's lock) and
// the sound device's thread. Lock-free: the device thread only loads and
// stores atomics and copies frames.
namespace arcsnd {

class AudioRing {
public:
    // `capacity_frames` is rounded up to a power of two.
    explicit AudioRing(uint32_t capacity_frames) {
        uint32_t capacity = 1;
        while (capacity < capacity_frames) capacity <<= 1;
        frames_.resize(capacity);
        mask_ = capacity - 1;
    }

    // Producer side.
    // Frames written and not yet played (nor dropped by a flush).
    uint32_t Buffered() const {
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t read =
            std::max(read_.load(std::memory_order_acquire), flush_.load(std::memory_order_relaxed));
        return static_cast<uint32_t>(write - std::min(read, write));
    }
    uint32_t Free() const {
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t read = read_.load(std::memory_order_acquire);
        return static_cast<uint32_t>(frames_.size() - (write - read));
    }
    // Writes min(count, Free()) frames of interleaved samples; returns how many.
    uint32_t Write(const int16_t* samples, uint32_t count) {
        count = std::min(count, Free());
        uint64_t write = write_.load(std::memory_order_relaxed);
        for (uint32_t i = 0; i < count; ++i) {
            std::memcpy(&frames_[(write + i) & mask_], samples + 2 * i, 4);
        }
        write_.store(write + count, std::memory_order_release);
        return count;
    }
    // Drops every frame not yet played; the device goes silent until new ones arrive.
    void Flush() {
        flush_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
    }

    // Consumer side (the device thread). Copies up to `count` frames into
    // `out` and returns how many.
    uint32_t Read(int16_t* out, uint32_t count) {
        uint64_t read = read_.load(std::memory_order_relaxed);
        const uint64_t flush = flush_.load(std::memory_order_acquire);
        if (flush > read) read = flush;
        const uint64_t write = write_.load(std::memory_order_acquire);
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, write - read));
        for (uint32_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, &frames_[(read + i) & mask_], 4);
        read_.store(read + n, std::memory_order_release);
        return n;
    }

private:
    std::vector<uint32_t> frames_;
    uint64_t mask_ = 0;
    std::atomic<uint64_t> write_{0};
    std::atomic<uint64_t> read_{0};
    std::atomic<uint64_t> flush_{0};
};

}  // namespace arcsnd
