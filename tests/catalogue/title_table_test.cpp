// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game_catalogue.h"

#include <gtest/gtest.h>

#include "fake_engine.h"
#include "test_files.h"

namespace {

// Games 0 and 2 share a set name: only the first one takes titles.
GameCatalogue SmallCatalogue() {
    FakeEngine engine;
    engine.games = {{"abc", "Engine ABC"},
                    {"def", "Engine DEF"},
                    {"abc", "Second ABC"},
                    {"qndream", "Quiz Nanairo Dreams"}};
    return BuildCatalogue(engine);
}

struct TitleCase {
    const char* name;
    std::string file;
    size_t game;
    std::string desc;
    std::string sort_desc;
};

TEST(TitleTable, AppliesTitleLinesByTheirFields) {
    const TitleCase cases[] = {
        {"two fields", "abc\tTitle A\r\n", 0, "Title A", "Title A"},
        {"three fields", "abc\tTitle A\tSort A\r\n", 0, "Title A", "Sort A"},
        {"fields past the third ignored", "abc\tT\tS\tX\n", 0, "T", "S"},
        {"trailing TAB trimmed away", "abc\tTitle A\t\r\n", 0, "Title A", "Title A"},
        {"empty title field counts", "abc\t\tSort A\n", 0, "", "Sort A"},
        {"leading TAB trimmed away", "\tabc\tTitle A\n", 0, "Title A", "Title A"},
        {"inner blanks kept", "abc\t Title  A \n", 0, " Title  A", " Title  A"},
        {"high bytes are not blanks", "abc\t\x83^\x83\x43\xA0\n", 0, "\x83^\x83\x43\xA0",
         "\x83^\x83\x43\xA0"},
        {"last line without line end", "x\ty\ndef\tTitle D", 1, "Title D", "Title D"},
        {"later line wins", "def\tFirst\ndef\tSecond\tS2\n", 1, "Second", "S2"},
        {"first game of a set name only", "abc\tTitle A\n", 2, "Second ABC", "Second ABC"},
        {"overrides a fixed correction", "qndream\tQuiz ND\n", 3, "Quiz ND", "Quiz ND"},
        {"comment", "//abc\tTitle A\n", 0, "Engine ABC", "Engine ABC"},
        {"blank before // is no comment, one field", "  //abc\n", 0, "Engine ABC", "Engine ABC"},
        {"blank before // makes // part of the name", " //abc\tTitle A\n", 0, "Engine ABC",
         "Engine ABC"},
        {"one field", "abc\n", 0, "Engine ABC", "Engine ABC"},
        {"set name in other case", "ABC\tTitle A\n", 0, "Engine ABC", "Engine ABC"},
        {"blank lines", "\r\n \t \n\n", 0, "Engine ABC", "Engine ABC"},
        {"unknown set name", "zzz\tTitle Z\n", 0, "Engine ABC", "Engine ABC"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempAppDir app;
        app.Write("lists/en/titles.txt", c.file);
        GameCatalogue catalogue = SmallCatalogue();

        EXPECT_EQ("", ApplyTitleTable(catalogue, app.AppDir(), "lists/en/"));

        EXPECT_EQ(c.desc, catalogue.games[c.game].Desc);
        EXPECT_EQ(c.sort_desc, catalogue.games[c.game].SortDesc);
    }
}

TEST(TitleTable, ReadsOnlyTheGivenListFolder) {
    TempAppDir app;
    app.Write("lists/en/titles.txt", "def\tEnglish\n");
    app.Write("lists/cn/titles.txt", "def\t\xD6\xD0\xCE\xC4\n");
    GameCatalogue catalogue = SmallCatalogue();

    EXPECT_EQ("", ApplyTitleTable(catalogue, app.AppDir(), "lists/cn/"));

    EXPECT_EQ("\xD6\xD0\xCE\xC4", catalogue.games[1].Desc);
}

TEST(TitleTable, NoTableChangesNothing) {
    TempAppDir app;
    app.MakeDir("lists/jp/titles.txt");  // a folder, not a table
    for (const char* folder : {"lists/en/", "lists/jp/"}) {
        SCOPED_TRACE(folder);
        GameCatalogue catalogue = SmallCatalogue();
        EXPECT_EQ("", ApplyTitleTable(catalogue, app.AppDir(), folder));
        EXPECT_EQ("Engine ABC", catalogue.games[0].Desc);
        EXPECT_EQ("Quiz Nanairo Dreams", catalogue.games[3].SortDesc);
    }
}

}  // namespace
