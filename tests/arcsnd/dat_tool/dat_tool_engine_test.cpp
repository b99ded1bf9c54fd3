// SPDX-License-Identifier: GPL-3.0-or-later
// What arcsnd-dat writes is what the engine lists and plays: the tool run
// into the folder of an engine copy, then the engine started on its DATs and
// driven through its C interface as the player drives it.
#include "dat_tool_runner.h"
#include "engine_harness.h"
#include "model/track_list_file.h"
#include "pack_fixture.h"
#include "tool_packs.h"
#include "vgm_fixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string Text(int32_t query, int32_t argument) {
    const char* text = Engine().info_str(query, argument);
    return text ? text : "<null>";
}

class DatToolEngineTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        ClearDats();
    }
};

TEST_F(DatToolEngineTest, TheEngineListsEveryPackAndNumbersItsSongsAsTheListDoes) {
    TemporaryFolder packs;
    WriteZip(packs.path() / "Sonic Test.zip", TwoSongPack());
    WriteZip(packs.path() / "Robot Hero 2.zip",
             std::vector<ZipMember>{{"robot.nsf", SilentNsf(3)}, {"readme.txt", TextBytes("hi")}});
    WriteZip(packs.path() / "Lode.zip", std::vector<ZipMember>{{"lode.ay", TwoSongAy()}});
    ClearDats();
    const fs::path app = fs::path(DatFolder()).parent_path();
    const ToolRun run = RunDatTool({"--app", app.string(), packs.path().string()});
    ASSERT_EQ(0, run.exit_code) << run.out << run.err;
    recorder_.roms_dir = packs.path().string();
    Restart();

    struct Case {
        std::string set_name;
        std::string title;
        std::string maker;
        std::string year;
        std::string system;
        std::string hardware;
        int32_t files;
    };
    const Case cases[] = {
        {"Sonic Test", "Rock & <Roll>", "", "1991", "Sega Mega Drive", "YM2612, SN76489", 4},
        {"Robot Hero 2", "Robot Hero 2", "Capcom", "1988", "Nintendo Entertainment System", "2A03",
         2},
        {"Lode", "Lode", "", "", "ZX Spectrum", "AY-3-8910", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set_name);
        const int32_t game = GameIndex(c.set_name);
        ASSERT_GE(game, 0) << run.out;
        const int32_t board = Engine().info_int(ARCSND_INFO_BOARD, game);
        EXPECT_EQ(c.title, Text(ARCSND_TEXT_TITLE, game));
        EXPECT_EQ(c.maker, Text(ARCSND_TEXT_MAKER, game));
        EXPECT_EQ(c.year, Text(ARCSND_TEXT_YEAR, game));
        EXPECT_EQ(c.system, Text(ARCSND_TEXT_SYSTEM, board));
        EXPECT_EQ(c.hardware, Text(ARCSND_TEXT_HARDWARE, board));
        EXPECT_EQ(c.files, Engine().info_int(ARCSND_INFO_ROM_COUNT, game));

        ASSERT_EQ(0, Load(c.set_name));
        const TrackListLoad list =
            LoadTrackList((app / "lists" / "en" / (c.set_name + ".lst")).string());
        EXPECT_EQ(static_cast<int32_t>(list.entries.size()),
                  Engine().info_int(ARCSND_INFO_HIGHEST_SONG, 0));
    }
}

}  // namespace
