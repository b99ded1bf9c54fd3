// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The delay line of left and right levels between the audio-block event and
// the level meter: a level pair leaves the ring as the current levels
// RingSize - 1 pushes after it went in.
//
// One writer thread pushes (the thread the engine raises audio blocks on);
// the meter's frames read LevelLeft and LevelRight and may zero them; the UI
// thread clears the ring while the engine renders nothing. Every value is a
// single lock-free 32-bit atomic and nothing allocates, so a reader may see a
// pair from two different blocks but never a torn value.
class LevelRing {
public:
    static constexpr int32_t kSlots = 60;
    static constexpr int32_t kDefaultRingSize = 46;

    // Current levels, the values the meter follows.
    std::atomic<int32_t> LevelLeft{0};
    std::atomic<int32_t> LevelRight{0};

    // Stores the pair at WritePos, makes the oldest pair (the next slot) the
    // current levels and moves WritePos on. True when either current level is
    // full scale, i.e. a clipped block has just reached the meter.
    bool Push(int32_t left, int32_t right);

    // Zeroes every slot of both channels; WritePos and the current levels stay.
    void Clear();

    // Slots in use, clamped to 1..kSlots; restarts writing at slot 0.
    void SetRingSize(int32_t ring_size);
    int32_t RingSize() const { return ring_size_.load(std::memory_order_relaxed); }
    int32_t WritePos() const { return write_pos_.load(std::memory_order_relaxed); }

private:
    std::array<std::atomic<int32_t>, kSlots> left_{};
    std::array<std::atomic<int32_t>, kSlots> right_{};
    std::atomic<int32_t> ring_size_{kDefaultRingSize};
    std::atomic<int32_t> write_pos_{0};
};

static_assert(std::atomic<int32_t>::is_always_lock_free);
