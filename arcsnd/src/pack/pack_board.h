// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/music_format.h"

// What a pack's DAT entry says about the hardware its music comes from. The
// engine needs it before any zip is opened, so the DAT tool writes it into
// each <game> as <system> and <hardware> (ROM managers ignore them).
namespace arcsnd {

inline constexpr const char* kDatSystemElement = "system";
inline constexpr const char* kDatHardwareElement = "hardware";

struct PackMusicFile {
    std::string name;
    std::span<const uint8_t> bytes;  // as stored (a .vgz may stay gzipped)
};

struct PackBoardText {
    std::string system;                 // "Sega Mega Drive": a VGM's GD3 system, else by format
    std::string hardware;               // every chip of the files, each once: "YM2612, SN76489"
    std::optional<MusicFormat> format;  // of the first music file
};

PackBoardText DescribePackBoard(std::span<const PackMusicFile> files);

}  // namespace arcsnd
