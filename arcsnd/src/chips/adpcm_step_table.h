// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The 4-bit ADPCM of OKI's voice chips (and the YM2610's ADPCM-A, which uses
// the same 49 step sizes): each nibble is a sign bit and three magnitude bits
// that add 1/8, 1/4, 1/2 and 1 of the current step, then move the step index.
namespace arcsnd::chips {

inline constexpr std::array<int16_t, 49> kAdpcmStepSizes = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// Step index moves for magnitudes 0-7.
using AdpcmIndexMoves = std::array<int8_t, 8>;
inline constexpr AdpcmIndexMoves kOkiIndexMoves = {-1, -1, -1, -1, 2, 4, 6, 8};
inline constexpr AdpcmIndexMoves kYm2610AdpcmAIndexMoves = {-1, -1, -1, -1, 2, 5, 7, 9};

// One voice's decoder state: a 12-bit signal and the step index.
struct AdpcmNibbleDecoder {
    int signal = 0;
    int step_index = 0;

    void Reset() {
        signal = 0;
        step_index = 0;
    }

    // Decodes one nibble and returns the new 12-bit signal (-2048..2047).
    // The sum is clamped at the 12-bit limits.
    int Decode(int nibble, const AdpcmIndexMoves& index_moves) {
        const int step = kAdpcmStepSizes[step_index];
        int difference = step >> 3;
        if (nibble & 1) {
            difference += step >> 2;
        }
        if (nibble & 2) {
            difference += step >> 1;
        }
        if (nibble & 4) {
            difference += step;
        }
        signal += (nibble & 8) ? -difference : difference;
        signal = std::clamp(signal, -2048, 2047);
        step_index = std::clamp(step_index + index_moves[nibble & 7], 0, 48);
        return signal;
    }
};

}  // namespace arcsnd::chips
