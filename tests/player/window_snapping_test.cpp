// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "player/window_snapping.h"

void PrintTo(const SnapRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

const SnapRect kWorkArea{0, 0, 1280, 1000};
// The player window's design size.
SnapRect Player(int32_t left, int32_t top) { return {left, top, left + 388, top + 199}; }

struct EdgeCase {
    const char* name;
    SnapRect r;
    SnapRect target;
    bool is_work_area;
    bool snapped;
    SnapRect expected;
};

void RunEdgeCases(const std::vector<EdgeCase>& cases,
                  bool (*snap)(SnapRect&, const SnapRect&, bool)) {
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnapRect r = c.r;
        EXPECT_EQ(c.snapped, snap(r, c.target, c.is_work_area));
        EXPECT_EQ(c.expected, r);
    }
}

const SnapRect kTarget{100, 100, 400, 300};

TEST(SnapX, AlignsStackedEdgesAndPutsWindowsSideBySide) {
    RunEdgeCases(
        {
            {"left edges 9 apart, stacked below: aligned",
             {109, 300, 209, 350},
             kTarget,
             false,
             true,
             {100, 300, 200, 350}},
            {"left edges 10 apart: no snap",
             {110, 300, 210, 350},
             kTarget,
             false,
             false,
             {110, 300, 210, 350}},
            {"right edges 5 apart, stacked above",
             {295, 40, 395, 100},
             kTarget,
             false,
             true,
             {300, 40, 400, 100}},
            {"left edges near but side by side: no alignment",
             {105, 150, 205, 250},
             kTarget,
             false,
             false,
             {105, 150, 205, 250}},
            {"just right of the target",
             {405, 150, 505, 250},
             kTarget,
             false,
             true,
             {400, 150, 500, 250}},
            {"just left of the target",
             {-3, 150, 97, 250},
             kTarget,
             false,
             true,
             {0, 150, 100, 250}},
            {"top 9 below the target's bottom still counts",
             {104, 309, 204, 359},
             kTarget,
             false,
             true,
             {100, 309, 200, 359}},
            {"top 10 below the target's bottom is too far",
             {104, 310, 204, 360},
             kTarget,
             false,
             false,
             {104, 310, 204, 360}},
            {"work area: edges align without stacking",
             {9, 100, 109, 200},
             kWorkArea,
             true,
             true,
             {0, 100, 100, 200}},
            {"work area: 10 pixels do not snap",
             {10, 100, 110, 200},
             kWorkArea,
             true,
             false,
             {10, 100, 110, 200}},
            {"work area: right edge",
             {1175, 100, 1275, 200},
             kWorkArea,
             true,
             true,
             {1180, 100, 1280, 200}},
        },
        SnapX);
}

TEST(SnapY, AlignsTopsOverSmallOverlapsAndBottomsOnlyWithout) {
    RunEdgeCases(
        {
            {"beside: tops 5 apart align",
             {400, 105, 500, 205},
             kTarget,
             false,
             true,
             {400, 100, 500, 200}},
            {"overlap of 9: tops still align",
             {391, 105, 491, 205},
             kTarget,
             false,
             true,
             {391, 100, 491, 200}},
            {"overlap of 10: tops do not align",
             {390, 105, 490, 205},
             kTarget,
             false,
             false,
             {390, 105, 490, 205}},
            {"beside: bottoms 5 apart align",
             {400, 195, 500, 295},
             kTarget,
             false,
             true,
             {400, 200, 500, 300}},
            {"overlap of 1: bottoms do not align",
             {399, 195, 499, 295},
             kTarget,
             false,
             false,
             {399, 195, 499, 295}},
            {"just below", {150, 305, 250, 355}, kTarget, false, true, {150, 300, 250, 350}},
            {"just above", {150, -5, 250, 95}, kTarget, false, true, {150, 0, 250, 100}},
            {"left 9 past the target's right still counts",
             {409, 105, 509, 205},
             kTarget,
             false,
             true,
             {409, 100, 509, 200}},
            {"left 10 past the target's right is too far",
             {410, 105, 510, 205},
             kTarget,
             false,
             false,
             {410, 105, 510, 205}},
            {"work area: bottom edge",
             {100, 893, 200, 993},
             kWorkArea,
             true,
             true,
             {100, 900, 200, 1000}},
        },
        SnapY);
}

struct MainCase {
    const char* name;
    SnapRect proposed;
    MainSnapScene scene;
    SnapRect expected;
};

