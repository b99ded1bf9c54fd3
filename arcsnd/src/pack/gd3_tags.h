// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pack/vgm_header.h"

// The GD3 tag at the end of a VGM: English and Japanese names, in UTF-8.
namespace arcsnd {

struct Gd3Tags {
    std::string title_en;
    std::string title_jp;
    std::string game_en;
    std::string game_jp;
    std::string system_en;
    std::string system_jp;
    std::string author_en;
    std::string author_jp;
    std::string date;
    std::string ripper;
    std::string notes;
};

// nullopt when the VGM has no tag; with `error` set when the tag is there but
// damaged. Fields the tag lacks stay empty; bad UTF-16 becomes U+FFFD; a tag
// cut short is read as far as it goes. Read by the VGM player's tag reader.
std::optional<Gd3Tags> ReadGd3Tags(std::span<const uint8_t> vgm, const VgmHeader& header,
                                   std::string* error);

}  // namespace arcsnd
