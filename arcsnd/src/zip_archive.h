// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

// A zip file opened read-only with libzip.
namespace arcsnd {

class ZipArchive {
public:
    struct Entry {
        uint64_t index = 0;
        std::string name;  // as stored, with any folders
        uint32_t crc = 0;  // as stored in the directory
        uint64_t size = 0;
    };

    // nullptr when the file is missing or not a zip archive.
    static std::unique_ptr<ZipArchive> Open(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The first entry with this CRC-32.
    const Entry* FindByCrc(uint32_t crc) const;
    // The first entry whose file name (without folders) matches, ignoring case.
    const Entry* FindByName(std::string_view name) const;
    // The entry's whole content; nullopt when it cannot be read or fails
    // libzip's own CRC check.
    std::optional<std::vector<uint8_t>> Read(const Entry& entry) const;

private:
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    zip* archive_;
    std::vector<Entry> entries_;
};

}  // namespace arcsnd
