// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace {

// Window values that mirror the record's own fields, so that the formatted file
// shows every field and a failed comparison names the one that differs.
SettingsWindowValues WindowsOf(const Settings& s) {
    return {
        0,        0,        s.LIST,   s.LIST_X, s.LIST_Y, s.LIST_W,           s.LIST_H,
        s.LOAD_X, s.LOAD_Y, s.LOAD_W, s.LOAD_H, s.SELECT, s.RB_COLUMN_WIDTHS, s.RB_COLUMN_ORDER};
}

void ExpectSameSettings(const Settings& expected, const Settings& actual) {
    EXPECT_EQ(FormatSettings(expected, WindowsOf(expected)),
              FormatSettings(actual, WindowsOf(actual)));
    // The file joins the list with ";", which would hide where one entry ends.
    EXPECT_EQ(expected.ROM_PATH, actual.ROM_PATH);
}

// Defaults with a few fields moved away from the values a reading rule falls
// back to, so that "the field keeps its value" can be told from a reset.
Settings BaseSettings() {
    Settings s;
    s.SAMPLE_RATE = 22050;
    s.STEREO_MIX = 50;
    s.FADEOUT_LENGTH = 5000;
    s.LIST_X = 123;
    s.WAV_PATH = "old_waves";
    s.LANGUAGE = Language::JP;
    return s;
}

bool FakeIsDirectory(const std::string& path) { return path == "existing"; }

struct ReadCase {
    const char* name;
    std::string_view text;
    void (*expect)(Settings&);  // turns the base record into the expected one
    std::optional<int32_t> main_x = std::nullopt;
    std::optional<int32_t> main_y = std::nullopt;
};

