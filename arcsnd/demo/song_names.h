// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ListLanguage {
    kEnglish,
    kJapanese,
    kChinese,
};

// What a song is for in its game; it decides the kind of title it gets.
enum class SongRole {
    kOpening,
    kStage,
    kBoss,
    kFinalBoss,
    kNameEntry,
    kEnding,
    kJingle,
};

// Invented song titles (UTF-8), one for each role in order, all different.
// The same seed gives the same titles, so a clone named after its parent's
// seed shares the parent's titles.
std::vector<std::string> NameSongs(ListLanguage language, std::string_view seed,
                                   const std::vector<SongRole>& roles);

// A stable 64-bit hash of a text and a number, for choices that must not
// change between runs.
uint64_t StableHash(std::string_view text, uint64_t salt);
