// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/song_name.h"

#include <gtest/gtest.h>

namespace {

const std::string kShiftJisTitle = "\x83\x65\x83\x58\x83\x67";  // テスト
const std::string kUtf8Title = "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88";

// Each entry reads as song, number text, title and play time in ms, going by the expected lines.
// The song -1 entry with no number stands for a comment line in the list. Song 5 sits at positions
// 2 and 3 so the cases can tell which of the two entries is picked.
const TrackList kList = {
    {1, "001", "Opening", 83000},   {-1, "", "-- Stage 1 --", 0},       {5, "005", "Boss", 0},
    {5, "005", "Boss (encore)", 0}, {10, "$0A", kShiftJisTitle, 61500}, {11, "$0B", kUtf8Title, 0},
};

// line and tray_tip are std::nullopt where the builder must leave that text as it was, and an
// empty QString where it must clear it.
struct Case {
    const char* name;
    SongNameInput input;
    std::optional<QString> line;
    std::optional<QString> tray_tip;
    int32_t play_time_ms;
    std::string title;
};

// Always passes the shared kList with the flag true, as a loaded list; the no-list cases build
// their input by hand with false and nullptr instead.
SongNameInput Input(int32_t song, int32_t list_position, Language language = Language::EN,
                    bool hexadecimal = false) {
    return {song, true, list_position, &kList, "sgame", language, hexadecimal};
}

TEST(SongName, LineTrayTipPlayTimeAndTitle) {
    // U+266A is the note the JP line starts with in place of the song number.
    const QString note(QChar(0x266A));
    // Play times become the suffix: 83000 ms is 1 min 23 s, so "<01:23>"; 61500 ms keeps its half
    // second as "<01:01.5>". The JP cases expect kShiftJisTitle and kUtf8Title to produce the same
    // shown text, so the builder must accept both encodings, while title keeps the raw bytes.
    const Case cases[] = {
        {"number text, title and play time", Input(1, 0), QString("#001 Opening  <01:23>"),
         QString("sgame: #001 Opening"), 83000, "Opening"},
        {"no play time: no suffix", Input(5, 2), QString("#005 Boss"), QString("sgame: #005 Boss"),
         0, "Boss"},
        {"the entry at the list position wins", Input(5, 3), QString("#005 Boss (encore)"),
         QString("sgame: #005 Boss (encore)"), 0, "Boss (encore)"},
        {"else the first entry of the song", Input(5, 0), QString("#005 Boss"),
         QString("sgame: #005 Boss"), 0, "Boss"},
        {"hexadecimal", Input(1, 0, Language::EN, true), QString("0x01 Opening  <01:23>"),
         QString("sgame: #001 Opening"), 83000, "Opening"},
        {"JP: the note and the title, never the number", Input(10, 4, Language::JP, true),
         note + "テスト  <01:01.5>", QString("sgame: #$0A テスト"), 61500, kShiftJisTitle},
        {"JP title held as UTF-8", Input(11, 5, Language::JP), note + "テスト",
         QString("sgame: #$0B テスト"), 0, kUtf8Title},
        {"no entry: empty line, tray tip kept", Input(7, -1), QString(), std::nullopt, 0, ""},
        {"no entry carries the song", Input(7, 2), QString(), std::nullopt, 0, ""},
        {"no song never names a comment line", Input(-1, 1), QString(), std::nullopt, 0, ""},
        {"no track list: line untouched, tray tip by number",
         {5, false, 0, nullptr, "sgame", Language::EN, false},
         std::nullopt,
         QString("sgame: #5"),
         0,
         ""},
        {"nothing loaded",
         {-1, false, -1, nullptr, "", Language::EN, false},
         std::nullopt,
         QString(": #-1"),
         0,
         ""},
    };
    for (const Case& c : cases) {
        // Puts the case name into any failure message, since every case shares the same EXPECTs.
        SCOPED_TRACE(c.name);
        const SongName name = BuildSongName(c.input);
        EXPECT_EQ(c.line, name.line);
        EXPECT_EQ(c.tray_tip, name.tray_tip);
        EXPECT_EQ(c.play_time_ms, name.play_time_ms);
        EXPECT_EQ(c.title, name.title);
    }
}

}  // namespace
