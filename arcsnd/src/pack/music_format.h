// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The game-music file formats a pack may hold, known by their file names.
namespace arcsnd {

enum class MusicFormat {
    Vgm,
    Gym,
    Nsf,
    Nsfe,
    Spc,
    Gbs,
    Hes,
    Kss,
    Ay,
    Sap
};

// By extension, ignoring case; ".vgz" (gzipped VGM) is Vgm. nullopt for any
// other file (.txt, .m3u, .png ...).
std::optional<MusicFormat> MusicFormatFromFileName(std::string_view file_name);

// The short name shown for the format ("VGM", "NSF" ...).
std::string_view FormatNameOf(MusicFormat format);

// The system a file of this format comes from, for packs whose DAT and tags
// name none. The file's bytes refine it where the format says (a VGM without
// a YM2612 is a Master System log, a KSS with the SN76489 flag is Sega).
std::string_view SystemNameOf(MusicFormat format, std::span<const uint8_t> data = {});

// True for formats whose one file holds a numbered set of tracks (NSF, GBS,
// ...); false for one-song-a-file formats (VGM, GYM, SPC).
bool HoldsSeveralTracks(MusicFormat format);

}  // namespace arcsnd
