// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game_catalogue.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

GameCatalogue CatalogueOf(const std::vector<std::string>& zips) {
    GameCatalogue catalogue;
    for (const std::string& zip : zips) {
        GameRecord game;
        game.Zip = zip;
        game.Index = catalogue.GameCount();
        game.HasList = true;  // stale flags must be recomputed either way
        catalogue.games.push_back(game);
    }
    return catalogue;
}

// Both forms must agree with the expected flags, game by game.
void ExpectFlags(const std::vector<std::pair<std::string, bool>>& expected,
                 const std::string& app_dir, const std::string& list_folder) {
    std::vector<std::string> zips;
    for (const auto& [zip, has_list] : expected) zips.push_back(zip);
    GameCatalogue whole = CatalogueOf(zips);
    GameCatalogue single = CatalogueOf(zips);

    RefreshListFlags(whole, app_dir, list_folder);
    for (GameRecord& game : single.games) RefreshListFlag(game, app_dir, list_folder);

    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(expected[i].second, whole.games[i].HasList);
        EXPECT_EQ(expected[i].second, single.games[i].HasList);
    }
}

TEST(RefreshListFlags, OnlyRegularFilesNamedAfterTheSetCount) {
    TempAppDir app;
    app.Write("lists/en/abc.lst", "1\tSong\n");
    app.Write("lists/en/.lst", "");
    app.Write("lists/jp/def.lst", "");
    app.Write("lists/en/ghi.lst.bak", "");
    app.MakeDir("lists/en/dir.lst");
    const std::string en = app.AppDir() + "lists/en/";
    std::filesystem::create_symlink(en + "abc.lst", en + "link.lst");
    std::filesystem::create_symlink(en + "missing.lst", en + "dangling.lst");
    std::filesystem::create_symlink(en + "dir.lst", en + "dirlink.lst");

    ExpectFlags({{"abc", true},
                 {"Abc", false},
                 {"def", false},
                 {"ghi", false},
                 {"dir", false},
                 {"link", true},
                 {"dangling", false},
                 {"dirlink", false},
                 {"", true},
                 {"../en/abc", false},
                 {std::string("abc\0x", 5), false}},
                app.AppDir(), "lists/en/");
}

TEST(RefreshListFlags, MissingFolderClearsEveryFlag) {
    TempAppDir app;
    ExpectFlags({{"abc", false}, {"def", false}}, app.AppDir(), "lists/cn/");
}

TEST(RefreshListFlags, FolderTextWithoutFinalSlashIsAFileNamePrefix) {
    TempAppDir app;
    app.Write("lists/en/xabc.lst", "");
    app.Write("lists/en/abc.lst", "");
    ExpectFlags({{"abc", true}, {"xabc", false}}, app.AppDir(), "lists/en/x");
}

// The user's list folder and the installed one: a list in either counts.
TEST(RefreshListFlags, AListInAnyOfSeveralFoldersCounts) {
    TempAppDir user;
    TempAppDir installed;
    user.Write("lists/en/mine.lst", "");
    installed.Write("lists/en/theirs.lst", "");
    const std::vector<std::string> folders{user.AppDir(), installed.AppDir()};
    GameCatalogue whole = CatalogueOf({"mine", "theirs", "nobody"});
    GameCatalogue single = whole;
    RefreshListFlags(whole, folders, "lists/en/");
    for (GameRecord& game : single.games) RefreshListFlag(game, folders, "lists/en/");
    for (const GameCatalogue& catalogue : {whole, single}) {
        EXPECT_TRUE(catalogue.games[0].HasList);
        EXPECT_TRUE(catalogue.games[1].HasList);
        EXPECT_FALSE(catalogue.games[2].HasList);
    }
}

}  // namespace
