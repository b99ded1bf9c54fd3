// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chips/sound_chip.h"

// Rendering and measuring helpers for the FM cores' tests.
namespace arcsnd::chips::fm_test {

inline std::vector<StereoSample> RenderFrames(SoundChip& chip, size_t frames) {
    std::vector<StereoSample> out(frames);
    chip.Render(out.data(), frames);
    return out;
}

// Frequency of the left channel from its rising zero crossings, interpolated
// between samples.
inline double MeasureFrequencyHz(const std::vector<StereoSample>& samples, double rate_hz) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1].left;
        const double b = samples[i].left;
        if (a < 0 && b >= 0) {
            const double at = (i - 1) + (-a) / (b - a);
            if (first < 0) {
                first = at;
            } else {
                ++crossings;
            }
            last = at;
        }
    }
    if (crossings == 0) return 0;
    return crossings * rate_hz / (last - first);
}

inline int32_t PeakLeft(const std::vector<StereoSample>& samples) {
    int32_t peak = 0;
    for (const StereoSample& s : samples) peak = std::max(peak, std::abs(s.left));
    return peak;
}

// Envelope ticks a rate (0..63) needs to cover `steps` attenuation steps of a
// decay, per the rate table: below 48 a rate updates every 2^(11 - rate/4)
// ticks and adds 4/8, 5/8, 6/8 or 7/8 of a step on average; from 48 on it
// updates every tick, 1, 1.25, 1.5 or 1.75 steps doubled every four rates.
inline double DecayTicks(int rate, int steps) {
    const double fraction = (4 + rate % 4) / 4.0;
    if (rate < 48) return steps / (fraction / 2.0) * std::exp2(11 - rate / 4);
    return steps / (fraction * std::exp2((rate - 48) / 4));
}

// The attack closes 1/16 of the remaining attenuation an update: 73 updates
// of one step from silence to full level, spaced as the decay's.
inline double AttackTicks(int rate) { return DecayTicks(rate, 73); }

}  // namespace arcsnd::chips::fm_test
