// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a zip's central directory, as stored there.
struct ZipEntry {
    std::string name;  // raw bytes of the stored name, with any folder part ("sub/a.bin")
    uint32_t crc32 = 0;
    uint64_t size = 0;       // uncompressed size
    bool is_folder = false;  // a folder entry (its name ends in '/')
};

struct ZipDirectory {
    bool ok = false;
    std::vector<ZipEntry> entries;  // in directory order; empty when !ok
    std::string error;              // why the archive could not be read, e.g. "Not a zip archive"
};

// Lists the central directory of the zip at `path` (bytes, as the file system
// takes them). Read-only; never decompresses and never writes. A file that is
// missing, truncated or not a zip gives ok == false with libzip's reason.
ZipDirectory ReadZipDirectory(const std::string& path);
