// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_sort.h"

#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "rom_list_test_games.h"

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

std::vector<std::string> SortedZips(const GameCatalogue& catalogue, const SortHistory& history) {
    std::vector<int32_t> games(catalogue.games.size());
    std::iota(games.begin(), games.end(), 0);
    SortGames(games, catalogue, BuildRomSortKeys(catalogue, Language::EN, kEnglish), history);
    std::vector<std::string> zips;
    for (const int32_t game : games) zips.push_back(catalogue.games[static_cast<size_t>(game)].Zip);
    return zips;
}

TEST(CompareFoldedBytes, ByteOrderWithLowerCaseLettersAsUpperCase) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},   {"abc", "abd", -1},    {"ab", "abc", -1},  // a prefix sorts first
        {"", "a", -1},       {"a", "Z", -1},                            // 'a' counts as 'A'
        {"_", "a", 1},     // '_' (5F) sorts after 'A' (41), though before 'a' (61)
        {"[", "z", 1},     // '[' (5B) after 'Z' (5A)
        {"\xE9", "z", 1},  // bytes above 127 are unsigned and not folded
        {"\xE9", "\xC9", 1}, {"1987", "1987?", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(c.expected, CompareFoldedBytes(c.a, c.b));
        EXPECT_EQ(-c.expected, CompareFoldedBytes(c.b, c.a));
    }
}

GameCatalogue SortFixture() {
    GameCatalogue catalogue;
    AddGame(catalogue, "b88", "Galaga 88", "1987", "Namco", "Namco System 1", RomStatus::OK, true);
    AddGame(catalogue, "ff", "Final Fight", "1989", "Capcom", "CPS-1", RomStatus::OK, false);
    AddGame(catalogue, "chq", "Chase H.Q.", "1988", "Taito", "Taito Z System", RomStatus::OK, true);
    AddGame(catalogue, "sf2", "Street Fighter II", "1991", "Capcom", "CPS-1", RomStatus::OK, false);
    AddGame(catalogue, "asl", "Assault", "1988", "namco", "Namco System 2", RomStatus::OK, false);
    AddGame(catalogue, "ffj", "Final Fight", "1989", "capcom", "CPS-1", RomStatus::OK, true);
    return catalogue;
}

TEST(SortGames, OrdersByTheHistoryKeyByKey) {
    const GameCatalogue catalogue = SortFixture();
    struct Case {
        const char* name;
        SortHistory history;
        std::vector<std::string> zips;
    };
    const Case cases[] = {
        {"title, equal titles fall to year then ROM",
         {1, 2, 3, 4, 5, 6},
         {"asl", "chq", "ff", "ffj", "b88", "sf2"}},
        {"title descending, ties still ascending by ROM",
         {-1, 2, 3, 4, 5, 6},
         {"sf2", "b88", "ff", "ffj", "chq", "asl"}},
        {"ROM descending breaks the title tie the other way",
         {1, -3, 2, 4, 5, 6},
         {"asl", "chq", "ffj", "ff", "b88", "sf2"}},
        {"year, ties by title", {2, 1, 3, 4, 5, 6}, {"b88", "asl", "chq", "ff", "ffj", "sf2"}},
        {"year descending, ties by title",
         {-2, 1, 3, 4, 5, 6},
         {"sf2", "ff", "ffj", "asl", "chq", "b88"}},
        {"manufacturer ignores letter case",
         {4, 3, 1, 2, 5, 6},
         {"ff", "ffj", "sf2", "asl", "b88", "chq"}},
        {"list ascending puts games with a track list first",
         {6, 3, 1, 2, 4, 5},
         {"b88", "chq", "ffj", "asl", "ff", "sf2"}},
        {"list descending puts them last",
         {-6, 3, 1, 2, 4, 5},
         {"asl", "ff", "sf2", "b88", "chq", "ffj"}},
        {"entries outside 1..6 add no ordering",
         {0, 7, -9, 2, 3, 1},
         {"b88", "asl", "chq", "ff", "ffj", "sf2"}},
        {"no valid entry keeps catalogue order",
         {0, 0, 0, 0, 0, 0},
         {"b88", "ff", "chq", "sf2", "asl", "ffj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.zips, SortedZips(catalogue, c.history));
    }
}

TEST(SortGames, TitlesUseTheLocaleCollationCaseSensitive) {
    GameCatalogue catalogue;
    AddGame(catalogue, "u", "banana", "", "", "");
    AddGame(catalogue, "v", "Banana", "", "", "");
    AddGame(catalogue, "w", "apple", "", "", "");
    AddGame(catalogue, "x",
            "\xC9"
            "clair",
            "", "", "");  // windows-1252 É
    AddGame(catalogue, "y", "Zebra", "", "", "");
    AddGame(catalogue, "z", "banana", "", "", "");
    // Byte order would give Banana, Zebra, apple, banana, É; a case-blind
    // order could not keep "banana" and "Banana" apart (ROM breaks the tie).
    const std::vector<std::string> expected{"w", "u", "z", "v", "x", "y"};
    EXPECT_EQ(expected, SortedZips(catalogue, {1, 3, 0, 0, 0, 0}));
}

// The precomputed keys must order exactly as the direct comparison does, over
// many ties, both directions, the list mark and entries that mean nothing.
TEST(SortGames, AgreesWithCompareGamesOnRandomCatalogues) {
    std::mt19937 random(20240611);
    const char* titles[] = {"Alpha", "alpha", "Beta", "beta", "Gamma", "\xC9t\xE9", "", "Delta"};
    const char* texts[] = {"", "a", "A", "ab", "B", "b_", "1990", "19", "\xE9", "Z"};
    GameCatalogue catalogue;
    for (int i = 0; i < 400; ++i) {
        auto pick = [&](const auto& list) { return std::string(list[random() % std::size(list)]); };
        AddGame(catalogue, pick(texts), pick(titles), pick(texts), pick(texts), pick(texts),
                RomStatus::OK, random() % 2 == 0);
    }
    const RomSortKeys keys = BuildRomSortKeys(catalogue, Language::EN, kEnglish);
    for (int round = 0; round < 40; ++round) {
        SortHistory history;
        for (int8_t& entry : history) entry = static_cast<int8_t>(int(random() % 17) - 8);
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(history.begin(), history.end())));
        std::vector<int32_t> games(catalogue.games.size());
        std::iota(games.begin(), games.end(), 0);
        std::shuffle(games.begin(), games.end(), random);
        SortGames(games, catalogue, keys, history);
        for (size_t i = 1; i < games.size(); ++i) {
            const GameRecord& a = catalogue.games[static_cast<size_t>(games[i - 1])];
            const GameRecord& b = catalogue.games[static_cast<size_t>(games[i])];
            const int order = CompareGames(a, b, history, Language::EN, kEnglish);
            ASSERT_LE(order, 0) << "rows " << i - 1 << " and " << i;
            if (order == 0) {
                ASSERT_LT(a.Index, b.Index) << "ties keep catalogue order";
            }
        }
    }
}

