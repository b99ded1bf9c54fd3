// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Level steps of the meter: 0 is silence, kFullScaleLevel only a full-scale peak.
inline constexpr int32_t kFullScaleLevel = 48;

// 48 × log40(peak / 32767 × 39 + 1), truncated toward zero. Peaks outside
// 0..32767 are taken as the nearer end.
int32_t LevelFromPeak(int32_t peak);

// Largest absolute left and right sample of `frame_count` interleaved stereo
// frames (left, right), -32768 counting as 32767. No frames give 0.
void BlockPeaks(const int16_t* frames, int32_t frame_count, int32_t& left_peak,
                int32_t& right_peak);
