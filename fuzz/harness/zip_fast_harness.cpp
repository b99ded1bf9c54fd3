// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-zip fast path against libzip: whenever it answers, libzip must
// open the same bytes and list exactly the same entries; and reading a zip
// (fast path first, libzip when it declines) gives what libzip alone gives.
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "platform/zip_directory.h"
#include "platform/zip_directory_plain.h"
#include "scratch_dir.h"

std::string FuzzZipFastPath(std::string_view input) {
    const std::string path = ScratchDir() + "fast.zip";
    if (!WriteScratchFile(path, input)) return "cannot write the scratch zip";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open the scratch zip";
    const std::optional<std::vector<ZipEntry>> answer = ReadPlainZipDirectory(fd, input.size());
    ::close(fd);

    const ZipDirectory by_libzip = ReadZipDirectoryWithLibzip(path);
    if (answer) {
        if (!by_libzip.ok) return "fast path answered, libzip fails: " + by_libzip.error;
        if (by_libzip.entries.size() != answer->size())
            return "fast path answered with another number of entries";
        for (size_t i = 0; i < answer->size(); ++i) {
            if (by_libzip.entries[i] != (*answer)[i])
                return "fast path answered with another entry " + std::to_string(i) + ": \"" +
                       (*answer)[i].name + "\", libzip \"" + by_libzip.entries[i].name + "\"";
        }
    }
    const ZipDirectory read = ReadZipDirectory(path);
    if (read.ok != by_libzip.ok || read.error != by_libzip.error ||
        read.entries != by_libzip.entries)
        return "reading the zip differs from libzip's reading";
    return {};
}
