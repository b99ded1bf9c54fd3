// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/search_words.h"

#include <gtest/gtest.h>

#include "catalogue/rom_list_filter.h"
#include "rom_list_test_games.h"

namespace {

// Titles with accents, full-width and half-width forms and Japanese text,
// searched as a user would type.
GameCatalogue SearchFixture() {
    GameCatalogue catalogue;
    AddGame(catalogue, "pokemon", "Pok\xC3\xA9mon Caf\xC3\xA9", "1999", "Nintendo", "s");
    AddGame(catalogue, "sf2", "Street Fighter II", "1991", "Capcom", "CPS-1");
    // "ＳＴＲＥＥＴ ＲＡＣＥＲ", full-width letters.
    AddGame(catalogue, "fwracer",
            "\xEF\xBC\xB3\xEF\xBC\xB4\xEF\xBC\xB2\xEF\xBC\xA5\xEF\xBC\xA5\xEF\xBC\xB4 "
            "\xEF\xBC\xB2\xEF\xBC\xA1\xEF\xBC\xA3\xEF\xBC\xA5\xEF\xBC\xB2",
            "1990", "Taito", "s");
    // "グラディウス", with a voiced kana.
    AddGame(catalogue, "gradius",
            "\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xA6\xE3\x82\xB9", "1985",
            "Konami", "GX400");
    // "クラブ" ("club"): the same kana as グラ without the voicing mark.
    AddGame(catalogue, "kurabu", "\xE3\x82\xAF\xE3\x83\xA9\xE3\x83\x96", "1988", "Sega", "s");
    // "Straße" folds to "strasse".
    AddGame(catalogue, "strasse",
            "Stra\xC3\x9F"
            "e Kampf",
            "1992", "Data East", "DECO8");
    return catalogue;
}

std::vector<std::string> Found(const GameCatalogue& catalogue, const char* typed) {
    const GameSearchIndex index(catalogue, Language::EN);
    const GameSearch search{&index, SearchWordsOf(QString::fromUtf8(typed))};
    std::vector<std::string> zips;
    for (const int32_t game : FilterGames(catalogue, RomListFilter{}, search)) {
        zips.push_back(catalogue.games[static_cast<size_t>(game)].Zip);
    }
    return zips;
}

TEST(GameSearch, FindsGamesWhoseTextsHoldEveryWord) {
    const GameCatalogue catalogue = SearchFixture();
    struct Case {
        const char* name;
        const char* typed;
        std::vector<std::string> zips;
    };
    const Case cases[] = {
        {"blank text searches nothing",
         "  ",
         {"pokemon", "sf2", "fwracer", "gradius", "kurabu", "strasse"}},
        {"a word inside a title, any case", "FIGHT", {"sf2"}},
        {"accents ignored in the title", "pokemon cafe", {"pokemon"}},
        {"accents ignored in what is typed", "CAF\xC3\x89", {"pokemon"}},
        {"words in any order, from title, set and maker", "capcom sf2 street", {"sf2"}},
        {"every word must occur", "street capcom racer", {}},
        {"full-width title found by plain letters", "racer", {"fwracer"}},
        {"full-width typing finds plain letters",
         "\xEF\xBD\x86\xEF\xBD\x89\xEF\xBD\x87\xEF\xBD\x88\xEF\xBD\x94",
         {"sf2"}},
        {"a full-width space splits words",
         "street\xE3\x80\x80"
         "capcom",
         {"sf2"}},
        {"street finds both the plain and the full-width title", "street", {"sf2", "fwracer"}},
        {"Japanese inside a title", "\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xA6", {"gradius"}},
        {"a voiced kana is another syllable", "\xE3\x82\xB0\xE3\x83\xA9", {"gradius"}},
        {"an unvoiced kana is another syllable", "\xE3\x82\xAF\xE3\x83\xA9", {"kurabu"}},
        // "ｸﾞﾗ": half-width kana with a separate voicing mark.
        {"half-width kana find full-width ones",
         "\xEF\xBD\xB8\xEF\xBE\x9E\xEF\xBE\x97",
         {"gradius"}},
        {"case folding, not just lower case", "STRASSE", {"strasse"}},
        {"a maker's word", "data east", {"strasse"}},
        {"no word spans title and set name", "kampfstrasse", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.zips, Found(catalogue, c.typed));
    }
}

TEST(GameSearch, CombinesWithTheOtherFilters) {
    GameCatalogue catalogue = SearchFixture();
    const GameSearchIndex index(catalogue, Language::EN);
    catalogue.games[1].Status = RomStatus::Missing;
    const GameSearch search{&index, SearchWordsOf(QStringLiteral("street"))};
    RomListFilter filter;
    filter.rom_condition = 1;
    EXPECT_EQ(std::vector<int32_t>{2}, FilterGames(catalogue, filter, search));
    filter.manufacturer = "Capcom";
    EXPECT_TRUE(FilterGames(catalogue, filter, search).empty());
}

TEST(GameSearch, SearchWithoutAnIndexKeepsNoGame) {
    const GameCatalogue catalogue = SearchFixture();
    const GameSearch search{nullptr, SearchWordsOf(QStringLiteral("street"))};
    EXPECT_TRUE(FilterGames(catalogue, RomListFilter{}, search).empty());
}

TEST(GameSearch, DecodesTitlesByTheListLanguage) {
    GameCatalogue catalogue;
    // "ダライアス" in CP932, as a Japanese title table holds it.
    AddGame(catalogue, "darius", "\x83\x5F\x83\x89\x83\x43\x83\x41\x83\x58", "1986", "Taito", "s");
    const GameSearchIndex index(catalogue, Language::JP);
    EXPECT_TRUE(index.Matches(0, SearchWordsOf(QString::fromUtf8("\xE3\x83\xA9\xE3\x82\xA4"))));
}

}  // namespace
