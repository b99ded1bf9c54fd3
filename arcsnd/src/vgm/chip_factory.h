// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chips/sound_chip.h"
#include "vgm/vgm_chips.h"

// Which chips ArcSnd has a core for, and making them.
namespace arcsnd::vgm {

// The core for a chip at `clock_hz` with the header's settings, or null when
// ArcSnd has none.
std::unique_ptr<chips::SoundChip> MakeSoundChip(ChipKind kind, uint32_t clock_hz,
                                                const ChipFlags& flags);

// Whether MakeSoundChip makes a core for this chip, without making one.
bool HasSoundChipCore(ChipKind kind, const ChipFlags& flags);

// The chip's name as the header's flags make it ("YM2610B", "YM2149", "T6W28").
std::string ChipVariantName(ChipKind kind, const ChipFlags& flags);

// The loudness of each core in the mix, relative to one another.
float ChipMixGain(ChipKind kind);

}  // namespace arcsnd::vgm
