// SPDX-License-Identifier: GPL-3.0-or-later
// arcsnd-dat used as a person uses it: a folder of packs made here, the tool
// run on it, and what it wrote read back with the player's own readers.
#include "dat_tool_runner.h"
#include "tool_packs.h"
#include "vgm_fixture.h"

#include "model/game_catalogue.h"
#include "model/settings_file.h"
#include "model/track_list_file.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

struct Folders {
    TemporaryFolder temporary;
    fs::path app = temporary.path() / "app";
    fs::path packs = temporary.path() / "packs";
    Folders() {
        fs::create_directories(app);
        fs::create_directories(packs);
    }
};

TrackListLoad ReadList(const fs::path& path) {
    const TrackListLoad load = LoadTrackList(path.string());
    EXPECT_TRUE(load.loaded) << path;
    EXPECT_EQ("", load.error.message) << path;
    return load;
}

TEST(DatToolPacks, DatListsAndTitlesReadBackAsThePlayerReadsThem) {
    Folders folders;
    const std::vector<ZipMember> members = TwoSongPack();
    WriteZip(folders.packs / "Sonic Test.zip", members);

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.out.find("1 packs, 2 songs")) << run.out;

    pugi::xml_document dat;
    ASSERT_TRUE(dat.load_file((folders.app / "dats" / "packs.dat").c_str()));
    const pugi::xml_node game = dat.child("datafile").child("game");
    EXPECT_EQ(std::string("Sonic Test"), game.attribute("name").as_string());
    EXPECT_EQ(std::string("Rock & <Roll>"), game.child_value("description"));
    EXPECT_EQ(std::string("1991"), game.child_value("year"));
    EXPECT_EQ(std::string("Sega Mega Drive"), game.child_value("system"));
    EXPECT_EQ(std::string("YM2612, SN76489"), game.child_value("hardware"));
    std::vector<std::string> roms;
    for (const pugi::xml_node rom : game.children("rom")) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %s %s", rom.attribute("name").as_string(),
                      rom.attribute("size").as_string(), rom.attribute("crc").as_string());
        roms.push_back(line);
    }
    std::vector<std::string> expected_roms;
    for (const ZipMember& member : members) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %zu %08x", member.name.c_str(), member.bytes.size(),
                      CrcOf(member.bytes));
        expected_roms.push_back(line);
    }
    EXPECT_EQ(expected_roms, roms);

    // Song numbers follow the playlist; a looping song plays intro and two loops.
    const TrackListLoad english = ReadList(folders.app / "lists" / "en" / "Sonic Test.lst");
    const TrackList expected_english{{1, "1", "Zone <1>", 3000}, {2, "2", "Start", 2000}};
    EXPECT_EQ(expected_english, english.entries);

    const TrackListLoad japanese = ReadList(folders.app / "lists" / "jp" / "Sonic Test.lst");
    ASSERT_EQ(2u, japanese.entries.size());
    EXPECT_EQ(QString::fromUtf8("ゾーン"), DecodeText(japanese.entries[0].Title, Language::JP));
    EXPECT_EQ(QString::fromUtf8("スタート"), DecodeText(japanese.entries[1].Title, Language::JP));

    GameCatalogue catalogue;
    catalogue.games.resize(1);
    catalogue.games[0].Zip = "Sonic Test";
    EXPECT_EQ("", ApplyTitleTable(catalogue, folders.app.string() + "/", "lists/jp/"));
    EXPECT_EQ(QString::fromUtf8("ロックンロール"),
              DecodeText(catalogue.games[0].Desc, Language::JP));
}

TEST(DatToolPacks, ArcadeRipsOfChipsArcSndPlaysCountTheOthersAreNamedWithTheirChip) {
    Folders folders;
    WriteZip(folders.packs / "Street Test.zip",
             {{"01 Stage.vgm", ArcadeVgm("Stage 1")}, {"02 Q.vgm", QsoundVgm()}});

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.out.find("1 packs, 1 songs")) << run.out;
    const size_t left_out = run.out.find("02 Q.vgm");
    ASSERT_NE(std::string::npos, left_out) << run.out;
    const std::string line = run.out.substr(left_out, run.out.find('\n', left_out) - left_out);
    EXPECT_NE(std::string::npos, line.find("QSound")) << line;
    EXPECT_EQ(std::string::npos, line.find("YM2151")) << line;

    pugi::xml_document dat;
    ASSERT_TRUE(dat.load_file((folders.app / "dats" / "packs.dat").c_str()));
    const pugi::xml_node game = dat.child("datafile").child("game");
    EXPECT_EQ(std::string("Street Test"), game.child_value("description"));
    EXPECT_EQ(std::string("CP System"), game.child_value("system"));
    EXPECT_EQ(std::string("YM2151, OKIM6295"), game.child_value("hardware"));
    // Intro and two loops.
    const TrackList expected{{1, "1", "Stage 1", 3000}};
    EXPECT_EQ(expected, ReadList(folders.app / "lists" / "en" / "Street Test.lst").entries);
}

