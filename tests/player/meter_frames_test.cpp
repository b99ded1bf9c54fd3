// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/level_ring.h"

namespace {

// What one channel shows after a given frame (frames count from 1).
struct Expect {
    int frame;
    int32_t shown;
    double peak;
};

struct FrameCase {
    std::string name;
    // The ring's current level before each frame (the same for both channels);
    // none leaves the ring as the previous frame left it.
    std::function<std::optional<int32_t>(int frame)> level;
    bool paused;
    std::vector<Expect> expect;
};

// The peak after `frames_falling` frames of its fall from 48: 0.13, 0.26, ...
double FallenPeak(int frames_falling) {
    double peak = 48;
    for (int k = 1; k <= frames_falling; ++k) peak -= kPeakAccelerationPerFrame * k;
    return peak;
}

std::vector<FrameCase> FrameCases() {
    auto loud_then_silent = [](int frame) -> std::optional<int32_t> { return frame == 1 ? 48 : 0; };
    std::vector<Expect> bar_falls;
    for (int frame = 1; frame <= 25; ++frame) bar_falls.push_back({frame, 50 - 2 * frame, -1});
    bar_falls.push_back({40, 0, -1});
    return {
        {"full scale keeps the bar and the peak on top",
         [](int) -> std::optional<int32_t> { return 48; },
         false,
         {{1, 48, 48}, {26, 48, 48}, {27, 48, 48}, {200, 48, 48}}},
        {"a loud block then silence: the bar falls two levels a frame", loud_then_silent, false,
         bar_falls},
        {"the peak holds 25 frames, then falls 0.13, 0.26, 0.39 ... until it reaches the bar",
         loud_then_silent,
         false,
         {{1, 48, 48},
          {26, 0, 48},
          {27, 0, FallenPeak(1)},
          {28, 0, FallenPeak(2)},
          {29, 0, FallenPeak(3)},
          {52, 0, FallenPeak(26)},  // 2.37: still a mark above the empty bar
          {53, 0, 0}}},
        {"a bar that reaches a falling peak takes it over",
         [](int frame) -> std::optional<int32_t> { return frame == 1    ? 48
                                                          : frame == 30 ? 47
                                                                        : 0; },
         false,
         {{29, 0, FallenPeak(3)}, {30, 47, 47}, {31, 45, 47}}},
        {"a bar below a falling peak leaves it falling",
         [](int frame) -> std::optional<int32_t> { return frame == 1    ? 48
                                                          : frame == 30 ? 40
                                                                        : 0; },
         false,
         {{30, 40, FallenPeak(4)}, {31, 38, FallenPeak(5)}}},
        {"a rising level is shown at once",
         [](int frame) -> std::optional<int32_t> { return frame < 3 ? 10 : 44; },
         false,
         {{2, 10, 10}, {3, 44, 44}}},
        {"pausing drops a full bar to 0 within 24 frames",
         [](int frame) -> std::optional<int32_t> {
             if (frame == 1) return 48;
             return std::nullopt;  // paused: no block arrives
         },
         true,
         {{1, 48, 48}, {2, 46, 48}, {24, 2, 48}, {25, 0, 48}, {26, 0, 48}}},
        {"levels outside 0..48 are taken as the nearer end",
         [](int frame) -> std::optional<int32_t> { return frame == 1 ? 60 : -5; },
         false,
         {{1, 48, 48}, {2, 46, 48}, {25, 0, 48}}},
    };
}

TEST(MeterFrames, BarsAndPeaksFollowTheRingFrameByFrame) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        LevelRing ring;
        MeterState state;
        const int last_frame = c.expect.back().frame;
        size_t next = 0;
        for (int frame = 1; frame <= last_frame; ++frame) {
            if (const std::optional<int32_t> level = c.level(frame)) {
                ring.LevelLeft = *level;
                ring.LevelRight = *level;
            }
            StepMeterFrame(state, ring, c.paused);
            if (next < c.expect.size() && c.expect[next].frame == frame) {
                SCOPED_TRACE("frame " + std::to_string(frame));
                const Expect& e = c.expect[next++];
                for (const MeterChannel* channel : {&state.left, &state.right}) {
                    EXPECT_EQ(e.shown, channel->shown);
                    if (e.peak >= 0) {
                        EXPECT_NEAR(e.peak, channel->peak, 1e-9);
                    }
                }
            }
        }
        EXPECT_EQ(c.expect.size(), next);
        if (c.paused) {
            EXPECT_EQ(0, ring.LevelLeft.load());
            EXPECT_EQ(0, ring.LevelRight.load());
        }
    }
}

TEST(MeterFrames, ChannelsMoveIndependently) {
    LevelRing ring;
    MeterState state;
    ring.LevelLeft = 48;
    ring.LevelRight = 12;
    StepMeterFrame(state, ring, false);
    ring.LevelLeft = 0;
    StepMeterFrame(state, ring, false);
    EXPECT_EQ(46, state.left.shown);
    EXPECT_EQ(12, state.right.shown);
    EXPECT_EQ(48, state.left.peak);
    EXPECT_EQ(12, state.right.peak);
}

TEST(MeterFrames, ColumnRowsPlaceTheBarAndTheMark) {
    struct Case {
        const char* name;
        int32_t shown;
        double peak;
        bool peaks;
        MeterColumnRows rows;
    };
    const Case cases[] = {
        {"empty bar, no mark", 0, 0, true, {145, -1}},
        {"full bar: lit from row 1, mark on the top segment", 48, 48, true, {1, 1}},
        {"level 1 lights the bottom three rows", 1, 1, true, {142, 142}},
        {"a falling mark is placed by its whole levels", 10, 20.9, true, {115, 85}},
        {"a mark below level 1 is not drawn", 0, 0.99, true, {145, -1}},
        {"PEAKS off draws no mark", 30, 40, false, {55, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeterChannel channel;
        channel.shown = c.shown;
        channel.peak = c.peak;
        const MeterColumnRows rows = ColumnRows(channel, c.peaks);
        EXPECT_EQ(c.rows.lit_top, rows.lit_top);
        EXPECT_EQ(c.rows.peak_top, rows.peak_top);
    }
}

}  // namespace