const ReadCase kReadCases[] = {
    // Directory lists
    {"ROM_PATH items lose a trailing backslash", "ROM_PATH:=/a/roms\\;/b/roms",
     [](Settings& s) {
         s.ROM_PATH = {"/a/roms", "/b/roms"};
     }},
    {"ROM_PATH items lose one trailing slash; a final ; adds nothing", "ROM_PATH:=/a/roms/;/b//;",
     [](Settings& s) {
         s.ROM_PATH = {"/a/roms", "/b/"};
     }},
    {"ROM_PATH ;; gives an empty entry", "ROM_PATH:=a;;b",
     [](Settings& s) {
         s.ROM_PATH = {"a", "", "b"};
     }},
    {"ROM_PATH empty value gives one empty entry",
     "ROM_PATH:=", [](Settings& s) { s.ROM_PATH = {""}; }},
    {"ROM_PATH keeps a lone separator", "ROM_PATH:=/;\\",
     [](Settings& s) {
         s.ROM_PATH = {"/", "\\"};
     }},
    // Range corrections
    {"FADEOUT_LENGTH 1999 becomes 10000", "FADEOUT_LENGTH:=1999",
     [](Settings& s) { s.FADEOUT_LENGTH = 10000; }},
    {"FADEOUT_LENGTH 30000 stays", "FADEOUT_LENGTH:=30000",
     [](Settings& s) { s.FADEOUT_LENGTH = 30000; }},
    {"FADEOUT_LENGTH 30001 becomes 10000", "FADEOUT_LENGTH:=30001",
     [](Settings& s) { s.FADEOUT_LENGTH = 10000; }},
    {"FADEOUT_LENGTH 2000 stays", "FADEOUT_LENGTH:=2000",
     [](Settings& s) { s.FADEOUT_LENGTH = 2000; }},
    {"SAMPLE_RATE not among the rates becomes 44100", "SAMPLE_RATE:=12345",
     [](Settings& s) { s.SAMPLE_RATE = 44100; }},
    {"SAMPLE_RATE 8000 stays", "SAMPLE_RATE:=8000", [](Settings& s) { s.SAMPLE_RATE = 8000; }},
    {"STEREO_MIX 150 becomes 0", "STEREO_MIX:=150", [](Settings& s) { s.STEREO_MIX = 0; }},
    {"STEREO_MIX -1 becomes 0", "STEREO_MIX:=-1", [](Settings& s) { s.STEREO_MIX = 0; }},
    {"STEREO_MIX 100 stays", "STEREO_MIX:=100", [](Settings& s) { s.STEREO_MIX = 100; }},
    {"LIST_X -4001 becomes 0", "LIST_X:=-4001", [](Settings& s) { s.LIST_X = 0; }},
    {"LIST_X -4000 stays", "LIST_X:=-4000", [](Settings& s) { s.LIST_X = -4000; }},
    {"LIST_Y 4001 becomes 0", "LIST_Y:=4001", [](Settings& s) { s.LIST_Y = 0; }},
    {"LIST_W and LOAD_* have no range", "LIST_W:=9000\nLOAD_X:=-9000\nLOAD_H:=9000",
     [](Settings& s) {
         s.LIST_W = 9000;
         s.LOAD_X = -9000;
         s.LOAD_H = 9000;
     }},
    // Integers that are not numbers keep the field
    {"SAMPLE_RATE not a number keeps the rate", "SAMPLE_RATE:=fast", [](Settings&) {}},
    {"integer with trailing text keeps the field", "DEFAULT_PLAYTIME:=12abc", [](Settings&) {}},
    {"integer beyond 32 bits keeps the field", "ROM_CONDITION:=4294967296", [](Settings&) {}},
    {"integer with blanks and a sign", "OPTION_TAB:= +3 \nROM_CONDITION:=\t-2",
     [](Settings& s) {
         s.OPTION_TAB = 3;
         s.ROM_CONDITION = -2;
     }},
    // Flags
    {"lower-case off means ON", "HEXADECIMAL:=off", [](Settings& s) { s.HEXADECIMAL = true; }},
    {"empty flag value means ON", "FORCE_UPDATE:=", [](Settings& s) { s.FORCE_UPDATE = true; }},
    {"OFF anywhere in the line", "AUTO_MOVE_ON:=xOFFx",
     [](Settings& s) { s.AUTO_MOVE_ON = false; }},
    {"LIST: is the flag, LIST_H a size", "LIST:=OFF\nLIST_H:=OFF",
     [](Settings& s) { s.LIST = false; }},
    {"RESET_NORMALIZE is not NORMALIZE", "RESET_NORMALIZE:=ON\nNORMALIZE:=OFF",
     [](Settings& s) {
         s.RESET_NORMALIZE = true;
         s.NORMALIZE = false;
     }},
    // Rule order and "contains" rules
    {"NORMALIZE with a leading blank is ignored", " NORMALIZE:=OFF", [](Settings&) {}},
    {"FADEOUT with a leading blank still counts", " FADEOUT:=OFF",
     [](Settings& s) { s.FADEOUT = false; }},
    {"FADEOUT_LENGTH never touches FADEOUT", "FADEOUT_LENGTH:=OFF", [](Settings&) {}},
    {"a comment naming HEXADECIMAL switches it", "# HEXADECIMAL shows numbers in hex",
     [](Settings& s) { s.HEXADECIMAL = true; }},
    {"a theme named after a contains key is the theme", "THEME:=KEEP_SCROLL_OFF",
     [](Settings& s) { s.THEME = "KEEP_SCROLL_OFF"; }},
    {"a theme named after the language key is the theme", "THEME:=MY_LANGUAGE_PACK",
     [](Settings& s) { s.THEME = "MY_LANGUAGE_PACK"; }},
    {"THEME:= inside another line still reads as the theme there", "# old THEME:=blue",
     [](Settings& s) { s.THEME = "blue"; }},
    {"USE_DEFAULT_TIME and DEFAULT_PLAYTIME apart", "USE_DEFAULT_TIME:=ON\nDEFAULT_PLAYTIME:=5",
     [](Settings& s) {
         s.USE_DEFAULT_TIME = true;
         s.DEFAULT_PLAYTIME = 5;
     }},
    // Language
    {"LANGUAGE CN", "LANGUAGE:=CN", [](Settings& s) { s.LANGUAGE = Language::CN; }},
    {"LANGUAGE in lower case leaves it", "LANGUAGE:=cn", [](Settings&) {}},
    {"LANGUAGE with a trailing blank leaves it", "LANGUAGE:=EN ", [](Settings&) {}},
    {"CR LF line ends", "LANGUAGE:=EN\r\nSAMPLE_RATE:=48000\r\n",
     [](Settings& s) {
         s.LANGUAGE = Language::EN;
         s.SAMPLE_RATE = 48000;
     }},
    // Texts
    {"WAV_PATH of a missing folder is ignored", "WAV_PATH:=nowhere", [](Settings&) {}},
    {"WAV_PATH of an existing folder is taken", "WAV_PATH:=existing",
     [](Settings& s) { s.WAV_PATH = "existing"; }},
    {"value runs from the first := untrimmed", "WAV_FILENAME_FORMAT:=%ZIP:=%TNUM ",
     [](Settings& s) { s.WAV_FILENAME_FORMAT = "%ZIP:=%TNUM "; }},
    {"QUERY1 may be empty; SELECT and columns", "QUERY1:=\nSELECT:=zip1\nRB_COLUMN_ORDER:=1,0",
     [](Settings& s) {
         s.QUERY1 = "";
         s.SELECT = "zip1";
         s.RB_COLUMN_ORDER = "1,0";
     }},
    {"recognised keys without := keep their values", "WAV_FILENAME_FORMAT\nROM_PATH\nLANGUAGE",
     [](Settings&) {}},
    {"flag without := follows its line", "USE_DEFAULT_TIME\nPEAKS OFF",
     [](Settings& s) {
         s.USE_DEFAULT_TIME = true;
         s.PEAKS = false;
     }},
    // Sort history
    {"SORT_HISTORY with two numbers sets two places", "SORT_HISTORY:=9,8",
     [](Settings& s) { s.SORT_HISTORY = {9, 8, 3, 4, 5, 6}; }},
    {"SORT_HISTORY keeps the low 8 bits and six items",
     "SORT_HISTORY:=300,-129,255,128,-128,127,77",
     [](Settings& s) { s.SORT_HISTORY = {44, 127, -1, -128, -128, 127}; }},
    {"SORT_HISTORY items that are not numbers keep their place", "SORT_HISTORY:=x,,\"5\"",
     [](Settings& s) { s.SORT_HISTORY = {1, 2, 5, 4, 5, 6}; }},
    // Whole-file matters
    {"last value wins", "SAMPLE_RATE:=8000\nSAMPLE_RATE:=48000",
     [](Settings& s) { s.SAMPLE_RATE = 48000; }},
    {"unknown keys, headers and VERSION are skipped",
     "# Wicket settings\nVERSION:=Wicket v9\n[Options]\nVOLUME:=3\n\n", [](Settings&) {}},
    {"MAIN_X and MAIN_Y go to the placement, last wins, no range",
     "MAIN_X:=1\nMAIN_Y:=-70000\nMAIN_X:=2", [](Settings&) {}, 2, -70000},
    {"MAIN_Y that is not a number gives no placement", "MAIN_Y:=top", [](Settings&) {}},
};

