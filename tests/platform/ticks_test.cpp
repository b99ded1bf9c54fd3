// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ticks.h"

#include <gtest/gtest.h>

TEST(Ticks, DifferenceWrapsModulo32Bits) {
    // 0xFFFFFFF6 is 10 ticks short of wrapping, so reaching 10 takes 20 ticks.
    EXPECT_EQ(20u, Ticks::Since(0xFFFFFFF6u, 10u));
    EXPECT_EQ(0u, Ticks::Since(5u, 5u));
}

TEST(Ticks, TestSourceReplacesAndRestoresTheClock) {
    Ticks::SetSourceForTesting([] { return 1234u; });
    EXPECT_EQ(1234u, Ticks::Now());
    // An empty function restores the real clock.
    Ticks::SetSourceForTesting({});
    EXPECT_NE(1234u, Ticks::Now());
}
