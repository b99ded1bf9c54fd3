// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pack_model.h"

#include <string>
#include <string_view>

enum class ListLanguage {
    English,
    Japanese,  // Japanese titles where the tags have them, English otherwise
};

// A track list in the player's format (version 1, CR LF lines, UTF-8, which the
// player shows as UTF-8 in every language): song n of the pack is "#n", with
// its title and, when known, its play time. The first line is the tool's
// marker, carrying a checksum of everything after it.
std::string FormatTrackList(const Pack& pack, ListLanguage language);

// True when `existing` is a list this tool wrote and nobody has changed since:
// its marker line is there and the checksum still matches.
bool IsUnchangedToolList(std::string_view existing);

// "m:ss.hh" as the list format reads it; empty when the time is below the
// format's shortest (0.3 s).
std::string ListPlayTimeText(int32_t play_time_ms);
