// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue.h"

namespace arcsnd {

// What the composer is asked to write for one song number.
struct SongPlan {
    int32_t number = 0;
    int32_t bars = 4;
    bool ends = false;  // false: the song loops forever
    bool quiet = false;
};

// "1-7,9,12-20" -> 1..7, 9, 12..20, ascending and without repeats. Malformed
// pieces are skipped.
std::vector<int32_t> ParseSongNumbers(std::string_view ranges);

// How many numbers ParseSongNumbers gives for `ranges`, and the highest
// (0 when none), without listing them: the catalogue needs only these.
struct SongNumberSpan {
    int32_t count = 0;
    int32_t highest = 0;
};
SongNumberSpan CountSongNumbers(std::string_view ranges);

// The songs of a game with their length and whether they end.
std::vector<SongPlan> PlanSongs(const GameSpec& spec);

}  // namespace arcsnd
