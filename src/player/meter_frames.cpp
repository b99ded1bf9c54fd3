// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_frames.h"

#include <algorithm>
#include <cmath>

#include "model/level_ring.h"

void StepMeterChannel(MeterChannel& channel, int32_t level) {
    level = std::clamp(level, 0, kMeterTopLevel);
    if (channel.shown > level)
        channel.shown -= kMeterBarFallPerFrame;
    else
        channel.shown = level;
    if (channel.shown < 0) channel.shown = 0;

    ++channel.peak_hold;
    if (channel.peak_hold > kPeakHoldFrames) {
        channel.peak_speed += kPeakAccelerationPerFrame;
        channel.peak -= channel.peak_speed;
    }
    if (channel.shown >= std::trunc(channel.peak)) {
        channel.peak = channel.shown;
        channel.peak_speed = 0;
        channel.peak_hold = 0;
    }
}

void StepMeterFrame(MeterState& state, LevelRing& ring, bool paused) {
    StepMeterChannel(state.left, ring.LevelLeft.load(std::memory_order_relaxed));
    StepMeterChannel(state.right, ring.LevelRight.load(std::memory_order_relaxed));
    if (paused) {
        ring.LevelLeft.store(0, std::memory_order_relaxed);
        ring.LevelRight.store(0, std::memory_order_relaxed);
    }
}

MeterColumnRows ColumnRows(const MeterChannel& channel, bool peaks) {
    MeterColumnRows rows;
    const int32_t shown = std::clamp(channel.shown, 0, kMeterTopLevel);
    rows.lit_top = kMeterStripRows - 3 * shown;
    if (peaks) {
        const double peak = std::min(channel.peak, static_cast<double>(kMeterTopLevel));
        if (peak >= 1) rows.peak_top = kMeterStripRows - 3 * static_cast<int32_t>(peak);
    }
    return rows;
}
