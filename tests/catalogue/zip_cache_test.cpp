// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zip_cache.h"

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_rescan.h"
#include "platform/folder_watch.h"

using namespace audit_fixtures;
namespace fs = std::filesystem;

namespace {

// p0 holds a and b; c0, its clone, holds c and takes a from p0; s1 holds d;
// s2 has no zip; s3 holds f. Every zip was written an hour ago, so the cache
// trusts its time.
class ZipCacheRescan : public ::testing::Test {
protected:
    void SetUp() override {
        dirs_ = ResolveRomDirectories({"roms"}, app_.path().toStdString());
        fs::create_directory(dirs_[0]);
        const FakeRom a = RomOf("a.bin", "a");
        engine_.games = {
            {.zip = "p0", .roms = {a, RomOf("b.bin", "b")}},
            {.zip = "c0", .parent = "p0", .roms = {a, RomOf("c.bin", "c")}, .clone = true},
            {.zip = "s1", .roms = {RomOf("d.bin", "d")}},
            {.zip = "s2", .roms = {RomOf("e.bin", "e")}},
            {.zip = "s3", .roms = {RomOf("f.bin", "f")}}};
        Zip("p0", {{"a.bin", "a"}, {"b.bin", "b"}});
        Zip("c0", {{"c.bin", "c"}});
        Zip("s1", {{"d.bin", "d"}});
        Zip("s3", {{"f.bin", "f"}});
        catalogue_ = CatalogueOf(engine_);
        sets_.reset();
    }

    std::string ZipPath(const std::string& set) const { return JoinPath(dirs_[0], set + ".zip"); }
    std::string CachePath() const { return JoinPath(app_.path().toStdString(), kZipCacheFileName); }

    void Zip(const std::string& set, const ZipContents& entries, int minutes_ago = 60) {
        ASSERT_TRUE(WriteZip(ZipPath(set), entries));
        SetAge(set, minutes_ago);
    }
    void SetAge(const std::string& set, int minutes_ago) {
        fs::last_write_time(ZipPath(set),
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutes_ago));
    }

    void Rescan(ZipListingCache& zips, bool full = false) {
        std::atomic<bool> stop{false};
        const RescanOutcome outcome =
            RescanAllSets(catalogue_, engine_, dirs_, stop, {}, {.full = full}, &zips, &sets_);
        ASSERT_FALSE(outcome.stopped);
    }

    // What an audit of every set without any cache gives now.
    std::vector<RomStatus> Truth() {
        std::vector<RomStatus> statuses;
        for (int32_t game = 0; game < catalogue_.GameCount(); ++game)
            statuses.push_back(AuditSet(catalogue_, engine_, dirs_, game));
        return statuses;
    }
    std::vector<RomStatus> Statuses() const {
        std::vector<RomStatus> statuses;
        for (const GameRecord& set : catalogue_.games) statuses.push_back(set.Status);
        return statuses;
    }

    QTemporaryDir app_;
    std::vector<std::string> dirs_;
    FakeEngine engine_;
    GameCatalogue catalogue_;
    std::shared_ptr<const SetRomTable> sets_;  // the engine's answers, kept between rescans
};

TEST_F(ZipCacheRescan, ARescanReadsOnlyWhatChangedAndAgreesWithAFreshAudit) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int64_t zips_read;
        size_t zips_known;  // after the rescan: the removed and renamed are forgotten
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0, 4},
        {"a zip rewritten with other contents",
         [&] {
             Zip("s1", {{"x.bin", "xyz"}});
         },
         1, 4},
        {"a zip of the same size, newer",
         [&] {
             Zip("s1", {{"d.bin", "D"}});  // same name and length: same size
             SetAge("s1", 30);
         },
         1, 4},
        {"a zip added",
         [&] {
             Zip("s2", {{"e.bin", "e"}});
         },
         1, 5},
        {"a zip removed", [&] { fs::remove(ZipPath("s3")); }, 0, 3},
        {"a zip renamed", [&] { fs::rename(ZipPath("s1"), ZipPath("s2")); }, 1, 4},
        {"a clone's parent removed", [&] { fs::remove(ZipPath("p0")); }, 0, 3},
        {"a zip damaged",
         [&] {
             WriteBytes(ZipPath("s3"), "damaged");
             SetAge("s3", 30);
         },
         1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dirs_[0]);
        SetUp();  // the library as it was
        ZipListingCache first;
        Rescan(first);
        ASSERT_EQ(4, first.ReadsThisRun());
        ASSERT_EQ("", first.Save(CachePath()));

        c.change();
        ZipListingCache next;  // as after a restart: the cache comes from its file
        next.Load(CachePath());
        engine_.TakeCalls();
        Rescan(next);
        EXPECT_EQ(std::vector<std::string>{}, engine_.TakeCalls());  // its answers were kept
        EXPECT_EQ(Truth(), Statuses());
        EXPECT_EQ(c.zips_read, next.ReadsThisRun());
        EXPECT_EQ(c.zips_known, next.ZipCount());
    }
}

