// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/track_list_file.h"

#include "model/player_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Gives gtest readable entries in failure messages.
void PrintTo(const TrackListEntry& entry, std::ostream* os) {
    *os << "{Song " << entry.Song << ", NumberText \"" << entry.NumberText << "\", Title \""
        << entry.Title << "\", PlayTime " << entry.PlayTime << "}";
}

namespace {

// A song entry; a play time of 0 means the list gave none.
TrackListEntry Song(int32_t song, std::string number_text, std::string title,
                    int32_t play_time_ms = 0) {
    return {song, std::move(number_text), std::move(title), play_time_ms};
}

// A comment row: song -1, no number text and no play time.
TrackListEntry Comment(std::string text) { return {-1, "", std::move(text), 0}; }

// The start of each track-list fault message, with its blanks and line ends.
const std::string kTrackHead = "Found an error in the track list.   \n\r\n\r";

// What one parse should produce. The defaults describe a loaded list with no directives, where -1
// means a value not given.
struct ListCase {
    const char* name;
    std::string file;
    TrackList entries;
    bool loaded = true;
    int32_t default_song = -1;
    int32_t highest_song = -1;
    int32_t list_fixed_volume = -1;
};

void ExpectLoad(const ListCase& c, const TrackListLoad& load) {
    EXPECT_EQ(c.entries, load.entries);
    EXPECT_EQ(c.loaded, load.loaded);
    EXPECT_EQ(c.default_song, load.default_song);
    EXPECT_EQ(c.highest_song, load.highest_song);
    EXPECT_EQ(c.list_fixed_volume, load.list_fixed_volume);
}

TEST(TrackListParse, ReadsValidLists) {
    // In the first case, "$1F" and "$0A" read as hex 31 and 10 and show as "031" and "010", and
    // "1:23.45" gives 83450 ms. The entity names decode in either case, text after '>' is dropped,
    // and the empty line becomes an empty comment. Lines starting with "//" or with a "//" title
    // vanish, "$fixed_volume" counts even after other text, and "$songmax=40" after "$end"
    // replaces the earlier 31.
    const ListCase cases[] = {
        {"directives, both number forms, comments, hidden lines and the end of the section",
         "Some Game (c) 1990\n"
         "$default= 3\n"
         "$songmax=$1F\n"
         "credits: $fixed_volume=80\n"
         "$main\n"
         "#1 Opening <1:23.45>\n"
         "// a hidden comment\n"
         "$0A Stage &LT;1&gt; <  2.5  > dropped\n"
         "\n"
         "Boss <fight> & more\n"
         "#2 //hidden title <1:00>\n"
         "#12 Ending  \n"
         "$1F Staff\n"
         "$end\n"
         "#99 after the section is a header line\n"
         "$songmax=40\n",
         {Song(1, "1", "Opening", 83450), Song(10, "010", "Stage <1>", 2500), Comment(""),
          Comment("Boss <fight> & more"), Song(12, "12", "Ending  "), Song(31, "031", "Staff")},
         true,
         3,
         40,
         80},
        {"the last line without a line end is still an entry",
         "$main\n#5 Last",
         {Song(5, "5", "Last")}},
        {"CR LF line ends",
         "$default=2\r\n$main\r\n#1 A <1:00>\r\n#2 B \r\n",
         {Song(1, "1", "A", 60000), Song(2, "2", "B ")},
         true,
         2},
        {"$main as the last line", "title\n$main\n", {}},
        {"header lines only", "title\n$songmax=9\n", {}, true, -1, 9},
        {"an empty file", "", {}, false},
        {"$end inside a title ends the section and makes no entry",
         "$main\n#1 A\n#2 The $end of it\n#3 C\n",
         {Song(1, "1", "A")}},
        {"a // header carries no directive but may start the section",
         "// $default=5\n// $main\n#1 A\n",
         {Song(1, "1", "A")}},
        {"several main sections with header lines between",
         "$main\n#1 A\n$end\n$default=7\n$main\n#2 B\n",
         {Song(1, "1", "A"), Song(2, "2", "B")},
         true,
         7},
        {"entities in any case, in titles and comments",
         "$main\n&lt;&GT;&Lt;&gT;&amp;\n#1 x&lT;y&Gt;z <1:00>\n",
         {Comment("<><>&amp;"), Song(1, "1", "x<y>z", 60000)}},
        {"a title without a play time keeps its blanks; with one it is trimmed",
         "$main\n#1   spaced  \n#2   spaced   <1:00>\n",
         {Song(1, "1", "  spaced  "), Song(2, "2", "spaced", 60000)}},
        {"a '>' before the '<' belongs to the title",
         "$main\n#1 A -> B <1:00>\n",
         {Song(1, "1", "A -> B", 60000)}},
        {"title bytes are kept as they are (Shift-JIS)",
         "$main\n#1 \x83\x65\x83\x58\x83\x67\x81\xF4\n",
         {Song(1, "1", "\x83\x65\x83\x58\x83\x67\x81\xF4")}},
        {"version 2: the quoted time after the word time; none without it; zero is none",
         "$version=2\n$main\n"
         "#1 A <loop=\"1\" time = \"1:02.5\" fade=\"3\">\n"
         "#2 B <loop=\"1\">\n"
         "#3 C <time=\"0\">\n",
         {Song(1, "1", "A", 62500), Song(2, "2", "B"), Song(3, "3", "C")}},
        {"another version loads while no song line carries a '<'",
         "$version=3\n$main\n#1 A\nnote <x>\n",
         {Song(1, "1", "A"), Comment("note <x>")}},
    };
    // Every valid list, including one without a final line end or with CR LF, leaves the fault
    // None and the message empty; only the empty file counts as not loaded.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackListLoad load = ParseTrackList(c.file);
        ExpectLoad(c, load);
        EXPECT_EQ(TrackListFault::None, load.error.fault);
        EXPECT_EQ("", load.error.message);
    }
}

