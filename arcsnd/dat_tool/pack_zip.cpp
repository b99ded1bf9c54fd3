// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_zip.h"

#include <zip.h>

namespace {

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::unique_ptr<PackZip> PackZip::Open(const std::string& path, std::string* error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        if (error) *error = "not a readable zip (" + ZipErrorText(code) + ")";
        return nullptr;
    }
    std::unique_ptr<PackZip> pack(new PackZip(archive));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    pack->entries_.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !stat.name) {
            continue;
        }
        Entry entry;
        entry.index = index;
        entry.name = stat.name;
        if (entry.name.empty() || entry.name.back() == '/') continue;  // a folder
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        entry.name_was_converted = raw && entry.name != raw;
        pack->entries_.push_back(std::move(entry));
    }
    return pack;
}

PackZip::~PackZip() { zip_discard(archive_); }

std::optional<std::vector<uint8_t>> PackZip::Read(const Entry& entry, uint64_t max_bytes,
                                                  std::string* error) const {
    auto fail = [&](std::string reason) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (entry.size > max_bytes)
        return fail("larger than " + std::to_string(max_bytes >> 20) + " MiB");
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) return fail(zip_strerror(archive_));
    std::vector<uint8_t> data(entry.size);
    uint64_t done = 0;
    std::string reason;
    while (done < entry.size) {
        const zip_int64_t n = zip_fread(file, data.data() + done, entry.size - done);
        if (n <= 0) {
            reason = n < 0 ? zip_file_strerror(file) : "shorter than its stated size";
            break;
        }
        done += static_cast<uint64_t>(n);
    }
    // One more read reaches the end of the entry, where libzip checks the CRC.
    uint8_t extra = 0;
    if (reason.empty()) {
        const zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0) reason = zip_file_strerror(file);
        if (n > 0) reason = "longer than its stated size";
    }
    zip_fclose(file);
    if (!reason.empty()) return fail("damaged (" + reason + ")");
    return data;
}