TEST(DatToolPacks, OneFileOfManyTracksGivesASongEachNamedByThePlaylist) {
    Folders folders;
    // The playlist names track 3 first, with a comma in its title, and leaves
    // track 2 without a name or time.
    WriteZip(folders.packs / "Robot Hero 2.zip",
             {{"robot.nsf", SilentNsf(3)},
              {"robot.m3u", TextBytes("robot.nsf::NSF,3,Boss\\, Final,1:05,,10\n"
                                      "robot.nsf::NSF,1,Title,0:42,,10\n"
                                      "robot.nsf::NSF,2\n")}});

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;

    const TrackList expected{
        {1, "1", "Boss, Final", 65000}, {2, "2", "Title", 42000}, {3, "3", "Track 2", 0}};
    EXPECT_EQ(expected, ReadList(folders.app / "lists" / "en" / "Robot Hero 2.lst").entries);
    pugi::xml_document dat;
    ASSERT_TRUE(dat.load_file((folders.app / "dats" / "packs.dat").c_str()));
    const pugi::xml_node game = dat.child("datafile").child("game");
    EXPECT_EQ(std::string("Robot Hero 2"), game.child_value("description"));
    EXPECT_EQ(std::string("1988"), game.child_value("year"));
    EXPECT_EQ(std::string("Capcom"), game.child_value("manufacturer"));
    EXPECT_EQ(std::string("Nintendo Entertainment System"), game.child_value("system"));
    EXPECT_EQ(std::string("2A03"), game.child_value("hardware"));
}

TEST(DatToolPacks, PlaylistTrackNumbersCountOnlyLinesNamingAFileOfThePack) {
    Folders folders;
    // Track 0 of a file the pack lacks must not make the others count from 0.
    WriteZip(folders.packs / "Robot Hero 3.zip",
             {{"robot.nsf", SilentNsf(2)},
              {"robot.m3u", TextBytes("missing.nsf::NSF,0,Ghost\n"
                                      "robot.nsf::NSF,1,Title,0:42\n"
                                      "robot.nsf::NSF,2,Ending,0:30\n")}});

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;
    const TrackList expected{{1, "1", "Title", 42000}, {2, "2", "Ending", 30000}};
    EXPECT_EQ(expected, ReadList(folders.app / "lists" / "en" / "Robot Hero 3.lst").entries);
}

TEST(DatToolPacks, AnAyFileWhosePointersLeaveItIsLeftOutNotACrash) {
    Folders folders;
    std::vector<uint8_t> damaged = TwoSongAy();
    damaged[16] = 0x85;  // a song table far longer than the file
    WriteZip(folders.packs / "Lode.zip", {{"lode.ay", TwoSongAy()}, {"broken.ay", damaged}});

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Lode.zip: broken.ay: cannot be played: damaged"))
        << run.out;
    const TrackList expected{{1, "1", "Lode", 10000}, {2, "2", "Runner", 10000}};
    EXPECT_EQ(expected, ReadList(folders.app / "lists" / "en" / "Lode.lst").entries) << run.out;
}

// Flips a byte of the stored member whose tag holds `title`, so that its CRC fails.
void DamageStoredMember(const fs::path& zip, std::string_view title) {
    std::string utf16;
    for (const char c : title) utf16 += {c, '\0'};
    std::string bytes = ReadText(zip);
    const size_t at = bytes.find(utf16);
    ASSERT_NE(std::string::npos, at);
    bytes[at] ^= 0x5A;
    WriteText(zip, bytes);
}

