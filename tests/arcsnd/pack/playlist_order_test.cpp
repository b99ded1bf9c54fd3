// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "pack/pack_songs.h"
#include "pack/playlist_order.h"

namespace arcsnd {
namespace {

std::vector<std::string> Describe(const std::vector<PlaylistEntry>& order) {
    std::vector<std::string> text;
    for (const auto& entry : order) {
        text.push_back(entry.file_name + (entry.track ? "#" + std::to_string(*entry.track) : ""));
    }
    return text;
}

TEST(PlaylistOrderTest, WithoutPlaylistMusicFilesGoInNaturalNameOrder) {
    const std::vector<std::string> files = {"10 Ending.vgz", "readme.txt", "2 Stage.VGZ",
                                            "01 title.vgz", "cover.png"};
    EXPECT_EQ(Describe(PlaylistOrder(files, std::nullopt)),
              (std::vector<std::string>{"01 title.vgz", "2 Stage.VGZ", "10 Ending.vgz"}));
}

TEST(PlaylistOrderTest, PlaylistOrderFirstThenUnlistedFiles) {
    const std::vector<std::string> files = {"a.vgz", "b.vgz", "c.vgz", "game.m3u"};
    const std::string m3u =
        "\xEF\xBB\xBF# a comment\r\nc.vgz\r\nmissing.vgz\r\n\r\nsub\\A.VGZ\r\nreadme.txt\r\n";
    EXPECT_EQ(Describe(PlaylistOrder(files, m3u)),
              (std::vector<std::string>{"c.vgz", "a.vgz", "b.vgz"}));
    // A playlist that names nothing of the pack leaves name order.
    EXPECT_EQ(Describe(PlaylistOrder(files, std::string_view("other.vgz\n"))),
              (std::vector<std::string>{"a.vgz", "b.vgz", "c.vgz"}));
}

TEST(PlaylistOrderTest, ExtendedEntriesPickTracksOfMultiTrackFiles) {
    const std::vector<std::string> files = {"Mega Man 2.nsf", "x.vgz"};
    // One-based numbers (no entry says 0), hex with '$', a bad number skipped.
    EXPECT_EQ(Describe(PlaylistOrder(
                  files, std::string_view("Mega Man 2.nsf::NSF,3,Flash Man,1:30,,5\n"
                                          "Mega Man 2.nsf::NSF,$0A,Wily\n"
                                          "Mega Man 2.nsf::NSF,x1,Bad\n"
                                          "x.vgz::VGM,7,ignored for one-song files\n"))),
              (std::vector<std::string>{"Mega Man 2.nsf#2", "Mega Man 2.nsf#9", "x.vgz"}));
    // A playlist with a track 0 counts from 0.
    EXPECT_EQ(Describe(PlaylistOrder(files, std::string_view("Mega Man 2.nsf::NSF,0\n"
                                                             "Mega Man 2.nsf::NSF,3\n"))),
              (std::vector<std::string>{"Mega Man 2.nsf#0", "Mega Man 2.nsf#3", "x.vgz"}));
    // Named without a track: all of its tracks.
    EXPECT_EQ(Describe(PlaylistOrder(files, std::string_view("x.vgz\nMega Man 2.nsf\n"))),
              (std::vector<std::string>{"x.vgz", "Mega Man 2.nsf"}));
}

TEST(PlaylistOrderTest, ExtendedEntriesGiveTitlesAndTimes) {
    const std::vector<std::string> files = {"g.nsf"};
    const struct {
        const char* line;
        const char* title;
        std::optional<int32_t> length_ms;
    } cases[] = {
        {"g.nsf::NSF,1,Flash Man,1:30,,5", "Flash Man", 90000},
        {"g.nsf::NSF,1,Wily\\, Stage 1,0:05.5", "Wily, Stage 1", 5500},
        {"g.nsf::NSF,1,Long,1:02:03", "Long", 3723000},
        {"g.nsf::NSF,1,Seconds,90", "Seconds", 90000},
        {"g.nsf::NSF,1,No time,", "No time", std::nullopt},
        {"g.nsf::NSF,1,Bad time,1:x0", "Bad time", std::nullopt},
        {"g.nsf::NSF,1", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto order = PlaylistOrder(files, std::string_view(c.line));
        ASSERT_EQ(order.size(), 1u) << c.line;
        EXPECT_EQ(order[0].title, c.title) << c.line;
        EXPECT_EQ(order[0].length_ms, c.length_ms) << c.line;
    }
}

TEST(PlaylistOrderTest, NaturalOrderAndPlaylistChoice) {
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"2 b", "10 a", true},     {"10 a", "2 b", false}, {"track9", "Track10", true},
        {"abc", "ABD", true},      {"a01", "a1x", true},   {"a", "a1", true},
        {"x.vgz", "x.vgz", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    const std::vector<std::string> files = {"b.M3U", "a.vgz", "a.m3u", "m3u"};
    EXPECT_EQ(FindPlaylistFile(files), "a.m3u");
    EXPECT_EQ(FindPlaylistFile(std::vector<std::string>{"a.vgz"}), std::nullopt);
}

}  // namespace
}  // namespace arcsnd

namespace arcsnd {
namespace {

TEST(PackSongsTest, PlayableFilesGiveTheirTracksInPlaylistOrder) {
    const std::vector<std::string> files = {"a.vgz", "b.vgm", "game.nsf", "pack.m3u", "c.vgm"};
    int32_t calls = 0;
    const TrackCounter counter = [&](const std::string& name,
                                     std::string* reason) -> std::optional<int32_t> {
        ++calls;
        if (name == "b.vgm") {
            *reason = "no player for its chips: YM2151";
            return std::nullopt;
        }
        return name == "game.nsf" ? 4 : 1;
    };
    const PackSongList list = ListPackSongs(
        files, std::string_view("b.vgm\ngame.nsf::NSF,4\ngame.nsf::NSF,9\ngame.nsf::NSF,2\n"),
        counter);
    std::vector<std::string> songs;
    for (const PackSong& song : list.songs) {
        songs.push_back(song.file_name + "#" + std::to_string(song.track));
    }
    // Track 9 is past the file's four; the unlisted files follow by name.
    EXPECT_EQ(songs, (std::vector<std::string>{"game.nsf#3", "game.nsf#1", "a.vgz#0", "c.vgm#0"}));
    ASSERT_EQ(list.left_out.size(), 1u);
    EXPECT_EQ(list.left_out[0].file_name, "b.vgm");
    EXPECT_EQ(list.left_out[0].reason, "no player for its chips: YM2151");
    EXPECT_EQ(calls, 4);  // each file once
}

}  // namespace
}  // namespace arcsnd
