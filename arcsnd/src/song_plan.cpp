// SPDX-License-Identifier: GPL-3.0-or-later
#include "song_plan.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "rng.h"

namespace arcsnd {

namespace {

// The whole text must be a number: "12a", "" and values beyond int32 fail.
bool ParseInt(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Calls `piece` for every comma-separated piece of `text`.
template <typename F>
void ForEachPiece(std::string_view text, F piece) {
    // Empty text gives no pieces; "1,,2" passes an empty middle piece, which every caller rejects,
    // and a trailing comma adds nothing.
    while (!text.empty()) {
        size_t comma = text.find(',');
        piece(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

constexpr int32_t kMaxSong = 65535;

// "1:2,5:4" -> {1: 2, 5: 4}, bars limited to 1..16.
std::map<int32_t, int32_t> ParseBars(std::string_view text) {
    std::map<int32_t, int32_t> bars_of;
    ForEachPiece(text, [&](std::string_view piece) {
        size_t colon = piece.find(':');
        int32_t number = 0;
        int32_t bars = 0;
        if (colon == std::string_view::npos || !ParseInt(piece.substr(0, colon), number) ||
            !ParseInt(piece.substr(colon + 1), bars)) {
            return;
        }
        // A number given twice keeps its last entry; bars of 0 become 1, and 40 become 16.
        bars_of[number] = std::clamp(bars, 1, 16);
    });
    return bars_of;
}

// Calls `range(first, last)` for every well-formed piece of `ranges`.
template <typename F>
void ForEachSongRange(std::string_view ranges, F range) {
    ForEachPiece(ranges, [&](std::string_view piece) {
        size_t dash = piece.find('-');
        int32_t first = 0;
        int32_t last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseInt(piece, first)) return;
            last = first;
        } else if (!ParseInt(piece.substr(0, dash), first) ||
                   !ParseInt(piece.substr(dash + 1), last)) {
            return;
        }
        // A reversed or out-of-bounds range is dropped whole, not clipped; "-5" has an empty first
        // part and fails to parse.
        if (first < 0 || last > kMaxSong || first > last) return;
        range(first, last);
    });
}

}  // namespace

SongNumberSpan CountSongNumbers(std::string_view ranges) {
    std::vector<std::pair<int32_t, int32_t>> pieces;
    ForEachSongRange(ranges,
                     [&](int32_t first, int32_t last) { pieces.emplace_back(first, last); });
    // Sorting by first number lets one pass merge overlapping ranges.
    std::sort(pieces.begin(), pieces.end());
    SongNumberSpan span;
    int32_t counted_to = -1;  // every number up to this one is counted
    for (const auto& [first, last] : pieces) {
        if (last <= counted_to) continue;
        // Example: "1-7,5-9,12" counts 7 for 1-7, then 9-8+1 = 2 for 5-9, then 1 for 12: 10 in
        // all, highest 12.
        span.count += last - std::max(first, counted_to + 1) + 1;
        counted_to = last;
    }
    // With no valid range counted_to stays -1, so highest becomes 0.
    span.highest = std::max(counted_to, 0);
    return span;
}

std::vector<int32_t> ParseSongNumbers(std::string_view ranges) {
    std::vector<int32_t> numbers;
    ForEachSongRange(ranges, [&](int32_t first, int32_t last) {
        for (int32_t n = first; n <= last; ++n) numbers.push_back(n);
    });
    std::sort(numbers.begin(), numbers.end());
    // Overlapping ranges give a number twice; unique removes the repeat after sorting.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<SongPlan> PlanSongs(const GameSpec& spec) {
    const std::map<int32_t, int32_t> ending_bars = ParseBars(spec.endings);
    const std::map<int32_t, int32_t> loop_bars = ParseBars(spec.loop_bars);
    std::vector<int32_t> quiet = ParseSongNumbers(spec.quiet);

    std::vector<SongPlan> plans;
    // Seeding from the set name gives a set the same bar counts on every run.
    const uint64_t seed = HashText(spec.set_name);
    for (int32_t number : ParseSongNumbers(spec.songs)) {
        SongPlan plan;
        plan.number = number;
        auto ending = ending_bars.find(number);
        // A number listed both as an ending and in loop_bars ends, with the ending's bars.
        if (ending != ending_bars.end()) {
            plan.ends = true;
            plan.bars = ending->second;
        } else if (auto loop = loop_bars.find(number); loop != loop_bars.end()) {
            plan.bars = loop->second;
        } else {
            // The default song gets 8 bars; the others get 4 to 8 from the hash mod 5.
            plan.bars = number == spec.default_song
                            ? 8
                            : 4 + static_cast<int32_t>(MixHash(seed, number) % 5);
        }
        // binary_search relies on ParseSongNumbers returning numbers sorted.
        plan.quiet = std::binary_search(quiet.begin(), quiet.end(), number);
        plans.push_back(plan);
    }
    return plans;
}

}  // namespace arcsnd
