// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/zip_directory.h"

#include <zip.h>

#include <memory>

namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

}  // namespace

ZipDirectory ReadZipDirectory(const std::string& path) {
    ZipDirectory result;
    int open_error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &open_error));
    if (!archive) {
        result.error = ErrorText(open_error);
        return result;
    }

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        result.error = zip_strerror(archive.get());
        return result;
    }
    result.entries.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw names: set and ROM names are compared as bytes, never re-encoded.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) !=
            0) {
            result.entries.clear();
            result.error = zip_strerror(archive.get());
            return result;
        }
        if (!(stat.valid & ZIP_STAT_NAME) || stat.name == nullptr) continue;
        ZipEntry entry;
        entry.name = stat.name;
        entry.crc32 = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.is_folder = !entry.name.empty() && entry.name.back() == '/';
        result.entries.push_back(std::move(entry));
    }
    result.ok = true;
    return result;
}
