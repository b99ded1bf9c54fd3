// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chips/sound_chip.h"

// Rendering and measuring helpers of the OPL family's tests.
namespace arcsnd::chips::opl_test {

inline std::vector<int32_t> RenderMono(SoundChip& chip, size_t frames) {
    std::vector<StereoSample> stereo(frames);
    chip.Render(stereo.data(), frames);
    std::vector<int32_t> mono(frames);
    for (size_t i = 0; i < frames; ++i) mono[i] = stereo[i].left;
    return mono;
}

// Frequency from the first and last rising zero crossings, interpolated
// between samples; 0 when there are fewer than two.
inline double MeasureFrequencyHz(const std::vector<int32_t>& samples, double rate_hz) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double fraction =
                static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            const double at = static_cast<double>(i - 1) + fraction;
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate_hz / (last - first);
}

inline int32_t PeakOf(const std::vector<int32_t>& samples, size_t begin, size_t end) {
    int32_t peak = 0;
    for (size_t i = begin; i < std::min(end, samples.size()); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

// Start of the first window of `window` samples whose peak satisfies `reached`.
template <typename Predicate>
inline size_t FirstWindowWhere(const std::vector<int32_t>& samples, size_t window,
                               Predicate reached) {
    for (size_t begin = 0; begin + window <= samples.size(); begin += window) {
        if (reached(PeakOf(samples, begin, begin + window))) return begin;
    }
    return samples.size();
}

inline double DbOf(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace arcsnd::chips::opl_test