TEST(SnapMainRect, WorkAreaWindowsAndTheAttachedBlock) {
    const SnapRect below_list{8, 599, 328, 749};
    const std::vector<MainCase> cases = {
        {"9 from the work area's left edge snaps",
         Player(9, 300),
         {kWorkArea, {}, false, Player(50, 300), {}},
         Player(0, 300)},
        {"10 from it does not",
         Player(10, 300),
         {kWorkArea, {}, false, Player(50, 300), {}},
         Player(10, 300)},
        {"top and right edges at once",
         {889, 7, 1277, 206},
         {kWorkArea, {}, false, Player(50, 300), {}},
         {892, 0, 1280, 199}},
        {"a window edge wins over the work area's",
         Player(5, 400),
         {kWorkArea, {below_list}, false, Player(50, 400), {}},
         {8, 400, 396, 599}},
        {"stacked on another window",
         Player(105, 95),
         {kWorkArea, {{100, 300, 420, 450}}, false, Player(150, 50), {}},
         Player(100, 101)},
        // The list window is 20 pixels wider to the left: the block's edge meets
        // the work area, the player window stops 20 pixels inside.
        {"attached: the block stops at the left edge",
         Player(27, 300),
         {kWorkArea, {{10, 499, 418, 649}}, true, Player(30, 300), SnapRect{10, 499, 418, 649}},
         Player(20, 300)},
        {"attached: 11 from the block's edge stays free",
         Player(31, 300),
         {kWorkArea, {{10, 499, 418, 649}}, true, Player(30, 300), SnapRect{10, 499, 418, 649}},
         Player(31, 300)},
        {"attached: other windows are ignored",
         Player(300, 300),
         {kWorkArea,
          {{301, 499, 689, 649}, {692, 300, 900, 499}},
          true,
          Player(301, 300),
          SnapRect{301, 499, 689, 649}},
         Player(300, 300)},
        {"attached: the block stops at the bottom edge",
         Player(100, 645),
         {kWorkArea, {{100, 799, 488, 949}}, true, Player(100, 600), SnapRect{100, 799, 488, 949}},
         Player(100, 651)},
        {"attached but the list hidden: the player window's own edge",
         Player(5, 300),
         {kWorkArea, {}, true, Player(8, 300), {}},
         Player(0, 300)},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, SnapMainRect(c.proposed, c.scene));
    }
}

TEST(SnapListRect, SnapsToWorkAreaThenToTheFirstWindowThatSnaps) {
    const SnapRect player = Player(100, 300);
    // Under the player window, edges aligned.
    EXPECT_EQ((SnapRect{100, 499, 420, 649}),
              SnapListRect({105, 505, 425, 655}, kWorkArea, {player}));
    // Two targets within reach of the left edge: the first one wins.
    EXPECT_EQ((SnapRect{100, 499, 420, 649}),
              SnapListRect({105, 505, 425, 655}, kWorkArea, {player, Player(108, 300)}));
    // The work area's outer side counts too: a list window whose right edge
    // comes near the work area's left edge lands just outside it.
    EXPECT_EQ((SnapRect{-320, 200, 0, 350}), SnapListRect({-315, 200, 5, 350}, kWorkArea, {}));
}

// A drag by the title bar or the border settles when the button is let go,
// or when no new place has come for 100 ms.
TEST(WindowMoveSettled, AtTheReleaseOrAfterAPause) {
    EXPECT_TRUE(WindowMoveSettled(1000, 1000, false));
    EXPECT_FALSE(WindowMoveSettled(1000, 1099, true));
    EXPECT_TRUE(WindowMoveSettled(1000, 1100, true));
    EXPECT_TRUE(WindowMoveSettled(0xFFFFFFF0u, 0x60u, true));  // across the counter's wrap
}

