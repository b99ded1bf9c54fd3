// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/title_ticker.h"

void RestartTicker(TitleTicker& ticker, int32_t text_width_px, int32_t line_width_px) {
    if (text_width_px > line_width_px) {
        ticker.ScrollOffset = 0;
        ticker.ScrollDivider = 0;
        ticker.ScrollHold = 0;
        ticker.Scrolling = true;
    } else {
        ticker.Scrolling = false;
    }
}

std::optional<int32_t> StepTicker(TitleTicker& ticker, int32_t cycle_width_px, bool keep_scroll) {
    ticker.ScrollHold += 1;
    ticker.ScrollDivider += 1;
    if (ticker.ScrollDivider == 1) return std::nullopt;
    ticker.ScrollDivider = 0;
    if (ticker.ScrollHold > kTickerRestTicks) {
        ticker.ScrollHold = kTickerRestTicks;
        ticker.ScrollOffset -= 1;
    }
    const int32_t drawn_at = ticker.ScrollOffset;
    // "<=" rather than "==": a cycle that got shorter meanwhile still ends.
    if (ticker.ScrollOffset <= -cycle_width_px) {
        if (keep_scroll) {
            ticker.ScrollOffset = 0;
            ticker.ScrollHold = 0;
        } else {
            ticker.Scrolling = false;
        }
    }
    return drawn_at;
}

bool ClickTicker(TitleTicker& ticker, int32_t text_width_px, int32_t line_width_px) {
    if (text_width_px <= line_width_px || ticker.Scrolling) return false;
    ticker.ScrollOffset = 0;
    ticker.Scrolling = true;
    ticker.ScrollDivider = 1;
    return true;
}
