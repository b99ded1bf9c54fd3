// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/zip_directory.h"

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

}  // namespace
