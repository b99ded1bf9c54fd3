// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QLocale>

#include "model/rom_list.h"
#include "model/settings.h"

// SORT_HISTORY: entry 0 is the primary key. An entry ±(column + 1) sorts by
// that column, ascending when positive; any other value adds no ordering.
using SortHistory = std::array<int8_t, 6>;

// Byte order with the ASCII letters a..z taken as A..Z; a prefix sorts first.
// The key of the Year, ROM, Manufacturer and System columns.
int CompareFoldedBytes(std::string_view a, std::string_view b);

// The order of two games under `history`: negative when a sorts first, 0 when
// every entry finds them equal. Titles compare by SortDesc under `locale`'s
// collation, case-sensitive, decoded by `language`; HasList ascending puts a
// game with a track list first. This is the definition the fast sort below
// agrees with.
int CompareGames(const GameRecord& a, const GameRecord& b, const SortHistory& history,
                 Language language, const QLocale& locale = QLocale());

// Every game's rank under each text column's key (equal keys, equal ranks),
// computed once per catalogue so that a re-sort compares integers and never
// collates a text again. The texts must not change after the build; HasList
// and Status may, they are read from the catalogue when sorting.
struct RomSortKeys {
    // rank[column][game] for Title, Year, ROM, Manufacturer and System.
    std::array<std::vector<uint32_t>, 5> rank;
    size_t GameCount() const { return rank[0].size(); }
};

RomSortKeys BuildRomSortKeys(const GameCatalogue& catalogue, Language language,
                             const QLocale& locale = QLocale());

// Orders `games` (catalogue indexes) by `history`. Games that compare equal keep
// catalogue order. `keys` must have been built from `catalogue`.
void SortGames(std::vector<int32_t>& games, const GameCatalogue& catalogue, const RomSortKeys& keys,
               const SortHistory& history);

// The column whose header shows the arrow, and the arrow's direction.
struct SortArrow {
    int32_t column = -1;  // -1: no arrow
    bool ascending = true;
};

// The arrow the history's primary entry asks for; an entry outside ±1..±6
// gives none.
SortArrow ArrowFromHistory(const SortHistory& history);

// A click on the header of `column` (its index, wherever it is shown): the
// clicked column's direction flips when it already has the arrow, else it sorts
// ascending; the arrow moves to it. In the history, a primary entry naming the
// column is negated; otherwise the first entry naming it moves to the front,
// ascending, pushing the entries before it one place back. When no entry names
// the column the history stays as it is.
void ClickColumn(int32_t column, SortArrow& arrow, SortHistory& history);
