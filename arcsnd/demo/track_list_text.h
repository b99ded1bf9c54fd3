// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo_content.h"
#include "song_names.h"

// The ways a demo track list is written. Between them they use every part of
// the list format, so that each is seen in the demo library.
enum class ListStyle {
    kClassic,        // no version line; "#01" numbers, m:ss times, headings, a hidden song
    kAttributes,     // version 2: <time="m:ss.hh" ...>; a fixed volume; entities
    kHexNumbers,     // "$1F" numbers; hexadecimal directive values; plain seconds
    kQuickAdvance,   // version 1 said aloud; play times of a few seconds
    kTwoSections,    // two main sections; hidden comment lines
    kFixedVolume,    // fixed volume; upper-case entities; "$" numbers for jingles
    kSparse,         // no directives; only some songs; few play times
    kAttributesHex,  // version 2 with "$" numbers; blanks before directive values
};
inline constexpr int kListStyleCount = 8;

// The lines (UTF-8, without line ends) of the track list of `game` in `style`,
// its titles in `language`. `game_title` heads the list. Empty when the game
// has no songs.
std::vector<std::string> TrackListLines(const DemoGame& game, ListStyle style,
                                        ListLanguage language, std::string_view game_title);
