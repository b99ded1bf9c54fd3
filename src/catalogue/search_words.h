// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "model/rom_list.h"
#include "platform/language.h"

// The browser's search: a game matches when every typed word occurs in its
// title, set name or maker, ignoring letter case, accents and the width of
// full-width and half-width forms.

// `text` folded for comparing: compatibility-decomposed (full-width "Ａ" is
// "A", half-width kana are full-width), combining accents dropped, case
// folded. The kana voicing marks stay, since they tell different syllables
// apart ("ガ" is not "カ").
QString FoldForSearch(const QString& text);

// The folded words of what the user typed, split at white space; none for a
// blank text.
std::vector<QString> SearchWordsOf(const QString& typed);

// Every game's title, set name and maker, folded once, so that a keystroke
// only compares.
class GameSearchIndex {
public:
    GameSearchIndex() = default;
    GameSearchIndex(const GameCatalogue& catalogue, Language language);

    size_t GameCount() const { return texts_.size(); }

    // Whether every word occurs in the game's texts; any game matches no
    // words. A game outside the index matches only no words.
    bool Matches(int32_t game, const std::vector<QString>& words) const;

private:
    std::vector<QString> texts_;  // per game: title, set name and maker, folded, one per line
};

// What the search field asks for: its folded words and the index to match them in.
struct GameSearch {
    const GameSearchIndex* index = nullptr;
    std::vector<QString> words;
};
