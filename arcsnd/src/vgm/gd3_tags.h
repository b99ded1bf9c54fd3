// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The GD3 tag block at the end of a VGM file: eleven UTF-16LE strings.
namespace arcsnd::vgm {

struct Gd3Tags {
    std::string track_name;
    std::string track_name_japanese;
    std::string game_name;
    std::string game_name_japanese;
    std::string system_name;
    std::string system_name_japanese;
    std::string author;
    std::string author_japanese;
    std::string release_date;
    std::string ripped_by;
    std::string notes;
};

// Reads the tag block at `offset` of `data`. An error names what is wrong;
// missing trailing strings are left empty.
std::optional<Gd3Tags> ParseGd3Tags(const uint8_t* data, size_t size, size_t offset,
                                    std::string& error);

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(const uint8_t* data, size_t unit_count);

}  // namespace arcsnd::vgm
