// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_audit.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_directories.h"

using namespace audit_fixtures;

namespace {

const std::string kP1 = "parent rom one";
const std::string kP2 = "parent rom two";
const std::string kC1 = "clone rom one";
const std::string kBad = ContentsWithLeadingZeroCrc();

FakeGame Base() { return {.zip = "base", .roms = {RomOf("p1.bin", kP1), RomOf("p2.bin", kP2)}}; }
FakeGame Clone() {
    return {.zip = "clone",
            .parent = "base",
            .roms = {RomOf("c1.bin", kC1), RomOf("p2.bin", kP2)},
            .clone = true};
}

std::string Hex(uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

enum class Damage {
    None,
    Garbage,
    Truncated,
};

struct ZipFixture {
    std::string file;
    ZipContents entries;
    Damage damage = Damage::None;
};

struct AuditCase {
    const char* name;
    std::vector<FakeGame> games;  // the set under test is the last
    std::vector<ZipFixture> zips;
    RomStatus batch;
    RomStatus detailed;
    std::vector<std::string> texts;
    std::vector<bool> found;
    std::string warning;
    bool main_found;
    const char* parent_path;  // "found", "Not found" or ""
};

std::vector<AuditCase> Cases() {
    const FakeRom no_dump{"NoDump.bin", 0, 16};
    FakeGame base_with_no_dump = Base();
    base_with_no_dump.roms[1] = no_dump;
    FakeGame clone_with_no_dump = Clone();
    clone_with_no_dump.roms[1] = no_dump;
    const FakeGame empty{.zip = "empty"};
    const FakeGame bootleg{.zip = "bootleg", .parent = "base", .roms = {RomOf("p1.bin", kP1)}};
    const ZipContents full_parent{{"p1.bin", kP1}, {"p2.bin", kP2}, {"c1.bin", kC1}};

    return {
        {"renamed files match by CRC",
         {Base()},
         {{"base.zip", {{"x", kP1}, {"y/z", kP2}}}},
         RomStatus::OK,
         RomStatus::OK,
         {"OK", "OK"},
         {true, true},
         "",
         true,
         ""},
        {"right name, wrong CRC",
         {Base()},
         {{"base.zip", {{"p1.bin", kP1}, {"p2.bin", kBad}}}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"OK", "Wrong CRC: " + Hex(Crc32(kBad))},
         {true, false},
         "",
         true,
         ""},
        {"clone complete only through its parent",
         {Base(), Clone()},
         {{"base.zip", full_parent}},
         RomStatus::OK,
         RomStatus::OK,
         {"OK in parent", "OK in parent"},
         {true, true},
         "",
         false,
         "found"},
        {"clone split across both zips",
         {Base(), Clone()},
         {{"clone.zip", {{"c1.bin", kC1}}}, {"base.zip", {{"p1.bin", kP1}, {"p2.bin", kP2}}}},
         RomStatus::OK,
         RomStatus::OK,
         {"OK", "OK in parent"},
         {true, true},
         "",
         true,
         "found"},
        {"clone with wrong CRCs in both zips",
         {Base(), Clone()},
         {{"clone.zip", {{"c1.bin", kBad}}}, {"base.zip", {{"C1.BIN", "other"}, {"p2.bin", kP2}}}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"Wrong CRC: " + Hex(Crc32("other")) + " in parent", "OK in parent"},
         {false, true},
         "",
         true,
         "found"},
        {"clone missing a file everywhere",
         {Base(), Clone()},
         {{"clone.zip", {{"c1.bin", kC1}}}, {"base.zip", {{"p1.bin", kP1}}}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"OK", "Not found"},
         {true, false},
         "",
         true,
         "found"},
        {"no ROM files, zip present",
         {empty},
         {{"empty.zip", {{"readme.txt", "x"}}}},
         RomStatus::OK,
         RomStatus::OK,
         {},
         {},
         "",
         true,
         ""},
        {"no ROM files, no zip",
         {empty},
         {},
         RomStatus::Missing,
         RomStatus::Missing,
         {},
         {},
         "",
         false,
         ""},
        {"CRC 0 file by name in a folder of the own zip",
         {base_with_no_dump},
         {{"base.zip", {{"p1.bin", kP1}, {"sub/", ""}, {"sub/NODUMP.BIN", "dump"}}}},
         RomStatus::OK,
         RomStatus::OK,
         {"OK", "OK"},
         {true, false},
         "",
         true,
         ""},
        {"CRC 0 file by name only in the parent",
         {Base(), clone_with_no_dump},
         {{"clone.zip", {{"c1.bin", kC1}}}, {"base.zip", {{"nodump.bin", "dump"}}}},
         RomStatus::Problem,
         RomStatus::OK,
         {"OK", "OK"},
         {true, false},
         "",
         true,
         "found"},
        {"no zip at all",
         {Base(), Clone()},
         {},
         RomStatus::Missing,
         RomStatus::Missing,
         {"Not found", "Not found"},
         {false, false},
         "",
         false,
         "Not found"},
        {"garbage zip",
         {Base()},
         {{"base.zip", {}, Damage::Garbage}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"Not found", "Not found"},
         {false, false},
         "base.zip may be corrupted!!",
         true,
         ""},
        {"truncated zip",
         {Base()},
         {{"base.zip", full_parent, Damage::Truncated}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"Not found", "Not found"},
         {false, false},
         "base.zip may be corrupted!!",
         true,
         ""},
        {"damaged clone zip, complete parent",
         {Base(), Clone()},
         {{"clone.zip", {}, Damage::Garbage}, {"base.zip", full_parent}},
         RomStatus::OK,
         RomStatus::OK,
         {"OK in parent", "OK in parent"},
         {true, true},
         "clone.zip may be corrupted!!",
         true,
         "found"},
        {"damaged parent zip",
         {Base(), Clone()},
         {{"clone.zip", {{"c1.bin", kC1}}}, {"base.zip", full_parent, Damage::Truncated}},
         RomStatus::Problem,
         RomStatus::Problem,
         {"OK", "Not found"},
         {true, false},
         "base.zip may be corrupted!!",
         true,
         "found"},
        {"damaged zip without ROM files",
         {empty},
         {{"empty.zip", {}, Damage::Garbage}},
         RomStatus::OK,
         RomStatus::OK,
         {},
         {},
         "empty.zip may be corrupted!!",
         true,
         ""},
        {"a set that is not a clone ignores its parent's zip",
         {Base(), bootleg},
         {{"base.zip", full_parent}},
         RomStatus::Missing,
         RomStatus::Missing,
         {"Not found"},
         {false},
         "",
         false,
         ""},
    };
}

void WriteFixture(const std::string& dir, const ZipFixture& zip) {
    const std::string path = JoinPath(dir, zip.file);
    switch (zip.damage) {
        case Damage::None:
            ASSERT_TRUE(WriteZip(path, zip.entries));
            break;
        case Damage::Garbage:
            WriteBytes(path, "PK\x03\x04 and then nothing a zip reader could use");
            break;
        case Damage::Truncated: {
            ASSERT_TRUE(WriteZip(path, zip.entries));
            const std::string bytes = ReadBytes(path);
            WriteBytes(path, bytes.substr(0, bytes.size() / 2));
            break;
        }
    }
}

TEST(RomAudit, BatchAndDetailedOutcomes) {
    // "Wrong CRC: " must keep leading zeros, so the bad contents have some.
    ASSERT_LT(Crc32(kBad), 0x01000000u);
    for (const AuditCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir app;
        const std::string app_dir = app.path().toStdString() + "/";
        const std::vector<std::string> dirs = ResolveRomDirectories({"roms"}, app_dir);
        std::filesystem::create_directory(dirs[0]);
        for (const ZipFixture& zip : c.zips) WriteFixture(dirs[0], zip);
        FakeEngine engine;
        engine.games = c.games;
        GameCatalogue catalogue = CatalogueOf(engine);
        const int32_t game = catalogue.GameCount() - 1;
        const FakeGame& set = c.games.back();

        EXPECT_EQ(c.batch, AuditSet(catalogue, engine, dirs, game));
        EXPECT_EQ(RomStatus::Missing, catalogue.games[game].Status);

        const DetailedAudit audit = AuditSetDetailed(catalogue, engine, dirs, game);
        EXPECT_EQ(game, audit.AuditedGame);
        EXPECT_EQ(c.detailed, audit.status);
        EXPECT_EQ(c.detailed, catalogue.games[game].Status);
        EXPECT_EQ(c.detailed == RomStatus::OK ? 1 : 0, catalogue.AvailableCount);
        EXPECT_EQ(set.zip, audit.set_name);
        EXPECT_EQ(set.clone ? set.parent : "None", audit.parent_name);
        EXPECT_EQ(c.main_found ? JoinPath(dirs[0], set.zip + ".zip") : "Not found",
                  audit.main_path);
        const std::string parent_path = c.parent_path;
        EXPECT_EQ(parent_path == "found" ? JoinPath(dirs[0], set.parent + ".zip") : parent_path,
                  audit.parent_path);
        EXPECT_EQ(c.warning, audit.warning);
        ASSERT_EQ(c.texts.size(), audit.files.size());
        for (size_t j = 0; j < audit.files.size(); ++j) {
            SCOPED_TRACE(set.roms[j].name);
            EXPECT_EQ(c.texts[j], audit.files[j].StatusText);
            EXPECT_EQ(c.found[j], audit.files[j].Found);
            EXPECT_EQ(set.roms[j].name, audit.files[j].Name);
            EXPECT_EQ(set.roms[j].crc, audit.files[j].CRC);
            EXPECT_EQ(set.roms[j].size, audit.files[j].Size);
        }
    }
}

TEST(RomAudit, AvailableCountFollowsEveryStatusChange) {
    GameCatalogue catalogue;
    catalogue.games.resize(2);
    const struct {
        RomStatus to;
        int32_t available;
    } steps[] = {
        {RomStatus::OK, 1},      {RomStatus::OK, 1}, {RomStatus::Problem, 0},
        {RomStatus::Missing, 0}, {RomStatus::OK, 1}, {RomStatus::Missing, 0},
    };
    for (const auto& step : steps) {
        ApplySetStatus(catalogue, 1, step.to);
        EXPECT_EQ(step.to, catalogue.games[1].Status);
        EXPECT_EQ(step.available, catalogue.AvailableCount);
    }
    ApplySetStatus(catalogue, 2, RomStatus::OK);  // out of range: nothing happens
    ApplySetStatus(catalogue, -1, RomStatus::OK);
    EXPECT_EQ(0, catalogue.AvailableCount);
}

TEST(RomAudit, OutOfRangeGameChangesNothing) {
    FakeEngine engine;
    engine.games = {Base()};
    GameCatalogue catalogue = CatalogueOf(engine);
    EXPECT_EQ(RomStatus::Missing, AuditSet(catalogue, engine, {"/nonexistent"}, 1));
    const DetailedAudit audit = AuditSetDetailed(catalogue, engine, {"/nonexistent"}, -1);
    EXPECT_EQ(-1, audit.AuditedGame);
    EXPECT_TRUE(audit.files.empty());
}

TEST(RomAudit, FileCountBeyondTheArgumentRangeIsCapped) {
    QTemporaryDir app;
    const std::string dir = app.path().toStdString();
    ASSERT_TRUE(WriteZip(JoinPath(dir, "base.zip"), {{"x", "x"}}));
    FakeEngine engine;
    engine.games = {Base()};
    engine.forced_rom_count = 0x7FFFFFFF;
    GameCatalogue catalogue = CatalogueOf(engine);

    EXPECT_EQ(RomStatus::Problem, AuditSet(catalogue, engine, {dir}, 0));
    // File numbers up to 32767 still fit j * 65536 + game in 32 bits.
    EXPECT_EQ(32767u, AuditSetDetailed(catalogue, engine, {dir}, 0).files.size());
}

TEST(RomAudit, QuickScanLooksOnlyForZipFiles) {
    QTemporaryDir app;
    const std::string app_dir = app.path().toStdString() + "/";
    const std::vector<std::string> dirs = ResolveRomDirectories({"first", "second"}, app_dir);
    for (const std::string& dir : dirs) std::filesystem::create_directory(dir);
    WriteBytes(JoinPath(dirs[1], "base.zip"), "not even a zip");
    WriteBytes(JoinPath(dirs[0], "own.zip"), "");
    WriteBytes(JoinPath(dirs[0], ".zip"), "");  // must not stand in for an empty parent name

    FakeEngine engine;
    engine.games = {Base(),
                    Clone(),
                    {.zip = "own"},
                    {.zip = "absent"},
                    {.zip = "orphan", .parent = "gone", .clone = true}};
    GameCatalogue catalogue = CatalogueOf(engine);
    catalogue.games[3].Status = RomStatus::OK;  // stale: the scan starts each set from missing
    catalogue.AvailableCount = 1;

    QuickAvailabilityScan(catalogue, dirs);

    const RomStatus expected[] = {RomStatus::OK, RomStatus::OK, RomStatus::OK, RomStatus::Missing,
                                  RomStatus::Missing};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(catalogue.games[i].Zip);
        EXPECT_EQ(expected[i], catalogue.games[i].Status);
    }
    EXPECT_EQ(3, catalogue.AvailableCount);
}

}  // namespace
