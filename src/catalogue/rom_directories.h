// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ROM directories to search, in order: each ROM_PATH entry, a relative one
// taken relative to `app_dir`. Empty entries are dropped, since "" + "/" would
// name the root folder.
std::vector<std::string> ResolveRomDirectories(const std::vector<std::string>& rom_path,
                                               const std::string& app_dir);

// `directory` + "/" + `file_name`, without doubling a trailing '/'; an empty
// `directory` gives `file_name` alone.
std::string JoinPath(const std::string& directory, std::string_view file_name);

// The full path of `set_name` + ".zip" in the first directory that holds it as
// a regular file, or nothing. A name that could leave the directory (empty,
// "." or "..", holding '/', '\\' or NUL) is never found.
std::optional<std::string> FindSetZip(const std::vector<std::string>& rom_dirs,
                                      std::string_view set_name);

// A set's zip as FindSetZip finds it, with what the stat of the search told of
// it, so a cached directory can be checked without asking the disk again.
struct FoundZip {
    std::string path;
    uint64_t size_bytes = 0;
    int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
};
std::optional<FoundZip> FindSetZipFile(const std::vector<std::string>& rom_dirs,
                                       std::string_view set_name);

// The ROM directories held open for many lookups: a lookup then walks only the
// zip's own name, not the whole path again. A directory that cannot be opened
// is searched by its path, as FindSetZipFile does.
class OpenRomDirectories {
public:
    explicit OpenRomDirectories(std::vector<std::string> rom_dirs);
    ~OpenRomDirectories();
    OpenRomDirectories(const OpenRomDirectories&) = delete;
    OpenRomDirectories& operator=(const OpenRomDirectories&) = delete;

    // As FindSetZipFile over the same directories; safe from several threads.
    std::optional<FoundZip> FindSetZip(std::string_view set_name) const;

    // FindSetZip without building the path: the directory's index instead.
    struct Probe {
        size_t dir = 0;
        uint64_t size_bytes = 0;
        int64_t modified_ns = 0;
        // Reached through a symbolic link or one of several hard links: the
        // file can change without an event in its directory.
        bool linked = false;
    };
    std::optional<Probe> ProbeSetZip(std::string_view set_name) const;
    // ProbeSetZip that also opens the zip for reading, when it is to be read
    // anyway: one lookup of its name instead of two. `fd` is -1 when the file
    // the search finds could not be opened; the caller closes it otherwise.
    struct Opened {
        Probe probe;
        int fd = -1;
        struct stat info {};
    };
    std::optional<Opened> OpenSetZip(std::string_view set_name) const;
    const std::vector<std::string>& Dirs() const { return dirs_; }
    // The directory's handle for *at calls, or -1.
    int Handle(size_t dir) const { return handles_[dir]; }

private:
    std::optional<Probe> ProbeIn(size_t dir, const char* file_name) const;

    std::vector<std::string> dirs_;
    std::vector<int> handles_;  // -1 where the directory could not be opened
};
