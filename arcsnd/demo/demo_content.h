// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What the demo tool knows of one demo game, for the files beside the ROMs.
struct DemoGame {
    std::string set_name;  // zip name without ".zip"
    std::string title;
    std::string parent;  // empty when the set has none
    int32_t board = 0;   // 0 PSG-style, 1 FM-style, 2 sample board
    int32_t default_song = 0;
    int32_t highest_song = 0;
    std::vector<int32_t> songs;            // song numbers that exist, ascending
    std::vector<int32_t> song_lengths_ms;  // per entry of `songs`; 0 loops forever
};

// Writes the track lists and title tables (lists/en, lists/jp, lists/cn) and
// the themes (theme/...) of the demo library under `app_dir`. Returns an error
// message, empty on success.
std::string WriteDemoContent(const std::filesystem::path& app_dir,
                             const std::vector<DemoGame>& games);
