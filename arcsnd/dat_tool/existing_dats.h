// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "pack_model.h"

// Set name -> the file name of the DAT in `dats_folder` that lists it, over
// every "*.dat" there except those named in `rewritten` (the tool is about to
// write them again). A DAT that cannot be read adds a note and nothing else.
std::unordered_map<std::string, std::string> SetsListedElsewhere(
    const std::string& dats_folder, const std::vector<std::string>& rewritten,
    std::vector<SkipNote>& notes);
