// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

// One entry of a zip's central directory, as stored there.
struct ZipEntry {
    std::string name;  // raw bytes of the stored name, with any folder part ("sub/a.bin")
    uint32_t crc32 = 0;
    uint64_t size = 0;       // uncompressed size
    bool is_folder = false;  // a folder entry (its name ends in '/')

    bool operator==(const ZipEntry&) const = default;
};

struct ZipDirectory {
    bool ok = false;
    std::vector<ZipEntry> entries;  // in directory order; empty when !ok
    std::string error;              // why the archive could not be read, e.g. "Not a zip archive"
};

// Lists the central directory of the zip at `path` (bytes, as the file system
// takes them). Read-only; never decompresses and never writes. A file that is
// missing, truncated or not a zip gives ok == false with libzip's reason.
// Plain zips are listed straight from the file (zip_directory_plain.h); the
// rest, and every failure, go through libzip.
ZipDirectory ReadZipDirectory(const std::string& path);
// ReadZipDirectory through libzip alone, without the plain-zip fast path: the
// reference that fast path must agree with.
ZipDirectory ReadZipDirectoryWithLibzip(const std::string& path);

// ReadZipDirectory of the file `file_name` in the folder open as `folder_fd`:
// only the name is looked up, and the size libzip needs comes from the open
// file, not from another look at the path. `opened`, when given, receives the
// open file's status (st_mode 0 when it could not be opened).
ZipDirectory ReadZipDirectoryAt(int folder_fd, const char* file_name,
                                struct stat* opened = nullptr);
// ReadZipDirectory of the regular file open as `fd`, whose fstat gave `info`;
// takes the file and closes it.
ZipDirectory ReadZipDirectoryOf(int fd, const struct stat& info);
