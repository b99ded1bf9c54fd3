// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_filter.h"

#include <gtest/gtest.h>

#include "rom_list_test_games.h"

namespace {

GameCatalogue FilterFixture() {
    GameCatalogue catalogue;
    AddGame(catalogue, "ns1", "Galaga 88", "1987", "Namco", "Namco System 1", RomStatus::OK);
    AddGame(catalogue, "ns12", "Tekken", "1994", "Namco", "Namco System 12", RomStatus::Missing);
    AddGame(catalogue, "cps", "Final Fight", "1989", "Capcom", "CPS-1", RomStatus::Problem);
    AddGame(catalogue, "tz", "Chase H.Q.", "1988", "Taito Corporation", "Taito Z System");
    AddGame(catalogue, "ns2", "Assault", "1988", "namco", "Namco System 2", RomStatus::Missing);
    return catalogue;
}

std::vector<std::string> Zips(const GameCatalogue& catalogue, const std::vector<int32_t>& games) {
    std::vector<std::string> zips;
    for (const int32_t game : games) zips.push_back(catalogue.games[static_cast<size_t>(game)].Zip);
    return zips;
}

struct FilterCase {
    const char* name;
    const char* query1;
    const char* query2;
    int32_t rom_condition;
    std::vector<std::string> zips;
};

const FilterCase kFilterCases[] = {
    {"no filter keeps every game in catalogue order",
     "--",
     "--",
     0,
     {"ns1", "ns12", "cps", "tz", "ns2"}},
    {"a system is a substring: System 1 keeps System 12",
     "--",
     "Namco System 1",
     0,
     {"ns1", "ns12"}},
    {"manufacturer is case-sensitive", "Namco", "--", 0, {"ns1", "ns12"}},
    {"manufacturer substring", "Corp", "--", 0, {"tz"}},
    {"available sets only", "--", "--", 1, {"ns1", "tz"}},
    {"bad or missing sets keep status 0 and 2", "--", "--", 2, {"ns12", "cps", "ns2"}},
    {"all three filters together", "Namco", "Namco System", 2, {"ns12"}},
    {"a condition outside 0..2 keeps nothing", "--", "--", 3, {}},
    {"a negative condition keeps nothing", "--", "--", -1, {}},
    {"an empty manufacturer occurs nowhere", "", "--", 0, {}},
    {"an empty system occurs nowhere", "--", "", 0, {}},
    {"\"--\" inside a query is no wildcard", "--x", "--", 0, {}},
};

TEST(RomListFilter, KeepsGamesThatPassAllThreeFilters) {
    const GameCatalogue catalogue = FilterFixture();
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        const RomListFilter filter{c.query1, c.query2, c.rom_condition};
        EXPECT_EQ(c.zips, Zips(catalogue, FilterGames(catalogue, filter)));
    }
}

TEST(RomListFilter, EmptyCatalogueGivesEmptyList) {
    EXPECT_TRUE(FilterGames(GameCatalogue{}, RomListFilter{}).empty());
}

TEST(ManufacturerItems, EachMakerOnceIgnoringCaseFirstFormStaysSortedIgnoringCase) {
    GameCatalogue catalogue;
    for (const char* maker : {"taito", "Capcom", "Taito", "atari", "capcom", "Zilec", "Bally"}) {
        AddGame(catalogue, "z", "t", "1980", maker, "s");
    }
    const std::vector<std::string> expected{"atari", "Bally", "Capcom", "taito", "Zilec"};
    EXPECT_EQ(expected, ManufacturerItems(catalogue, Language::EN, QLocale(QLocale::English)));
}

TEST(ManufacturerItems, DecodesMakerBytesByLanguageAndKeepsTheBytes) {
    GameCatalogue catalogue;
    // "\xC9" is É in windows-1252; folded it equals "é" ("\xE9").
    AddGame(catalogue, "a", "t", "1980", "\xC9tude", "s");
    AddGame(catalogue, "b", "t", "1980", "\xE9tude", "s");
    AddGame(catalogue, "c", "t", "1980", "Data East", "s");
    const std::vector<std::string> expected{"Data East", "\xC9tude"};
    EXPECT_EQ(expected, ManufacturerItems(catalogue, Language::EN, QLocale(QLocale::English)));
}

}  // namespace
