// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/zip_directory.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "platform/zip_directory_plain.h"

namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A read-only libzip source over an open file, read with pread: no stdio
// stream (whose global list lock the reading threads would share) and no
// second look at the path.
class FileSource {
public:
    FileSource(int fd, const struct stat& info) : fd_(fd), info_(info) { zip_error_init(&error_); }
    ~FileSource() {
        ::close(fd_);
        zip_error_fini(&error_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    static zip_int64_t Call(void* state, void* data, zip_uint64_t length,
                            zip_source_cmd_t command) {
        auto* source = static_cast<FileSource*>(state);
        if (command == ZIP_SOURCE_FREE) {
            delete source;
            return 0;
        }
        return source->Serve(data, length, command);
    }

private:
    uint64_t Size() const { return static_cast<uint64_t>(info_.st_size); }

    zip_int64_t Serve(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_OPEN:
                offset_ = 0;
                return 0;
            case ZIP_SOURCE_READ:
                return Read(data, length);
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
                if (!stat) return -1;
                zip_stat_init(stat);
                stat->size = Size();
                stat->mtime = info_.st_mtim.tv_sec;
                stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_SEEK: {
                const zip_int64_t at =
                    zip_source_seek_compute_offset(offset_, Size(), data, length, &error_);
                if (at < 0) return -1;
                offset_ = static_cast<uint64_t>(at);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return static_cast<zip_int64_t>(offset_);
            case ZIP_SOURCE_ACCEPT_EMPTY:
                return 0;  // an empty file is no zip, as when opened by path
            case ZIP_SOURCE_SUPPORTS:
                return ZIP_SOURCE_SUPPORTS_SEEKABLE |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
            default:
                zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    zip_int64_t Read(void* data, zip_uint64_t length) {
        if (offset_ >= Size()) return 0;
        length = std::min<zip_uint64_t>(length, Size() - offset_);
        ssize_t got;
        do {
            got = ::pread(fd_, data, length, static_cast<off_t>(offset_));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            zip_error_set(&error_, ZIP_ER_READ, errno);
            return -1;
        }
        offset_ += static_cast<uint64_t>(got);
        return got;
    }

    const int fd_;
    const struct stat info_;
    uint64_t offset_ = 0;
    zip_error_t error_;
};

ZipDirectory ListArchive(std::unique_ptr<zip_t, ArchiveCloser> archive);

// The plain-zip fast path on the open file `fd`; nullopt when it declines.
std::optional<ZipDirectory> ReadPlainZip(int fd, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    std::optional<std::vector<ZipEntry>> entries =
        ReadPlainZipDirectory(fd, static_cast<uint64_t>(info.st_size));
    if (!entries) return std::nullopt;
    return ZipDirectory{.ok = true, .entries = std::move(*entries), .error = {}};
}

}  // namespace

ZipDirectory ReadZipDirectory(const std::string& path) {
    // A declined or unopenable file is opened again by libzip, which then
    // gives its own reason; O_NONBLOCK: a pipe in the zip's place never waits.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        struct stat info;
        std::optional<ZipDirectory> plain;
        if (::fstat(fd, &info) == 0) plain = ReadPlainZip(fd, info);
        ::close(fd);
        if (plain) return std::move(*plain);
    }
    return ReadZipDirectoryWithLibzip(path);
}

ZipDirectory ReadZipDirectoryWithLibzip(const std::string& path) {
    ZipDirectory result;
    int open_error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &open_error));
    if (!archive) {
        result.error = ErrorText(open_error);
        return result;
    }
    return ListArchive(std::move(archive));
}

ZipDirectory ReadZipDirectoryAt(int folder_fd, const char* file_name, struct stat* opened) {
    ZipDirectory result;
    if (opened) opened->st_mode = 0;
    // Never waits: a pipe put in the zip's place is no zip.
    const int fd = ::openat(folder_fd, file_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        result.error = ErrorText(ZIP_ER_OPEN);
        return result;
    }
    if (opened) *opened = info;
    return ReadZipDirectoryOf(fd, info);
}

ZipDirectory ReadZipDirectoryOf(int fd, const struct stat& info) {
    if (std::optional<ZipDirectory> plain = ReadPlainZip(fd, info)) {
        ::close(fd);
        return std::move(*plain);
    }
    ZipDirectory result;
    zip_error_t error;
    zip_error_init(&error);
    auto* state = new FileSource(fd, info);
    zip_source_t* source = zip_source_function_create(&FileSource::Call, state, &error);
    if (!source) {
        delete state;
        result.error = zip_error_strerror(&error);
        zip_error_fini(&error);
        return result;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(source);  // frees the state and closes the file
        result.error = zip_error_strerror(&error);
        zip_error_fini(&error);
        return result;
    }
    zip_error_fini(&error);
    return ListArchive(std::move(archive));
}

namespace {

ZipDirectory ListArchive(std::unique_ptr<zip_t, ArchiveCloser> archive) {
    ZipDirectory result;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        result.error = zip_strerror(archive.get());
        return result;
    }
    result.entries.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw names: set and ROM names are compared as bytes, never re-encoded.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) !=
            0) {
            result.entries.clear();
            result.error = zip_strerror(archive.get());
            return result;
        }
        if (!(stat.valid & ZIP_STAT_NAME) || stat.name == nullptr) continue;
        ZipEntry entry;
        entry.name = stat.name;
        entry.crc32 = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.is_folder = !entry.name.empty() && entry.name.back() == '/';
        result.entries.push_back(std::move(entry));
    }
    result.ok = true;
    return result;
}

}  // namespace
