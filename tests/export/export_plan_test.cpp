// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_plan.h"

#include <gtest/gtest.h>
#include <QString>

#include <vector>

#include "model/settings.h"
#include "player/clock_tick.h"

namespace {

Settings ExportSettings() {
    Settings settings;
    settings.SAMPLE_RATE = 44100;
    settings.DEFAULT_PLAYTIME = 90000;
    settings.FADEOUT = true;
    settings.FADEOUT_LENGTH = 10000;
    return settings;
}

const ExportGame kGame{"Alpha: Beta?", "Maker Co.", "1991", "alpha"};

std::vector<std::string> NamesOf(const ExportPlan& plan) {
    std::vector<std::string> names;
    for (const ExportSong& song : plan.songs) names.push_back(song.file_name);
    return names;
}

bool ValidUtf8(const std::string& text) { return QString::fromUtf8(text).toStdString() == text; }

TEST(ExportNames, AwkwardTitlesBecomePlainNames) {
    struct Case {
        std::string title;
        std::string stem;
    };
    const std::vector<Case> cases = {
        {"AC/DC", "AC_DC"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"...", ""},
        {".hidden", "hidden"},
        {"  Ending.  ", "Ending"},
        {"What? <Yes>: \"No\" | *", "What_ _Yes__ _No_ _ _"},
        {std::string("nul\0byte", 8), "nul_byte"},
        {"tab\there", "tab_here"},
        {"ステージ１／ボス", "ステージ１／ボス"},  // the full-width slash is a letter
        {"Back\\slash", "Back_slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stem, SafeFileNameStem(c.title, 100)) << c.title;
}

TEST(ExportNames, LongTitlesAreCutOnACharacter) {
    std::string japanese;
    for (int i = 0; i < 100; ++i) japanese += "曲";  // 3 bytes each
    for (const std::string& title : {japanese, std::string(400, 'x'), "ab" + japanese}) {
        const std::string stem = SafeFileNameStem(title, 100);
        EXPECT_LE(stem.size(), 100u);
        EXPECT_GE(stem.size(), 98u);
        EXPECT_TRUE(ValidUtf8(stem)) << stem;
    }
    // A cut that leaves a blank at the end drops it too.
    EXPECT_EQ("abc", SafeFileNameStem("abc def", 4));

    const ExportPlan plan =
        PlanExport({{.song = 1, .title = japanese + japanese}}, kGame, ExportSettings());
    EXPECT_LE(plan.songs[0].file_name.size(), kExportNameMaxBytes);
    EXPECT_TRUE(plan.songs[0].file_name.ends_with(".flac"));
    EXPECT_TRUE(ValidUtf8(plan.songs[0].file_name));
}

TEST(ExportNames, NumberedTitlesAndUniqueNamesFromThePattern) {
    Settings settings = ExportSettings();
    const std::vector<ExportChoice> choices = {
        {1, 1, "Intro", 0}, {2, 2, "Intro", 0}, {3, 3, "INTRO", 0}, {4, 10, "", 0}};
    EXPECT_EQ((std::vector<std::string>{"01 Intro.flac", "02 Intro.flac", "03 INTRO.flac",
                                        "10 Song 4.flac"}),
              NamesOf(PlanExport(choices, kGame, settings)));

    settings.USER_WAV_FILENAME = true;
    settings.WAV_FILENAME_FORMAT = "%SDSC";
    EXPECT_EQ((std::vector<std::string>{"Intro.flac", "Intro (2).flac", "INTRO (3).flac",
                                        "10 Song 4.flac"}),
              NamesOf(PlanExport(choices, kGame, settings)));

    settings.WAV_FILENAME_FORMAT = "%ORDR %ZIP/%SDSC";
    EXPECT_EQ("001 alpha_Intro.flac", PlanExport(choices, kGame, settings).songs[0].file_name);
}

TEST(ExportPlan, TagsAreUtf8FromTheListLanguage) {
    Settings settings = ExportSettings();
    settings.LANGUAGE = Language::JP;
    const std::string shift_jis_title = "\x83\x5E\x83\x43\x83\x67\x83\x8B";  // タイトル
    const ExportPlan plan =
        PlanExport({{.song = 7, .track_number = 3, .title = shift_jis_title}}, kGame, settings);
    const ExportTags& tags = plan.songs[0].tags;
    EXPECT_EQ("タイトル", tags.title);
    EXPECT_EQ("Alpha: Beta?", tags.album);
    EXPECT_EQ("Maker Co.", tags.artist);
    EXPECT_EQ("1991", tags.date);
    EXPECT_EQ("alpha", tags.comment);
    EXPECT_EQ(3, tags.track_number);
    EXPECT_EQ("03 タイトル.flac", plan.songs[0].file_name);
}

TEST(ExportPlan, LengthIsTheListTimeElseTheDefaultTimeFaded) {
    Settings settings = ExportSettings();
    const std::vector<ExportChoice> choices = {{.song = 1, .play_time_ms = 61500},
                                               {.song = 2, .play_time_ms = 0}};
    ExportPlan plan = PlanExport(choices, kGame, settings);
    EXPECT_EQ(61500 * 441 / 10, plan.songs[0].frame_count);
    EXPECT_FALSE(plan.songs[0].faded);
    EXPECT_EQ(90000 * 441 / 10, plan.songs[1].frame_count);
    EXPECT_TRUE(plan.songs[1].faded);

    settings.FADEOUT = false;
    settings.SAMPLE_RATE = 48000;
    plan = PlanExport(choices, kGame, settings);
    EXPECT_FALSE(plan.songs[1].faded);
    EXPECT_EQ(90000 * 48, plan.songs[1].frame_count);
}

TEST(ExportPlan, ChoosesSongEntriesOfTheList) {
    const TrackList list = {{-1, "", "-- stage 1 --", 0},
                            {5, "005", "A", 1000},
                            {-1, "", "-- stage 2 --", 0},
                            {9, "009", "B", 0}};
    const std::vector<ExportChoice> all = ChooseExportSongs(list, true, 20, -1);
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(5, all[0].song);
    EXPECT_EQ(1, all[0].track_number);
    EXPECT_EQ(1000, all[0].play_time_ms);
    EXPECT_EQ(9, all[1].song);
    EXPECT_EQ(2, all[1].track_number);

    const std::vector<ExportChoice> selected = ChooseExportSongs(list, true, 20, 3);
    ASSERT_EQ(1u, selected.size());
    EXPECT_EQ(9, selected[0].song);
    EXPECT_EQ(2, selected[0].track_number);
    EXPECT_TRUE(ChooseExportSongs(list, true, 20, 2).empty());  // a comment line

    const std::vector<ExportChoice> no_list = ChooseExportSongs({}, false, 2, -1);
    ASSERT_EQ(3u, no_list.size());
    EXPECT_EQ(2, no_list[2].song);
}

// The export fades as the clock would: every 100 ms step the level the clock
// sends, and the level it last sent where it sends none.
TEST(ExportFade, LevelsFollowThePlayersClock) {
    for (const int32_t fade_length : {10000, 2000, 30000, 1000}) {
        Settings settings = ExportSettings();
        settings.AUTO_MOVE_ON = true;
        settings.USE_DEFAULT_TIME = true;
        settings.FADEOUT_LENGTH = fade_length;
        int32_t sent = 100;
        for (int32_t elapsed = 0; elapsed < 90000; elapsed += 100) {
            if (const std::optional<int32_t> level = FadeLevel(elapsed, 0, settings)) sent = *level;
            ASSERT_EQ(sent, ExportFadeLevel(elapsed + 99, 90000, fade_length))
                << elapsed << " " << fade_length;
        }
    }
    EXPECT_EQ(69, ExportFadeLevel(81000, 90000, 10000));
    EXPECT_EQ(0, ExportFadeLevel(89000, 90000, 10000));
}

TEST(ExportFade, ScalesSamplesByTheLevelOfTheirStep) {
    ExportPlan plan;
    plan.sample_rate = 1000;  // a frame a millisecond
    plan.play_time_ms = 90000;
    plan.fade_length_ms = 10000;
    ExportSong song{.frame_count = 90000, .faded = true};

    // 80.9 s .. 81.1 s: level 71 steps to 69 at 81.0 s.
    std::vector<int16_t> frames(2 * 200);
    for (size_t i = 0; i < frames.size(); i += 2) {
        frames[i] = 10001;
        frames[i + 1] = -10001;
    }
    const std::vector<int16_t> original = frames;
    ApplyExportFade(plan, song, 80900, frames.data(), 200);
    const int32_t before = ExportFadeLevel(80900, 90000, 10000);
    EXPECT_EQ((10001 * before + 50) / 100, frames[0]);
    EXPECT_EQ(-(10001 * before + 50) / 100, frames[1]);
    EXPECT_EQ(frames[0], frames[2 * 99]);
    EXPECT_EQ(6901, frames[2 * 100]);  // 10001 * 0.69, rounded
    EXPECT_EQ(-6901, frames[2 * 199 + 1]);

    song.faded = false;
    std::vector<int16_t> untouched = original;
    ApplyExportFade(plan, song, 89500, untouched.data(), 200);
    EXPECT_EQ(original, untouched);
}

}  // namespace
