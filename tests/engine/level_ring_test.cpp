// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/level_ring.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

// Pushes silence after one full-scale pair until the ring reports it;
// returns how many silent pushes that took (-1 when it never came).
int32_t PushesUntilClipped(LevelRing& ring, bool left_channel) {
    EXPECT_FALSE(left_channel ? ring.Push(48, 0) : ring.Push(0, 48));
    for (int32_t pushes = 1; pushes <= 100; ++pushes) {
        if (ring.Push(0, 0)) return pushes;
        EXPECT_EQ(0, ring.LevelLeft.load());
        EXPECT_EQ(0, ring.LevelRight.load());
    }
    return -1;
}

TEST(LevelRing, FullScalePairReachesTheMeter45PushesLater) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        LevelRing ring;
        EXPECT_EQ(45, PushesUntilClipped(ring, left));
        EXPECT_EQ(left ? 48 : 0, ring.LevelLeft.load());
        EXPECT_EQ(left ? 0 : 48, ring.LevelRight.load());
        EXPECT_FALSE(ring.Push(0, 0));
    }
}

TEST(LevelRing, DelayFollowsTheRingSize) {
    struct Case {
        int32_t ring_size;
        int32_t delay;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{60, 59}, Case{0, 0}, Case{500, 59}}) {
        SCOPED_TRACE(c.ring_size);
        LevelRing ring;
        ring.Push(1, 1);  // a size change restarts at slot 0 from anywhere
        ring.SetRingSize(c.ring_size);
        if (c.delay == 0) {
            EXPECT_TRUE(ring.Push(48, 48));
        } else {
            EXPECT_EQ(c.delay, PushesUntilClipped(ring, true));
        }
    }
}

TEST(LevelRing, ClearForgetsQueuedLevels) {
    LevelRing ring;
    ring.Push(48, 48);
    for (int i = 0; i < 10; ++i) ring.Push(20, 30);
    ring.Clear();
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(ring.Push(0, 0));
        EXPECT_EQ(0, ring.LevelLeft.load());
        EXPECT_EQ(0, ring.LevelRight.load());
    }
}

// A meter reading while blocks arrive sees only levels that were pushed.
TEST(LevelRing, ReaderSeesWholeLevelsWhileBlocksArrive) {
    LevelRing ring;
    std::thread writer([&ring] {
        for (int32_t i = 0; i < 200000; ++i) ring.Push(i % 49, 48 - i % 49);
    });
    for (int32_t i = 0; i < 200000; ++i) {
        const int32_t left = ring.LevelLeft.load();
        const int32_t right = ring.LevelRight.load();
        ASSERT_TRUE(left >= 0 && left <= 48) << left;
        ASSERT_TRUE(right >= 0 && right <= 48) << right;
        if (i % 1000 == 0) ring.LevelLeft.store(0);  // the meter zeroes while paused
    }
    writer.join();
}

}  // namespace
