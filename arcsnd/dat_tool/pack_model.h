// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the tool learns about one pack (one zip of a game's music), the input of
// every file it writes. Texts are UTF-8.
struct PackFile {
    std::string name;  // inside the zip, with any folders
    uint64_t size = 0;
    uint32_t crc = 0;
};

struct PackSong {
    std::string title;
    std::string title_japanese;  // empty when the tags have none
    int32_t play_time_ms = 0;    // 0: unknown (the player's default time applies)
};

struct Pack {
    std::string set_name;  // the zip's base name
    std::string description;
    std::string description_japanese;
    std::string year;
    std::string maker;
    std::string system;    // of the music: "Sega Mega Drive"
    std::string hardware;  // its sound chips: "YM2612, SN76489"
    std::vector<PackFile> files;
    std::vector<PackSong> songs;  // in the engine's song order, song 1 first
};

// One line of the summary: a pack or a file left out, or kept back, and why.
struct SkipNote {
    std::string where;  // a path, or "pack.zip: file.ext"
    std::string reason;
};
