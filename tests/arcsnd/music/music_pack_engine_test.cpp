// SPDX-License-Identifier: GPL-3.0-or-later
// Music packs through the C interface, as the player drives the engine: the
// catalogue from a DAT, loads from pack zips, the songs' order, sound and
// ends, load failures and WAV recording.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine_harness.h"
#include "pack/song_source.h"
#include "pack_fixture.h"
#include "vgm_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRate = 44100;

std::string Text(int32_t query, int32_t argument) {
    const char* text = Engine().info_str(query, argument);
    return text ? text : "<null>";
}

int32_t Number(int32_t query, int32_t argument) { return Engine().info_int(query, argument); }

class MusicPackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roms_ = fs::temp_directory_path() / ("arcsnd_packs_" + std::to_string(getpid()));
        fs::remove_all(roms_);
        fs::create_directories(roms_);
        WritePacks();
        recorder_.roms_dir = roms_.string();
        Restart();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ClearDats();
        fs::remove_all(roms_);
    }

    void WritePacks() {
        const std::string m3u = "# order of play\r\n02 Theme.vgm\r\n01 Intro.vgz\r\n";
        const PackFiles sonic = {
            {"01 Intro.vgz", GzipBytes(ToneVgm(440.0, 10, false))},
            {"02 Theme.vgm", ToneVgm(880.0, 10, true)},
            {"03 Both.vgm", SampleMegaDriveVgm(false)},
            {"sonic.m3u", BytesOf(m3u)},
            {"readme.txt", BytesOf("ripped by the tests")},
        };
        // A chip ArcSnd has no core for yet: QSound.
        const Bytes arcade_chips = VgmBuilder().Clock(0xB4, 4000000).Wait(4410).Build();
        const PackFiles arcade = {{"01.vgm", arcade_chips}, {"02.vgm", ToneVgm(660.0, 5, false)}};
        const PackFiles dead = {{"01.vgm", arcade_chips}};
        const PackFiles damaged_listed = {{"01.vgm", ToneVgm(500.0, 5, false)}};
        const PackFiles damaged_in_zip = {{"01.vgm", ToneVgm(520.0, 5, false)}};
        const PackFiles no_zip = {{"01.vgm", ToneVgm(500.0, 3, false)}};
        const std::string md =
            "<system>Sega Mega Drive</system><hardware>YM2612, SN76489</hardware>";
        const PackFiles nes = {{"Tone.nsf", ToneNsf(3)}};
        const PackFiles nes_picked = {
            {"Tone.nsf", ToneNsf(3)},
            {"Tone.m3u", BytesOf("Tone.nsf::NSF,3,Third,0:05,,1\nTone.nsf::NSF,1,First\n")}};
        WriteZip((roms_ / "nespack.zip").string(), nes);
        WriteZip((roms_ / "nespicked.zip").string(), nes_picked);
        WriteZip((roms_ / "sonicpack.zip").string(), sonic);
        WriteZip((roms_ / "arcadepack.zip").string(), arcade);
        WriteZip((roms_ / "deadpack.zip").string(), dead);
        WriteZip((roms_ / "damagedpack.zip").string(), damaged_in_zip);
        ClearDats();
        WriteDat("more.dat", DatText({{"nespack", "NES Pack", "", nes, ""},
                                      {"nespicked", "NES Pack, picked", "", nes_picked, ""}}));
        WriteDat("packs.dat", DatText({
                                  {"sonicpack", "Sonic Pack", "", sonic, md},
                                  {"sonicpackj", "Sonic Pack (Japan)", "sonicpack", sonic, md},
                                  {"arcadepack", "Arcade Pack", "", arcade,
                                   "<system>Arcade</system><hardware>YM2151, SN76489</hardware>"},
                                  {"deadpack", "Dead Pack", "", dead, ""},
                                  {"damagedpack", "Damaged Pack", "", damaged_listed, ""},
                                  {"nozippack", "No Zip Pack", "", no_zip, ""},
                              }));
    }

    // Starts `song` and pumps until `frames` frames or the song's end.
    std::vector<int16_t> Play(int32_t song, size_t frames) {
        Engine().run(ARCSND_CMD_START_SONG, song);
        recorder_.Clear();
        PumpUntil([&] { return recorder_.AudioFrames() >= frames || recorder_.Count(8) > 0; },
                  std::chrono::seconds(10));
        return recorder_.Audio();
    }

    fs::path roms_;
};

