// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/settings.h"
#include "model/window_placement.h"

// The browser's bounds at creation. Left and top are LOAD_X and LOAD_Y when
// either is not 0; otherwise the window (of its design size) is centred on a
// monitor of `monitor_w` x `monitor_h`, 14 pixels above centre, without adding
// the monitor's origin. Width and height are LOAD_W and LOAD_H when both are
// not 0, else the design size.
ScreenRect InitialBrowserBounds(const Settings& settings, int32_t monitor_w, int32_t monitor_h,
                                int32_t design_w, int32_t design_h);

// Where the browser goes when it is shown on another monitor than the player:
// centred across `monitor`'s width and its work area's height.
WindowPosition CentreOnMonitor(const ScreenRect& monitor, const ScreenRect& work_area,
                               int32_t window_w, int32_t window_h);