TEST(SettingsRead, AppliesLinesByTheOrderedRules) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        Settings expected = BaseSettings();
        c.expect(expected);
        Settings actual = BaseSettings();
        const MainWindowPlacement placement = ApplySettingsText(c.text, actual, FakeIsDirectory);
        ExpectSameSettings(expected, actual);
        EXPECT_EQ(c.main_x, placement.x);
        EXPECT_EQ(c.main_y, placement.y);
    }
}

constexpr char kDefaultFile[] =
    "# Wicket settings\r\n"
    "VERSION:=Wicket v0.5.6\r\n"
    "\r\n"
    "[Pathes]\r\n"
    "ROM_PATH:=roms\r\n"
    "WAV_PATH:=waves\r\n"
    "USER_WAV_FILENAME:=OFF\r\n"
    "WAV_FILENAME_FORMAT:=%ORDR %GDSC (%ZIP) [#%TNUM] %SDSC\r\n"
    "\r\n"
    "[Main Window]\r\n"
    "MAIN_X:=200\r\n"
    "MAIN_Y:=105\r\n"
    "\r\n"
    "[Track List]\r\n"
    "LIST:=ON\r\n"
    "LIST_X:=200\r\n"
    "LIST_Y:=255\r\n"
    "LIST_W:=320\r\n"
    "LIST_H:=150\r\n"
    "\r\n"
    "[Load Window]\r\n"
    "LOAD_X:=0\r\n"
    "LOAD_Y:=0\r\n"
    "LOAD_W:=0\r\n"
    "LOAD_H:=0\r\n"
    "QUERY1:=--\r\n"
    "QUERY2:=--\r\n"
    "SELECT:=\r\n"
    "ROM_CONDITION:=0\r\n"
    "RB_COLUMN_WIDTHS:=\r\n"
    "RB_COLUMN_ORDER:=\r\n"
    "SORT_HISTORY:=1,2,3,4,5,6\r\n"
    "\r\n"
    "[Options]\r\n"
    "NORMALIZE:=ON\r\n"
    "RESET_NORMALIZE:=OFF\r\n"
    "USE_FIXEDVOLUME:=ON\r\n"
    "SAMPLE_RATE:=44100\r\n"
    "STEREO_MIX:=0\r\n"
    "ALWAYS_LIST_MODE:=ON\r\n"
    "AUTO_MOVE_ON:=ON\r\n"
    "PEAKS:=ON\r\n"
    "HEXADECIMAL:=OFF\r\n"
    "FORCE_UPDATE:=OFF\r\n"
    "MINIMIZE_TO_SYSTRAY:=ON\r\n"
    "USE_DEFAULT_TIME:=OFF\r\n"
    "DEFAULT_PLAYTIME:=90000\r\n"
    "FADEOUT:=ON\r\n"
    "FADEOUT_LENGTH:=10000\r\n"
    "\r\n"
    "[Misc]\r\n"
    "THEME:=\r\n"
    "KEEP_SCROLL:=ON\r\n"
    "ATTACH_WINDOW:=ON\r\n"
    "LANGUAGE:=EN\r\n"
    "OPTION_TAB:=0\r\n";

