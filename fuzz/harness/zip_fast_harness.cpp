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

namespace {

constexpr size_t kEndRecordBytes = 22;
constexpr size_t kLongCommentBytes = 65000;

std::string CheckAgainstLibzip(std::string_view bytes) {
    const std::string path = ScratchDir() + "fast.zip";
    if (!WriteScratchFile(path, bytes)) return "cannot write the scratch zip";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open the scratch zip";
    const std::optional<std::vector<ZipEntry>> answer = ReadPlainZipDirectory(fd, bytes.size());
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

// An input ending in an end record without comment, given a comment so long
// that its directory lies before the bytes read with the record; nullopt for
// other inputs.
std::optional<std::string> WithLongComment(std::string_view input) {
    if (input.size() < kEndRecordBytes ||
        input.substr(input.size() - kEndRecordBytes, 4) != "PK\5\6" ||
        input.substr(input.size() - 2) != std::string_view("\0\0", 2))
        return std::nullopt;
    std::string bytes(input.substr(0, input.size() - 2));
    bytes += static_cast<char>(kLongCommentBytes & 0xFF);
    bytes += static_cast<char>(kLongCommentBytes >> 8);
    bytes.append(kLongCommentBytes, 'c');
    return bytes;
}

}  // namespace

std::string FuzzZipFastPath(std::string_view input) {
    std::string fault = CheckAgainstLibzip(input);
    if (!fault.empty()) return fault;
    if (const std::optional<std::string> commented = WithLongComment(input)) {
        fault = CheckAgainstLibzip(*commented);
        if (!fault.empty()) return "with a long comment: " + fault;
    }
    return {};
}
