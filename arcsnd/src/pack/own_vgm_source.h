// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pack/song_source.h"

// A VGM of chips libgme lacks, played on ArcSnd's own chip cores.
namespace arcsnd {

// nullptr with `error` set when the bytes (already inflated) are no VGM the
// player can read.
std::unique_ptr<SongSource> OpenOwnVgmSource(std::span<const uint8_t> bytes,
                                             const VgmHeader& header, int32_t sample_rate,
                                             std::string* error);

}  // namespace arcsnd
