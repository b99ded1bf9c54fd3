// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

// Edge snapping of the player and track list windows, over plain rectangles.
// Every rectangle here is a window's outer (frame) rectangle in desktop
// pixels with right = left + width and bottom = top + height, unlike QRect's
// inclusive right and bottom.

inline constexpr int32_t SnapDistance = 9;

struct SnapRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    // Shifts the whole rectangle; its size stays.
    void MoveTo(int32_t new_left, int32_t new_top);
    bool operator==(const SnapRect&) const = default;
};

SnapRect FromQRect(const QRect& rect);
QRect ToQRect(const SnapRect& rect);

// Horizontal snap of a moving rectangle `r` against `target`: left or right
// edges align (only when stacked, unless `target` is the work area), or `r`
// moves beside `target`. Returns whether `r` moved.
bool SnapX(SnapRect& r, const SnapRect& target, bool is_work_area);

// Vertical snap, the counterpart of SnapX: top or bottom edges align, or `r`
// moves above or below `target`.
bool SnapY(SnapRect& r, const SnapRect& target, bool is_work_area);

// Snaps single edges of a rectangle being resized, so its size changes.
void SnapEdges(SnapRect& s, const SnapRect& target);

// What the player window's snapping needs to know besides the proposed rectangle.
struct MainSnapScene {
    SnapRect work_area;
    std::vector<SnapRect> others;  // the program's other visible windows
    bool attached_to_list = false;
    SnapRect main;                 // the player window where it is now
    std::optional<SnapRect> list;  // the list window, when visible
};

// The player window's proposed rectangle snapped to the work area and, unless
// the list window is attached, to the other windows. While attached, the
// block of both windows meets the work area's edges.
SnapRect SnapMainRect(SnapRect r, const MainSnapScene& scene);

// The list window's proposed rectangle snapped to the work area, then to the
// other windows (the first window that snaps wins, per direction).
SnapRect SnapListRect(SnapRect r, const SnapRect& work_area, const std::vector<SnapRect>& others);

// Which edges of a window a resize drags.
enum class SizingEdge {
    Left,
    Right,
    Top,
    TopLeft,
    TopRight,
    Bottom,
    BottomLeft,
    BottomRight,
};

// A resize of the list window: the proposed rectangle with only its dragged
// edges snapped to the work area (when known) and then to every other window,
// later windows overriding earlier ones.
SnapRect SnapSizingRect(const SnapRect& proposed, SizingEdge edge,
                        const std::optional<SnapRect>& work_area,
                        const std::vector<SnapRect>& others);

// Moves and resizes the window manager makes (a drag by the title bar or the
// border) are snapped once, when they settle: the pointer's buttons are up,
// or no new place has come for kMoveSettleMs.
inline constexpr uint32_t kMoveSettleMs = 100;
bool WindowMoveSettled(uint32_t last_change_tick, uint32_t now_tick, bool button_held);

// The edges a resize from `before` to `after` dragged; none when the size
// stayed (a move).
std::optional<SizingEdge> ResizedEdges(const SnapRect& before, const SnapRect& after);

// Where the list window goes once a window-manager move or resize from
// `before` to `after` has settled: a resize snaps the dragged edges, a move
// the whole window, as the program's own loops do.
SnapRect SettledListRect(const SnapRect& before, const SnapRect& after,
                         const std::optional<SnapRect>& work_area,
                         const std::vector<SnapRect>& others);

// Whether the list window touches the player window edge to edge, exactly
// above, below, left or right of it; overlaps and gaps do not count.
bool ListTouchesMain(const SnapRect& main, const SnapRect& list);

// The bookkeeping of one drag. The window system proposes positions relative
// to where the window last was; DragLeft/DragTop follow the mouse as if
// nothing had snapped, so a snapped window breaks free as soon as the mouse
// is more than SnapDistance away, without accumulating error.
struct DragTracker {
    int32_t DragLeft = 0;
    int32_t DragTop = 0;
    int32_t SnappedLeft = 0;
    int32_t SnappedTop = 0;

    // The start of a move: the window is at (left, top).
    void Enter(int32_t left, int32_t top);
    // The unsnapped rectangle for a proposal: P's size at (DragLeft, DragTop).
    SnapRect Follow(const SnapRect& proposed);
    // The rectangle handed back to the system.
    void Handed(const SnapRect& snapped);
};
