// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QLocale>

#include "model/rom_list.h"
#include "model/settings.h"

struct GameSearch;

// The text a filter box holds when it filters nothing.
inline constexpr const char* kNoFilter = "--";

// The browser's three filters, as QUERY1, QUERY2 and ROM_CONDITION hold them.
struct RomListFilter {
    std::string manufacturer = kNoFilter;  // QUERY1
    std::string system = kNoFilter;        // QUERY2
    int32_t rom_condition = 0;             // 0 all, 1 available only, 2 bad or missing only
};

RomListFilter FilterFromSettings(const Settings& settings);

// Whether a game is listed: each query is "--" or occurs in the game's text
// (byte-wise, case-sensitive; an empty query occurs nowhere), and the status
// fits the condition. A condition other than 0, 1 or 2 keeps no game.
bool PassesRomFilter(const GameRecord& game, const RomListFilter& filter);

// The indexes of the games that pass, in catalogue order. With search words,
// a game must also match them in the search's index (built for this
// catalogue); search words without an index keep no game.
std::vector<int32_t> FilterGames(const GameCatalogue& catalogue, const RomListFilter& filter);
std::vector<int32_t> FilterGames(const GameCatalogue& catalogue, const RomListFilter& filter,
                                 const GameSearch& search);

// The manufacturer box's items after "--": every Maker once, compared without
// letter case (the first form met in catalogue order stays), sorted without
// letter case by `locale`'s collation. Texts stay the catalogue's bytes;
// `language` decodes them for comparing.
std::vector<std::string> ManufacturerItems(const GameCatalogue& catalogue, Language language,
                                           const QLocale& locale = QLocale());

// The system box's 81 fixed items, in their order ("--" first).
const std::vector<std::string>& SystemItems();
