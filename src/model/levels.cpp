// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/levels.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

int32_t LevelFromPeak(int32_t peak) {
    constexpr int32_t kFullScalePeak = 32767;
    if (peak <= 0) return 0;
    if (peak > kFullScalePeak) peak = kFullScalePeak;
    const double scaled = static_cast<double>(peak) / kFullScalePeak * 39.0 + 1.0;
    return static_cast<int32_t>(kFullScaleLevel * (std::log(scaled) / std::log(40.0)));
}

void BlockPeaks(const int16_t* frames, int32_t frame_count, int32_t& left_peak,
                int32_t& right_peak) {
    int32_t left = 0;
    int32_t right = 0;
    const size_t count =
        frames != nullptr && frame_count > 0 ? static_cast<size_t>(frame_count) : 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t l = std::abs(static_cast<int32_t>(frames[2 * i]));
        const int32_t r = std::abs(static_cast<int32_t>(frames[2 * i + 1]));
        if (l > left) left = l;
        if (r > right) right = r;
    }
    left_peak = left > 32767 ? 32767 : left;
    right_peak = right > 32767 ? 32767 : right;
}