TEST_F(MusicPackTest, CatalogueListsThePacksAfterTheDemoGames) {
    const int32_t count = Number(ARCSND_INFO_GAME_COUNT, 0);
    const int32_t sonic = GameIndex("sonicpack");
    const int32_t clone = GameIndex("sonicpackj");
    EXPECT_EQ(GameIndex("alphsqd"), 0);
    // DATs are read by file name: "more.dat", then "packs.dat".
    EXPECT_EQ(GameIndex("nespack"), count - 8);
    ASSERT_EQ(sonic, count - 6);
    EXPECT_EQ(Text(ARCSND_TEXT_TITLE, sonic), "Sonic Pack");
    EXPECT_EQ(Text(ARCSND_TEXT_MAKER, sonic), "Testsoft");
    EXPECT_EQ(Text(ARCSND_TEXT_YEAR, sonic), "1991");
    EXPECT_EQ(Text(ARCSND_TEXT_PARENT, sonic), "");
    EXPECT_EQ(Text(ARCSND_TEXT_PARENT, clone), "sonicpack");
    EXPECT_EQ(Number(ARCSND_INFO_HAS_PARENT, clone), 1);
    EXPECT_EQ(Number(ARCSND_INFO_DEFAULT_SONG, sonic), 1);

    // Every file of the pack is a ROM image, music or not.
    ASSERT_EQ(Number(ARCSND_INFO_ROM_COUNT, sonic), 5);
    const int32_t readme = 4 * 65536 + sonic;
    EXPECT_EQ(Text(ARCSND_TEXT_ROM_NAME, readme), "readme.txt");
    EXPECT_EQ(Number(ARCSND_INFO_ROM_SIZE, readme), 19);
    EXPECT_EQ(static_cast<uint32_t>(Number(ARCSND_INFO_ROM_CRC, readme)),
              Crc32(BytesOf("ripped by the tests")));

    const int32_t board = Number(ARCSND_INFO_BOARD, sonic);
    EXPECT_EQ(Text(ARCSND_TEXT_SYSTEM, board), "Sega Mega Drive");
    EXPECT_EQ(Text(ARCSND_TEXT_HARDWARE, board), "YM2612, SN76489");
    const int32_t arcade_board = Number(ARCSND_INFO_BOARD, GameIndex("arcadepack"));
    EXPECT_NE(arcade_board, board);
    EXPECT_EQ(Text(ARCSND_TEXT_SYSTEM, arcade_board), "Arcade");
    // Without <system> the format names it.
    EXPECT_EQ(Text(ARCSND_TEXT_SYSTEM, Number(ARCSND_INFO_BOARD, GameIndex("deadpack"))),
              "Sega Mega Drive");

    // The same DATs give the same boards on the next start.
    Restart();
    EXPECT_EQ(Number(ARCSND_INFO_BOARD, GameIndex("sonicpack")), board);
    EXPECT_EQ(Number(ARCSND_INFO_BOARD, GameIndex("arcadepack")), arcade_board);
}

TEST_F(MusicPackTest, DemoGamesCanBeHidden) {
    setenv("ARCSND_DEMO_GAMES", "0", 1);
    Restart();
    unsetenv("ARCSND_DEMO_GAMES");
    EXPECT_EQ(Number(ARCSND_INFO_GAME_COUNT, 0), 8);
    EXPECT_EQ(Text(ARCSND_TEXT_SET_NAME, 0), "nespack");
    EXPECT_EQ(GameIndex("alphsqd"), -1);
}

