// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes `bytes` to `path` whole or not at all: the data goes to a temporary file
// in the same folder, which replaces `path` only once everything is on disk. On
// any failure (missing or read-only folder, full disk) an existing file at `path`
// is left as it was. Returns an empty text on success, otherwise a message that
// names the file and the reason.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// The whole content of the file at `path`, or nothing when it cannot be opened or
// read (missing, a directory, no permission).
std::optional<std::string> ReadFileBytes(const std::string& path);