TEST(SettledListRect, AMoveSnapsTheWindowAResizeOnlyTheDraggedEdges) {
    const SnapRect player = Player(100, 300);  // right edge 488, bottom 499
    const SnapRect list{100, 499, 488, 649};
    struct Case {
        const char* name;
        SnapRect after;
        std::optional<SizingEdge> edge;
        SnapRect settled;
    };
    const Case cases[] = {
        {"moved 5 px from the work area's left edge",
         {5, 700, 393, 850},
         std::nullopt,
         {0, 700, 388, 850}},
        {"moved 10 px from it stays", {10, 700, 398, 850}, std::nullopt, {10, 700, 398, 850}},
        {"moved near the player's bottom",
         {104, 505, 492, 655},
         std::nullopt,
         {100, 499, 488, 649}},
        {"right border 5 px short of the player's",
         {100, 499, 483, 649},
         SizingEdge::Right,
         {100, 499, 488, 649}},
        {"bottom border near the work area's",
         {100, 499, 488, 995},
         SizingEdge::Bottom,
         {100, 499, 488, 1000}},
        {"top-left corner: both dragged edges snap, the others stay",
         {4, 495, 488, 649},
         SizingEdge::TopLeft,
         {0, 499, 488, 649}},
        {"bottom-right corner far from everything",
         {100, 499, 700, 800},
         SizingEdge::BottomRight,
         {100, 499, 700, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edge, ResizedEdges(list, c.after));
        EXPECT_EQ(c.settled, SettledListRect(list, c.after, kWorkArea, {player}));
    }
    // Without a work area only the other windows count.
    EXPECT_EQ((SnapRect{5, 700, 393, 850}),
              SettledListRect(list, {5, 700, 393, 850}, std::nullopt, {player}));
}

TEST(SnapSizingRect, OnlyTheDraggedEdgesSnap) {
    const SnapRect player = Player(100, 300);  // right edge at 488
    struct Case {
        const char* name;
        SnapRect proposed;
        SizingEdge edge;
        std::optional<SnapRect> work_area;
        std::vector<SnapRect> others;
        SnapRect expected;
    };
    const std::vector<Case> cases = {
        {"right edge to the player's right; the near left edge stays",
         {104, 499, 480, 649},
         SizingEdge::Right,
         kWorkArea,
         {player},
         {104, 499, 488, 649}},
        {"right edge 10 away stays",
         {104, 499, 478, 649},
         SizingEdge::Right,
         kWorkArea,
         {player},
         {104, 499, 478, 649}},
        {"bottom-right corner to the work area's bottom",
         {104, 499, 480, 995},
         SizingEdge::BottomRight,
         kWorkArea,
         {player},
         {104, 499, 488, 1000}},
        {"without a work area only windows count",
         {104, 499, 480, 995},
         SizingEdge::BottomRight,
         std::nullopt,
         {player},
         {104, 499, 488, 995}},
        {"left edge",
         {104, 499, 480, 649},
         SizingEdge::Left,
         kWorkArea,
         {player},
         {100, 499, 480, 649}},
        {"top-left corner",
         {104, 505, 480, 649},
         SizingEdge::TopLeft,
         kWorkArea,
         {player},
         {100, 499, 480, 649}},
        {"the last window that snaps wins",
         {104, 600, 480, 700},
         SizingEdge::Right,
         kWorkArea,
         {{0, 590, 485, 710}, {0, 590, 490, 710}},
         {104, 600, 490, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, SnapSizingRect(c.proposed, c.edge, c.work_area, c.others));
    }
}

TEST(ListTouchesMain, OnlyAnExactTouchAttaches) {
    const SnapRect m = Player(100, 300);  // {100, 300, 488, 499}
    struct Case {
        const char* name;
        SnapRect list;
        bool attached;
    };
    const std::vector<Case> cases = {
        {"directly below, lefts aligned", {100, 499, 420, 649}, true},
        {"below, 20 wider to the left", {80, 499, 488, 649}, true},
        {"below with a 1-pixel gap", {100, 500, 420, 650}, false},
        {"below, overlapping by 1", {100, 498, 420, 648}, false},
        {"directly above", {200, 150, 520, 300}, true},
        {"directly right", {488, 350, 808, 500}, true},
        {"directly left", {-220, 200, 100, 350}, true},
        {"below but past the player's edges", {500, 499, 820, 649}, false},
        {"touching corners only count when an edge lies within", {488, 499, 808, 649}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.attached, ListTouchesMain(m, c.list));
    }
}

// A drag of the player window toward the work area's left edge, one pixel
// per mouse move, and back: it snaps at 9 pixels, stays while the mouse is
// within 9, and leaves at once on the way back with no error built up.
TEST(DragTracker, SnappedWindowStaysThenBreaksFreeWithoutDrift) {
    DragTracker tracker;
    SnapRect window = Player(20, 300);
    tracker.Enter(window.left, window.top);
    auto step = [&](int32_t mouse_dx) {
        SnapRect proposed = window;
        proposed.MoveTo(tracker.SnappedLeft + mouse_dx, tracker.SnappedTop);
        const SnapRect r =
            SnapMainRect(tracker.Follow(proposed), {kWorkArea, {}, false, window, std::nullopt});
        tracker.Handed(r);
        window = r;
        return window.left;
    };
    std::vector<int32_t> lefts;
    for (int i = 0; i < 15; ++i) lefts.push_back(step(-1));
    for (int i = 0; i < 15; ++i) lefts.push_back(step(+1));
    const std::vector<int32_t> expected = {19, 18, 17, 16, 15, 14, 13, 12, 11, 10,  // free
                                           0,  0,  0,  0,  0,  // 9 to 5 from the edge: snapped
                                           0,  0,  0,  0,      // back out to 9: still snapped
                                           10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(expected, lefts);
    EXPECT_EQ(20, tracker.DragLeft);
}

}  // namespace
