// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pack_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A name the player can use for files of its own (set.zip, set.lst): UTF-8,
// no control characters, no path separators, not "." or "..".
bool IsPlainSetName(std::string_view name);

// Reads the zip at `zip_path` as the pack `set_name`. Files that cannot be
// listed or played add a note each (a pack's notes beyond a few dozen are
// counted in one). nullopt when the pack is left out; its reason is noted.
std::optional<Pack> ScanPack(const std::string& zip_path, const std::string& set_name,
                             std::vector<SkipNote>& notes);
