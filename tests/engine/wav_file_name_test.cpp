// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wav_file_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "arcsnd.h"
#include "fake_engine.h"
#include "model/engine_api.h"
#include "model/player_state.h"
#include "model/rom_list.h"

namespace {

// The Part's example game: set abc, title "Alpha: Beta?", song 5 at the third
// song entry, song title Gamma, default pattern on with a list loaded.
WavNameInput Example() {
    WavNameInput input;
    input.wav_path = "waves";
    input.use_pattern = true;
    input.list_loaded = true;
    input.pattern = "%ORDR %GDSC (%ZIP) [#%TNUM] %SDSC";
    input.zip = "abc";
    input.desc = "Alpha: Beta?";
    input.current_song = 5;
    input.song_title = "Gamma";
    input.song_order = 3;
    input.set_name = "abc";
    return input;
}

TEST(WavFileName, NamesFromThePatternAndTheDefaultForm) {
    struct Case {
        const char* name;
        void (*change)(WavNameInput&);
        std::string expected;
    };
    const Case cases[] = {
        {"example", [](WavNameInput&) {}, "waves/003 Alpha_ Beta_ (abc) [#005] Gamma.wav"},
        {"no list position", [](WavNameInput& in) { in.song_order = -1; },
         "waves/--- Alpha_ Beta_ (abc) [#005] Gamma.wav"},
        {"value holding a later placeholder is replaced too",
         [](WavNameInput& in) {
             in.pattern = "%ZIP";
             in.zip = "z%TNUM-%SDSC";
         },
         "waves/z005-Gamma.wav"},
        {"value holding an earlier placeholder stays",
         [](WavNameInput& in) {
             in.pattern = "%SDSC";
             in.song_title = "%ZIP";
         },
         "waves/%ZIP.wav"},
        {"lower-case placeholders untouched",
         [](WavNameInput& in) { in.pattern = "%zip %Tnum %TNUM"; }, "waves/%zip %Tnum 005.wav"},
        {"every unsafe character replaced",
         [](WavNameInput& in) { in.pattern = std::string("a\\b/c:d;e<f>g*h\"i|j?k%TNUM"); },
         "waves/a_b_c_d_e_f_g_h_i_j_k005.wav"},
        {"song numbers of four digits", [](WavNameInput& in) { in.current_song = 1234; },
         "waves/003 Alpha_ Beta_ (abc) [#1234] Gamma.wav"},
        {"default form", [](WavNameInput& in) { in.use_pattern = false; }, "waves/abc-005.wav"},
        {"no list with the pattern on gives the default form",
         [](WavNameInput& in) { in.list_loaded = false; }, "waves/abc-005.wav"},
        {"set name cannot leave the folder",
         [](WavNameInput& in) {
             in.use_pattern = false;
             in.set_name = "../../etc/x";
         },
         "waves/.._.._etc_x-005.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavNameInput input = Example();
        c.change(input);
        EXPECT_EQ(c.expected, BuildWavFileName(input, 1024).value_or("<none>"));
    }
}

TEST(WavFileName, SongOrderCountsSongEntriesUpToThePosition) {
    const TrackList list = {{-1, "", "comment", 0},
                            {7, "#7", "a", 0},
                            {-1, "", "comment", 0},
                            {2, "#2", "b", 0},
                            {9, "#9", "c", 0}};
    EXPECT_EQ(-1, SongOrder(list, -1));
    EXPECT_EQ(1, SongOrder(list, 1));
    EXPECT_EQ(2, SongOrder(list, 3));
    EXPECT_EQ(3, SongOrder(list, 4));
    EXPECT_EQ(3, SongOrder(list, 40));
    EXPECT_EQ(-1, SongOrder({}, 0));
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The pattern text of a built name: between "waves/" and ".wav".
std::string PatternText(const std::string& name) { return name.substr(6, name.size() - 6 - 4); }

TEST(WavFileName, TheCutKeepsWholeCharacters) {
    struct Case {
        const char* name;
        std::string pattern;
        Language language;
        std::string expected_text;
    };
    const std::string katakana_so = "\x83\x5C";  // CP932, its trail byte is "\"
    const std::string hiragana_a = "\xE3\x81\x82";
    const Case cases[] = {
        {"plain text is cut at 250 bytes", Repeat("a", 300), Language::EN, Repeat("a", 250)},
        {"UTF-8 is cut before a character that would not fit whole", "aa" + Repeat(hiragana_a, 100),
         Language::EN, "aa" + Repeat(hiragana_a, 82)},
        {"Shift-JIS pairs keep their trail byte and are not split", "a" + Repeat(katakana_so, 200),
         Language::JP, "a" + Repeat(katakana_so, 124)},
        {"the same bytes as single-byte text", "a" + Repeat(katakana_so, 200), Language::EN,
         "a" + Repeat("\x83_", 124) + "\x83"},
        {"half-width katakana stand alone, so a slash after one is replaced", "\xB1/\xB1\\",
         Language::JP, "\xB1_\xB1_"},
        {"a GBK lead byte before a slash is no pair", "\xB0/x", Language::CN, "\xB0_x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavNameInput input = Example();
        input.pattern = c.pattern;
        input.language = c.language;
        const std::string name = BuildWavFileName(input, 1024).value_or("waves/<none>.wav");
        EXPECT_EQ(c.expected_text, PatternText(name));
    }
}

TEST(WavFileName, TheNameAlwaysFitsTheEngineBuffer) {
    WavNameInput input = Example();
    input.pattern = Repeat("\xE3\x81\x82", 100);  // 300 bytes of UTF-8
    // "waves/" + text + ".wav" + terminator in 100 bytes leaves 89 for the text:
    // 29 whole characters.
    const std::string name = BuildWavFileName(input, 100).value_or("");
    EXPECT_EQ("waves/" + Repeat("\xE3\x81\x82", 29) + ".wav", name);

    EXPECT_EQ("waves/.wav", BuildWavFileName(input, 11).value_or("<none>"));
    EXPECT_FALSE(BuildWavFileName(input, 10).has_value());
    input.use_pattern = false;
    EXPECT_EQ("waves/abc-005.wav", BuildWavFileName(input, 18).value_or("<none>"));
    EXPECT_FALSE(BuildWavFileName(input, 17).has_value());
    EXPECT_FALSE(BuildWavFileName(input, 0).has_value());
}

TEST(WavFileName, CopyWritesNothingPastTheBuffer) {
    constexpr char kGuard = '\xA5';
    std::vector<char> buffer(64, kGuard);
    WavNameInput input = Example();
    input.use_pattern = false;

    EXPECT_TRUE(CopyWavFileName(buffer.data(), 32, input));
    EXPECT_EQ(std::string("waves/abc-005.wav"), buffer.data());
    EXPECT_TRUE(
        std::all_of(buffer.begin() + 32, buffer.end(), [&](char c) { return c == kGuard; }));

    std::fill(buffer.begin(), buffer.end(), kGuard);
    EXPECT_FALSE(CopyWavFileName(buffer.data(), 8, input));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_TRUE(std::all_of(buffer.begin() + 1, buffer.end(), [&](char c) { return c == kGuard; }));
}

TEST(WavFileName, GatheredFromTheLoadedGameWithTheFolderInTheProgramFolder) {
    // Game 1, "abc", is loaded: the two answers a name request asks for.
    FakeEngine engine;
    engine.answers = {{ARCSND_INFO_LOADED_GAME, 1}};
    engine.games = {{}, {.zip = "abc"}};
    Settings settings;
    settings.USER_WAV_FILENAME = true;
    PlayerState state;
    state.AppDir = "/opt/wicket/";
    state.ListLoaded = true;
    state.CurrentSong = 5;
    state.SongTitle = "Gamma";
    state.ListPosition = 3;
    GameCatalogue catalogue;
    catalogue.games.resize(2);
    catalogue.games[1].Zip = "abc";
    catalogue.games[1].Desc = "Alpha: Beta?";
    const TrackList list = {
        {1, "#1", "a", 0}, {-1, "", "comment", 0}, {2, "#2", "b", 0}, {5, "#5", "Gamma", 0}};

    WavNameInput input = GatherWavNameInput(engine, settings, state, catalogue, list);
    EXPECT_EQ("/opt/wicket/waves/003 Alpha_ Beta_ (abc) [#005] Gamma.wav",
              BuildWavFileName(input, 1024).value_or("<none>"));

    settings.WAV_PATH = "/srv/music";
    settings.USER_WAV_FILENAME = false;
    input = GatherWavNameInput(engine, settings, state, catalogue, list);
    EXPECT_EQ("/srv/music/abc-005.wav", BuildWavFileName(input, 1024).value_or("<none>"));
}

}  // namespace
