// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/window_placement.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// Two screens side by side with a gap, the right one lower (its top bar cut off).
const std::vector<ScreenRect> kScreens{{0, 0, 1920, 1050}, {2000, 100, 1280, 924}};
constexpr WindowPosition kDesign{200, 105};

struct PlacementCase {
    const char* name;
    ScreenRect saved;
    bool reachable;
};

const PlacementCase kPlacementCases[] = {
    {"inside the first screen", {100, 100, 320, 150}, true},
    {"partly off the left edge", {-300, 10, 320, 150}, true},
    {"wholly left of every screen", {-400, 10, 320, 150}, false},
    {"right edge touching the first screen only", {-320, 10, 320, 150}, false},
    {"one pixel on the first screen", {-319, 10, 320, 150}, true},
    {"in the gap between the screens", {1920, 0, 80, 500}, false},
    {"above the lower second screen", {2100, -100, 320, 200}, false},
    {"on the second screen", {2100, 500, 320, 150}, true},
    {"below every screen", {100, 1050, 320, 150}, false},
    {"no size, corner on a screen", {100, 100, 0, 0}, true},
    {"far beyond 32-bit edges", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false},
    {"far before 32-bit edges", {INT_MIN, INT_MIN, 320, 150}, false},
};

TEST(SettingsWindowPlacement, KeepsOnlyPlacementsThatReachAScreen) {
    for (const PlacementCase& c : kPlacementCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reachable, RectIntersectsAny(c.saved, kScreens));
        const WindowPosition placed = KeepReachable(c.saved, kDesign, kScreens);
        EXPECT_EQ(c.reachable ? c.saved.x : kDesign.x, placed.x);
        EXPECT_EQ(c.reachable ? c.saved.y : kDesign.y, placed.y);
    }
}

TEST(SettingsWindowPlacement, WithoutScreensTheSavedPositionStays) {
    const WindowPosition placed = KeepReachable({-5000, 9000, 320, 150}, kDesign, {});
    EXPECT_EQ(-5000, placed.x);
    EXPECT_EQ(9000, placed.y);
}

struct BelowFrameCase {
    const char* name;
    ScreenRect player_frame;
    ScreenRect player_inside;
    bool list_frame_known;
    std::optional<WindowPosition> expected;
};

const BelowFrameCase kBelowFrameCases[] = {
    {"no frame (no window manager)", {200, 105, 388, 199}, {200, 105, 388, 199}, true, {}},
    {"title bar and borders", {200, 105, 390, 220}, {201, 125, 388, 199}, true, {{200, 325}}},
    {"title bar only", {0, 0, 388, 219}, {0, 20, 388, 199}, true, {{0, 219}}},
    {"on a screen left of the first",
     {-900, 40, 390, 220},
     {-899, 60, 388, 199},
     true,
     {{-900, 260}}},
    {"the shown list not framed yet", {200, 105, 390, 220}, {201, 125, 388, 199}, false, {}},
};

TEST(SettingsWindowPlacement, TheDefaultListPlaceIsBelowThePlayersFrameOnceFramesAreKnown) {
    for (const BelowFrameCase& c : kBelowFrameCases) {
        SCOPED_TRACE(c.name);
        const std::optional<WindowPosition> place =
            ListPlaceBelowFrame(c.player_frame, c.player_inside, c.list_frame_known);
        ASSERT_EQ(c.expected.has_value(), place.has_value());
        if (!place) continue;
        EXPECT_EQ(c.expected->x, place->x);
        EXPECT_EQ(c.expected->y, place->y);
    }
}

}  // namespace
