// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/digit_cells.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<int32_t>;

// Cells index the glyph strip as the cases name them: 0 to 15 for digit values, 16 for the
// hexadecimal x, the status value passed through, 20 for a dash, 21 for an unlit digit and 22 for
// the colon.
TEST(DigitCells, NumberFieldStatusAndTime) {
    const struct {
        const char* name;
        DigitDisplayState display;
        Cells cells;
    } cases[] = {
        {"no song", {-1, false, 18, "00", "00", 0}, {20, 20, 20, 18, 0, 0, 22, 0, 0}},
        {"no song, hexadecimal",
         {-1, true, 18, "00", "00", 0},
         {20, 20, 20, 20, 18, 0, 0, 22, 0, 0}},
        {"005", {5, false, 17, "01", "23", 0}, {0, 0, 5, 17, 0, 1, 22, 2, 3}},
        {"0X05", {5, true, 17, "01", "23", 0}, {0, 16, 0, 5, 17, 0, 1, 22, 2, 3}},
        {"hexadecimal digits are their cells",
         {0xaf, true, 17, "00", "07", 0},
         {0, 16, 10, 15, 17, 0, 0, 22, 0, 7}},
        {"1234 pushes the rest right",
         {1234, false, 17, "59", "09", 0},
         {1, 2, 3, 4, 17, 5, 9, 22, 0, 9}},
        {"six digits still fit",
         {999999, false, 17, "00", "00", 0},
         {9, 9, 9, 9, 9, 9, 17, 0, 0, 22, 0, 0}},
        {"seven digits: dashes",
         {1000000, false, 17, "00", "00", 0},
         {20, 20, 20, 20, 20, 20, 17, 0, 0, 22, 0, 0}},
        {"five hexadecimal digits: dashes",
         {0x10000, true, 17, "00", "00", 0},
         {20, 20, 20, 20, 20, 20, 17, 0, 0, 22, 0, 0}},
        {"blinking: unlit digits around the colon",
         {5, false, 19, "00", "42", 100},
         {0, 0, 5, 19, 21, 21, 22, 21, 21}},
        {"last tick before the time shows again",
         {5, false, 19, "00", "42", 174},
         {0, 0, 5, 19, 21, 21, 22, 21, 21}},
        {"shown below 100", {5, false, 19, "00", "42", 99}, {0, 0, 5, 19, 0, 0, 22, 4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cells, DigitCells(c.display));
    }
}

// The number is spoken as 005 or 0x1f. Status 17, 19 and 18 read as playing, paused and stopped.
// The time is spoken even while the blink counter, here 120, hides it.
TEST(DigitCells, DescriptionForScreenReaders) {
    EXPECT_EQ(QString("Song 005, playing, 01:23"),
              DigitDisplayDescription({5, false, 17, "01", "23", 0}));
    EXPECT_EQ(QString("Song 0x1f, paused, 00:42"),
              DigitDisplayDescription({31, true, 19, "00", "42", 120}));
    EXPECT_EQ(QString("no song, stopped, 00:00"),
              DigitDisplayDescription({-1, false, 18, "00", "00", 0}));
}

}  // namespace
