// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/pack_picture.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

bool IsPictureName(std::string_view name) {
    const std::string lower = LowerAscii(name);
    for (const std::string_view extension : {".png", ".jpg", ".jpeg"}) {
        if (lower.size() > extension.size() &&
            std::string_view(lower).substr(lower.size() - extension.size()) == extension) {
            return true;
        }
    }
    return false;
}

bool NameBefore(const std::string& a, const std::string& b) {
    const std::string lower_a = LowerAscii(a);
    const std::string lower_b = LowerAscii(b);
    return lower_a != lower_b ? lower_a < lower_b : a < b;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::optional<size_t> FirstPackPicture(const std::vector<PackPictureEntry>& entries,
                                       uint64_t max_bytes) {
    std::optional<size_t> first;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackPictureEntry& entry = entries[i];
        if (entry.size > max_bytes || !IsPictureName(entry.name)) continue;
        if (!first || NameBefore(entry.name, entries[*first].name)) first = i;
    }
    return first;
}

std::optional<PackPicture> ReadPackPicture(const std::string& path, uint64_t max_bytes) {
    int error = 0;
    const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive) return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<PackPictureEntry> entries;
    std::vector<zip_uint64_t> indexes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) !=
                0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            continue;
        }
        entries.push_back({stat.name, stat.size});
        indexes.push_back(static_cast<zip_uint64_t>(i));
    }
    const std::optional<size_t> chosen = FirstPackPicture(entries, max_bytes);
    if (!chosen) return std::nullopt;

    const std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive.get(), indexes[*chosen], 0));
    if (!file) return std::nullopt;
    // The stored size is a claim: one byte more than allowed is read to catch
    // an entry that is longer than it says.
    const uint64_t size = entries[*chosen].size;
    QByteArray bytes(static_cast<qsizetype>(size + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + filled,
                                           static_cast<zip_uint64_t>(bytes.size() - filled));
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        filled += static_cast<qsizetype>(read);
    }
    if (static_cast<uint64_t>(filled) != size) return std::nullopt;
    bytes.truncate(filled);
    return PackPicture{entries[*chosen].name, std::move(bytes)};
}
