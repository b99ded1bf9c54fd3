// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace arcsnd::chips {

// Places a VGM data block into a chip's sample memory. The memory grows to
// the block's stated total size (or to hold the block), never beyond
// `max_size`: a block reaching past it keeps only its part below.
inline void CopyIntoRom(std::vector<uint8_t>& rom, uint32_t total_size, uint32_t start,
                        const uint8_t* data, size_t size, size_t max_size) {
    if (data == nullptr || start >= max_size) {
        return;
    }
    size = std::min(size, max_size - start);
    const size_t needed = std::min(std::max<size_t>(total_size, start + size), max_size);
    if (rom.size() < needed) {
        rom.resize(needed, 0);
    }
    std::memcpy(rom.data() + start, data, size);
}

}  // namespace arcsnd::chips
