// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstdint>

#include "player/meter_frames.h"

// A column of the level meter as a meter frame composes it: 10 x 146,
// RGB32; its last row is never shown.
inline constexpr int32_t kMeterColumnWidth = 10;
inline constexpr int32_t kMeterColumnHeight = 146;

// Where each channel's three strip columns begin in the level strip.
inline constexpr int32_t kLeftStripX = 0;
inline constexpr int32_t kRightStripX = 30;

QImage NewMeterColumn();

// Copies rows 0..144 of `column` from the level strip (RGB32): the unlit
// part, the lit part and the peak segment that `rows` names, from the strip
// columns at `strip_x`, +10 and +20. Pixels the strip does not have (a theme's
// strip smaller than 60 x 145) come out black. Allocates nothing.
void ComposeMeterColumn(QImage& column, const QImage& strip, int32_t strip_x,
                        const MeterColumnRows& rows);

// Rows [first, end) of a column, a span that may be empty.
struct MeterRowSpan {
    int32_t first = 0;
    int32_t end = 0;
};

// The rows whose pixels differ between a column composed as `before` and one
// composed as `after` from the same strip.
MeterRowSpan ChangedMeterRows(const MeterColumnRows& before, const MeterColumnRows& after);

// As ComposeMeterColumn, for the rows of `span` only: the others are left as
// they are.
void ComposeMeterColumnRows(QImage& column, const QImage& strip, int32_t strip_x,
                            const MeterColumnRows& rows, MeterRowSpan span);
