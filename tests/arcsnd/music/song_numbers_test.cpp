// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "song_plan.h"

namespace {

// The catalogue sizes a game's program ROM by the count alone; it must be
// the count of the numbers the ROM is then written for.
TEST(SongNumbers, TheCountAndHighestAreThoseOfTheListedNumbers) {
    for (const char* ranges :
         {"", "1-7,9,12-20", "0-3", "5", "3-9,1-4", "1-10,2-5,10,10-12", "7,3,7,1",
          "4-2,x,1--3,,2-", "65534-65535,65536", "-1,2", "1-5,6-8", "100-200,150-160,199-250"}) {
        SCOPED_TRACE(ranges);
        const std::vector<int32_t> numbers = arcsnd::ParseSongNumbers(ranges);
        const arcsnd::SongNumberSpan span = arcsnd::CountSongNumbers(ranges);
        EXPECT_EQ(static_cast<int32_t>(numbers.size()), span.count);
        EXPECT_EQ(numbers.empty() ? 0 : numbers.back(), span.highest);
    }
}

}  // namespace
