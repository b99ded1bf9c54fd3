// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"

// Finds and checks a game's ROM images in its zip files.
namespace arcsnd {

// Asked for a zip by its file name ("set.zip"); answers the path to open, or
// nullopt when the zip is not there.
using ZipFinder = std::function<std::optional<std::string>(const std::string& zip_name)>;

struct LoadedImages {
    std::vector<std::vector<uint8_t>> images;  // in catalogue order
    std::string error;                         // empty on success
};

// Asks `find` for the set's zip and, for a clone, then for the parent's; each
// image is looked up by CRC-32 (by name when the catalogue does not know its
// CRC) in the set's zip first, then in the parent's, read, and checked for
// size and CRC.
// Images `wanted` turns down are neither looked for nor read; they stay empty.
LoadedImages LoadGameImages(const Catalogue& catalogue, int32_t game, const ZipFinder& find,
                            const std::function<bool(const RomImage&)>& wanted = {});

}  // namespace arcsnd
