// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/gd3_tags.h"

#include "vgm/gd3_tags.h"

namespace arcsnd {

std::optional<Gd3Tags> ReadGd3Tags(std::span<const uint8_t> vgm, const VgmHeader& header,
                                   std::string* error) {
    if (header.gd3_offset == 0) return std::nullopt;
    // The VGM player's tag reader reads it; the fields keep the pack's names.
    std::string reason;
    std::optional<vgm::Gd3Tags> read =
        vgm::ParseGd3Tags(vgm.data(), vgm.size(), header.gd3_offset, reason);
    if (!read) {
        if (error) *error = reason;
        return std::nullopt;
    }
    return Gd3Tags{read->track_name,   read->track_name_japanese,
                   read->game_name,    read->game_name_japanese,
                   read->system_name,  read->system_name_japanese,
                   read->author,       read->author_japanese,
                   read->release_date, read->ripped_by,
                   read->notes};
}

}  // namespace arcsnd
