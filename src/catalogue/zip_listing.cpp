// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zip_listing.h"

#include <algorithm>
#include <utility>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return fold(x) == fold(y);
    });
}

bool NameMatches(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size()) return false;
    const size_t folder_length = entry.size() - name.size();
    if (folder_length > 0 && entry[folder_length - 1] != '/' && entry[folder_length - 1] != '\\') {
        return false;
    }
    return SameLetters(entry.substr(folder_length), name);
}

}  // namespace

ZipListing::ZipListing(ZipDirectory directory)
    : readable_(directory.ok), entries_(std::move(directory.entries)) {
    crcs_.reserve(entries_.size());
    for (const ZipEntry& entry : entries_) {
        if (!entry.is_folder) crcs_.push_back(entry.crc32);
    }
    std::sort(crcs_.begin(), crcs_.end());
}

bool ZipListing::HasCrc(uint32_t crc) const {
    return std::binary_search(crcs_.begin(), crcs_.end(), crc);
}

const ZipEntry* ZipListing::FindByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const ZipEntry& entry : entries_) {
        if (!entry.is_folder && NameMatches(entry.name, name)) return &entry;
    }
    return nullptr;
}
