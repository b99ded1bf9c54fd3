// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_browser_placement.h"

#include <gtest/gtest.h>

namespace {

// With the design size 775 by 549 and nothing saved on 1920 by 1080, x = (1920 - 775) / 2 = 572
// and y = (1080 - 549) / 2 - 14 = 265 - 14 = 251.
TEST(InitialBrowserBounds, SavedPositionAndSizeOrCentred) {
    struct Case {
        const char* name;
        int32_t load_x, load_y, load_w, load_h;
        int32_t monitor_w, monitor_h;
        ScreenRect bounds;
    };
    // A saved position counts when x or y is non-zero, and a saved size only when both width and
    // height are.
    const Case cases[] = {
        {"nothing saved: centred, 14 above centre", 0, 0, 0, 0, 1920, 1080, {572, 251, 775, 549}},
        {"x alone counts as saved", 10, 0, 0, 0, 1920, 1080, {10, 0, 775, 549}},
        {"y alone counts as saved", 0, -20, 0, 0, 1920, 1080, {0, -20, 775, 549}},
        {"size needs both", 0, 0, 900, 0, 1920, 1080, {572, 251, 775, 549}},
        {"saved size; centring uses the design size",
         0,
         0,
         900,
         700,
         1920,
         1080,
         {572, 251, 900, 700}},
        {"a monitor smaller than the window: div truncates toward zero",
         0,
         0,
         0,
         0,
         600,
         500,
         {-87, -38, 775, 549}},
    };
    // On the small monitor x = (600 - 775) / 2 = -87 and y = (500 - 549) / 2 - 14 = -24 - 14 =
    // -38, both halves rounded toward zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.LOAD_X = c.load_x;
        settings.LOAD_Y = c.load_y;
        settings.LOAD_W = c.load_w;
        settings.LOAD_H = c.load_h;
        const ScreenRect bounds =
            InitialBrowserBounds(settings, c.monitor_w, c.monitor_h, 775, 549);
        EXPECT_EQ(c.bounds.x, bounds.x);
        EXPECT_EQ(c.bounds.y, bounds.y);
        EXPECT_EQ(c.bounds.w, bounds.w);
        EXPECT_EQ(c.bounds.h, bounds.h);
    }
}

// Across, the window is centred on the monitor, 1920 + (1280 - 775) / 2 = 1920 + 252; down, it is
// centred in the work area's height, (954 - 549) / 2 = 202, counted from the monitor's top, 100,
// not the work area's 130, and without the 14 pixel lift.
TEST(CentreOnMonitor, AcrossTheMonitorWidthAndTheWorkAreaHeight) {
    const WindowPosition position =
        CentreOnMonitor({1920, 100, 1280, 1024}, {1920, 130, 1280, 954}, 775, 549);
    EXPECT_EQ(1920 + 252, position.x);
    EXPECT_EQ(100 + 202, position.y);
}

}  // namespace
