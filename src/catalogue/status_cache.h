// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/rom_list.h"

// The ROM status cache "romstatus.ini" in the program's folder: three header
// lines, then "<Zip>:=<Status>" per game in catalogue order, CR LF line ends.
inline constexpr char kStatusCacheFileName[] = "romstatus.ini";

struct StatusCacheRead {
    bool read = false;  // the file existed and was opened; statuses came from it
    // Why an existing file could not be opened (read is false), or why reading
    // it stopped early (read is true; the lines before the error were applied).
    std::string error;
};

// Reads the cache from `app_dir` into the catalogue's Status fields and
// recounts AvailableCount. With no file, or one that cannot be opened, nothing
// changes. Otherwise every game starts Missing and each line "name:=value"
// sets the first game whose Zip is exactly name; a value that is not 0, 1 or 2
// reads as 0. Lines beginning with "//", blank lines, lines without ":=" and
// lines naming no game are skipped, each on its own, so one bad line costs no
// other. LF and CR LF both end a line. HasList is left to the caller.
StatusCacheRead ReadStatusCache(GameCatalogue& catalogue, const std::string& app_dir);

// Writes the whole cache from the catalogue to `app_dir`, through a temporary
// file renamed over the old one: on failure the old file stays whole and the
// reason is returned; success returns an empty text. A set name holding a line
// break cannot be stored and is left out (it would read back as another line),
// and so is every game after the first of a set name (its line would be read
// into the first game).
std::string WriteStatusCache(const GameCatalogue& catalogue, const std::string& app_dir);
