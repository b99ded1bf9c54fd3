// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip_archive.h"

#include <zip.h>

#include <strings.h>

namespace arcsnd {

namespace {

// Larger entries than any ROM image are not read at all.
constexpr uint64_t kMaxEntryBytes = 64u << 20;

// Cuts at the last slash or backslash: "sound/v1.bin" gives "v1.bin", and a bare name is returned
// whole.
std::string_view BaseName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path) {
    int error = 0;
    // The libzip error code is not passed on; any failure to open just yields nullptr.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return nullptr;
    std::unique_ptr<ZipArchive> result(new ZipArchive(archive));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Entries libzip cannot stat or that have no name are left out, so the stored indices may
        // skip numbers.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
        if (!(stat.valid & ZIP_STAT_NAME) || !stat.name) continue;
        Entry entry;
        entry.index = static_cast<uint64_t>(i);
        entry.name = stat.name;
        // Names ending in a slash are folder entries and are skipped.
        if (!entry.name.empty() && entry.name.back() == '/') continue;  // a folder
        // A CRC or size libzip does not report is stored as 0.
        entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        result->entries_.push_back(std::move(entry));
    }
    return result;
}

// zip_discard closes the archive without writing anything back.
ZipArchive::~ZipArchive() { zip_discard(archive_); }

const ZipArchive::Entry* ZipArchive::FindByCrc(uint32_t crc) const {
    for (const Entry& entry : entries_) {
        // Linear search in directory order; an entry with no reported CRC holds 0 and so matches a
        // search for 0.
        if (entry.crc == crc) return &entry;
    }
    return nullptr;
}

const ZipArchive::Entry* ZipArchive::FindByName(std::string_view name) const {
    for (const Entry& entry : entries_) {
        const std::string_view base = BaseName(entry.name);
        // Comparing lengths first makes strncasecmp cover the whole name, so "a.bin" does not
        // match "a.bin2".
        if (base.size() == name.size() && strncasecmp(base.data(), name.data(), name.size()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const Entry& entry) const {
    // Checked before allocating, so a directory claiming a huge size never sizes the buffer.
    if (entry.size > kMaxEntryBytes) return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) return std::nullopt;
    std::vector<uint8_t> data(entry.size);
    zip_uint64_t done = 0;
    bool ok = true;
    while (done < entry.size) {
        // zip_fread may return fewer bytes than asked; zero or an error before the stated size is
        // reached fails the read.
        const zip_int64_t n = zip_fread(file, data.data() + done, entry.size - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<zip_uint64_t>(n);
    }
    // One more read reaches the end of the entry, where libzip checks its CRC.
    uint8_t extra = 0;
    // Anything but 0 here means the entry holds more bytes than stated or the CRC check failed; an
    // entry whose size was unknown and stored as 0 therefore fails unless it is really empty.
    if (ok && zip_fread(file, &extra, 1) != 0) ok = false;
    zip_fclose(file);
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace arcsnd
