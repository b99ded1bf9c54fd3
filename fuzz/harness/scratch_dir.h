// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A folder of this process's own under the system's temporary folder, made on
// first use and removed at exit; the file based readers read from it. Ends in
// "/".
const std::string& ScratchDir();

// Replaces `path` with `bytes`. Returns false when the file could not be
// written whole.
bool WriteScratchFile(const std::string& path, std::string_view bytes);
