// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace arcsnd::chips::fm {

// Pitch ratios of the LFO's vibrato: for each of the 8 depth settings (PMS),
// the ratio in 16.16 fixed point for an LFO deflection of -128..127 (index
// deflection + 128), 127 reaching the setting's full depth in cents.
class VibratoRatios {
public:
    explicit VibratoRatios(const std::array<double, 8>& full_depth_cents);

    uint32_t Ratio(int depth_setting, int deflection) const {
        return ratios_[depth_setting][deflection + 128];
    }

private:
    std::array<std::array<uint32_t, 256>, 8> ratios_{};
};

}  // namespace arcsnd::chips::fm
