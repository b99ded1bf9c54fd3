// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/level_ring.h"

#include "model/levels.h"

bool LevelRing::Push(int32_t left, int32_t right) {
    constexpr auto kRelaxed = std::memory_order_relaxed;
    // Read once and bounded, so a concurrent SetRingSize can never send the
    // write outside the arrays.
    int32_t size = ring_size_.load(kRelaxed);
    if (size < 1 || size > kSlots) size = kDefaultRingSize;
    int32_t pos = write_pos_.load(kRelaxed);
    if (pos < 0 || pos >= size) pos = 0;

    left_[pos].store(left, kRelaxed);
    right_[pos].store(right, kRelaxed);
    const int32_t next = pos + 1 == size ? 0 : pos + 1;
    const int32_t current_left = left_[next].load(kRelaxed);
    const int32_t current_right = right_[next].load(kRelaxed);
    LevelLeft.store(current_left, kRelaxed);
    LevelRight.store(current_right, kRelaxed);
    write_pos_.store(next, kRelaxed);
    return current_left == kFullScaleLevel || current_right == kFullScaleLevel;
}

void LevelRing::Clear() {
    for (int32_t i = 0; i < kSlots; ++i) {
        left_[i].store(0, std::memory_order_relaxed);
        right_[i].store(0, std::memory_order_relaxed);
    }
}

void LevelRing::SetRingSize(int32_t ring_size) {
    if (ring_size < 1) ring_size = 1;
    if (ring_size > kSlots) ring_size = kSlots;
    ring_size_.store(ring_size, std::memory_order_relaxed);
    write_pos_.store(0, std::memory_order_relaxed);
}
