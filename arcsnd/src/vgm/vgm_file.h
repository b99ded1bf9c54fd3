// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vgm/gd3_tags.h"
#include "vgm/vgm_chips.h"

// A VGM file read into memory (already inflated if it was .vgz), its header
// checked and decoded. Every offset kept here lies inside `bytes`.
namespace arcsnd::vgm {

inline constexpr int32_t kVgmSampleRate = 44100;

// One chip the header asks for: a clock field, and its second instance when
// the dual-chip bit is set.
struct VgmChip {
    ChipKind kind = ChipKind::kSn76489;
    uint32_t clock_hz = 0;
    ChipFlags flags;
    // The extra header's relative volume for this chip, 1 when it has none.
    float volume_scale = 1.0f;
};

struct VgmFile {
    std::vector<uint8_t> bytes;
    uint32_t version = 0;  // BCD: 0x171 is 1.71
    // The command stream: [data_offset, data_end) of `bytes`.
    uint32_t data_offset = 0;
    uint32_t data_end = 0;
    // Where playback goes on after the end command, or 0 for a song that ends.
    uint32_t loop_offset = 0;
    uint32_t total_samples = 0;
    uint32_t loop_samples = 0;
    uint32_t frame_rate_hz = 0;  // 50 or 60 for console rips, 0 unknown
    // Header volume: -64..192, the output gain is 2^(modifier/32).
    int32_t volume_modifier = 0;
    // How a player that stops after N loops plays them: N - loop_base times,
    // scaled by loop_modifier/16. Kept for callers; this player loops forever.
    int32_t loop_base = 0;
    int32_t loop_modifier = 16;
    std::vector<VgmChip> chips;
    std::optional<Gd3Tags> tags;
    // Things read past without failing (bad tags, a loop outside the data).
    std::vector<std::string> warnings;

    bool Loops() const { return loop_offset != 0; }
    float VolumeGain() const;
};

// Reads `bytes` as a VGM file. On failure returns nothing and says why in
// `error`; never reads outside `bytes`.
std::optional<VgmFile> ParseVgmFile(std::vector<uint8_t> bytes, std::string& error);

}  // namespace arcsnd::vgm
