// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/rom_list.h"

// Appends a game to `catalogue` with the next Index; SortDesc follows Desc.
inline GameRecord& AddGame(GameCatalogue& catalogue, std::string zip, std::string desc,
                           std::string year, std::string maker, std::string system,
                           RomStatus status = RomStatus::OK, bool has_list = false) {
    GameRecord game;
    game.Zip = std::move(zip);
    game.Desc = std::move(desc);
    game.SortDesc = game.Desc;
    game.Year = std::move(year);
    game.Maker = std::move(maker);
    game.System = std::move(system);
    game.Status = status;
    game.HasList = has_list;
    game.Index = catalogue.GameCount();
    catalogue.games.push_back(std::move(game));
    if (status == RomStatus::OK) ++catalogue.AvailableCount;
    return catalogue.games.back();
}
