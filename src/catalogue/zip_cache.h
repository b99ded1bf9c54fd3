// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/rom_directories.h"
#include "catalogue/set_rom_table.h"
#include "catalogue/zip_listing.h"

#include "model/rom_list.h"

class FolderWatch;

// The zip cache "romzips.cache", beside the ROM status cache: per zip its path,
// size and modification time with the directory the audit read from it.
inline constexpr char kZipCacheFileName[] = "romzips.cache";

// The zip directories a rescan read, kept between rescans so that a zip whose
// size and modification time did not change is not opened again. Between
// rescans a watch on the ROM folders tells which zips may have changed: the
// others are not even looked at again where the watch can vouch for them.
// Look may be called from several threads at once; everything else belongs to
// the thread that owns the cache, while no Look call runs.
class ZipListingCache {
public:
    // `watch_folders` false looks at every zip on every rescan.
    explicit ZipListingCache(bool watch_folders = true);
    ~ZipListingCache();
    ZipListingCache(const ZipListingCache&) = delete;
    ZipListingCache& operator=(const ZipListingCache&) = delete;

    // Replaces the contents with the file at `path`. A missing, damaged or
    // foreign file leaves the cache empty, so that every zip is read.
    void Load(const std::string& path);

    // Writes every zip known to `path` whole or not at all; returns the reason
    // of a failure, or an empty text.
    std::string Save(const std::string& path) const;

    // Starts a rescan of the zips of `sets` in `rom_dirs`. With `reuse_stored`
    // false (a full rescan) every zip is looked at and read again; within one
    // rescan a zip is looked at and read at most once either way.
    void BeginRun(const std::shared_ptr<const SetRomTable>& sets,
                  const std::vector<std::string>& rom_dirs, bool reuse_stored);

    // Forgets every zip the current rescan did not find: removed or renamed
    // ones. Only meaningful after a rescan that ran to its end.
    void ForgetUnseen();

    // The directory of zip `slot` of the rescan's sets as the ROM folders hold
    // it now, or null when none holds it: from the cache when its size and
    // time match (or the watch saw no change to it), else read from the disk
    // and remembered. A zip modified less than two seconds before it was read
    // is read again by the next rescan whatever its time. Valid until the
    // next BeginRun.
    const ZipListing* Look(uint32_t slot);

    // The batch verdict of set `game` of the rescan's sets, whose zips Look
    // gave: the last rescan's when neither zip changed since, else judged
    // anew. Safe from several threads at once for different sets.
    RomStatus Verdict(int32_t game, const SetRoms& roms, const ZipListing* own,
                      const ZipListing* parent);

    size_t ZipCount() const;
    // Zips opened, and zips whose file was looked at, since BeginRun.
    int64_t ReadsThisRun() const { return reads_this_run_.load(); }
    int64_t LooksThisRun() const { return looks_this_run_.load(); }

private:
    struct Record {
        uint64_t size_bytes = 0;
        int64_t modified_ns = 0;
        // False when the zip was read in the same moment it was last written: a
        // write right after the read could keep both its size and its time.
        bool settled = false;
        ZipListing listing;
    };
    // One zip name of the sets, wherever it is found.
    struct Slot {
        std::atomic<uint32_t> claimed_run{0};  // a thread is looking at it in this run
        std::atomic<uint32_t> looked_run{0};   // its look of this run is complete
        int32_t dir = -1;                      // the folder of its last look; -1 in none
        // The watch cannot vouch that the last look still holds.
        bool needs_look = true;
        // The watch saw it written: read it again even with its size and time
        // unchanged, as after a rewrite in place with its time set back.
        bool written = false;
        int32_t record_dir = -1;  // the folder of `record`; -1 for none
        Record record;
        // Counts the changes of what a look gives: another folder or another read.
        uint32_t version = 1;
    };
    // A set's last verdict, with the versions of its zips it was made from.
    struct Judged {
        uint32_t own_version = 0;  // 0: never judged
        uint32_t parent_version = 0;
        RomStatus status = RomStatus::Missing;
    };
    void LookAtDisk(Slot& slot, uint32_t index);
    void Found(Slot& slot, const OpenRomDirectories::Probe* found) const;
    void Store(Slot& slot, ZipDirectory directory, const OpenRomDirectories::Probe& read,
               int64_t read_ns);
    void Relayout(const std::shared_ptr<const SetRomTable>& sets,
                  const std::vector<std::string>& rom_dirs);
    void ClaimStoredRecords();
    void TakeWatchedChanges();
    std::string SlotPath(uint32_t index, int32_t dir) const;

    // Records not yet matched to a slot, by full path: from the file, or from
    // a rescan of other sets or folders.
    std::unordered_map<std::string, Record> unclaimed_;
    std::shared_ptr<const SetRomTable> sets_;
    std::vector<std::string> dirs_;
    std::unique_ptr<Slot[]> slots_;
    uint32_t slot_count_ = 0;
    std::vector<Judged> judged_;  // by game, from the table's first
    std::unique_ptr<OpenRomDirectories> open_dirs_;

    std::unique_ptr<FolderWatch> watch_;  // null when not watching
    bool vouched_ = false;                // this run takes unchanged zips from the watch
    bool watched_ = false;                // the watch was in place before this run's looks

    uint32_t run_ = 0;
    bool reuse_stored_ = true;
    std::atomic<int64_t> reads_this_run_{0};
    std::atomic<int64_t> looks_this_run_{0};
};