// The user's own DATs come first; their set names hide the installed ones'.
// A relative or missing folder in the variable is not read.
TEST_F(MusicPackTest, TheUsersDatFolderIsReadBeforeTheEnginesOwn) {
    const fs::path user = roms_ / "user_dats";
    fs::create_directories(user);
    std::ofstream(user / "mine.dat")
        << DatText({{"nespack", "My NES Pack", "", {{"Tone.nsf", ToneNsf(3)}}, ""},
                    {"mypack", "My Pack", "", {{"01.vgm", ToneVgm(500.0, 3, false)}}, ""}});
    const int32_t installed_count = Number(ARCSND_INFO_GAME_COUNT, 0);
    for (const std::string& ignored : {std::string("user_dats"), (roms_ / "none").string()}) {
        setenv("ARCSND_USER_DATS", ignored.c_str(), 1);
        Restart();
        EXPECT_EQ(GameIndex("mypack"), -1) << ignored;
    }
    setenv("ARCSND_USER_DATS", user.c_str(), 1);
    Restart();
    unsetenv("ARCSND_USER_DATS");
    EXPECT_EQ(Number(ARCSND_INFO_GAME_COUNT, 0), installed_count + 1);
    EXPECT_EQ(Text(ARCSND_TEXT_TITLE, GameIndex("nespack")), "My NES Pack");
    EXPECT_EQ(GameIndex("mypack"), GameIndex("nespack") + 1);
    EXPECT_LT(GameIndex("mypack"), GameIndex("nespicked"));
}

TEST_F(MusicPackTest, LoadPlaysTheSongsInThePlaylistsOrder) {
    ASSERT_EQ(Load("sonicpack"), 0);
    EXPECT_EQ(recorder_.Types(), (std::vector<int32_t>{10, 7, 5, 6}));
    EXPECT_EQ(recorder_.Events().front().text, "sonicpack.zip");
    EXPECT_EQ(Number(ARCSND_INFO_HIGHEST_SONG, 0), 3);
    EXPECT_EQ(Number(ARCSND_INFO_LOADED_GAME, 0), GameIndex("sonicpack"));

    // The playlist puts the 880 Hz theme first, the 440 Hz intro second.
    const auto theme = Play(1, kRate / 2);
    EXPECT_NEAR(CrossingsPerSecond(theme, 2000, kRate / 2, kRate), 880.0, 6.0);
    const auto intro = Play(2, kRate / 2);
    EXPECT_NEAR(CrossingsPerSecond(intro, 2000, kRate / 2, kRate), 440.0, 6.0);
    // The file the playlist leaves out follows; its YM2612 and SN76489 both sound.
    const auto both = Play(3, kRate / 2);
    EXPECT_GT(PeaksOf(both, 2000, kRate / 2).left, 2000);
}

TEST_F(MusicPackTest, MultiTrackFileGivesAllItsTracksOrThePlaylistsPicks) {
    const int32_t board = Number(ARCSND_INFO_BOARD, GameIndex("nespack"));
    EXPECT_EQ(Text(ARCSND_TEXT_SYSTEM, board), "Nintendo Entertainment System");
    EXPECT_EQ(Text(ARCSND_TEXT_HARDWARE, board), "2A03");

    ASSERT_EQ(Load("nespack"), 0);
    EXPECT_EQ(Number(ARCSND_INFO_HIGHEST_SONG, 0), 3);
    const auto second = Play(2, kRate / 2);
    EXPECT_NEAR(CrossingsPerSecond(second, 4000, kRate / 2, kRate), 503.9, 6.0);

    // The playlist picks track 3, then track 1 (its numbers count from 1).
    ASSERT_EQ(Load("nespicked"), 0);
    EXPECT_EQ(Number(ARCSND_INFO_HIGHEST_SONG, 0), 2);
    const auto first = Play(1, kRate / 2);
    EXPECT_NEAR(CrossingsPerSecond(first, 4000, kRate / 2, kRate), 588.7, 6.0);
    const auto then = Play(2, kRate / 2);
    EXPECT_NEAR(CrossingsPerSecond(then, 4000, kRate / 2, kRate), 440.4, 6.0);
    EXPECT_EQ(recorder_.Count(8), 0);  // NSF tracks play on: the player decides
}

TEST_F(MusicPackTest, CloneLoadsFromItsParentsZip) {
    ASSERT_EQ(Load("sonicpackj"), 0);
    const auto events = recorder_.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].text, "sonicpackj.zip");
    EXPECT_EQ(events[1].text, "sonicpack.zip");
    EXPECT_EQ(Number(ARCSND_INFO_HIGHEST_SONG, 0), 3);
}

