// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct RomFolderEdit {
    std::string text;  // the whole settings file after the edit
    bool changed = false;
    std::string error;  // set when the folder cannot be written into the list
};

// Adds `folder` to the ROM folders of a wicket.ini text. Only the value of the
// line the player takes (the last "ROM_PATH" line with ":=") changes; every
// other byte stays. A folder already in the list changes nothing. Without such
// a line, one is added after "[Pathes]" (or in a new [Pathes] section at the
// end) holding the player's default folder "roms" and `folder`. A folder with a
// ";" or a line break cannot be listed and gives an error.
RomFolderEdit AddRomFolder(std::string_view ini_text, std::string_view folder);
