// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ROM status of a set.
enum class RomStatus : int32_t {
    Missing = 0,
    OK = 1,
    Problem = 2,
};

// One game (ROM set) of the catalogue. Texts are bytes as the engine or the
// title table gave them.
struct GameRecord {
    std::string Zip;
    std::string Parent;
    std::string Year;
    std::string Desc;
    std::string Maker;
    std::string System;
    std::string Hardware;
    bool HasList = false;
    RomStatus Status = RomStatus::Missing;
    std::string SortDesc;
    int32_t Index = 0;
};

// All games in the engine's order: GameCatalogue[i].Index == i.
struct GameCatalogue {
    std::vector<GameRecord> games;
    int32_t AvailableCount = 0;
    int32_t GameCount() const { return static_cast<int32_t>(games.size()); }
};