// The time syntax, through a version 1 song line.
TEST(TrackListParse, ReadsPlayTimes) {
    struct Case {
        const char* time;
        int32_t play_time_ms;  // -1: invalid
    };
    // Seconds above 59 still count, so "1:75" is 60 + 75 = 135 s. Digits past the hundredths are
    // dropped, so "1:23.456" gives 83450. Any time from 60 minutes up is cut to 3599000 ms, which
    // is 59:59. Blanks around the whole time are allowed, but not around the colon.
    const Case cases[] = {
        {"83", 83000},
        {"1:23", 83000},
        {"1:23.4", 83400},
        {"1:23.45", 83450},
        {"1:23.456", 83450},
        {"  1:23  ", 83000},
        {"0.3", 300},
        {"1:75", 135000},
        {"59:59.99", 3599990},
        {"60:00", 3599000},
        {"99999999999999:00", 3599000},
        {"", -1},
        {"1:2:3", -1},
        {"1.", -1},
        {":23", -1},
        {"1:", -1},
        {"abc", -1},
        {"-5", -1},
        {"1:23.4x", -1},
        {"1 : 23", -1},
        {"1.2.3", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("time '") + c.time + "'");
        // Each time is wrapped in a version 1 song line that is the file's only entry.
        const TrackListLoad load = ParseTrackList(std::string("$main\n#1 T <") + c.time + ">\n");
        if (c.play_time_ms < 0) {
            EXPECT_EQ(TrackListFault::PlayTimeInvalid, load.error.fault);
            // A bad time drops its own line, so nothing is kept.
            EXPECT_TRUE(load.entries.empty());
        } else {
            EXPECT_EQ(TrackListFault::None, load.error.fault);
            EXPECT_EQ(TrackList{Song(1, "1", "T", c.play_time_ms)}, load.entries);
        }
    }
}

struct ErrorCase {
    const char* name;
    std::string file;
    TrackListFault fault;
    std::string message;
    ListCase kept;  // what survives the error
};

