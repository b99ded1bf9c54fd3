// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder. Entries lists its files, hidden ones included, so a
// temporary file left beside the target would show up in the checks.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir_;
};

TEST_F(AtomicFile, WritesAndReadsBytesExactly) {
    // The length is passed because the text holds a NUL byte that would otherwise end it. The CR
    // LF and 0xFF bytes check that every byte comes back unchanged.
    const std::string bytes("line\r\n\0binary\xff", 15);
    const std::string path = PathOf("out.ini");
    EXPECT_EQ("", WriteFileAtomically(path, bytes));
    EXPECT_EQ(bytes, ReadFileBytes(path));
    // A shorter second write must replace the file whole, not leave the tail of the 15-byte first
    // write behind.
    EXPECT_EQ("", WriteFileAtomically(path, "short"));
    EXPECT_EQ("short", ReadFileBytes(path));
    EXPECT_EQ(QStringList{"out.ini"}, Entries());
}

TEST_F(AtomicFile, ReadingWhatIsNoFileGivesNothing) {
    EXPECT_FALSE(ReadFileBytes(PathOf("missing.ini")).has_value());
    // A folder path also yields no value, not an empty string.
    EXPECT_FALSE(ReadFileBytes(dir_.path().toStdString()).has_value());
}

TEST_F(AtomicFile, MissingFolderGivesAMessageNamingTheFile) {
    const std::string path = PathOf("no/such/folder/out.ini");
    const std::string error = WriteFileAtomically(path, "data");
    EXPECT_NE(std::string::npos, error.find(path)) << error;
}

// A file size limit makes the write fail part way, as a full disk would; it
// holds for root too, unlike a read-only folder.
TEST_F(AtomicFile, FailedWriteLeavesTheOldFileWhole) {
    const std::string path = PathOf("keep.ini");
    const std::string old_bytes = "OLD CONTENT\r\n";
    ASSERT_EQ("", WriteFileAtomically(path, old_bytes));

    rlimit saved{};
    // The soft size limit drops to 64 bytes and SIGXFSZ is ignored, so the oversized write fails
    // with an error instead of a signal ending the test; both are restored before any check.
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 64;
    const auto saved_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const std::string error = WriteFileAtomically(path, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);

    EXPECT_NE(std::string::npos, error.find(path)) << error;
    EXPECT_EQ(old_bytes, ReadFileBytes(path));
    EXPECT_EQ(QStringList{"keep.ini"}, Entries());  // no temporary file left behind
}

}  // namespace