TEST_F(ZipCacheRescan, AFullRescanReadsEveryZipEvenWhenSizeAndTimeClaimNoChange) {
    // Without the folder watch, which would see the write.
    ZipListingCache zips(/*watch_folders=*/false);
    Rescan(zips);
    ASSERT_EQ(RomStatus::OK, catalogue_.games[2].Status);
    // Other contents behind the same size and time: only reading shows it.
    const fs::file_time_type time = fs::last_write_time(ZipPath("s1"));
    Zip("s1", {{"d.bin", "D"}});
    fs::last_write_time(ZipPath("s1"), time);

    Rescan(zips);
    EXPECT_EQ(0, zips.ReadsThisRun());
    EXPECT_EQ(RomStatus::OK, catalogue_.games[2].Status) << "trusted, as asked";

    Rescan(zips, /*full=*/true);
    EXPECT_EQ(4, zips.ReadsThisRun());
    EXPECT_EQ(Truth(), Statuses());
    EXPECT_EQ(RomStatus::Problem, catalogue_.games[2].Status);
}

TEST_F(ZipCacheRescan, AZipWrittenJustBeforeItWasReadIsReadAgain) {
    Zip("s3", {{"f.bin", "f"}}, /*minutes_ago=*/0);
    ZipListingCache zips;
    Rescan(zips);
    Rescan(zips);
    EXPECT_EQ(1, zips.ReadsThisRun()) << "a write within its time step could hide";
}

// What the file holds beyond doubt (a cut, a changed byte, another program's
// file) makes the cache empty: the rescan reads every zip and is right.
TEST_F(ZipCacheRescan, ADamagedOrForeignCacheFileIsIgnored) {
    ZipListingCache first;
    Rescan(first);
    ASSERT_EQ("", first.Save(CachePath()));
    const std::string good = ReadBytes(CachePath());
    ASSERT_GT(good.size(), 40u);

    // Valid framing around a record whose path claims more bytes than follow.
    std::string lying = "Wicket zip cache 1\n";
    lying += std::string("\xff\xff\xff\x7f", 4) + "p";
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : lying) hash = (hash ^ byte) * 0x100000001b3ull;
    for (int i = 0; i < 8; ++i) lying.push_back(static_cast<char>(hash >> (8 * i)));

    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short", [&] { WriteBytes(CachePath(), good.substr(0, good.size() / 2)); }},
        {"one byte changed",
         [&] {
             std::string bytes = good;
             bytes[bytes.size() / 2] ^= 0x20;
             WriteBytes(CachePath(), bytes);
         }},
        {"another program's file", [&] { WriteBytes(CachePath(), "[General]\nkey=value\n"); }},
        {"empty", [&] { WriteBytes(CachePath(), ""); }},
        {"a length past the end", [&] { WriteBytes(CachePath(), lying); }},
        {"a folder in its place",
         [&] {
             fs::remove(CachePath());
             fs::create_directory(CachePath());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(CachePath());
        c.damage();
        for (GameRecord& set : catalogue_.games) set.Status = RomStatus::Missing;
        ZipListingCache zips;
        zips.Load(CachePath());
        EXPECT_EQ(0u, zips.ZipCount());
        Rescan(zips);
        EXPECT_EQ(4, zips.ReadsThisRun());
        EXPECT_EQ(Truth(), Statuses());
    }
}

TEST_F(ZipCacheRescan, ACancelledRescanKeepsTheCacheAndTheNextOneFinishesTheJob) {
    ZipListingCache zips;
    Rescan(zips);
    Zip("s3", {{"x.bin", "x"}});
    for (GameRecord& set : catalogue_.games) set.Status = RomStatus::Missing;
    catalogue_.AvailableCount = 0;

    std::atomic<bool> stop{false};
    const RescanOutcome outcome = RescanAllSets(
        catalogue_, engine_, dirs_, stop,
        [&](const RescanReport& report) {
            if (report.next_game == 2) stop = true;
        },
        {.report_interval_ms = 0}, &zips);

    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(2, outcome.audited);
    const std::vector<RomStatus> truth = Truth();
    EXPECT_EQ((std::vector<RomStatus>{truth[0], truth[1], RomStatus::Missing, RomStatus::Missing,
                                      RomStatus::Missing}),
              Statuses())
        << "the sets before the stop, and only they, are audited";
    EXPECT_EQ(CountAvailable(catalogue_), catalogue_.AvailableCount);
    EXPECT_EQ(4u, zips.ZipCount()) << "zips the stopped rescan did not reach are kept";

    Rescan(zips);
    EXPECT_EQ(truth, Statuses());
}

