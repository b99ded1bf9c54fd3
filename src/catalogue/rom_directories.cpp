// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_directories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <utility>

namespace {

bool IsSafeSetName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

int64_t ModifiedNs(const struct stat& info) {
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

std::optional<FoundZip> RegularFile(std::string path, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return FoundZip{std::move(path), static_cast<uint64_t>(info.st_size), ModifiedNs(info)};
}

}  // namespace

std::string JoinPath(const std::string& directory, std::string_view file_name) {
    if (directory.empty()) return std::string(file_name);
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += file_name;
    return path;
}

std::vector<std::string> ResolveRomDirectories(const std::vector<std::string>& rom_path,
                                               const std::string& app_dir) {
    std::vector<std::string> dirs;
    dirs.reserve(rom_path.size());
    for (const std::string& entry : rom_path) {
        if (entry.empty()) continue;
        dirs.push_back(entry.front() == '/' ? entry : JoinPath(app_dir, entry));
    }
    return dirs;
}

std::optional<std::string> FindSetZip(const std::vector<std::string>& rom_dirs,
                                      std::string_view set_name) {
    std::optional<FoundZip> found = FindSetZipFile(rom_dirs, set_name);
    if (!found) return std::nullopt;
    return std::move(found->path);
}

std::optional<FoundZip> FindSetZipFile(const std::vector<std::string>& rom_dirs,
                                       std::string_view set_name) {
    if (!IsSafeSetName(set_name)) return std::nullopt;
    std::string file_name(set_name);
    file_name += ".zip";
    for (const std::string& dir : rom_dirs) {
        std::string path = JoinPath(dir, file_name);
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) continue;
        if (std::optional<FoundZip> found = RegularFile(std::move(path), info)) return found;
    }
    return std::nullopt;
}

OpenRomDirectories::OpenRomDirectories(std::vector<std::string> rom_dirs)
    : dirs_(std::move(rom_dirs)) {
    handles_.reserve(dirs_.size());
    for (const std::string& dir : dirs_)
        handles_.push_back(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

OpenRomDirectories::~OpenRomDirectories() {
    for (int handle : handles_)
        if (handle >= 0) ::close(handle);
}

std::optional<FoundZip> OpenRomDirectories::FindSetZip(std::string_view set_name) const {
    if (!IsSafeSetName(set_name)) return std::nullopt;
    std::string file_name(set_name);
    file_name += ".zip";
    for (size_t i = 0; i < dirs_.size(); ++i) {
        struct stat info;
        const int found = handles_[i] >= 0 ? ::fstatat(handles_[i], file_name.c_str(), &info, 0)
                                           : ::stat(JoinPath(dirs_[i], file_name).c_str(), &info);
        if (found != 0) continue;
        if (std::optional<FoundZip> zip = RegularFile(JoinPath(dirs_[i], file_name), info))
            return zip;
    }
    return std::nullopt;
}

namespace {

// `set_name` + ".zip" into `file_name`; false for a name that is never found.
bool ZipFileName(std::string_view set_name, char (&file_name)[NAME_MAX + 1]) {
    constexpr std::string_view kZip = ".zip";
    if (!IsSafeSetName(set_name) || set_name.size() + kZip.size() > NAME_MAX) return false;
    set_name.copy(file_name, set_name.size());
    kZip.copy(file_name + set_name.size(), kZip.size());
    file_name[set_name.size() + kZip.size()] = '\0';
    return true;
}

}  // namespace

std::optional<OpenRomDirectories::Probe> OpenRomDirectories::ProbeSetZip(
    std::string_view set_name) const {
    char file_name[NAME_MAX + 1];
    if (!ZipFileName(set_name, file_name)) return std::nullopt;
    for (size_t i = 0; i < dirs_.size(); ++i) {
        if (std::optional<Probe> found = ProbeIn(i, file_name)) return found;
    }
    return std::nullopt;
}

std::optional<OpenRomDirectories::Probe> OpenRomDirectories::ProbeIn(size_t dir,
                                                                     const char* file_name) const {
    struct stat info;
    if (handles_[dir] < 0) {
        // Without a handle: looked up by path, and never vouched for.
        if (::stat(JoinPath(dirs_[dir], file_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::nullopt;
        return Probe{dir, static_cast<uint64_t>(info.st_size), ModifiedNs(info), true};
    }
    if (::fstatat(handles_[dir], file_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    bool linked = info.st_nlink > 1;
    if (S_ISLNK(info.st_mode)) {
        if (::fstatat(handles_[dir], file_name, &info, 0) != 0) return std::nullopt;
        linked = true;
    }
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return Probe{dir, static_cast<uint64_t>(info.st_size), ModifiedNs(info), linked};
}

std::optional<OpenRomDirectories::Opened> OpenRomDirectories::OpenSetZip(
    std::string_view set_name) const {
    char file_name[NAME_MAX + 1];
    if (!ZipFileName(set_name, file_name)) return std::nullopt;
    for (size_t i = 0; i < dirs_.size(); ++i) {
        Opened zip;
        if (handles_[i] >= 0) {
            // Never waits on a pipe; a link is left to the search below.
            zip.fd = ::openat(handles_[i], file_name,
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
            if (zip.fd >= 0) {
                if (::fstat(zip.fd, &zip.info) == 0 && S_ISREG(zip.info.st_mode)) {
                    zip.probe = Probe{i, static_cast<uint64_t>(zip.info.st_size),
                                      ModifiedNs(zip.info), zip.info.st_nlink > 1};
                    return zip;
                }
                ::close(zip.fd);
                continue;
            }
            if (errno == ENOENT) continue;
        }
        // A link, a file that cannot be opened or a folder without a handle:
        // found as the stat finds it, opened when it can be.
        std::optional<Probe> probe = ProbeIn(i, file_name);
        if (!probe) continue;
        zip.probe = *probe;
        zip.fd = handles_[i] >= 0 ? ::openat(handles_[i], file_name,
                                             O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
                                  : ::open(JoinPath(dirs_[i], file_name).c_str(),
                                           O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (zip.fd >= 0 && (::fstat(zip.fd, &zip.info) != 0 || !S_ISREG(zip.info.st_mode))) {
            ::close(zip.fd);
            zip.fd = -1;
        }
        return zip;
    }
    return std::nullopt;
}
