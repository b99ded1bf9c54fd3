// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// The title line's ticker. A title wider than the line rests for 80 ticks of
// the 10 ms clock, then moves left one pixel every second tick, followed by
// kTickerGap and itself, until the second copy stands where the first began.
struct TitleTicker {
    bool Scrolling = false;
    int32_t ScrollOffset = 0;   // x of the text, 0 or negative
    int32_t ScrollDivider = 0;  // one step per two ticks
    int32_t ScrollHold = 0;     // ticks since (re)start; held at 80 while moving

    bool operator==(const TitleTicker&) const = default;
};

inline constexpr char kTickerGap[] = "   ***   ";
inline constexpr int32_t kTickerRestTicks = 80;

// A new text on the line: a text wider than the line starts resting at
// offset 0; one that fits stops the ticker.
void RestartTicker(TitleTicker& ticker, int32_t text_width_px, int32_t line_width_px);

// One tick while Scrolling. Returns the x at which to draw text + gap + text,
// or nothing on the ticks that only count. `cycle_width_px` is the width of
// text + gap. At the end of a cycle the ticker rests again with `keep_scroll`,
// and stops otherwise.
std::optional<int32_t> StepTicker(TitleTicker& ticker, int32_t cycle_width_px, bool keep_scroll);

// A click on the line: a stopped ticker of a text wider than the line moves
// again from offset 0 on the next tick, without resting. Returns whether it
// started.
bool ClickTicker(TitleTicker& ticker, int32_t text_width_px, int32_t line_width_px);
