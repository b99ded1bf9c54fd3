// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_watch.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Renames, in-place writes, time and mode changes and removals of the files
// in the folder, and the folder itself going away.
constexpr uint32_t kEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kFolderGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// Local file systems, where every change passes through this kernel. Network
// and FUSE file systems change behind its back.
bool ChangesAreAllSeen(long type) {
    constexpr long kF2fs = 0xF2F52010;
    constexpr long kXfs = 0x58465342;
    constexpr long kBtrfs = 0x9123683E;
    constexpr long kOverlay = 0x794c7630;
    constexpr long kTmpfs = 0x01021994;
    constexpr long kExt = 0xEF53;  // ext2, ext3 and ext4
    const long local[] = {kExt, kXfs, kBtrfs, kTmpfs, kF2fs, kOverlay};
    return std::find(std::begin(local), std::end(local), type) != std::end(local);
}

// A folder that finds "SET.ZIP" under the name "set.zip": its events name
// files otherwise than the lookups do.
bool IgnoresCase(const std::string& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return true;
    int flags = 0;
    const bool casefold = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL);
    ::close(folder);
    return casefold;
}

}  // namespace

FolderWatch::~FolderWatch() { Stop(); }

void FolderWatch::Stop() {
    if (handle_ >= 0) ::close(handle_);
    handle_ = -1;
    folders_.clear();
}

bool FolderWatch::Start(const std::vector<std::string>& folders) {
    Stop();
    handle_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (handle_ < 0) return false;
    for (const std::string& path : folders) {
        Folder folder{path};
        // Watched before it is looked at: a change after the look is reported.
        folder.watch = ::inotify_add_watch(handle_, path.c_str(), kEvents);
        struct statfs volume;
        struct stat info;
        if (folder.watch < 0 || ::statfs(path.c_str(), &volume) != 0 ||
            !ChangesAreAllSeen(static_cast<long>(volume.f_type)) || IgnoresCase(path) ||
            ::stat(path.c_str(), &info) != 0) {
            Stop();
            return false;
        }
        folder.device = info.st_dev;
        folder.inode = info.st_ino;
        folders_.push_back(std::move(folder));
    }
    return true;
}

FolderWatch::Changes FolderWatch::TakeChanges() {
    Changes changes;
    changes.lost = !Active() || !ReadEvents(changes) || !FoldersUnmoved();
    if (changes.lost) {
        changes.names.clear();
        Stop();
    }
    return changes;
}

bool FolderWatch::ReadEvents(Changes& changes) {
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t length = ::read(handle_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (length == 0) return false;
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & (IN_Q_OVERFLOW | kFolderGone)) return false;
            if (event.len > 0) changes.names.emplace_back(buffer + at + sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

// The same folders under the same paths: a folder renamed away and another
// put in its place would otherwise go unnoticed until its first event.
bool FolderWatch::FoldersUnmoved() const {
    return std::all_of(folders_.begin(), folders_.end(), [](const Folder& folder) {
        struct stat info;
        return ::stat(folder.path.c_str(), &info) == 0 && info.st_dev == folder.device &&
               info.st_ino == folder.inode;
    });
}