TEST(TrackListParse, StopsAtFaultsKeepingWhatWasRead) {
    // Each fault stops reading at its line. Entries and header values read before it are kept, and
    // the message gives the 1-based line number. Play-time and version faults leave loaded false,
    // while the invalid-number fault leaves it true. 0.3 s is still accepted and 0.29 s is not.
    const ErrorCase cases[] = {
        {"version 1 invalid time",
         "$default=2\n$main\n#1 A <1:00>\n#2 B <x>\n#3 C\n",
         TrackListFault::PlayTimeInvalid,
         kTrackHead + "Play time is not valid - Line: 4  ",
         {"", "", {Song(1, "1", "A", 60000)}, false, 2}},
        {"version 1 '<' without '>'",
         "$main\n#1 A <1:00\n",
         TrackListFault::PlayTimeInvalid,
         kTrackHead + "Play time is not valid - Line: 2  ",
         {"", "", {}, false}},
        {"version 1 below 0.3 seconds",
         "$main\n#1 A <0.3>\n#2 B <0.29>\n",
         TrackListFault::PlayTimeTooShort,
         kTrackHead + "Play time has to be longer than 0.3 second. - Line: 3  ",
         {"", "", {Song(1, "1", "A", 300)}, false}},
        {"version 2 invalid time",
         "$version=2\n$main\n#1 A <time=\"1:00\">\n#2 B <time=\"1:x\">\n",
         TrackListFault::PlayTimeInvalidV2,
         kTrackHead + "Line: 4  ",
         {"", "", {Song(1, "1", "A", 60000)}, false}},
        {"version 2 time without its quotes",
         "$version=2\n$main\n#1 A <time=1:00>\n",
         TrackListFault::PlayTimeInvalidV2,
         kTrackHead + "Line: 3  ",
         {"", "", {}, false}},
        {"another version with a '<'",
         "$songmax=5\n$version=3\n$main\n#1 A\n#2 B <1:00>\n",
         TrackListFault::UnsupportedVersion,
         "Wicket v0.5.6 doesn't support this version of lst file properly.   \n\r\n\r"
         "List format version: 3  ",
         {"", "", {Song(1, "1", "A")}, false, -1, 5}},
        {"a blank after a directive value",
         "$fixed_volume=70\n$default=5 \n$main\n#1 A\n",
         TrackListFault::InvalidNumber,
         "Found an error in the list file.   \n\rInvalid Number - Line : 2  ",
         {"", "", {}, true, -1, -1, 70}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackListLoad load = ParseTrackList(c.file);
        EXPECT_EQ(c.fault, load.error.fault);
        EXPECT_EQ(c.message, load.error.message);
        ExpectLoad(c.kept, load);
    }
}

// Every one of these stops at its own line with the invalid-number message,
// after keeping song 1; the list still counts as loaded.
TEST(TrackListParse, RejectsNumbersThatAreNotIntegers) {
    const char* const lines[] = {
        "#12title",        // no space after the number
        "#12",             // no space at all
        "# 12 A",          // no number before the space
        "#1a A",           // not decimal
        "#99999999999 A",  // beyond int32
        "$1G A",           // not hexadecimal
        "$ A",             // "$" alone
        "$default=3",      // a directive inside a main section
        "$songmax= 4",     // the "$" number text is "$songmax="
        "$100000000 A",    // beyond int32
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const TrackListLoad load = ParseTrackList(std::string("$main\n#1 A\n") + line + "\n#3 C\n");
        EXPECT_EQ("Found an error in the list file.   \n\rInvalid Number - Line : 3  ",
                  load.error.message);
        EXPECT_EQ(TrackList{Song(1, "1", "A")}, load.entries);
        EXPECT_TRUE(load.loaded);
    }
    // Header values that are empty, not digits, split by a blank, a bare "$" or a bare sign are
    // invalid numbers too.
    for (const char* header :
         {"$songmax=", "$default=x", "$songmax=1 2", "$default=$", "$version=+"}) {
        SCOPED_TRACE(header);
        EXPECT_EQ(TrackListFault::InvalidNumber,
                  ParseTrackList(std::string(header) + "\n").error.fault);
    }
    // A negative decimal value is accepted.
    EXPECT_EQ(-12, ParseTrackList("$default=-12\n").default_song);
    // Blanks before the value are skipped and "$ff" reads as hex 255, unlike the trailing blank
    // that is rejected above.
    EXPECT_EQ(255, ParseTrackList("$songmax=  $ff\n").highest_song);
}

TEST(PlayTimeText, FormatsMinutesSecondsAndHundredths) {
    struct Case {
        int32_t play_time_ms;
        const char* text;
    };
    // 0 and below give no text, and minutes are not capped: 6000000 ms is 100 minutes. Below 10 ms
    // nothing shows, so 83009 gives "01:23". A trailing zero in the hundredths is dropped: 83400
    // and 83405 both give ".4", while 83010 gives ".01". 1 ms still shows "00:00".
    const Case cases[] = {
        {0, ""},
        {-5, ""},
        {1, "00:00"},
        {83000, "01:23"},
        {83009, "01:23"},
        {83400, "01:23.4"},
        {83405, "01:23.4"},
        {83450, "01:23.45"},
        {83010, "01:23.01"},
        {3599000, "59:59"},
        {6000000, "100:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play_time_ms);
        EXPECT_EQ(c.text, PlayTimeText(c.play_time_ms));
    }
}

class TrackListFiles : public ::testing::Test {
protected:
    // A list is looked up at AppDir + ListFolder + zip + ".lst", so lists/jp is made inside the
    // temporary folder and AppDir keeps its trailing '/'.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("lists/jp"));
        state_.AppDir = dir_.path().toStdString() + "/";
        state_.ListFolder = "lists/jp/";
    }

    // Asserts that every byte was written.
    void Write(const QString& relative_path, const QByteArray& bytes) {
        QFile file(dir_.filePath(relative_path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }

    QTemporaryDir dir_;
    PlayerState state_;
    // Starts with an entry from an earlier game, so each test can see it replaced or cleared.
    TrackList list_{Song(7, "7", "from the previous game")};
};

TEST_F(TrackListFiles, LoadsTheGamesListIntoTheStateAndReplacesTheOldOne) {
    // "$20" is hex 32, and with no $default line DefaultSong stays -1.
    Write("lists/jp/game.lst", "$songmax=$20\n$fixed_volume=90\n$main\n#3 A <1:00>\n");
    TrackListError error;
    EXPECT_TRUE(Load_List("game", state_, list_, &error));
    EXPECT_EQ(TrackList{Song(3, "3", "A", 60000)}, list_);
    EXPECT_EQ(-1, state_.DefaultSong);
    EXPECT_EQ(32, state_.HighestSong);
    EXPECT_EQ(90, state_.ListFixedVolume);
    EXPECT_EQ(TrackListFault::None, error.fault);
}

// An installed copy: the user's list of a game is read before the installed one.
TEST_F(TrackListFiles, TheUsersOwnListComesBeforeTheInstalledOne) {
    // The user's folder comes first in DataDirs. "game" exists in both folders and the user's copy
    // wins, while "other" exists only in the installed folder and is still found there.
    QTemporaryDir user;
    ASSERT_TRUE(QDir(user.path()).mkpath("lists/jp"));
    QFile mine(user.filePath("lists/jp/game.lst"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("$main\n#5 Mine\n");
    mine.close();
    Write("lists/jp/game.lst", "$main\n#3 Installed\n");
    Write("lists/jp/other.lst", "$main\n#4 Installed\n");
    state_.DataDirs = {user.path().toStdString() + "/", state_.AppDir};
    EXPECT_TRUE(Load_List("game", state_, list_));
    EXPECT_EQ(TrackList{Song(5, "5", "Mine")}, list_);
    EXPECT_TRUE(Load_List("other", state_, list_));
    EXPECT_EQ(TrackList{Song(4, "4", "Installed")}, list_);
}

TEST_F(TrackListFiles, MissingFileClearsEverythingWithoutAMessage) {
    // Values from an earlier game are set first. A missing file is no error, but it still resets
    // them all to -1 and empties the list.
    state_.DefaultSong = 4;
    state_.HighestSong = 9;
    state_.ListFixedVolume = 50;
    TrackListError error;
    EXPECT_FALSE(Load_List("nolist", state_, list_, &error));
    EXPECT_TRUE(list_.empty());
    EXPECT_EQ(-1, state_.DefaultSong);
    EXPECT_EQ(-1, state_.HighestSong);
    EXPECT_EQ(-1, state_.ListFixedVolume);
    EXPECT_EQ(TrackListFault::None, error.fault);
    EXPECT_EQ("", error.message);
}

TEST_F(TrackListFiles, FaultsReachTheCallerWithWhatWasRead) {
    Write("lists/jp/game.lst", "$default=1\n$main\n#1 A\n#2 B <0.1>\n");
    TrackListError error;
    EXPECT_FALSE(Load_List("game", state_, list_, &error));
    EXPECT_EQ(TrackListFault::PlayTimeTooShort, error.fault);
    EXPECT_EQ(kTrackHead + "Play time has to be longer than 0.3 second. - Line: 4  ",
              error.message);
    EXPECT_EQ(TrackList{Song(1, "1", "A")}, list_);
    EXPECT_EQ(1, state_.DefaultSong);
}

TEST_F(TrackListFiles, ZipNamesCannotReachOutsideTheListFolder) {
    // A list one level above lists/jp, which "../outside" would reach.
    Write("lists/outside.lst", "$main\n#1 A\n");
    // Empty and dot names, and any name with a slash or backslash, give no path; loading such a
    // name fails and clears the list.
    for (const char* zip : {"../outside", "", ".", "..", "a/b", "a\\b"}) {
        SCOPED_TRACE(zip);
        EXPECT_EQ("", TrackListPath(state_.AppDir, state_.ListFolder, zip));
        EXPECT_FALSE(Load_List(zip, state_, list_));
        EXPECT_TRUE(list_.empty());
    }
    // The path is AppDir, ListFolder, zip and ".lst" joined.
    EXPECT_EQ("/app/lists/en/sf2.lst", TrackListPath("/app/", "lists/en/", "sf2"));
}

TEST_F(TrackListFiles, UnreadableFileIsReportedWithItsReason) {
    // A folder with the list's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("lists/jp/folder.lst"));
    TrackListError error;
    EXPECT_FALSE(Load_List("folder", state_, list_, &error));
    EXPECT_EQ(TrackListFault::ReadFailed, error.fault);
    // find returning 0 means the message starts with the head, "Cannot read " and the full path,
    // followed by a reason.
    EXPECT_EQ(0u, error.message.find(kTrackHead + "Cannot read " + state_.AppDir +
                                     "lists/jp/folder.lst: "))
        << error.message;
    EXPECT_TRUE(list_.empty());
}

}  // namespace