// Between two rescans of one session the watch on the ROM folder stands in
// for looking at each zip: whatever happened to the folder, the second
// rescan agrees with a fresh audit, and only the zips the watch named (or
// every zip, where it cannot vouch) were looked at.
TEST_F(ZipCacheRescan, TheFolderWatchMissesNoChangeBetweenRescans) {
    const std::string other = JoinPath(app_.path().toStdString(), "other");
    // s1 rewritten where it lies, same size, other contents.
    const auto rewrite_in_place = [&](const std::string& path) {
        const std::string scratch = JoinPath(app_.path().toStdString(), "scratch.zip");
        ASSERT_TRUE(WriteZip(scratch, {{"d.bin", "D"}}));
        WriteBytes(path, ReadBytes(scratch));
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // before the first rescan
        std::function<void()> change;  // between the two
        bool watch = true;
        int64_t looks;  // zips looked at by the second rescan when the watch works
        int64_t reads;  // zips read by it; -1: not counted
    };
    const Case cases[] = {
        {"nothing changed", [] {}, [] {}, true, 0, 0},
        {"a zip rewritten in place, its time set back", [] {},
         [&] {
             const fs::file_time_type time = fs::last_write_time(ZipPath("s1"));
             rewrite_in_place(ZipPath("s1"));
             fs::last_write_time(ZipPath("s1"), time);
         },
         true, 1, 1},
        {"a zip added", [] {},
         [&] {
             Zip("s2", {{"e.bin", "e"}});
         },
         true, 1, 1},
        {"a zip removed", [] {}, [&] { fs::remove(ZipPath("s3")); }, true, 1, 0},
        {"a zip renamed", [] {}, [&] { fs::rename(ZipPath("s1"), ZipPath("s2")); }, true, 2, 1},
        {"the folder replaced by another", [] {},
         [&] {
             fs::rename(dirs_[0], dirs_[0] + ".old");
             fs::create_directory(dirs_[0]);
             for (const char* set : {"p0", "c0", "s3"})
                 fs::copy_file(dirs_[0] + ".old/" + set + ".zip", ZipPath(set));
             Zip("s1", {{"d.bin", "D"}}, 30);
         },
         true, 5, -1},
        {"the folder removed", [] {}, [&] { fs::remove_all(dirs_[0]); }, true, 5, 0},
        {"the folder a link, pointed at another folder",
         [&] {
             fs::rename(dirs_[0], dirs_[0] + ".a");
             fs::create_directory_symlink(dirs_[0] + ".a", dirs_[0]);
         },
         [&] {
             fs::copy(dirs_[0] + ".a", dirs_[0] + ".b");
             fs::remove(dirs_[0]);
             fs::create_directory_symlink(dirs_[0] + ".b", dirs_[0]);
             Zip("s1", {{"d.bin", "D"}}, 30);
         },
         true, 5, -1},
        {"a hard-linked zip changed through its other link",
         [&] {
             fs::create_directory(other);
             fs::create_hard_link(ZipPath("s1"), JoinPath(other, "s1.zip"));
         },
         [&] {
             rewrite_in_place(JoinPath(other, "s1.zip"));
             fs::last_write_time(JoinPath(other, "s1.zip"),
                                 fs::file_time_type::clock::now() - std::chrono::minutes(30));
         },
         true, 1, 1},
        {"no watch, a zip rewritten", [] {},
         [&] {
             Zip("s1", {{"d.bin", "D"}}, 30);
         },
         false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app_.path().toStdString() + "/");
        fs::create_directory(app_.path().toStdString());
        SetUp();
        c.before();
        const bool watch_works = c.watch && FolderWatch().Start(dirs_);
        ZipListingCache zips(c.watch);
        Rescan(zips);
        ASSERT_EQ(Truth(), Statuses());

        c.change();
        Rescan(zips);
        EXPECT_EQ(Truth(), Statuses());
        if (watch_works || !c.watch) {
            EXPECT_EQ(c.looks, zips.LooksThisRun());
            if (c.reads >= 0) {
                EXPECT_EQ(c.reads, zips.ReadsThisRun());
            }
        }
    }
}

}  // namespace