TEST(SortGames, KeysOfAnotherCatalogueDoNotReadOutOfRange) {
    GameCatalogue catalogue = SortFixture();
    const RomSortKeys keys = BuildRomSortKeys(GameCatalogue{}, Language::EN, kEnglish);
    std::vector<int32_t> games{5, 3, 0};
    SortGames(games, catalogue, keys, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ((std::vector<int32_t>{0, 3, 5}), games);
}

TEST(ArrowFromHistory, PrimaryEntryGivesColumnAndDirection) {
    struct Case {
        int8_t primary;
        int32_t column;
        bool ascending;
    };
    const Case cases[] = {{1, 0, true},   {-3, 2, false}, {6, 5, true},     {-6, 5, false},
                          {0, -1, false}, {7, -1, true},  {-128, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.primary));
        const SortArrow arrow = ArrowFromHistory({c.primary, 2, 3, 4, 5, 6});
        EXPECT_EQ(c.column, arrow.column);
        EXPECT_EQ(c.ascending, arrow.ascending);
    }
}

TEST(ClickColumn, MovesTheClickedColumnToTheFrontOrFlipsIt) {
    SortHistory history{1, 2, 3, 4, 5, 6};
    SortArrow arrow = ArrowFromHistory(history);
    struct Step {
        int32_t column;
        SortHistory history;
        int32_t arrow_column;
        bool ascending;
    };
    const Step steps[] = {
        {1, {2, 1, 3, 4, 5, 6}, 1, true},    // Year
        {1, {-2, 1, 3, 4, 5, 6}, 1, false},  // Year again
        {2, {3, -2, 1, 4, 5, 6}, 2, true},   // ROM
        {5, {6, 3, -2, 1, 4, 5}, 5, true},   // List, from the last place
        {5, {-6, 3, -2, 1, 4, 5}, 5, false},
        {1, {2, -6, 3, 1, 4, 5}, 1, true},  // a descending entry further back comes back ascending
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        ClickColumn(s.column, arrow, history);
        EXPECT_EQ(s.history, history);
        EXPECT_EQ(s.arrow_column, arrow.column);
        EXPECT_EQ(s.ascending, arrow.ascending);
    }
}

TEST(ClickColumn, HistoryThatNamesNoSuchColumnStaysButTheArrowMoves) {
    SortHistory history{1, 1, 0, 9, -8, 1};
    SortArrow arrow = ArrowFromHistory(history);
    ClickColumn(4, arrow, history);
    EXPECT_EQ((SortHistory{1, 1, 0, 9, -8, 1}), history);
    EXPECT_EQ(4, arrow.column);
    EXPECT_TRUE(arrow.ascending);
}

TEST(ClickColumn, FirstOfTwoEntriesNamingTheColumnMoves) {
    SortHistory history{1, 4, 2, -4, 5, 6};
    SortArrow arrow = ArrowFromHistory(history);
    ClickColumn(3, arrow, history);
    EXPECT_EQ((SortHistory{4, 1, 2, -4, 5, 6}), history);
}

}  // namespace
