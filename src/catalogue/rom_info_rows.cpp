// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_info_rows.h"

#include <cstdio>

RomInfoTint TintOfStatus(std::string_view status_text) {
    if (status_text == "Not found") return RomInfoTint::NotFound;
    if (status_text.find("OK") != std::string_view::npos) return RomInfoTint::ListFont;
    return RomInfoTint::Failure;
}

std::array<std::string, 4> RomInfoCells(const RomFileInfo& file) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%.8X", static_cast<unsigned>(file.CRC));
    return {file.Name, std::to_string(file.Size), crc, file.StatusText};
}
