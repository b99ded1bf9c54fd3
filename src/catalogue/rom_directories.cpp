// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_directories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

bool IsSafeSetName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<FoundZip> RegularFile(std::string path, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return FoundZip{
        std::move(path), static_cast<uint64_t>(info.st_size),
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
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