TEST(DatToolPacks, EveryPackOrFileLeftOutIsNamedWithItsReason) {
    Folders folders;
    WriteText(folders.packs / "Broken.zip", "this is not a zip");
    WriteZip(folders.packs / "Arcade.zip", {{"01 Theme.vgm", QsoundVgm()}});
    WriteZip(folders.packs / "Damaged.zip", {{"01 Good.vgm", TaggedVgm({"Good", ""}, false)},
                                             {"02 Bad.vgm", TaggedVgm({"Bad", ""}, false)}});
    DamageStoredMember(folders.packs / "Damaged.zip", "Bad");
    std::vector<ZipMember> crowd{{"song.vgm", TaggedVgm({"Only", ""}, false)}};
    for (int i = 0; i < 10000; ++i)
        crowd.push_back({"notes/" + std::to_string(i) + ".txt", TextBytes("x")});
    WriteZip(folders.packs / "Crowd.zip", crowd);
    // "タ.vgm" in Shift-JIS, stored without the UTF-8 flag as old zips are.
    WriteZip(folders.packs / "Legacy.zip", {{"\x83\x5E.vgm", TaggedVgm({"Old", ""}, false), true}});
    WriteZip(folders.packs / "\xFF\xFE.zip", {{"a.vgm", TaggedVgm({"A", ""}, false)}});
    WriteZip(folders.packs / "Listed.zip", {{"a.vgm", TaggedVgm({"A", ""}, false)}});
    // Someone else's DAT of the name the tool would give its own.
    const std::string foreign_dat =
        "<?xml version=\"1.0\"?><datafile><game name=\"Listed\"/></datafile>";
    WriteText(folders.app / "dats" / "packs.dat", foreign_dat);

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;

    struct Case {
        std::string where;
        std::string reason;
    };
    const Case cases[] = {
        {"/Broken.zip", "not a readable zip"},
        {"Arcade.zip: 01 Theme.vgm", "QSound"},
        {"/Arcade.zip", "no playable music"},
        {"Damaged.zip: 02 Bad.vgm", "damaged"},
        {"Crowd.zip: notes/0.txt", "not music"},
        {"Crowd.zip: 9980", "more files skipped"},
        {"Legacy.zip: ", "not stored as UTF-8"},
        {"/\xFF\xFE.zip", "not UTF-8"},
        {"/Listed.zip", "already listed in dats/packs.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const size_t line = run.out.find(c.where);
        ASSERT_NE(std::string::npos, line) << run.out;
        const std::string text = run.out.substr(line, run.out.find('\n', line) - line);
        EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
    }
    // What could be read is listed: the good song of a damaged pack, the music
    // among ten thousand notes, and the file with the old-style name.
    EXPECT_NE(std::string::npos, run.out.find("3 packs, 3 songs")) << run.out;
    EXPECT_EQ(1u, ReadList(folders.app / "lists" / "en" / "Damaged.lst").entries.size());
    EXPECT_EQ(foreign_dat, ReadText(folders.app / "dats" / "packs.dat"));
    pugi::xml_document dat;
    ASSERT_TRUE(dat.load_file((folders.app / "dats" / "packs-2.dat").c_str()));
    const auto crowd_roms =
        dat.child("datafile").find_child_by_attribute("game", "name", "Crowd").children("rom");
    EXPECT_EQ(10001, std::distance(crowd_roms.begin(), crowd_roms.end()));
}

// "dats" taken by a file: the DAT cannot be written, the lists still can. The
// summary must not send the user to a catalogue that is not there.
TEST(DatToolPacks, ADatThatCannotBeWrittenIsNotReportedAsWritten) {
    Folders folders;
    WriteZip(folders.packs / "Sonic Test.zip", TwoSongPack());
    WriteText(folders.app / "dats", "not a folder");

    const ToolRun run = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    EXPECT_EQ(1, run.exit_code);
    EXPECT_EQ(std::string::npos, run.out.find("dats/packs.dat: 1 packs")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("dats/packs.dat: cannot make the folder")) << run.out;
    EXPECT_TRUE(fs::exists(folders.app / "lists" / "en" / "Sonic Test.lst"));
}

TEST(DatToolPacks, AListOrTitleAPersonEditedIsKeptUnlessForced) {
    Folders folders;
    WriteZip(folders.packs / "Sonic Test.zip", TwoSongPack());
    const fs::path list = folders.app / "lists" / "en" / "Sonic Test.lst";
    const fs::path titles = folders.app / "lists" / "jp" / "titles.txt";
    ASSERT_EQ(0, RunDatTool({"--app", folders.app.string(), folders.packs.string()}).exit_code);
    const std::string written = ReadText(list);

    // Run again untouched: the tool's own list is its to replace.
    ASSERT_EQ(0, RunDatTool({"--app", folders.app.string(), folders.packs.string()}).exit_code);
    EXPECT_EQ(written, ReadText(list));

    std::string edited = written;
    edited.replace(edited.find("Start"), 5, "Opening");
    WriteText(list, edited);
    const std::string own_titles = "// mine\r\nSonic Test\tMy title\r\nOther\tKept\r\n";
    WriteText(titles, own_titles);

    const ToolRun kept = RunDatTool({"--app", folders.app.string(), folders.packs.string()});
    EXPECT_EQ(edited, ReadText(list));
    EXPECT_EQ(own_titles, ReadText(titles));
    EXPECT_NE(std::string::npos, kept.out.find("edited by hand, kept")) << kept.out;

    ASSERT_EQ(
        0,
        RunDatTool({"--app", folders.app.string(), "--force", folders.packs.string()}).exit_code);
    EXPECT_EQ(written, ReadText(list));
    EXPECT_EQ("// mine\r\nSonic Test\tロックンロール\r\nOther\tKept\r\n", ReadText(titles));
}

TEST(DatToolSettings, AddRomFolderChangesOnlyTheRomPathValue) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // "@" stands for the packs folder
    };
    const Case cases[] = {
        {"appended to the last ROM_PATH line, CR LF kept",
         "# Wicket "
         "settings\r\n[Pathes]\r\nROM_PATH:=old\r\nROM_PATH:=roms;/music/\r\nWAV_PATH:=waves\r\n",
         "# Wicket "
         "settings\r\n[Pathes]\r\nROM_PATH:=old\r\nROM_PATH:=roms;/music/"
         ";@\r\nWAV_PATH:=waves\r\n"},
        {"a value ending in ; gets no second one", "ROM_PATH:=roms;\n", "ROM_PATH:=roms;@\n"},
        {"already listed with a trailing slash", "ROM_PATH:=roms;@/\r\n", "ROM_PATH:=roms;@/\r\n"},
        {"no ROM_PATH line: after [Pathes], with the default folder",
         "[Pathes]\r\nWAV_PATH:=waves\r\n", "[Pathes]\r\nROM_PATH:=roms;@\r\nWAV_PATH:=waves\r\n"},
        {"no file", "", "[Pathes]\r\nROM_PATH:=roms;@\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        WriteZip(folders.packs / "Sonic Test.zip", TwoSongPack());
        const fs::path ini = folders.app / "wicket.ini";
        if (!c.before.empty()) WriteText(ini, c.before);
        auto with_folder = [&](std::string text) {
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
                text.replace(at, 1, folders.packs.string());
            }
            return text;
        };
        WriteText(ini, with_folder(c.before));
        if (c.before.empty()) fs::remove(ini);

        const ToolRun run =
            RunDatTool({"--app", folders.app.string(), "--add-rom-folder", folders.packs.string()});
        ASSERT_EQ(0, run.exit_code) << run.out << run.err;
        const std::string after = ReadText(ini);
        EXPECT_EQ(with_folder(c.after), after);

        Settings settings;
        ApplySettingsText(after, settings, [](const std::string&) { return true; });
        EXPECT_EQ(1, std::count(settings.ROM_PATH.begin(), settings.ROM_PATH.end(),
                                folders.packs.string()));
    }
}