const SettingsWindowValues kDesignWindows{200, 105, true, 200, 255, 320, 150,
                                          0,   0,   0,    0,   "",  "",  ""};

TEST(SettingsWrite, DefaultsGiveTheExactFile) {
    EXPECT_EQ(std::string(kDefaultFile), FormatSettings(Settings{}, kDesignWindows));
}

TEST(SettingsWrite, WindowValuesAndLanguageGoToTheirLines) {
    Settings settings;
    settings.LIST = true;  // the window's state is written, not the field
    settings.LANGUAGE = Language::CN;
    const SettingsWindowValues windows{-5, 7,  false, 1,  2,      3,        4,
                                       11, 12, 13,    14, "zip9", "80,200", "1,0"};
    const std::string file = FormatSettings(settings, windows);
    for (const char* line :
         {"\r\nMAIN_X:=-5\r\nMAIN_Y:=7\r\n", "\r\nLIST:=OFF\r\nLIST_X:=1\r\nLIST_Y:=2\r\n",
          "\r\nLIST_W:=3\r\nLIST_H:=4\r\n", "\r\nLOAD_X:=11\r\nLOAD_Y:=12\r\nLOAD_W:=13\r\n",
          "\r\nLOAD_H:=14\r\n", "\r\nSELECT:=zip9\r\n", "\r\nRB_COLUMN_WIDTHS:=80,200\r\n",
          "\r\nRB_COLUMN_ORDER:=1,0\r\n", "\r\nLANGUAGE:=CN\r\n"}) {
        EXPECT_NE(std::string::npos, file.find(line)) << line;
    }
}

