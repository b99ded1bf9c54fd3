// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/zip_directory.h"

// The central directory of a plain zip, read straight from the open file `fd`
// of `file_size_bytes` bytes with pread. A fast path only: it answers only for
// archives libzip would open read-only without fault and list the same way
// (one end record, no zip64, no split archive, well-formed entries with
// printable ASCII names and no field that makes libzip rename an entry), and
// declines (nullopt) everything else, to be read through libzip.
std::optional<std::vector<ZipEntry>> ReadPlainZipDirectory(int fd, uint64_t file_size_bytes);
