// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/levels.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Levels, LoudestSampleOfABlockGivesItsLevel) {
    struct Case {
        int16_t loudest;
        int32_t level;
    };
    const Case cases[] = {
        {-32768, 48}, {32767, 48}, {32766, 47}, {16384, 39}, {-16384, 39},
        {8192, 30},   {1000, 10},  {1, 0},      {0, 0},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.loudest);
        // The loudest sample sits among quieter ones in the left channel; the
        // right channel stays silent.
        const std::vector<int16_t> block = {5, 0, c.loudest, 0, -3, 0};
        int32_t left_peak = -1;
        int32_t right_peak = -1;
        BlockPeaks(block.data(), 3, left_peak, right_peak);
        EXPECT_EQ(c.level, LevelFromPeak(left_peak));
        EXPECT_EQ(0, LevelFromPeak(right_peak));
    }
}

TEST(Levels, ChannelsArePeakedSeparately) {
    const std::vector<int16_t> block = {100, -32768, -200, 5, 150, 7};
    int32_t left_peak = 0;
    int32_t right_peak = 0;
    BlockPeaks(block.data(), 3, left_peak, right_peak);
    EXPECT_EQ(200, left_peak);
    EXPECT_EQ(32767, right_peak);
}

TEST(Levels, EmptyBlockHasPeakZero) {
    int32_t left_peak = 99;
    int32_t right_peak = 99;
    BlockPeaks(nullptr, 0, left_peak, right_peak);
    EXPECT_EQ(0, left_peak);
    EXPECT_EQ(0, right_peak);
}

TEST(Levels, PeaksOutsideTheSampleRangeAreBounded) {
    EXPECT_EQ(0, LevelFromPeak(-5));
    EXPECT_EQ(48, LevelFromPeak(40000));
}

}  // namespace
