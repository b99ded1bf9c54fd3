// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_sort.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

#include <QCollator>

#include "platform/text_codec.h"

namespace {

constexpr int32_t kTextKeyCount = 5;
constexpr int32_t kListColumn = 5;

unsigned char FoldByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// The column an entry names, or -1.
int32_t EntryColumn(int32_t entry) {
    const int32_t magnitude = std::abs(entry);
    return magnitude >= 1 && magnitude <= 6 ? magnitude - 1 : -1;
}

const std::string& TextKey(const GameRecord& game, int32_t column) {
    switch (column) {
        case 1:
            return game.Year;
        case 2:
            return game.Zip;
        case 3:
            return game.Maker;
        default:
            return game.System;
    }
}

// Every game's dense rank under `less` over game indexes: games that neither
// precedes share one rank.
template <typename Less>
std::vector<uint32_t> RankGames(size_t game_count, Less less) {
    std::vector<uint32_t> order(game_count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), less);
    std::vector<uint32_t> rank(game_count);
    uint32_t current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && less(order[i - 1], order[i])) ++current;
        rank[order[i]] = current;
    }
    return rank;
}

struct PackedGame {
    std::array<uint64_t, 3> key;
    int32_t game;
};

}  // namespace

int CompareFoldedBytes(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldByte(a[i]);
        const unsigned char y = FoldByte(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareGames(const GameRecord& a, const GameRecord& b, const SortHistory& history,
                 Language language, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    for (const int8_t entry : history) {
        const int32_t column = EntryColumn(entry);
        int result = 0;
        if (column == 0) {
            result = collator.compare(DecodeText(a.SortDesc, language),
                                      DecodeText(b.SortDesc, language));
        } else if (column == kListColumn) {
            result = a.HasList == b.HasList ? 0 : (a.HasList ? -1 : 1);
        } else if (column > 0) {
            result = CompareFoldedBytes(TextKey(a, column), TextKey(b, column));
        }
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
        if (entry < 0) result = -result;
        if (result != 0) return result;
    }
    return 0;
}

RomSortKeys BuildRomSortKeys(const GameCatalogue& catalogue, Language language,
                             const QLocale& locale) {
    RomSortKeys keys;
    const auto& games = catalogue.games;

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> title_keys;
    title_keys.reserve(games.size());
    for (const GameRecord& game : games) {
        title_keys.push_back(collator.sortKey(DecodeText(game.SortDesc, language)));
    }
    keys.rank[0] = RankGames(games.size(), [&](uint32_t x, uint32_t y) {
        return title_keys[x].compare(title_keys[y]) < 0;
    });

    // Folded once, the texts compare as plain bytes (memcmp is unsigned).
    std::vector<std::string> folded(games.size());
    for (int32_t column = 1; column < kTextKeyCount; ++column) {
        for (size_t game = 0; game < games.size(); ++game) {
            folded[game] = TextKey(games[game], column);
            for (char& c : folded[game]) c = static_cast<char>(FoldByte(c));
        }
        keys.rank[static_cast<size_t>(column)] =
            RankGames(games.size(), [&](uint32_t x, uint32_t y) { return folded[x] < folded[y]; });
    }
    return keys;
}

void SortGames(std::vector<int32_t>& games, const GameCatalogue& catalogue, const RomSortKeys& keys,
               const SortHistory& history) {
    if (keys.GameCount() != catalogue.games.size()) {
        // Keys of another catalogue would index out of range: keep catalogue order.
        std::sort(games.begin(), games.end());
        return;
    }
    // Each entry becomes a 32-bit value whose ascending order is the entry's
    // order; six of them packed into three words compare as one tuple.
    std::vector<PackedGame> packed(games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        const auto game = static_cast<size_t>(games[i]);
        std::array<uint32_t, 6> values{};
        for (size_t k = 0; k < history.size(); ++k) {
            const int32_t column = EntryColumn(history[k]);
            if (column < 0) continue;
            uint32_t value = column == kListColumn ? (catalogue.games[game].HasList ? 0u : 1u)
                                                   : keys.rank[static_cast<size_t>(column)][game];
            if (history[k] < 0) value = std::numeric_limits<uint32_t>::max() - value;
            values[k] = value;
        }
        packed[i].key = {(uint64_t{values[0]} << 32) | values[1],
                         (uint64_t{values[2]} << 32) | values[3],
                         (uint64_t{values[4]} << 32) | values[5]};
        packed[i].game = games[i];
    }
    std::sort(packed.begin(), packed.end(), [](const PackedGame& a, const PackedGame& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.game < b.game;
    });
    for (size_t i = 0; i < games.size(); ++i) games[i] = packed[i].game;
}

SortArrow ArrowFromHistory(const SortHistory& history) {
    return SortArrow{EntryColumn(history[0]), history[0] > 0};
}

void ClickColumn(int32_t column, SortArrow& arrow, SortHistory& history) {
    arrow.ascending = column == arrow.column ? !arrow.ascending : true;
    arrow.column = column;

    const int32_t named = column + 1;
    if (std::abs(int32_t{history[0]}) == named) {
        history[0] = static_cast<int8_t>(-history[0]);
        return;
    }
    for (size_t k = 1; k < history.size(); ++k) {
        if (std::abs(int32_t{history[k]}) != named) continue;
        std::move_backward(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(k),
                           history.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        history[0] = static_cast<int8_t>(named);
        return;
    }
}
