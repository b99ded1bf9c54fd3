// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

// A pack (one zip) opened read-only for cataloguing. Names are those libzip
// gives by default, so that they match what the engine looks up: UTF-8 when the
// archive says so or the bytes are valid UTF-8, else read as code page 437.
class PackZip {
public:
    struct Entry {
        uint64_t index = 0;
        std::string name;  // with any folders
        uint64_t size = 0;
        uint32_t crc = 0;                 // as the directory states it
        bool name_was_converted = false;  // stored in a legacy code page, not UTF-8
    };

    // nullptr with `error` set when the file is not a readable zip.
    static std::unique_ptr<PackZip> Open(const std::string& path, std::string* error);
    ~PackZip();
    PackZip(const PackZip&) = delete;
    PackZip& operator=(const PackZip&) = delete;

    // Files only, in the order of the zip's directory.
    const std::vector<Entry>& Entries() const { return entries_; }

    // The entry's content, checked against its CRC at the end; nullopt with
    // `error` set when it is larger than `max_bytes`, damaged or unreadable.
    std::optional<std::vector<uint8_t>> Read(const Entry& entry, uint64_t max_bytes,
                                             std::string* error) const;

private:
    explicit PackZip(zip* archive) : archive_(archive) {}
    zip* archive_;
    std::vector<Entry> entries_;
};
