// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace {

std::string Failure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes the whole file system a folder is on: one flush for thousands of
// small files instead of one each.
bool FlushFileSystemOf(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}

}  // namespace

StagedWrites::~StagedWrites() {
    for (const Staged& staged : staged_) ::unlink(staged.temporary.c_str());
}

std::string StagedWrites::Stage(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    std::error_code folder_error;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), folder_error);
    }
    if (folder_error) return "cannot make the folder of " + path + ": " + folder_error.message();

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Failure(path, errno);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing;
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    const bool written = WriteAll(fd, bytes);
    const int write_error = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : write_error;
        ::unlink(temporary.c_str());
        return Failure(path, error);
    }
    staged_.push_back({std::move(temporary), path});
    return {};
}

std::vector<std::string> StagedWrites::Commit() {
    std::vector<std::string> failures;
    std::set<std::string> folders;
    for (const Staged& staged : staged_) {
        folders.insert(std::filesystem::path(staged.path).parent_path().string());
    }
    for (const std::string& folder : folders) {
        if (!FlushFileSystemOf(folder.empty() ? "." : folder)) {
            failures.push_back("cannot flush " + folder + " to disk: " + std::strerror(errno));
            return failures;  // the destructor removes the temporary files
        }
    }
    for (const Staged& staged : staged_) {
        if (::rename(staged.temporary.c_str(), staged.path.c_str()) != 0) {
            failures.push_back(Failure(staged.path, errno));
            ::unlink(staged.temporary.c_str());
        }
    }
    staged_.clear();
    return failures;
}

ExistingFile ReadExistingFile(const std::string& path) {
    ExistingFile existing;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return existing;
    existing.unreadable = true;
    if (status.type() != std::filesystem::file_type::regular) return existing;
    std::ifstream file(path, std::ios::binary);
    if (!file) return existing;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return existing;
    existing.content = std::move(content);
    existing.unreadable = false;
    return existing;
}
