// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/zip_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "audit_fixtures.h"

using namespace audit_fixtures;

namespace {

class ZipDirectoryTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(ZipDirectoryTest, ListsStoredNamesCrcsAndSizesWithFolders) {
    const std::string path = PathOf("set.zip");
    ASSERT_TRUE(WriteZip(path, {{"check.bin", "123456789"}, {"sub/", ""}, {"sub/Empty.BIN", ""}}));

    const ZipDirectory zip = ReadZipDirectory(path);

    ASSERT_TRUE(zip.ok) << zip.error;
    ASSERT_EQ(3u, zip.entries.size());
    EXPECT_EQ("check.bin", zip.entries[0].name);
    EXPECT_EQ(0xCBF43926u, zip.entries[0].crc32);  // the CRC-32 check value
    EXPECT_EQ(9u, zip.entries[0].size);
    EXPECT_FALSE(zip.entries[0].is_folder);
    EXPECT_EQ("sub/", zip.entries[1].name);
    EXPECT_TRUE(zip.entries[1].is_folder);
    EXPECT_EQ("sub/Empty.BIN", zip.entries[2].name);
    EXPECT_EQ(0u, zip.entries[2].crc32);
    EXPECT_FALSE(zip.entries[2].is_folder);
}

TEST_F(ZipDirectoryTest, DamagedOrMissingArchivesFailWithAReason) {
    const std::string good = PathOf("good.zip");
    ASSERT_TRUE(WriteZip(good, {{"a.bin", std::string(200, 'a')}, {"b.bin", "b"}}));
    const std::string bytes = ReadBytes(good);
    WriteBytes(PathOf("garbage.zip"), "this is not a zip archive at all, just some text");
    WriteBytes(PathOf("truncated.zip"), bytes.substr(0, bytes.size() / 2));
    // Only the end-of-directory record is cut off.
    WriteBytes(PathOf("short_tail.zip"), bytes.substr(0, bytes.size() - 5));

    const struct {
        const char* file;
        const char* error;  // nullptr: any reason
    } cases[] = {
        {"garbage.zip", "Not a zip archive"},
        {"truncated.zip", "Not a zip archive"},
        {"short_tail.zip", "Not a zip archive"},
        {"missing.zip", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ZipDirectory zip = ReadZipDirectory(PathOf(c.file));
        EXPECT_FALSE(zip.ok);
        EXPECT_TRUE(zip.entries.empty());
        if (c.error) {
            EXPECT_EQ(c.error, zip.error);
        } else {
            EXPECT_FALSE(zip.error.empty());
        }
    }
}

// Reading through the open folder gives what reading by path gives, for every
// kind of file the folder may hold.
TEST_F(ZipDirectoryTest, ReadingInAnOpenFolderAgreesWithReadingByPath) {
    ASSERT_TRUE(WriteZip(PathOf("good.zip"), {{"a.bin", std::string(200, 'a')}, {"sub/", ""}}));
    const std::string bytes = ReadBytes(PathOf("good.zip"));
    WriteBytes(PathOf("empty.zip"), "");
    WriteBytes(PathOf("garbage.zip"), "this is not a zip archive at all, just some text");
    WriteBytes(PathOf("truncated.zip"), bytes.substr(0, bytes.size() / 2));
    ASSERT_EQ(0, ::mkfifo(PathOf("pipe.zip").c_str(), 0600));
    const int folder = ::open(dir_.path().toLocal8Bit().constData(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);

    for (const char* file :
         {"good.zip", "empty.zip", "garbage.zip", "truncated.zip", "missing.zip", "pipe.zip"}) {
        SCOPED_TRACE(file);
        const ZipDirectory by_path =
            std::string(file) == "pipe.zip"
                ? ZipDirectory{.ok = false, .entries = {}, .error = "no zip"}
                : ReadZipDirectory(PathOf(file));
        struct stat opened;
        const ZipDirectory in_folder = ReadZipDirectoryAt(folder, file, &opened);
        EXPECT_EQ(by_path.ok, in_folder.ok);
        EXPECT_EQ(by_path.ok, in_folder.error.empty()) << in_folder.error;
        ASSERT_EQ(by_path.entries.size(), in_folder.entries.size());
        for (size_t i = 0; i < by_path.entries.size(); ++i) {
            EXPECT_EQ(by_path.entries[i].name, in_folder.entries[i].name);
            EXPECT_EQ(by_path.entries[i].crc32, in_folder.entries[i].crc32);
            EXPECT_EQ(by_path.entries[i].size, in_folder.entries[i].size);
        }
        if (in_folder.ok) {
            EXPECT_EQ(static_cast<off_t>(bytes.size()), opened.st_size);
        }
    }
    ::close(folder);
}

}  // namespace
