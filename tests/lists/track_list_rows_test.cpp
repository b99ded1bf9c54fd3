// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_rows.h"

#include <gtest/gtest.h>

#include "model/player_state.h"

namespace {

const TrackListEntry kSong10{10, "010", "Boss", 0};
const TrackListEntry kSong300{300, "300", "Ending", 0};
const TrackListEntry kSong31{31, "031", "Stage", 0};
const TrackListEntry kComment{-1, "", "-- Act 2 --", 0};

TEST(TrackListRows, NumberBoxTitleAndTextOfEachKindOfRow) {
    struct Case {
        const char* name;
        TrackListEntry entry;
        int32_t row;
        int32_t list_position;
        bool hexadecimal;
        bool has_number_box;
        std::string number;
        bool playing;
        std::string text;
    };
    const Case cases[] = {
        {"decimal keeps the digits as written", kSong10, 0, -1, false, true, "010", false,
         "010 Boss"},
        {"hex pads to two digits", kSong10, 0, -1, true, true, "0x0a", false, "0x0a Boss"},
        {"hex grows past two digits", kSong300, 0, -1, true, true, "0x12c", false, "0x12c Ending"},
        {"hex is lower case", kSong31, 0, -1, true, true, "0x1f", false, "0x1f Stage"},
        {"a comment has no number, hex or not", kComment, 1, -1, true, false, "", false,
         "-- Act 2 --"},
        {"the row at ListPosition is playing", kSong10, 4, 4, false, true, "010", true, "010 Boss"},
        {"another row is not", kSong10, 3, 4, false, true, "010", false, "010 Boss"},
        {"a comment at ListPosition is still the playing row", kComment, 2, 2, false, false, "",
         true, "-- Act 2 --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackListRow row = MakeTrackListRow(c.entry, c.row, c.list_position, c.hexadecimal);
        EXPECT_EQ(c.has_number_box, row.has_number_box);
        EXPECT_EQ(c.number, row.number);
        EXPECT_EQ(c.entry.Title, row.title);
        EXPECT_EQ(c.playing, row.playing);
        EXPECT_EQ(c.text, RowAccessibleText(row));
    }
}

TEST(TrackListRows, NumberBoxIsCharactersTimesDigitWidthPlusSeven) {
    EXPECT_EQ(7, NumberBoxWidth(0, 6));
    EXPECT_EQ(3 * 6 + 7, NumberBoxWidth(3, 6));
    EXPECT_EQ(5 * 7 + 7, NumberBoxWidth(5, 7));
}

TEST(TrackListRows, OnlyASelectedSongOfALoadedGameAndListIsPlayed) {
    const TrackList list = {kSong10, kComment, kSong300};
    struct Case {
        const char* name;
        bool list_loaded;
        bool game_loaded;
        bool loading;
        int32_t selected;
        int32_t expected;
    };
    const Case cases[] = {
        {"a song row", true, true, false, 2, 2},
        {"the first row", true, true, false, 0, 0},
        {"a comment row", true, true, false, 1, -1},
        {"no row selected", true, true, false, -1, -1},
        {"a row past the end", true, true, false, 3, -1},
        {"no list", false, true, false, 0, -1},
        {"no game", true, false, false, 0, -1},
        {"while a game loads", true, true, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState state;
        state.ListLoaded = c.list_loaded;
        state.GameLoaded = c.game_loaded;
        state.Loading = c.loading;
        EXPECT_EQ(c.expected, RowToPlay(list, state, c.selected));
    }
}

TEST(TrackListRows, MakingARowVisibleScrollsOnlyAsFarAsNeeded) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t row_count;
        int32_t top_row;
        int32_t visible_rows;
        int32_t expected_top;
    };
    const Case cases[] = {
        {"above the view: becomes the first row", 3, 50, 10, 8, 3},
        {"the first visible row stays", 10, 50, 10, 8, 10},
        {"the last visible row stays", 17, 50, 10, 8, 10},
        {"one below the view: becomes the last row", 18, 50, 10, 8, 11},
        {"far below: becomes the last row", 40, 50, 10, 8, 33},
        {"negative row: unchanged", -1, 50, 10, 8, 10},
        {"empty list: unchanged", 0, 0, 0, 8, 0},
        {"a list lower than one row still shows the row", 5, 50, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected_top, TopRowToShow(c.row, c.row_count, c.top_row, c.visible_rows));
    }
    EXPECT_EQ(8, VisibleRowCount(4 + 8 * 16 + 15, 16));
    EXPECT_EQ(0, VisibleRowCount(3, 16));
}

TEST(TrackListRows, VolumeStatusTexts) {
    struct Case {
        bool normalizing;
        int32_t gain;
        int32_t fixed_volume;
        std::string expected;
    };
    const Case cases[] = {
        {true, 250, -1, "Normaliation Gain: 250 %"}, {true, 1, 80, "Normaliation Gain: 1 %"},
        {true, 0, 80, "Normaliation Gain: --- %"},   {false, 250, 80, "Fixed Volume: 80 %"},
        {false, 250, 0, "Fixed Volume: 0 %"},        {false, 250, -1, "Fixed Volume: --- %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, VolumeStatusText(c.normalizing, c.gain, c.fixed_volume));
    }
}

}  // namespace
