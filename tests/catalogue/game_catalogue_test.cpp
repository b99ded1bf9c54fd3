// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game_catalogue.h"

#include <gtest/gtest.h>

#include "fake_engine.h"

namespace {

TEST(BuildCatalogue, FillsEveryFieldFromGameAndBoardQueries) {
    FakeEngine engine;
    engine.boards = {{"Board Zero", "PSG"}, {"Board One", "FM x2"}, {"Board Two", "PCM"}};
    // The boards are deliberately not numbered like the games.
    engine.games = {{"alpha", "Alpha Story", "1991", "", "Maker A", 2},
                    {"alphaj", "Alpha Story (Japan)", "1992", "alpha", "Maker B", 1}};

    const GameCatalogue catalogue = BuildCatalogue(engine);

    ASSERT_EQ(2, catalogue.GameCount());
    EXPECT_EQ(0, catalogue.AvailableCount);
    const GameRecord& clone = catalogue.games[1];
    EXPECT_EQ("alphaj", clone.Zip);
    EXPECT_EQ("alpha", clone.Parent);
    EXPECT_EQ("1992", clone.Year);
    EXPECT_EQ("Alpha Story (Japan)", clone.Desc);
    EXPECT_EQ("Alpha Story (Japan)", clone.SortDesc);
    EXPECT_EQ("Maker B", clone.Maker);
    EXPECT_EQ("Board One", clone.System);
    EXPECT_EQ("FM x2", clone.Hardware);
    EXPECT_FALSE(clone.HasList);
    EXPECT_EQ(RomStatus::Missing, clone.Status);
    for (int32_t i = 0; i < catalogue.GameCount(); ++i) EXPECT_EQ(i, catalogue.games[i].Index);
    EXPECT_EQ("Board Two", catalogue.games[0].System);
    EXPECT_EQ("PCM", catalogue.games[0].Hardware);
}

TEST(BuildCatalogue, QueryWithoutTextGivesEmptyField) {
    FakeEngine engine;
    engine.games = {{"beta", "Beta", "", "", "", 7}};  // board 7 is unknown: no texts

    const GameCatalogue catalogue = BuildCatalogue(engine);

    ASSERT_EQ(1, catalogue.GameCount());
    EXPECT_EQ("", catalogue.games[0].Parent);
    EXPECT_EQ("", catalogue.games[0].Year);
    EXPECT_EQ("", catalogue.games[0].System);
    EXPECT_EQ("", catalogue.games[0].Hardware);
}

TEST(BuildCatalogue, CorrectsKnownEngineDataExactly) {
    struct Case {
        const char* name;
        FakeGame game;
        std::string desc, sort_desc, year;
    };
    const Case cases[] = {
        {"sonic title",
         {"sfight", "Sonic Championship", "1996"},
         "Sonic the Fighters",
         "Sonic the Fighters",
         "1996"},
        {"sonic title in other case",
         {"sfight", "sonic championship", "1996"},
         "sonic championship",
         "sonic championship",
         "1996"},
        {"matrim year", {"matrim", "Matrimelee", "2003"}, "Matrimelee", "Matrimelee", "2002"},
        {"Matrim in other case",
         {"Matrim", "Matrimelee", "2003"},
         "Matrimelee",
         "Matrimelee",
         "2003"},
        {"ridgerac year", {"ridgerac", "Ridge Racer"}, "Ridge Racer", "Ridge Racer", "1993"},
        {"qndream title, engine sort key",
         {"qndream", "Quiz Nanairo Dreams", "1996"},
         "Quiz Nanairo Dreams: Nijiiro-chou no Kiseki",
         "Quiz Nanairo Dreams",
         "1996"},
        {"untouched", {"gamma", "Gamma", "1990"}, "Gamma", "Gamma", "1990"},
    };
    FakeEngine engine;
    for (const Case& c : cases) engine.games.push_back(c.game);

    const GameCatalogue catalogue = BuildCatalogue(engine);

    ASSERT_EQ(std::size(cases), catalogue.games.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].desc, catalogue.games[i].Desc);
        EXPECT_EQ(cases[i].sort_desc, catalogue.games[i].SortDesc);
        EXPECT_EQ(cases[i].year, catalogue.games[i].Year);
    }
}

TEST(BuildCatalogue, GameCountIsBoundedToAddressableGames) {
    struct Case {
        int32_t reported;
        int32_t expected;
    };
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{kMaxGames + 5, kMaxGames}}) {
        SCOPED_TRACE(c.reported);
        FakeEngine engine;
        engine.reported_game_count = c.reported;
        const GameCatalogue catalogue = BuildCatalogue(engine);
        EXPECT_EQ(c.expected, catalogue.GameCount());
        if (c.expected > 0) {
            EXPECT_EQ(c.expected - 1, catalogue.games.back().Index);
        }
    }
}

}  // namespace
