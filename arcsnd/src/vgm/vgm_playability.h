// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "vgm/vgm_file.h"

// Whether ArcSnd's own cores can play a VGM file, and which chips it lacks.
namespace arcsnd::vgm {

struct VgmPlayability {
    // Chip names in header order, each once ("YM2151", "OKIM6295").
    std::vector<std::string> playable_chips;
    std::vector<std::string> missing_chips;

    bool CanPlay() const { return missing_chips.empty() && !playable_chips.empty(); }
};

VgmPlayability CheckVgmPlayability(const VgmFile& file);

}  // namespace arcsnd::vgm
