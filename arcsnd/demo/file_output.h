// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes `bytes` to `path` whole or not at all: the data goes to a temporary
// file in the same folder, which then replaces `path`. Missing folders are
// created. Returns an error message, empty on success.
std::string WriteFileWhole(const std::filesystem::path& path, const std::string& bytes);

// Joins text lines, each ended with CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);
