// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/zip_directory.h"

// A zip's directory as the audit looks things up in it: the CRC-32 of every
// file entry, sorted, and the entries themselves for the rarer search by name.
// Folder entries take part in neither: a folder is never a ROM file, and its
// stored CRC of 0 must not stand in for a file whose expected CRC is 0.
// `readable` is false for a zip that could not be read: it holds nothing.
class ZipListing {
public:
    ZipListing() = default;
    explicit ZipListing(ZipDirectory directory);

    bool Readable() const { return readable_; }
    const std::vector<ZipEntry>& Entries() const { return entries_; }
    bool HasCrc(uint32_t crc) const;

    // The first file entry, in directory order, named `name` in any folder of
    // the zip, ignoring ASCII letter case.
    const ZipEntry* FindByName(std::string_view name) const;

private:
    bool readable_ = false;
    std::vector<ZipEntry> entries_;
    std::vector<uint32_t> crcs_;
};
