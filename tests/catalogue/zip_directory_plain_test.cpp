// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-zip fast path against libzip on archives it must read and ones it
// must leave to libzip.
#include "platform/zip_directory_plain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include "audit_fixtures.h"
#include "platform/zip_directory.h"

using namespace audit_fixtures;
using namespace std::string_literals;

void PrintTo(const ZipEntry& entry, std::ostream* os) {
    *os << '"' << entry.name << "\" crc " << std::hex << entry.crc32 << std::dec << " size "
        << entry.size << (entry.is_folder ? " folder" : "");
}

namespace {

std::string Le16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string Le32(uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// One entry as stored; the local headers carry no data.
struct RawEntry {
    std::string name{};
    std::string extra{};
    std::string comment{};
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc32 = 0x12345678;
    uint32_t size = 4;
};

constexpr uint32_t kDosTime = 0x6000;  // 12:00:00
constexpr uint32_t kDosDate = 0x5021;  // 2020-01-01

std::string CentralHeaders(const std::vector<RawEntry>& entries, std::string& locals) {
    std::string directory;
    for (const RawEntry& entry : entries) {
        const uint32_t local_offset = static_cast<uint32_t>(locals.size());
        const std::string common = Le16(20) + Le16(entry.flags) + Le16(entry.method) +
                                   Le16(kDosTime) + Le16(kDosDate) + Le32(entry.crc32) + Le32(0) +
                                   Le32(entry.size) + Le16(entry.name.size()) +
                                   Le16(entry.extra.size());
        locals += "PK\3\4" + common + entry.name + entry.extra;
        directory += "PK\1\2" + Le16(0x031E) + common + Le16(entry.comment.size()) + Le16(0) +
                     Le16(0) + Le32(0) + Le32(local_offset) + entry.name + entry.extra +
                     entry.comment;
    }
    return directory;
}

std::string EndRecord(uint32_t count, uint32_t directory_bytes, uint32_t directory_offset,
                      std::string_view comment = {}) {
    return "PK\5\6" + Le16(0) + Le16(0) + Le16(count) + Le16(count) + Le32(directory_bytes) +
           Le32(directory_offset) + Le16(comment.size()) + std::string(comment);
}

// A zip as our writers make it: local headers, directory, end record.
std::string HandZip(const std::vector<RawEntry>& entries, std::string_view comment = {}) {
    std::string zip;
    const std::string directory = CentralHeaders(entries, zip);
    const uint32_t directory_offset = static_cast<uint32_t>(zip.size());
    return zip + directory + EndRecord(entries.size(), directory.size(), directory_offset, comment);
}

// The same entries with zip64 end records, as written for huge archives.
std::string Zip64Zip(const std::vector<RawEntry>& entries) {
    std::string zip;
    const std::string directory = CentralHeaders(entries, zip);
    const uint64_t directory_offset = zip.size();
    zip += directory;
    const uint64_t record64_offset = zip.size();
    const auto le64 = [](uint64_t value) {
        return Le32(static_cast<uint32_t>(value)) + Le32(static_cast<uint32_t>(value >> 32));
    };
    zip += "PK\6\6" + le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) + le64(entries.size()) +
           le64(entries.size()) + le64(directory.size()) + le64(directory_offset);
    zip += "PK\6\7" + Le32(0) + le64(record64_offset) + Le32(1);
    return zip + "PK\5\6" + Le16(0) + Le16(0) + Le16(0xFFFF) + Le16(0xFFFF) + Le32(0xFFFFFFFF) +
           Le32(0xFFFFFFFF) + Le16(0);
}

std::string Patched(std::string bytes, size_t offset, std::string_view with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}

std::string WithArchiveComment(std::string zip, std::string_view comment) {
    zip.replace(zip.size() - 2, 2, Le16(comment.size()));
    return zip + std::string(comment);
}

// Pseudo-random bytes that deflate cannot shrink.
std::string Noise(size_t length) {
    std::string bytes(length, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

class ZipDirectoryPlainTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

    std::string LibzipWritten(const ZipContents& contents) const {
        const std::string path = PathOf("written.zip");
        EXPECT_TRUE(WriteZip(path, contents));
        return ReadBytes(path);
    }

    QTemporaryDir dir_;
};

// Whenever the fast path answers, libzip opens the file and lists the same
// entries; the declined files are read by libzip, errors and all.
TEST_F(ZipDirectoryPlainTest, AnswersOnlyWhereLibzipListsTheSame) {
    const std::string written = LibzipWritten({{"check.bin", "123456789"},
                                               {"deflated.bin", std::string(5000, 'z')},
                                               {"sub/", ""},
                                               {"sub/noise.bin", Noise(3000)}});
    // 65,000 comment bytes push the start of the directory out of the bytes
    // read with the end record.
    std::vector<RawEntry> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back({.name = "rom" + std::to_string(i) + ".bin"});
    const std::string long_comment = HandZip(hundred, std::string(65000, 'c'));
    const std::string plain = HandZip({{.name = "a.bin"}, {.name = "b.bin"}});
    const size_t plain_end = plain.size() - 22;
    const size_t plain_directory = plain_end - 2 * (46 + 5);
    const std::string unicode_name = "\1" + Le32(Crc32("a.bin")) + "\xC3\xA4.bin";
    // A field whose last bytes look like a zip64 locator right before the record.
    const std::string locator_look_alike =
        "\x99\x99" + Le16(24) + "----PK\6\7" + std::string(16, '\0');

    const struct {
        const char* label;
        std::string bytes;
        bool answered;
    } cases[] = {
        {"written by libzip", written, true},
        {"with an archive comment", WithArchiveComment(written, "set 1.0 \xFF"), true},
        {"directory before the bytes read with the record", long_comment, true},
        {"no entries", EndRecord(0, 0, 0), true},
        {"duplicate names", HandZip({{.name = "a.bin"}, {.name = "a.bin", .crc32 = 7}}), true},
        {"plain extra fields and entry comments",
         HandZip({{.name = "a.bin", .extra = "UT\5\0\3abcd"s + "ux\0\0"s, .comment = "dumped 2020"},
                  {.name = "b.bin", .flags = 0x0809, .method = 8}}),
         true},

        {"empty file", "", false},
        {"garbage", "this is not a zip archive at all, just some text", false},
        {"truncated", written.substr(0, written.size() / 2), false},
        {"end record cut short", written.substr(0, written.size() - 5), false},
        {"trailing bytes", written + "xyz", false},
        {"prepended bytes", "MZ-stub" + written, false},
        {"bytes between directory and record",
         plain.substr(0, plain_end) + "\0\0\0\0"s + plain.substr(plain_end), false},
        {"second end record in the comment", WithArchiveComment(plain, EndRecord(0, 0, 0)), false},
        {"zip64 records", Zip64Zip({{.name = "a.bin"}}), false},
        {"zip64 locator before the record",
         HandZip({{.name = "a.bin", .extra = locator_look_alike}}), false},
        {"zip64 extra field", HandZip({{.name = "a.bin", .extra = "\1\0\0\0"s}}), false},
        {"32-bit size at its limit", HandZip({{.name = "a.bin", .size = 0xFFFFFFFF}}), false},
        {"split archive", Patched(plain, plain_end + 4, Le16(1)), false},
        {"entry count too high", Patched(plain, plain_end + 8, Le16(3) + Le16(3)), false},
        {"entry counts of disk and archive differ", Patched(plain, plain_end + 8, Le16(1)), false},
        {"entry count too low", Patched(plain, plain_end + 8, Le16(1) + Le16(1)), false},
        {"bad entry signature", Patched(plain, plain_directory + 51, "PK\1\3"), false},
        {"extra field longer than its room", HandZip({{.name = "a.bin", .extra = "UT\11\0abc"s}}),
         false},
        {"padding after the extra fields", HandZip({{.name = "a.bin", .extra = "UT\1\0x\0\0"s}}),
         false},
        {"Unicode name field",
         HandZip({{.name = "a.bin", .extra = "up" + Le16(unicode_name.size()) + unicode_name}}),
         false},
        {"non-ASCII name", HandZip({{.name = "caf\xE9.bin"}}), false},
        {"UTF-8 flagged name", HandZip({{.name = "\xC3\xA4.bin", .flags = 0x0800}}), false},
        {"NUL in a name", HandZip({{.name = "a\0b.bin"s}}), false},
        {"empty name", HandZip({{.name = ""}}), false},
        {"control character in a comment", HandZip({{.name = "a.bin", .comment = "a\tb"}}), false},
        {"WinZip AES without its field", HandZip({{.name = "a.bin", .flags = 1, .method = 99}}),
         false},
        {"strong encryption", HandZip({{.name = "a.bin", .flags = 0x41}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = PathOf("case.zip");
        WriteBytes(path, c.bytes);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::optional<std::vector<ZipEntry>> answer =
            ReadPlainZipDirectory(fd, c.bytes.size());
        ::close(fd);
        const ZipDirectory by_libzip = ReadZipDirectoryWithLibzip(path);

        EXPECT_EQ(c.answered, answer.has_value());
        if (answer) {
            EXPECT_TRUE(by_libzip.ok) << by_libzip.error;
            EXPECT_EQ(by_libzip.entries, *answer);
        }
        const ZipDirectory read = ReadZipDirectory(path);
        EXPECT_EQ(by_libzip.ok, read.ok);
        EXPECT_EQ(by_libzip.error, read.error);
        EXPECT_EQ(by_libzip.entries, read.entries);
    }
}

}  // namespace
