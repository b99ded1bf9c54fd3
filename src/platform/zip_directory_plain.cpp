// SPDX-License-Identifier: GPL-3.0-or-later
// Record layouts from the PKWARE zip format note (APPNOTE), sections 4.3.12
// (central directory header), 4.3.14-4.3.16 (zip64 locator, end record) and
// 4.5 (extra fields). Anything this reader cannot vouch for goes to libzip,
// so every check below errs on the side of declining.
#include "platform/zip_directory_plain.h"

#include <QtEndian>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr uint64_t kEndRecordBytes = 22;
constexpr uint64_t kZip64LocatorBytes = 20;
// libzip reads this many bytes at the end of the file and looks for the end
// record in them (its bound on the comment is one byte above the format's).
constexpr uint64_t kTailWindowBytes = 0x10000 + kEndRecordBytes + kZip64LocatorBytes;
constexpr uint64_t kEntryHeaderBytes = 46;

constexpr std::string_view kEndRecordMagic("PK\5\6", 4);
constexpr std::string_view kZip64LocatorMagic("PK\6\7", 4);
constexpr std::string_view kEntryMagic("PK\1\2", 4);

constexpr uint16_t kFlagStrongEncryption = 1u << 6;
constexpr uint16_t kFlagMaskedHeaders = 1u << 13;  // central directory encryption
constexpr uint16_t kMethodWinZipAes = 99;
constexpr uint16_t kNoCount16 = 0xFFFF;  // "see the zip64 record"
constexpr uint32_t kNoValue32 = 0xFFFFFFFF;

// Extra fields libzip acts on while opening: zip64 sizes, the Info-ZIP
// Unicode name and comment (which replace the stored ones) and WinZip AES.
constexpr uint16_t kExtraZip64 = 0x0001;
constexpr uint16_t kExtraUnicodeName = 0x7075;
constexpr uint16_t kExtraUnicodeComment = 0x6375;
constexpr uint16_t kExtraWinZipAes = 0x9901;

uint16_t Le16(const unsigned char* at) { return qFromLittleEndian<quint16>(at); }
uint32_t Le32(const unsigned char* at) { return qFromLittleEndian<quint32>(at); }

bool HasMagic(const unsigned char* at, std::string_view magic) {
    return std::memcmp(at, magic.data(), magic.size()) == 0;
}

