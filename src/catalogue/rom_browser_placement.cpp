// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_browser_placement.h"

ScreenRect InitialBrowserBounds(const Settings& settings, int32_t monitor_w, int32_t monitor_h,
                                int32_t design_w, int32_t design_h) {
    ScreenRect bounds{0, 0, design_w, design_h};
    if (settings.LOAD_X != 0 || settings.LOAD_Y != 0) {
        bounds.x = settings.LOAD_X;
        bounds.y = settings.LOAD_Y;
    } else {
        bounds.y = (monitor_h - design_h) / 2 - 14;
        bounds.x = (monitor_w - design_w) / 2;
    }
    if (settings.LOAD_W != 0 && settings.LOAD_H != 0) {
        bounds.w = settings.LOAD_W;
        bounds.h = settings.LOAD_H;
    }
    return bounds;
}

WindowPosition CentreOnMonitor(const ScreenRect& monitor, const ScreenRect& work_area,
                               int32_t window_w, int32_t window_h) {
    return WindowPosition{monitor.x + (monitor.w - window_w) / 2,
                          monitor.y + (work_area.h - window_h) / 2};
}