TEST(DatToolSettings, AFolderTheListCannotHoldLeavesTheFileAlone) {
    Folders folders;
    const fs::path odd = folders.temporary.path() / "a;b";
    fs::create_directories(odd);
    WriteZip(odd / "Sonic Test.zip", TwoSongPack());
    const std::string before = "[Pathes]\r\nROM_PATH:=roms\r\n";
    WriteText(folders.app / "wicket.ini", before);

    const ToolRun run =
        RunDatTool({"--app", folders.app.string(), "--add-rom-folder", odd.string()});
    EXPECT_EQ(before, ReadText(folders.app / "wicket.ini"));
    EXPECT_NE(std::string::npos, run.out.find("cannot contain \";\"")) << run.out;
}

}  // namespace

namespace {

// Whatever is at the settings' place, if it cannot be read, may be a person's
// work: it is neither replaced nor made up from nothing.
TEST(DatToolSettings, ASettingsFileThatCannotBeReadIsNotReplaced) {
    Folders folders;
    WriteZip(folders.packs / "Sonic Test.zip", TwoSongPack());
    fs::create_directories(folders.app / "wicket.ini");

    const ToolRun run =
        RunDatTool({"--app", folders.app.string(), "--add-rom-folder", folders.packs.string()});
    EXPECT_TRUE(fs::is_directory(folders.app / "wicket.ini"));
    EXPECT_NE(std::string::npos, run.out.find("wicket.ini: cannot be read, left as it is"))
        << run.out;
}

}  // namespace
