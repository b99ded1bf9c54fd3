// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "engine_harness.h"

namespace {

constexpr int32_t kAsked = ARCSND_EVENT_FILE_WANTED;
constexpr int32_t kFailed = ARCSND_EVENT_LOAD_FAILED;
constexpr int32_t kReady = ARCSND_EVENT_GAME_READY;
constexpr int32_t kStarted = ARCSND_EVENT_SONG_STARTED;
constexpr int32_t kPump = ARCSND_EVENT_WANT_PUMP;

struct LoadCase {
    const char* set_name;
    const char* why;
    std::vector<int32_t> events;     // without audio
    std::vector<std::string> asked;  // names of event 10, in order
    int32_t highest_song;            // -1: the load fails
};

std::vector<LoadCase> LoadCases() {
    const std::vector<int32_t> ok = {kAsked, kReady, kStarted, kPump};
    const std::vector<int32_t> clone_ok = {kAsked, kAsked, kReady, kStarted, kPump};
    const std::vector<int32_t> failed = {kAsked, kFailed};
    return {
        {"alphsqd", "complete set", ok, {"alphsqd.zip"}, 18},
        {"starlnc", "song 0 exists", ok, {"starlnc.zip"}, 40},
        {"moonbase", "fewest songs", ok, {"moonbase.zip"}, 5},
        {"neonrun", "most songs", ok, {"neonrun.zip"}, 200},
        {"gstrm", "sample board", ok, {"gstrm.zip"}, 64},
        {"alphsqdj",
         "clone without a zip, all in the parent's",
         clone_ok,
         {"alphsqdj.zip", "alphsqd.zip"},
         18},
        {"gstrmu", "clone split across both zips", clone_ok, {"gstrmu.zip", "gstrm.zip"}, 66},
        {"tidewalkj",
         "clone whose own zip is complete, parent's missing",
         clone_ok,
         {"tidewalkj.zip", "tidewalk.zip"},
         22},
        {"rollerb", "image under another name, found by CRC", ok, {"rollerb.zip"}, 14},
        {"prmcheck", "image without a known CRC, found by name", ok, {"prmcheck.zip"}, 12},
        {"prmchku",
         "image without a known CRC, by name in the parent",
         clone_ok,
         {"prmchku.zip", "prmcheck.zip"},
         13},
        {"cavern", "images inside a folder of the zip", ok, {"cavern.zip"}, 7},
        {"hexmaze", "image with the right name and a wrong CRC", failed, {"hexmaze.zip"}, -1},
        {"lostchip", "image missing from the zip", failed, {"lostchip.zip"}, -1},
        {"tidewalk", "no zip at all", failed, {"tidewalk.zip"}, -1},
        {"brkbrick", "truncated zip", failed, {"brkbrick.zip"}, -1},
        {"cndlbrn", "zip whose data is damaged", failed, {"cndlbrn.zip"}, -1},
    };
}

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.set_name << " (" << c.why << ")"; }

class LoadTest : public EngineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, EventsAndResult) {
    const LoadCase& c = GetParam();
    const int32_t game = GameIndex(c.set_name);
    ASSERT_GE(game, 0);
    const int32_t result = Engine().run(ARCSND_CMD_LOAD, game);

    EXPECT_EQ(c.events, recorder_.Types());
    std::vector<std::string> asked;
    for (const EventRecord& event : recorder_.Events()) {
        if (event.type == kAsked) {
            asked.push_back(event.text);
            EXPECT_GE(event.count, 256) << "room for a path";
        }
    }
    EXPECT_EQ(c.asked, asked);
    if (c.highest_song >= 0) {
        EXPECT_EQ(0, result);
        EXPECT_EQ(game, Engine().info_int(ARCSND_INFO_LOADED_GAME, 0));
        EXPECT_EQ(c.highest_song, Engine().info_int(ARCSND_INFO_HIGHEST_SONG, 0));
        EXPECT_TRUE(PumpFrames(4410)) << "a loaded game plays";
    } else {
        EXPECT_EQ(-1, result);
        EXPECT_EQ(-1, Engine().info_int(ARCSND_INFO_LOADED_GAME, 0));
        EXPECT_EQ(-1, Engine().run(ARCSND_CMD_START_SONG, 1));
        Engine().run(ARCSND_CMD_PUMP, 0);
        EXPECT_EQ(0u, recorder_.AudioFrames());
    }
}

INSTANTIATE_TEST_SUITE_P(DemoSets, LoadTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.set_name); });

using LoadBehaviourTest = EngineTest;

TEST_F(LoadBehaviourTest, NoRomDirectoryAndBadIndexFail) {
    recorder_.roms_dir.clear();  // the program finds nothing
    EXPECT_EQ(-1, Load("alphsqd"));
    EXPECT_EQ((std::vector<int32_t>{kAsked, kFailed}), recorder_.Types());
    recorder_.Clear();
    EXPECT_EQ(-1, Engine().run(ARCSND_CMD_LOAD, 1000000));
    EXPECT_EQ((std::vector<int32_t>{kFailed}), recorder_.Types());
}

TEST_F(LoadBehaviourTest, ReplacingAGameSendsNoUnloadButShutdownDoes) {
    ASSERT_EQ(0, Load("alphsqd"));
    ASSERT_EQ(0, Load("gstrm"));
    EXPECT_EQ(0, recorder_.Count(ARCSND_EVENT_UNLOADED));
    EXPECT_EQ(GameIndex("gstrm"), Engine().info_int(ARCSND_INFO_LOADED_GAME, 0));
    // A failed load leaves no game behind, also without an unload event.
    EXPECT_EQ(-1, Load("hexmaze"));
    EXPECT_EQ(-1, Engine().info_int(ARCSND_INFO_LOADED_GAME, 0));
    ASSERT_EQ(0, Load("kngtrd"));
    Engine().shutdown();
    EXPECT_EQ(1, recorder_.Count(ARCSND_EVENT_UNLOADED));
    Engine().init(nullptr, &RecordingCallback);
    recorder_.Clear();
    Engine().shutdown();
    EXPECT_EQ(0, recorder_.Count(ARCSND_EVENT_UNLOADED)) << "nothing loaded, nothing unloaded";
    Engine().init(nullptr, &RecordingCallback);
}

TEST_F(LoadBehaviourTest, StartSongOptionAppliesToTheNextLoadOnly) {
    const EngineLibrary& engine = Engine();
    EXPECT_EQ(3, engine.info_int(ARCSND_INFO_DEFAULT_SONG, GameIndex("alphsqd")));
    constexpr size_t kFrames = 8820;

    engine.setoption(ARCSND_OPT_START_SONG, 6);
    ASSERT_EQ(0, Load("alphsqd"));
    recorder_.Clear();
    ASSERT_TRUE(PumpFrames(kFrames));
    std::vector<int16_t> at_load = recorder_.Audio();
    at_load.resize(2 * kFrames);

    EXPECT_EQ(at_load, RenderSong(6, kFrames)) << "the load started song 6";
    const std::vector<int16_t> default_song = RenderSong(3, kFrames);
    EXPECT_NE(at_load, default_song);

    ASSERT_EQ(0, Load("alphsqd"));
    recorder_.Clear();
    ASSERT_TRUE(PumpFrames(kFrames));
    std::vector<int16_t> second_load = recorder_.Audio();
    second_load.resize(2 * kFrames);
    EXPECT_EQ(default_song, second_load) << "without the option the default song starts";
}

}  // namespace
