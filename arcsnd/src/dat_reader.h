// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"

// Reads Logiqx XML DATs, the format ROM managers use, into the sets of music
// packs the catalogue lists. A game (or <machine>) whose data is unusable is
// left out with one line naming the file, the line and the reason; a file
// that is not a readable DAT gives one such line and no games.
namespace arcsnd {

struct DatGame {
    std::string name;  // the zip's base name
    std::string description;
    std::string year;
    std::string manufacturer;
    std::string cloneof;
    std::string system;    // <system>, else the header's <system>; may be empty
    std::string hardware;  // <hardware>; may be empty
    // As the catalogue lists a pack's files (role PackFile): without a CRC
    // (or with CRC 0) a file is matched by name.
    std::vector<RomImage> roms;
    int32_t line = 0;
};

using DatProblemSink = std::function<void(const std::string& line)>;

// `label` names the file in the problem lines.
std::vector<DatGame> ParseDat(std::string_view xml, const std::string& label,
                              const DatProblemSink& report);

// A set name usable as a zip's base name: no folders, no "..", no control
// characters, not empty, at most 255 bytes.
bool IsPlainSetName(std::string_view name);

}  // namespace arcsnd
