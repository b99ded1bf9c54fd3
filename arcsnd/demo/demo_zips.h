// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue.h"
#include "demo_content.h"

// The zip files of the demo library: a zip per available set, laid out so
// that the library shows every outcome an audit or a load can have.
namespace arcsnd {

// Writes the zips of every demo set into `roms_dir` (created if missing),
// replacing earlier ones, and removes the zips of sets that must have none.
// Returns an error message, empty on success.
std::string WriteDemoZips(const std::filesystem::path& roms_dir, const Catalogue& catalogue);

// What the track lists and title tables need to know of each demo game.
std::vector<DemoGame> DescribeDemoGames(const Catalogue& catalogue);

}  // namespace arcsnd
