// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "catalogue/rom_audit.h"

// How a row of the ROM information window is coloured, from its status text.
enum class RomInfoTint {
    ListFont,  // the text holds "OK"
    NotFound,  // exactly "Not found": grey
    Failure,   // anything else ("Wrong CRC: ..."): red
};

RomInfoTint TintOfStatus(std::string_view status_text);

// The columns of one ROM file's row, in order: name, expected size in
// decimal, expected CRC-32 as eight upper-case hexadecimal digits, status text.
std::array<std::string, 4> RomInfoCells(const RomFileInfo& file);
