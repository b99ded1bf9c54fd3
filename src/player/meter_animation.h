// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <atomic>
#include <optional>

#include "player/meter_frames.h"

class LevelRing;
class MeterPaintBox;

// What a meter frame reads; everything outlives the animation.
struct MeterInputs {
    LevelRing* ring = nullptr;
    const std::atomic<bool>* paused = nullptr;
    const std::atomic<bool>* display_suspended = nullptr;
    const QImage* level_strip = nullptr;  // 60 x 145, RGB32
    const bool* peaks = nullptr;          // PEAKS
    MeterPaintBox* box = nullptr;
    const bool* playing = nullptr;  // Playing; none counts as playing
};

// The level meter's frames (MeterAnimation), run on the UI thread: each one
// moves the bars and peak marks on, composes both columns from the level
// strip and draws them into the MeterBox. A frame that would look like the
// last one drawn draws nothing, so a steady meter paints nothing.
//
// Only the UI thread can paint under Qt, so a thread of the meter's own would
// only compose two small columns and then wait for the UI thread: a wake-up
// per frame that costs about 1 % of a core and buys nothing. The frames come
// from a timer on the UI thread instead, and FORCE_UPDATE changes nothing.
class MeterAnimation {
public:
    explicit MeterAnimation(MeterInputs inputs);

    // One frame: the timer runs it; a test may run it by hand.
    void Frame();
    const MeterState& State() const { return state_; }
    // Paused or not playing, with the bars and peak marks down and that look
    // on screen in the current strip: until playing resumes or the strip
    // changes, every further frame would draw nothing.
    bool AtRest() const;

private:
    // What a frame shows; equal looks draw the same pixels.
    struct FrameLook {
        MeterColumnRows left;
        MeterColumnRows right;
        qint64 strip_key = 0;
        bool operator==(const FrameLook&) const = default;
    };

    MeterInputs inputs_;
    MeterState state_;
    QImage column_left_;
    QImage column_right_;
    std::optional<FrameLook> drawn_look_;
};
