// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/fm_vibrato.h"

#include <cmath>

namespace arcsnd::chips::fm {

VibratoRatios::VibratoRatios(const std::array<double, 8>& full_depth_cents) {
    for (int setting = 0; setting < 8; ++setting) {
        for (int deflection = -128; deflection < 128; ++deflection) {
            const double cents = full_depth_cents[setting] * deflection / 127.0;
            ratios_[setting][deflection + 128] =
                static_cast<uint32_t>(std::lround(std::exp2(cents / 1200.0) * 65536.0));
        }
    }
}

}  // namespace arcsnd::chips::fm
