// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/rom_list.h"

class EngineApi;

// Game numbers travel in the low 16 bits of ROM image arguments, so no more
// games than this can be addressed.
inline constexpr int32_t kMaxGames = 65536;

// One record per game the engine reports, in the engine's order, with the
// fixed corrections of known engine data applied. A negative game count gives
// an empty catalogue; a count above kMaxGames is cut to kMaxGames.
GameCatalogue BuildCatalogue(EngineApi& engine);

// The index of the first game whose set name (Zip) is exactly `set_name`, or -1.
int32_t FindSet(const GameCatalogue& catalogue, std::string_view set_name);

// Applies the title table app_dir + list_folder + "titles.txt" to Desc and
// SortDesc. A missing table changes nothing. Returns an empty text on
// success, otherwise the system's message for the read error; the lines read
// before the error are applied.
std::string ApplyTitleTable(GameCatalogue& catalogue, const std::string& app_dir,
                            const std::string& list_folder);

// HasList says whether app_dir + list_folder + Zip + ".lst" is a regular file (or a
// link to one). A Zip that holds '/' or a NUL byte never has a list. The
// whole-catalogue form lists the folder once instead of probing every game.
void RefreshListFlags(GameCatalogue& catalogue, const std::string& app_dir,
                      const std::string& list_folder);
void RefreshListFlag(GameRecord& game, const std::string& app_dir, const std::string& list_folder);

// The same over several folders: a game has a list when any of them holds one.
void RefreshListFlags(GameCatalogue& catalogue, const std::vector<std::string>& folders,
                      const std::string& list_folder);
void RefreshListFlag(GameRecord& game, const std::vector<std::string>& folders,
                     const std::string& list_folder);
