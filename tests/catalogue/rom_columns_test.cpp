// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_columns.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<RomColumnValues> widths;
    std::optional<RomColumnValues> order;
};

const ParseCase kParseCases[] = {
    {"six numbers", "260,52,70,100,208,37", RomColumnValues{260, 52, 70, 100, 208, 37},
     std::nullopt},
    {"a permutation is an order and widths", "5,4,3,2,1,0", RomColumnValues{5, 4, 3, 2, 1, 0},
     RomColumnValues{5, 4, 3, 2, 1, 0}},
    {"leading zeros are whole numbers", "00,1,2,3,4,05", RomColumnValues{0, 1, 2, 3, 4, 5},
     RomColumnValues{0, 1, 2, 3, 4, 5}},
    {"empty value", "", std::nullopt, std::nullopt},
    {"five entries", "0,1,2,3,4", std::nullopt, std::nullopt},
    {"seven entries", "0,1,2,3,4,5,6", std::nullopt, std::nullopt},
    {"trailing comma makes seven", "0,1,2,3,4,5,", std::nullopt, std::nullopt},
    {"an empty entry", "0,1,,3,4,5", std::nullopt, std::nullopt},
    {"not a number", "0,1,x,3,4,5", std::nullopt, std::nullopt},
    {"a number with junk after it", "0,1,2px,3,4,5", std::nullopt, std::nullopt},
    {"a blank", "0, 1,2,3,4,5", std::nullopt, std::nullopt},
    {"a sign", "0,+1,2,3,4,5", std::nullopt, std::nullopt},
    {"a negative number", "0,-1,2,3,4,5", std::nullopt, std::nullopt},
    {"a repeated column is no order", "0,1,1,3,4,5", RomColumnValues{0, 1, 1, 3, 4, 5},
     std::nullopt},
    {"a column past 5 is no order", "0,1,2,3,4,6", RomColumnValues{0, 1, 2, 3, 4, 6}, std::nullopt},
    {"quoted numbers are read by the comma list", "\"1\",0,2,3,4,5",
     RomColumnValues{1, 0, 2, 3, 4, 5}, RomColumnValues{1, 0, 2, 3, 4, 5}},
    {"the widest width", "32767,0,0,0,0,0", RomColumnValues{32767, 0, 0, 0, 0, 0}, std::nullopt},
    {"wider than a width may be", "32768,0,0,0,0,0", std::nullopt, std::nullopt},
    {"beyond 32 bits", "99999999999999999999,0,0,0,0,0", std::nullopt, std::nullopt},
};

TEST(ColumnSettings, TakenOnlyAsAWhole) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widths, ParseColumnWidths(c.text));
        EXPECT_EQ(c.order, ParseColumnOrder(c.text));
    }
}

TEST(ColumnSettings, JoinedValuesParseBack) {
    const RomColumnValues widths{260, 52, 70, 100, 208, 37};
    EXPECT_EQ("260,52,70,100,208,37", JoinColumnValues(widths));
    EXPECT_EQ(widths, ParseColumnWidths(JoinColumnValues(widths)));
}

}  // namespace