TEST_F(MusicPackTest, SongThatDoesNotLoopEndsAtItsLengthALoopingOneDoesNot) {
    ASSERT_EQ(Load("sonicpack"), 0);
    Play(2, 3 * kRate);  // the one-second intro, without a loop
    ASSERT_EQ(recorder_.Count(8), 1);
    EXPECT_GE(recorder_.AudioFrames(), static_cast<size_t>(kRate));
    EXPECT_LE(recorder_.AudioFrames(), static_cast<size_t>(kRate + kRate / 100));

    Play(1, 3 * kRate / 2);  // the one-second theme loops
    EXPECT_EQ(recorder_.Count(8), 0);
    const auto audio = recorder_.Audio();
    EXPECT_NEAR(CrossingsPerSecond(audio, kRate + 1000, 3 * kRate / 2, kRate), 880.0, 8.0);
}

TEST_F(MusicPackTest, MissingDamagedOrUnplayablePacksFailToLoad) {
    // The reason on stderr tells a replaced file from a missing one.
    const struct {
        const char* set;
        const char* reason;
    } cases[] = {
        {"deadpack", "QSound"},
        {"damagedpack", "01.vgm: wrong CRC"},
        {"nozippack", "01.vgm: not found"},
    };
    for (const auto& c : cases) {
        recorder_.Clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(c.set), -1) << c.set;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.set << ": " << log;
        const auto types = recorder_.Types();
        EXPECT_NE(std::find(types.begin(), types.end(), 4), types.end()) << c.set;
        EXPECT_EQ(std::find(types.begin(), types.end(), 7), types.end()) << c.set;
    }
}

TEST_F(MusicPackTest, FileNothingPlaysIsLeftOutOfTheSongs) {
    testing::internal::CaptureStderr();
    const int32_t result = Load("arcadepack");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Number(ARCSND_INFO_HIGHEST_SONG, 0), 1);
    EXPECT_NE(log.find("01.vgm"), std::string::npos) << log;
    EXPECT_NE(log.find("QSound"), std::string::npos) << log;
    const auto audio = Play(1, kRate / 4);
    EXPECT_NEAR(CrossingsPerSecond(audio, 2000, kRate / 4, kRate), 660.0, 12.0);
}

TEST_F(MusicPackTest, OutputIsLibgmesRenderingSampleForSample) {
    // At volume 100 without normalisation nothing changes the samples.
    ASSERT_EQ(Load("sonicpack"), 0);
    auto audio = Play(3, kRate / 2);
    audio.resize(kRate);  // half a second, interleaved
    std::string error;
    auto direct =
        arcsnd::OpenSongSource(arcsnd::MusicFormat::Vgm, SampleMegaDriveVgm(false), kRate, &error);
    ASSERT_TRUE(direct && direct->StartTrack(0, &error)) << error;
    std::vector<int16_t> expected(kRate);
    direct->Render(expected.data(), kRate / 2);
    EXPECT_EQ(audio, expected);
}

TEST_F(MusicPackTest, WavRecordingHoldsWhatPlayedUpToTheEnd) {
    ASSERT_EQ(Load("sonicpack"), 0);
    const std::string wav = (roms_ / "intro.wav").string();
    recorder_.wav_name = wav;
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
    Play(2, 3 * kRate);
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
    ASSERT_EQ(recorder_.Count(8), 1);
    const auto audio = recorder_.Audio();

    std::ifstream file(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), 44 + 2 * audio.size());
    std::vector<int16_t> samples(audio.size());
    std::memcpy(samples.data(), bytes.data() + 44, 2 * samples.size());
    EXPECT_EQ(samples, audio);
    EXPECT_GT(PeaksOf(samples, 0, samples.size() / 2).left, 2000);
}

TEST_F(MusicPackTest, BrokenDatDoesNotStopTheOthers) {
    WriteDat("0broken.dat", "<datafile><game name=\"x\"><rom name=\"a.vgm\" size=\"1\"");
    testing::internal::CaptureStderr();
    Restart();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("dats/0broken.dat:1: skipped: broken XML"), std::string::npos) << log;
    EXPECT_GE(GameIndex("sonicpack"), 0);
}

}  // namespace
