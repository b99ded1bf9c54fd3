// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/window_placement.h"

#include <algorithm>

namespace {

// 64-bit edges: positions come straight from the settings file and may be near
// the limits of 32 bits.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    const int64_t a_right = int64_t{a.x} + std::max(a.w, 1);
    const int64_t a_bottom = int64_t{a.y} + std::max(a.h, 1);
    const int64_t b_right = int64_t{b.x} + b.w;
    const int64_t b_bottom = int64_t{b.y} + b.h;
    return a.x < b_right && b.x < a_right && a.y < b_bottom && b.y < a_bottom;
}

}  // namespace

bool RectIntersectsAny(const ScreenRect& rect, const std::vector<ScreenRect>& areas) {
    return std::any_of(areas.begin(), areas.end(),
                       [&rect](const ScreenRect& area) { return Overlaps(rect, area); });
}

WindowPosition KeepReachable(const ScreenRect& saved, const WindowPosition& design,
                             const std::vector<ScreenRect>& areas) {
    if (areas.empty() || RectIntersectsAny(saved, areas)) return {saved.x, saved.y};
    return design;
}

std::optional<WindowPosition> ListPlaceBelowFrame(const ScreenRect& player_frame,
                                                  const ScreenRect& player_inside,
                                                  bool list_frame_known) {
    const bool player_framed = player_frame.w > player_inside.w || player_frame.h > player_inside.h;
    if (!player_framed || !list_frame_known) return std::nullopt;
    return WindowPosition{player_frame.x, player_frame.y + player_frame.h};
}
