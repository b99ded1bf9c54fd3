// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chips/sound_chip.h"

namespace arcsnd::chips::testing {

// Calls Render once over a buffer of value-initialised frames; frames 0 gives an empty vector.
inline std::vector<StereoSample> RenderFrames(SoundChip& chip, size_t frames) {
    std::vector<StereoSample> out(frames);
    chip.Render(out.data(), frames);
    return out;
}

inline std::vector<int32_t> LeftChannel(const std::vector<StereoSample>& frames) {
    std::vector<int32_t> left;
    left.reserve(frames.size());
    for (const StereoSample& frame : frames) {
        left.push_back(frame.left);
    }
    return left;
}

// Returns 0 for an empty input.
inline int32_t PeakLevel(const std::vector<int32_t>& samples) {
    int32_t peak = 0;
    for (int32_t sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// Fundamental frequency from the first to the last rise through zero (zeros
// themselves are skipped), in Hz at `sample_rate`; 0 when under two rises.
inline double RisingEdgeFrequency(const std::vector<int32_t>& samples, double sample_rate) {
    int last_sign = 0;
    long first_rise = -1;
    long last_rise = -1;
    long rises = 0;
    for (size_t index = 0; index < samples.size(); ++index) {
        // Gives -1, 0 or 1. Zero samples are skipped, so -5, 0, 7 counts one rise, at the 7.
        // last_sign starts at 0, so the first sample can never count as a rise.
        const int sign = (samples[index] > 0) - (samples[index] < 0);
        if (sign == 0) {
            continue;
        }
        if (last_sign < 0 && sign > 0) {
            if (first_rise < 0) {
                first_rise = static_cast<long>(index);
            }
            last_rise = static_cast<long>(index);
            ++rises;
        }
        last_sign = sign;
    }
    if (rises < 2) {
        return 0.0;
    }
    // Example: 3 rises, with the first at index 10 and the last at 110, give 2 * rate / 100.
    return (rises - 1) * sample_rate / static_cast<double>(last_rise - first_rise);
}

}  // namespace arcsnd::chips::testing
