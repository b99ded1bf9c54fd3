// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/vgm_playability.h"

#include <algorithm>

#include "vgm/chip_factory.h"

namespace arcsnd::vgm {

namespace {

void AddOnce(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

}  // namespace

VgmPlayability CheckVgmPlayability(const VgmFile& file) {
    VgmPlayability result;
    for (const VgmChip& chip : file.chips) {
        std::string name = ChipVariantName(chip.kind, chip.flags);
        AddOnce(
            HasSoundChipCore(chip.kind, chip.flags) ? result.playable_chips : result.missing_chips,
            std::move(name));
    }
    return result;
}

}  // namespace arcsnd::vgm
