// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_animation.h"

#include "model/level_ring.h"
#include "player/meter_box.h"
#include "player/meter_columns.h"

MeterAnimation::MeterAnimation(MeterInputs inputs)
    : inputs_(inputs), column_left_(NewMeterColumn()), column_right_(NewMeterColumn()) {}

bool MeterAnimation::AtRest() const {
    const auto down = [](const MeterChannel& channel) {
        return channel.shown == 0 && channel.peak == 0 && channel.peak_speed == 0;
    };
    const bool silent =
        inputs_.paused->load(std::memory_order_relaxed) || (inputs_.playing && !*inputs_.playing);
    return silent && down(state_.left) && down(state_.right) &&
           !inputs_.display_suspended->load(std::memory_order_relaxed) && drawn_look_ &&
           drawn_look_->strip_key == inputs_.level_strip->cacheKey();
}

void MeterAnimation::Frame() {
    StepMeterFrame(state_, *inputs_.ring, inputs_.paused->load(std::memory_order_relaxed));
    if (inputs_.display_suspended->load(std::memory_order_relaxed)) return;
    const QImage& strip = *inputs_.level_strip;
    const bool peaks = *inputs_.peaks;
    const FrameLook look{ColumnRows(state_.left, peaks), ColumnRows(state_.right, peaks),
                         strip.cacheKey()};
    if (look == drawn_look_) return;
    // Only the rows that differ from the last frame drawn are composed again;
    // a new strip (or the first frame) composes them all.
    const bool whole = !drawn_look_ || drawn_look_->strip_key != look.strip_key;
    const MeterRowSpan all{0, kMeterStripRows};
    ComposeMeterColumnRows(column_left_, strip, kLeftStripX, look.left,
                           whole ? all : ChangedMeterRows(drawn_look_->left, look.left));
    ComposeMeterColumnRows(column_right_, strip, kRightStripX, look.right,
                           whole ? all : ChangedMeterRows(drawn_look_->right, look.right));
    drawn_look_ = look;
    if (inputs_.box)
        inputs_.box->DrawMeter(column_left_, column_right_, state_.left.shown, state_.right.shown);
}
