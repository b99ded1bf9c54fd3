// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/rom_directories.h"

// Every zip file of the ROM directories, found by reading each directory once
// instead of probing a path per set: a rescan asks for more names than there
// are zips, and a name that is not there costs nothing. Finds what
// FindSetZipFile finds for every set name.
//
// Built in three steps so that the costly part, one stat per zip, can be shared
// by several threads: the constructor reads the names, LookUpFiles (on any
// number of threads at once) takes the size and time of each, and Seal (on one
// thread, after every LookUpFiles returned) makes the index. Immutable after
// that, so any number of threads may Find.
class ZipFolderIndex {
public:
    explicit ZipFolderIndex(const std::vector<std::string>& rom_dirs);
    ~ZipFolderIndex();
    ZipFolderIndex(const ZipFolderIndex&) = delete;
    ZipFolderIndex& operator=(const ZipFolderIndex&) = delete;

    // Looks up files until none is left; returns once this thread has no more
    // to take, though another may still be at its last ones. `found`, when
    // given, runs on this thread for each regular file with its slot.
    void LookUpFiles(const std::function<void(size_t slot, const FoundZip&)>& found = {});
    void Seal();

    // The zip of `set_name` in the first directory holding it as a regular
    // file, or null.
    const FoundZip* Find(std::string_view set_name) const;
    // The position of a zip, below SlotCount, the same from the constructor
    // on: a slot number for things kept per zip.
    size_t SlotOf(const FoundZip& zip) const { return static_cast<size_t>(&zip - zips_.data()); }
    size_t SlotCount() const { return zips_.size(); }

private:
    struct DirCloser {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    struct Candidate {
        size_t dir = 0;          // in open_dirs_
        size_t name_offset = 0;  // where the file name starts in zip.path
        bool regular = false;    // a regular file (through a link as well)
    };
    void ReadDirectory(const std::string& dir);

    std::vector<std::unique_ptr<DIR, DirCloser>> open_dirs_;
    std::vector<FoundZip> zips_;  // every file named like a zip; only regular ones are found
    std::vector<Candidate> candidates_;
    std::atomic<size_t> next_lookup_{0};
    // Open addressing by the hash of the set name: a rescan looks up every set
    // here, and one probe of a flat array costs less than a node chain.
    struct NameSlot {
        uint64_t hash = 0;
        uint32_t zip_plus_one = 0;  // 0: empty
        uint32_t name_offset = 0;   // where the set name starts in the zip's path
    };
    std::vector<NameSlot> by_set_name_;
};
