// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "catalogue/rom_directories.h"
#include "catalogue/zip_listing.h"

// The zip cache "romzips.cache", beside the ROM status cache: per zip its path,
// size and modification time with the directory the audit read from it.
inline constexpr char kZipCacheFileName[] = "romzips.cache";

// The zip directories a rescan read, kept between rescans so that a zip whose
// size and modification time did not change is not opened again. Listing may
// be called from several threads at once; everything else belongs to the
// thread that owns the cache, while no Listing call runs.
class ZipListingCache {
public:
    // Replaces the contents with the file at `path`. A missing, damaged or
    // foreign file leaves the cache empty, so that every zip is read.
    void Load(const std::string& path);

    // Writes every zip known to `path` whole or not at all; returns the reason
    // of a failure, or an empty text.
    std::string Save(const std::string& path) const;

    // Starts a rescan. With `reuse_stored` false (a full rescan) every zip is
    // read again; within one rescan a zip is read at most once either way.
    void BeginRun(bool reuse_stored);

    // Forgets every zip the current rescan did not look at: removed or renamed
    // ones. Only meaningful after a rescan that ran to its end.
    void ForgetUnseen();

    // The directory of `zip`, from the cache when its size and time match, else
    // read from the disk and remembered. A zip modified less than two seconds
    // before it was read is read again by the next rescan whatever its time.
    std::shared_ptr<const ZipListing> Listing(const FoundZip& zip);

    size_t ZipCount() const { return records_.size(); }
    // Zips opened since BeginRun.
    int64_t ReadsThisRun() const { return reads_this_run_.load(); }

private:
    struct Record {
        uint64_t size_bytes = 0;
        int64_t modified_ns = 0;
        uint32_t seen_in_run = 0;
        // False when the zip was read in the same moment it was last written: a
        // write right after the read could keep both its size and its time.
        bool settled = false;
        std::shared_ptr<const ZipListing> listing;
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Record> records_;
    uint32_t run_ = 0;
    bool reuse_stored_ = true;
    std::atomic<int64_t> reads_this_run_{0};
};
