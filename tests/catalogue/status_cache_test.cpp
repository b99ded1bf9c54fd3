// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/status_cache.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_directories.h"

using namespace audit_fixtures;

namespace {

GameCatalogue CatalogueNamed(std::vector<std::string> names) {
    GameCatalogue catalogue;
    for (size_t i = 0; i < names.size(); ++i) {
        GameRecord set;
        set.Zip = names[i];
        set.Index = static_cast<int32_t>(i);
        catalogue.games.push_back(set);
    }
    return catalogue;
}

std::vector<RomStatus> StatusesOf(const GameCatalogue& catalogue) {
    std::vector<RomStatus> statuses;
    for (const GameRecord& set : catalogue.games) statuses.push_back(set.Status);
    return statuses;
}

class StatusCacheTest : public ::testing::Test {
protected:
    std::string AppDir() const { return app_.path().toStdString() + "/"; }
    std::string CacheFile() const { return AppDir() + kStatusCacheFileName; }
    QTemporaryDir app_;
};

constexpr RomStatus kMissing = RomStatus::Missing;
constexpr RomStatus kOK = RomStatus::OK;
constexpr RomStatus kProblem = RomStatus::Problem;

TEST_F(StatusCacheTest, WritesExactBytesAndReadsThemBack) {
    GameCatalogue written = CatalogueNamed({"alpha", "beta", "gamma"});
    written.games[0].Status = kOK;
    written.games[2].Status = kProblem;

    ASSERT_EQ("", WriteStatusCache(written, AppDir()));
    EXPECT_EQ(
        "// Rom Status for Wicket\r\n"
        "// 0=missing, 1=OK, 2=has a problem\r\n"
        "\r\n"
        "alpha:=1\r\n"
        "beta:=0\r\n"
        "gamma:=2\r\n",
        ReadBytes(CacheFile()));

    GameCatalogue read = CatalogueNamed({"alpha", "beta", "gamma"});
    const StatusCacheRead result = ReadStatusCache(read, AppDir());
    EXPECT_TRUE(result.read);
    EXPECT_EQ("", result.error);
    EXPECT_EQ(StatusesOf(written), StatusesOf(read));
    EXPECT_EQ(1, read.AvailableCount);
}

TEST_F(StatusCacheTest, ReadRules) {
    const struct {
        const char* name;
        const char* file;
        std::vector<RomStatus> expected;  // for sets a, b, B
    } cases[] = {
        {"LF line ends", "a:=1\nb:=2\n", {kOK, kProblem, kMissing}},
        {"no final line end", "a:=2\r\nb:=1", {kProblem, kOK, kMissing}},
        {"names are case-sensitive", "A:=1\nB:=2\n", {kMissing, kMissing, kProblem}},
        {"comments, blank lines and lines without := are skipped",
         "//a:=1\r\n \t\r\n\r\nb=1\r\nb:=1\r\n",
         {kMissing, kOK, kMissing}},
        {"a line for an unknown set costs no other", "gone:=1\na:=1\n", {kOK, kMissing, kMissing}},
        {"a later line wins", "a:=1\na:=2\n", {kProblem, kMissing, kMissing}},
        {"blanks around the value", "a:= 1 \nb:=\t2\n", {kOK, kProblem, kMissing}},
        {"values other than 0, 1, 2 read as missing",
         "a:=3\nb:=x\nB:=-1\n",
         {kMissing, kMissing, kMissing}},
        {"more bad values",
         "a:=1x\nb:=\nB:=99999999999999999999\n",
         {kMissing, kMissing, kMissing}},
        {"the name ends at the first :=", "a:=b:=1\nb :=1\n", {kMissing, kMissing, kMissing}},
        {"a comment must start the line", " //a:=1\n", {kMissing, kMissing, kMissing}},
        {"empty file", "", {kMissing, kMissing, kMissing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(CacheFile(), c.file);
        GameCatalogue catalogue = CatalogueNamed({"a", "b", "B"});
        catalogue.games[2].Status = kOK;  // statuses come only from the file
        catalogue.AvailableCount = 1;

        EXPECT_TRUE(ReadStatusCache(catalogue, AppDir()).read);
        EXPECT_EQ(c.expected, StatusesOf(catalogue));
        EXPECT_EQ(std::count(c.expected.begin(), c.expected.end(), kOK), catalogue.AvailableCount);
    }
}

TEST_F(StatusCacheTest, DuplicateSetNameTakesTheFirstGame) {
    WriteBytes(CacheFile(), "x:=1\n");
    GameCatalogue catalogue = CatalogueNamed({"y", "x", "x"});
    ASSERT_TRUE(ReadStatusCache(catalogue, AppDir()).read);
    EXPECT_EQ((std::vector<RomStatus>{kMissing, kOK, kMissing}), StatusesOf(catalogue));
}

TEST_F(StatusCacheTest, DuplicateSetNameKeepsTheFirstGamesStatusOverAWriteAndRead) {
    GameCatalogue catalogue = CatalogueNamed({"x", "y", "x"});
    catalogue.games[0].Status = kOK;
    catalogue.games[2].Status = kProblem;
    ASSERT_EQ("", WriteStatusCache(catalogue, AppDir()));
    EXPECT_EQ(std::string::npos, ReadBytes(CacheFile()).find("x:=2"));

    GameCatalogue again = CatalogueNamed({"x", "y", "x"});
    ASSERT_TRUE(ReadStatusCache(again, AppDir()).read);
    EXPECT_EQ((std::vector<RomStatus>{kOK, kMissing, kMissing}), StatusesOf(again));
}

TEST_F(StatusCacheTest, NoFileChangesNothing) {
    GameCatalogue catalogue = CatalogueNamed({"a"});
    catalogue.games[0].Status = kProblem;
    const StatusCacheRead result = ReadStatusCache(catalogue, AppDir());
    EXPECT_FALSE(result.read);
    EXPECT_EQ("", result.error);
    EXPECT_EQ(kProblem, catalogue.games[0].Status);
}

TEST_F(StatusCacheTest, LinesForUnknownSetsAreDroppedOnTheNextWrite) {
    WriteBytes(CacheFile(), "// old\r\nretired:=1\r\nkept:=2\r\n");
    GameCatalogue catalogue = CatalogueNamed({"kept", "new"});
    ASSERT_TRUE(ReadStatusCache(catalogue, AppDir()).read);
    ASSERT_EQ("", WriteStatusCache(catalogue, AppDir()));
    const std::string text = ReadBytes(CacheFile());
    EXPECT_EQ(std::string::npos, text.find("retired"));
    EXPECT_NE(std::string::npos, text.find("\r\nkept:=2\r\nnew:=0\r\n"));
}

TEST_F(StatusCacheTest, NameWithLineBreakIsLeftOutRatherThanForgingALine) {
    GameCatalogue catalogue = CatalogueNamed({"evil\r\nother", "other"});
    catalogue.games[0].Status = kOK;
    ASSERT_EQ("", WriteStatusCache(catalogue, AppDir()));
    GameCatalogue read = CatalogueNamed({"evil\r\nother", "other"});
    ASSERT_TRUE(ReadStatusCache(read, AppDir()).read);
    EXPECT_EQ((std::vector<RomStatus>{kMissing, kMissing}), StatusesOf(read));
}

TEST_F(StatusCacheTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string old_text = "// old cache\r\nkeep:=1\r\n";
    WriteBytes(CacheFile(), old_text);
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("set" + std::to_string(i));
    const GameCatalogue catalogue = CatalogueNamed(names);

    // A file size limit makes the write fail half-way, even for root.
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 512;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &tight));
    const std::string error = WriteStatusCache(catalogue, AppDir());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_NE("", error);
    EXPECT_EQ(old_text, ReadBytes(CacheFile()));
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(AppDir()),
                                std::filesystem::directory_iterator()));
}

}  // namespace
