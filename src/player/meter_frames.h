// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class LevelRing;

// The level meter's animation, one frame at a time, without any drawing: the
// bars rise at once and fall two levels a frame; a peak mark holds for 25
// frames after it was last reached and then falls ever faster until a bar
// meets it again. Levels run from 0 to 48; one level is 3 pixel rows.

inline constexpr int32_t kMeterTopLevel = 48;
inline constexpr int32_t kMeterBarFallPerFrame = 2;
inline constexpr int32_t kPeakHoldFrames = 25;
inline constexpr double kPeakAccelerationPerFrame = 0.13;

struct MeterChannel {
    int32_t shown = 0;      // level the bar shows
    double peak = 0;        // position of the peak mark, in levels
    double peak_speed = 0;  // levels per frame
    int32_t peak_hold = 0;  // frames since the peak mark was last set
};

struct MeterState {
    MeterChannel left;
    MeterChannel right;
};

// Moves one channel's bar and peak mark on by one frame towards `level`
// (taken as 0..48 whatever it is).
void StepMeterChannel(MeterChannel& channel, int32_t level);

// One meter frame before it draws: both channels follow the
// ring's current levels; while `paused` the current levels are then zeroed,
// so that the bars fall to 0 although no block arrives.
void StepMeterFrame(MeterState& state, LevelRing& ring, bool paused);

// Rows of the level strip that one column shows for a channel. Rows
// 0..lit_top-1 come from the unlit column and lit_top..144 from the lit one
// (lit_top is 145 for an empty bar); with a peak mark, the three rows from
// peak_top come from the peak column over the bar.
struct MeterColumnRows {
    int32_t lit_top = 145;
    int32_t peak_top = -1;  // -1: no peak mark
    bool operator==(const MeterColumnRows&) const = default;
};

inline constexpr int32_t kMeterStripRows = 145;  // rows of a column that are shown

MeterColumnRows ColumnRows(const MeterChannel& channel, bool peaks);