// Every field away from its default, within what the reader keeps as it is.
Settings UnusualSettings() {
    Settings s;
    s.ROM_PATH = {"/music/roms", "", "more roms"};
    s.WAV_PATH = "rec";
    s.USER_WAV_FILENAME = true;
    s.WAV_FILENAME_FORMAT = "%ZIP - %SDSC, OFF; \"x\"";
    s.LIST = false;
    s.LIST_X = -4000;
    s.LIST_Y = 4000;
    s.LIST_W = 1;
    s.LIST_H = 2;
    s.LOAD_X = -3;
    s.LOAD_Y = 4;
    s.LOAD_W = 500;
    s.LOAD_H = 600;
    s.QUERY1 = "";
    s.QUERY2 = "FM board";
    s.SELECT = "zip7";
    s.ROM_CONDITION = 2;
    s.RB_COLUMN_WIDTHS = "10,20,30";
    s.RB_COLUMN_ORDER = "2,0,1";
    s.SORT_HISTORY = {-6, 5, -128, 127, 0, -1};
    s.NORMALIZE = false;
    s.RESET_NORMALIZE = true;
    s.USE_FIXEDVOLUME = false;
    s.SAMPLE_RATE = 11025;
    s.STEREO_MIX = 100;
    s.ALWAYS_LIST_MODE = false;
    s.AUTO_MOVE_ON = false;
    s.PEAKS = false;
    s.HEXADECIMAL = true;
    s.FORCE_UPDATE = true;
    s.MINIMIZE_TO_SYSTRAY = false;
    s.USE_DEFAULT_TIME = true;
    s.DEFAULT_PLAYTIME = 123456;
    s.FADEOUT = false;
    s.FADEOUT_LENGTH = 2000;
    s.THEME = "dark blue";
    s.KEEP_SCROLL = false;
    s.ATTACH_WINDOW = false;
    s.LANGUAGE = Language::CN;
    s.OPTION_TAB = 3;
    return s;
}

TEST(SettingsRoundTrip, WhatIsWrittenReadsBackTheSame) {
    const Settings written = UnusualSettings();
    SettingsWindowValues windows = WindowsOf(written);
    windows.main_x = -1200;
    windows.main_y = 33;
    Settings read;
    const MainWindowPlacement placement = ApplySettingsText(
        FormatSettings(written, windows), read, [](const std::string&) { return true; });
    ExpectSameSettings(written, read);
    EXPECT_EQ(-1200, placement.x);
    EXPECT_EQ(33, placement.y);
}

// The defaults a new record starts with are the values of the default file,
// the fields the windows write included: a record moved away from every
// default comes back to a new record's values when it reads that file.
TEST(SettingsRoundTrip, TheDefaultFileReadsBackAsANewRecord) {
    Settings read = UnusualSettings();
    ApplySettingsText(kDefaultFile, read, [](const std::string&) { return true; });
    ExpectSameSettings(Settings{}, read);
}

TEST(SettingsRoundTrip, ALineBreakInATextCannotAddAKey) {
    Settings written;
    written.THEME = "blue\r\nFADEOUT:=OFF";
    const std::string file = FormatSettings(written, kDesignWindows);
    Settings read;
    ApplySettingsText(file, read, [](const std::string&) { return true; });
    EXPECT_TRUE(read.FADEOUT);
    EXPECT_EQ("blue  FADEOUT:=OFF", read.THEME);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string AppDir() const { return dir_.path().toStdString() + "/"; }
    QTemporaryDir dir_;
};

TEST_F(SettingsFile, MissingFileKeepsEveryField) {
    Settings settings = BaseSettings();
    const MainWindowPlacement placement = ReadSettings(AppDir(), settings);
    ExpectSameSettings(BaseSettings(), settings);
    EXPECT_FALSE(placement.x.has_value());
    EXPECT_FALSE(placement.y.has_value());
}

TEST_F(SettingsFile, WrittenFileReadsBackWithWavPathRelativeToAppDir) {
    const Settings written = UnusualSettings();
    SettingsWindowValues windows = WindowsOf(written);
    windows.main_x = 640;
    windows.main_y = 480;
    ASSERT_EQ("", WriteSettings(AppDir(), written, windows));
    EXPECT_EQ(FormatSettings(written, windows), ReadFileBytes(AppDir() + "wicket.ini"));

    // "rec" does not exist yet: the reader keeps its WAV_PATH.
    Settings without_folder;
    ReadSettings(AppDir(), without_folder);
    EXPECT_EQ("waves", without_folder.WAV_PATH);

    ASSERT_TRUE(QDir(dir_.path()).mkdir("rec"));
    Settings read;
    const MainWindowPlacement placement = ReadSettings(AppDir(), read);
    ExpectSameSettings(written, read);
    EXPECT_EQ(640, placement.x);
    EXPECT_EQ(480, placement.y);
}

TEST_F(SettingsFile, FailedWriteNamesTheFile) {
    const std::string missing = AppDir() + "no/such/dir/";
    const std::string error = WriteSettings(missing, Settings{}, kDesignWindows);
    EXPECT_NE(std::string::npos, error.find(missing + "wicket.ini")) << error;
}

}  // namespace