bool ReadFully(int fd, uint64_t offset, unsigned char* data, uint64_t length) {
    while (length > 0) {
        const ssize_t got = ::pread(fd, data, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<uint64_t>(got);
    }
    return true;
}

// Names become C strings and are compared as bytes: no NUL, no control
// character, nothing libzip would check or convert as UTF-8.
bool IsPlainText(const unsigned char* text, uint64_t length) {
    return std::all_of(text, text + length, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

// Every field must fill its stated length exactly, and none may be one that
// libzip interprets.
bool ExtraFieldsArePlain(const unsigned char* fields, uint64_t length) {
    while (length > 0) {
        if (length < 4) return false;
        const uint16_t id = Le16(fields);
        const uint64_t field_bytes = 4u + Le16(fields + 2);
        if (field_bytes > length) return false;
        if (id == kExtraZip64 || id == kExtraUnicodeName || id == kExtraUnicodeComment ||
            id == kExtraWinZipAes)
            return false;
        fields += field_bytes;
        length -= field_bytes;
    }
    return true;
}

// The offset of the only end record in `tail`, when its comment runs exactly
// to the end of the file. With several candidates libzip weighs them against
// the local headers; that choice is left to it.
std::optional<uint64_t> OnlyEndRecord(const unsigned char* tail, uint64_t tail_bytes) {
    const std::string_view text(reinterpret_cast<const char*>(tail), tail_bytes);
    const size_t first = text.find(kEndRecordMagic);
    if (first == std::string_view::npos) return std::nullopt;
    if (text.find(kEndRecordMagic, first + 1) != std::string_view::npos) return std::nullopt;
    if (tail_bytes - first < kEndRecordBytes) return std::nullopt;
    const uint64_t comment_bytes = Le16(tail + first + 20);
    if (first + kEndRecordBytes + comment_bytes != tail_bytes) return std::nullopt;
    return first;
}

// Parses `count` entries filling `directory` exactly.
std::optional<std::vector<ZipEntry>> ParseEntries(const unsigned char* directory,
                                                  uint64_t directory_bytes, uint16_t count) {
    std::vector<ZipEntry> entries;
    entries.reserve(count);
    const unsigned char* at = directory;
    uint64_t left = directory_bytes;
    for (uint16_t i = 0; i < count; ++i) {
        if (left < kEntryHeaderBytes || !HasMagic(at, kEntryMagic)) return std::nullopt;
        const uint16_t flags = Le16(at + 8);
        const uint16_t method = Le16(at + 10);
        const uint32_t crc32 = Le32(at + 16);
        const uint32_t compressed_size = Le32(at + 20);
        const uint32_t size = Le32(at + 24);
        const uint16_t name_bytes = Le16(at + 28);
        const uint16_t extra_bytes = Le16(at + 30);
        const uint16_t comment_bytes = Le16(at + 32);
        const uint16_t first_disk = Le16(at + 34);
        const uint32_t local_header_offset = Le32(at + 42);
        if ((flags & (kFlagStrongEncryption | kFlagMaskedHeaders)) != 0 ||
            method == kMethodWinZipAes || compressed_size == kNoValue32 || size == kNoValue32 ||
            local_header_offset == kNoValue32 || first_disk != 0)
            return std::nullopt;
        const uint64_t entry_bytes =
            kEntryHeaderBytes + uint64_t{name_bytes} + extra_bytes + comment_bytes;
        if (entry_bytes > left || name_bytes == 0) return std::nullopt;
        const unsigned char* name = at + kEntryHeaderBytes;
        const unsigned char* extra = name + name_bytes;
        const unsigned char* comment = extra + extra_bytes;
        if (!IsPlainText(name, name_bytes) || !ExtraFieldsArePlain(extra, extra_bytes) ||
            !IsPlainText(comment, comment_bytes))
            return std::nullopt;
        ZipEntry& entry = entries.emplace_back();
        entry.name.assign(reinterpret_cast<const char*>(name), name_bytes);
        entry.crc32 = crc32;
        entry.size = size;
        entry.is_folder = entry.name.back() == '/';
        at += entry_bytes;
        left -= entry_bytes;
    }
    if (left != 0) return std::nullopt;
    return entries;
}

}  // namespace

std::optional<std::vector<ZipEntry>> ReadPlainZipDirectory(int fd, uint64_t file_size_bytes) {
    if (file_size_bytes < kEndRecordBytes) return std::nullopt;
    const uint64_t tail_bytes = std::min(file_size_bytes, kTailWindowBytes);
    const uint64_t tail_start = file_size_bytes - tail_bytes;
    const auto tail = std::make_unique_for_overwrite<unsigned char[]>(tail_bytes);
    if (!ReadFully(fd, tail_start, tail.get(), tail_bytes)) return std::nullopt;

    const std::optional<uint64_t> found = OnlyEndRecord(tail.get(), tail_bytes);
    if (!found) return std::nullopt;
    const unsigned char* record = tail.get() + *found;
    const uint64_t record_offset = tail_start + *found;
    // libzip takes a zip64 locator just before the record as a zip64 archive.
    if (*found >= kZip64LocatorBytes && HasMagic(record - kZip64LocatorBytes, kZip64LocatorMagic))
        return std::nullopt;
    const uint16_t this_disk = Le16(record + 4);
    const uint16_t directory_disk = Le16(record + 6);
    const uint16_t count_on_disk = Le16(record + 8);
    const uint16_t count = Le16(record + 10);
    const uint32_t directory_bytes = Le32(record + 12);
    const uint32_t directory_offset = Le32(record + 16);
    if (this_disk != 0 || directory_disk != 0 || count_on_disk != count || count == kNoCount16 ||
        directory_bytes == kNoValue32 || directory_offset == kNoValue32)
        return std::nullopt;
    // The directory ends where the record starts: nothing prepended, nothing
    // between them.
    if (uint64_t{directory_offset} + directory_bytes != record_offset) return std::nullopt;

    if (directory_offset >= tail_start)
        return ParseEntries(tail.get() + (directory_offset - tail_start), directory_bytes, count);
    const auto directory = std::make_unique_for_overwrite<unsigned char[]>(directory_bytes);
    if (!ReadFully(fd, directory_offset, directory.get(), directory_bytes)) return std::nullopt;
    return ParseEntries(directory.get(), directory_bytes, count);
}
