// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The 4-bit ADPCM decoders as their data sheets describe them, typed out
// again here so that the cores are measured against the documents rather
// than against themselves.
namespace arcsnd::chips::testing {

// MSM6295 data sheet step sizes (also the YM2610's ADPCM-A table).
inline constexpr std::array<int, 49> kDocumentedStepSizes = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// Decodes a byte stream, high nibble first, to 12-bit signals.
inline std::vector<int> DecodeDocumentedAdpcm(const std::vector<uint8_t>& bytes,
                                              const std::array<int, 8>& index_moves) {
    std::vector<int> signals;
    int signal = 0;
    int index = 0;
    for (uint8_t byte : bytes) {
        for (int nibble : {byte >> 4, byte & 0x0F}) {
            const int step = kDocumentedStepSizes[index];
            const int b3 = (nibble >> 3) & 1;
            const int b2 = (nibble >> 2) & 1;
            const int b1 = (nibble >> 1) & 1;
            const int b0 = nibble & 1;
            const int difference = b2 * step + b1 * (step / 2) + b0 * (step / 4) + step / 8;
            signal = std::clamp(b3 ? signal - difference : signal + difference, -2048, 2047);
            index = std::clamp(index + index_moves[nibble & 7], 0, 48);
            signals.push_back(signal);
        }
    }
    return signals;
}

inline std::vector<uint8_t> PseudoRandomBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

}  // namespace arcsnd::chips::testing
