// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle in desktop coordinates: left, top, width, height.
struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Whether `rect` shares at least one pixel with one of `areas`. Edges that only
// touch do not count. A window of no size is taken as one pixel at its corner,
// so that it counts as reachable when that corner is on a screen.
bool RectIntersectsAny(const ScreenRect& rect, const std::vector<ScreenRect>& areas);

// The left and top a saved window should take: its own when any part of it lies
// on a screen's available area, otherwise `design` (the window's designed left
// and top), so that a window is never restored out of reach after a monitor is
// removed. With no screen known the saved position is kept.
struct WindowPosition {
    int32_t x = 0;
    int32_t y = 0;
};
WindowPosition KeepReachable(const ScreenRect& saved, const WindowPosition& design,
                             const std::vector<ScreenRect>& areas);

// Where the track list window's frame goes while its place is the default
// one: right below the player window's frame, left edges aligned. A window
// manager decorates a window only after it appears, so the frames are known
// late. The answer is empty while the player's frame is not known (no larger
// than its inside, as without a window manager: then the designed place,
// which counts no frame, stands) or while a shown list window's own frame is
// not (it could not yet be placed by its frame).
std::optional<WindowPosition> ListPlaceBelowFrame(const ScreenRect& player_frame,
                                                  const ScreenRect& player_inside,
                                                  bool list_frame_known);
