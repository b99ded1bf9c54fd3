// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Tells which file names changed in a few folders since the last look, through
// the kernel's inotify, so that a caller can skip asking the disk about every
// other file. Only where the kernel sees every change: folders on a local file
// system. Not thread-safe; one owner.
class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folders` afresh, dropping any earlier watch. False, and nothing
    // watched, when any of them cannot be watched or lies on a file system
    // whose changes the kernel may not see (network, FUSE, ...), or when the
    // system's limits refuse.
    bool Start(const std::vector<std::string>& folders);
    bool Active() const { return handle_ >= 0; }

    struct Changes {
        // The watch can no longer tell (its queue overflowed, a folder went,
        // moved, was unmounted or replaced): trust nothing, Start again.
        bool lost = false;
        std::vector<std::string> names;  // created, written, changed, moved or deleted
    };
    // What happened since Start or the previous call, without waiting. After a
    // loss the watch is stopped.
    Changes TakeChanges();

private:
    struct Folder {
        std::string path;
        int watch = -1;
        dev_t device = 0;
        ino_t inode = 0;
    };
    void Stop();
    bool ReadEvents(Changes& changes);
    bool FoldersUnmoved() const;

    int handle_ = -1;
    std::vector<Folder> folders_;
};
