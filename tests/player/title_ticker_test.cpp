// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/title_ticker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kLine = 319;
constexpr int32_t kWideTitle = 400;
constexpr int32_t kCycle = 450;  // the wide title and the gap

// The offsets drawn on each of `ticks` ticks; a tick that draws nothing, or
// comes after the ticker stopped, gives kNone.
constexpr int32_t kNone = 1;
std::vector<int32_t> RunTicks(TitleTicker& ticker, int ticks, bool keep_scroll) {
    std::vector<int32_t> drawn;
    for (int i = 0; i < ticks; ++i) {
        if (!ticker.Scrolling) {
            drawn.push_back(kNone);
            continue;
        }
        drawn.push_back(StepTicker(ticker, kCycle, keep_scroll).value_or(kNone));
    }
    return drawn;
}

TEST(TitleTicker, RestsEightyTicksThenMovesOnePixelEveryTwoTicks) {
    TitleTicker ticker;
    RestartTicker(ticker, kWideTitle, kLine);
    const std::vector<int32_t> drawn = RunTicks(ticker, 90, true);
    for (int tick = 1; tick <= 81; ++tick) {
        SCOPED_TRACE(tick);
        // Redrawn in place every 20 ms while resting.
        EXPECT_EQ(tick % 2 == 0 ? 0 : kNone, drawn[tick - 1]);
    }
    EXPECT_EQ(-1, drawn[82 - 1]) << "the first move comes on the 82nd tick";
    EXPECT_EQ(kNone, drawn[83 - 1]);
    EXPECT_EQ(-2, drawn[84 - 1]);
    EXPECT_EQ(-4, drawn[88 - 1]);
}

TEST(TitleTicker, OneCycleWithoutKeepScrollEndsAtTheStartPosition) {
    TitleTicker ticker;
    RestartTicker(ticker, kWideTitle, kLine);
    const int cycle_ticks = 80 + 2 * kCycle;
    const std::vector<int32_t> drawn = RunTicks(ticker, cycle_ticks + 10, false);
    EXPECT_EQ(-kCycle, drawn[cycle_ticks - 1]) << "the second copy stands where the first began";
    EXPECT_FALSE(ticker.Scrolling);
    for (int tick = cycle_ticks + 1; tick <= cycle_ticks + 10; ++tick)
        EXPECT_EQ(kNone, drawn[tick - 1]);

    // A click starts another cycle at once, without the rest.
    EXPECT_TRUE(ClickTicker(ticker, kWideTitle, kLine));
    EXPECT_EQ(-1, StepTicker(ticker, kCycle, false));
    EXPECT_EQ(std::nullopt, StepTicker(ticker, kCycle, false));
    EXPECT_EQ(-2, StepTicker(ticker, kCycle, false));
}

TEST(TitleTicker, KeepScrollRestsAgainAfterEachCycle) {
    TitleTicker ticker;
    RestartTicker(ticker, kWideTitle, kLine);
    const int cycle_ticks = 80 + 2 * kCycle;
    const std::vector<int32_t> drawn = RunTicks(ticker, 2 * cycle_ticks, true);
    EXPECT_TRUE(ticker.Scrolling);
    EXPECT_EQ(0, drawn[cycle_ticks + 80 - 1]) << "resting at the start";
    EXPECT_EQ(-1, drawn[cycle_ticks + 82 - 1]);
    EXPECT_EQ(-kCycle, drawn[2 * cycle_ticks - 1]);
    EXPECT_FALSE(ClickTicker(ticker, kWideTitle, kLine)) << "a running ticker ignores clicks";
}

TEST(TitleTicker, TitleThatFitsNeverScrolls) {
    TitleTicker ticker;
    RestartTicker(ticker, kWideTitle, kLine);
    RunTicks(ticker, 100, true);
    for (const int32_t width : {kLine, 120, 0}) {
        SCOPED_TRACE(width);
        RestartTicker(ticker, width, kLine);
        EXPECT_FALSE(ticker.Scrolling) << "a new title that fits stops the ticker";
        EXPECT_FALSE(ClickTicker(ticker, width, kLine));
        EXPECT_FALSE(ticker.Scrolling);
    }
}

}  // namespace
