// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pack/music_format.h"

// The sound hardware a music file drives, read from the file itself.
namespace arcsnd {

// "YM2612, SN76489" from a VGM's clocks, "2A03, VRC6" from an NSF's
// expansion byte, "SPC700, S-DSP" ... A damaged header gives the format's
// base hardware.
std::string SoundHardwareText(MusicFormat format, std::span<const uint8_t> data);

}  // namespace arcsnd
