// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/pack_board.h"

#include <algorithm>

#include "pack/gd3_tags.h"
#include "pack/gzip_inflate.h"
#include "pack/hardware_text.h"
#include "pack/vgm_header.h"

namespace arcsnd {
namespace {

void AddChips(std::vector<std::string>& chips, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(", ", at);
        if (comma == std::string::npos) comma = text.size();
        std::string chip = text.substr(at, comma - at);
        if (!chip.empty() && std::find(chips.begin(), chips.end(), chip) == chips.end()) {
            chips.push_back(std::move(chip));
        }
        at = comma + 2;
    }
}

}  // namespace

PackBoardText DescribePackBoard(std::span<const PackMusicFile> files) {
    PackBoardText text;
    std::vector<std::string> chips;
    for (const PackMusicFile& file : files) {
        const std::optional<MusicFormat> format = MusicFormatFromFileName(file.name);
        if (!format) continue;
        const auto bytes = InflateIfGzip(file.bytes, nullptr);
        if (!bytes) continue;
        if (!text.format) {
            text.format = format;
            text.system = SystemNameOf(*format, *bytes);
        }
        if (*format == MusicFormat::Vgm && text.format == MusicFormat::Vgm) {
            const auto header = ReadVgmHeader(*bytes, nullptr);
            const auto tags = header ? ReadGd3Tags(*bytes, *header, nullptr) : std::nullopt;
            if (tags && !tags->system_en.empty() && chips.empty()) text.system = tags->system_en;
        }
        AddChips(chips, SoundHardwareText(*format, *bytes));
    }
    for (const std::string& chip : chips) {
        if (!text.hardware.empty()) text.hardware += ", ";
        text.hardware += chip;
    }
    return text;
}

}  // namespace arcsnd
