// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pack_model.h"
#include "pack_zip.h"

#include <string>
#include <vector>

// The songs and the game's tags of one pack, read from its music files through
// libgme in the engine's song order. Files that cannot be played add a note
// with the reason and no songs.
struct PackMusic {
    std::vector<PackSong> songs;
    std::string description;  // empty when no file names the game
    std::string description_japanese;
    std::string year;
    std::string maker;
    std::string system;    // "Sega Mega Drive"
    std::string hardware;  // "YM2612, SN76489"
};

PackMusic ReadPackMusic(const PackZip& zip, const std::string& zip_label,
                        std::vector<SkipNote>& notes);
