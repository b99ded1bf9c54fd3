// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/window_snapping.h"

#include <cstdlib>

#include "platform/ticks.h"

namespace {

bool Near(int32_t a, int32_t b) { return std::abs(a - b) <= SnapDistance; }

bool Within(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }

void MoveLeftTo(SnapRect& r, int32_t left) { r.MoveTo(left, r.top); }
void MoveRightTo(SnapRect& r, int32_t right) { r.MoveTo(right - r.Width(), r.top); }
void MoveTopTo(SnapRect& r, int32_t top) { r.MoveTo(r.left, top); }
void MoveBottomTo(SnapRect& r, int32_t bottom) { r.MoveTo(r.left, bottom - r.Height()); }

}  // namespace

void SnapRect::MoveTo(int32_t new_left, int32_t new_top) {
    right += new_left - left;
    bottom += new_top - top;
    left = new_left;
    top = new_top;
}

SnapRect FromQRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect ToQRect(const SnapRect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

bool SnapX(SnapRect& r, const SnapRect& target, bool is_work_area) {
    const SnapRect& o = target;
    if (r.bottom + SnapDistance < o.top || r.top - SnapDistance > o.bottom) return false;
    const bool stacked = r.bottom <= o.top + SnapDistance || r.top >= o.bottom - SnapDistance;
    const bool may_align = is_work_area || stacked;
    if (Near(r.left, o.left) && may_align) {
        MoveLeftTo(r, o.left);
    } else if (Near(r.right, o.right) && may_align) {
        MoveRightTo(r, o.right);
    } else if (Near(r.left, o.right)) {
        MoveLeftTo(r, o.right);
    } else if (Near(r.right, o.left)) {
        MoveRightTo(r, o.left);
    } else {
        return false;
    }
    return true;
}

bool SnapY(SnapRect& r, const SnapRect& target, bool is_work_area) {
    const SnapRect& o = target;
    if (r.right + SnapDistance < o.left || r.left - SnapDistance > o.right) return false;
    // Top edges align also over a small overlap; bottom edges only when the
    // two do not overlap horizontally at all.
    const bool top_may_align =
        is_work_area || r.right <= o.left + SnapDistance || r.left >= o.right - SnapDistance;
    const bool bottom_may_align = is_work_area || r.right <= o.left || r.left >= o.right;
    if (Near(r.top, o.top) && top_may_align) {
        MoveTopTo(r, o.top);
    } else if (Near(r.bottom, o.bottom) && bottom_may_align) {
        MoveBottomTo(r, o.bottom);
    } else if (Near(r.top, o.bottom)) {
        MoveTopTo(r, o.bottom);
    } else if (Near(r.bottom, o.top)) {
        MoveBottomTo(r, o.top);
    } else {
        return false;
    }
    return true;
}

void SnapEdges(SnapRect& s, const SnapRect& o) {
    if (s.bottom + SnapDistance >= o.top && s.top - SnapDistance <= o.bottom) {
        if (Near(s.left, o.left))
            s.left = o.left;
        else if (Near(s.left, o.right))
            s.left = o.right;
        if (Near(s.right, o.right))
            s.right = o.right;
        else if (Near(s.right, o.left))
            s.right = o.left;
    }
    if (s.right + SnapDistance >= o.left && s.left - SnapDistance <= o.right) {
        if (Near(s.top, o.top))
            s.top = o.top;
        else if (Near(s.top, o.bottom))
            s.top = o.bottom;
        if (Near(s.bottom, o.bottom))
            s.bottom = o.bottom;
        else if (Near(s.bottom, o.top))
            s.bottom = o.top;
    }
}

SnapRect SnapMainRect(SnapRect r, const MainSnapScene& scene) {
    const SnapRect& w = scene.work_area;
    const bool block = scene.attached_to_list && scene.list.has_value();
    const SnapRect& m = scene.main;

    // While attached, the block's outer edge, not the player window's, meets
    // the work area's edge.
    SnapRect area = w;
    if (block) {
        const SnapRect& l = *scene.list;
        if (l.left <= r.left) area.left = w.left + (m.left - l.left);
        if (l.right >= r.right) area.right = w.right - (l.right - m.right);
    }
    if (!(r.bottom + SnapDistance < w.top || r.top - SnapDistance > w.bottom)) {
        if (Near(r.left, area.left))
            MoveLeftTo(r, area.left);
        else if (Near(r.right, area.right))
            MoveRightTo(r, area.right);
    }
    if (!scene.attached_to_list) {
        for (const SnapRect& o : scene.others)
            if (SnapX(r, o, false)) break;
    }

    area = w;
    if (block) {
        const SnapRect& l = *scene.list;
        if (l.top <= r.top) area.top = w.top + (m.top - l.top);
        if (l.bottom >= r.bottom) area.bottom = w.bottom - (l.bottom - m.bottom);
    }
    if (!(r.right + SnapDistance < w.left || r.left - SnapDistance > w.right)) {
        if (Near(r.top, area.top))
            MoveTopTo(r, area.top);
        else if (Near(r.bottom, area.bottom))
            MoveBottomTo(r, area.bottom);
    }
    if (!scene.attached_to_list) {
        for (const SnapRect& o : scene.others)
            if (SnapY(r, o, false)) break;
    }
    return r;
}

SnapRect SnapListRect(SnapRect r, const SnapRect& work_area, const std::vector<SnapRect>& others) {
    SnapX(r, work_area, true);
    for (const SnapRect& o : others)
        if (SnapX(r, o, false)) break;
    SnapY(r, work_area, true);
    for (const SnapRect& o : others)
        if (SnapY(r, o, false)) break;
    return r;
}

SnapRect SnapSizingRect(const SnapRect& proposed, SizingEdge edge,
                        const std::optional<SnapRect>& work_area,
                        const std::vector<SnapRect>& others) {
    SnapRect s = proposed;
    if (work_area) SnapEdges(s, *work_area);
    for (const SnapRect& o : others) SnapEdges(s, o);

    SnapRect result = proposed;
    switch (edge) {
        case SizingEdge::Left:
            result.left = s.left;
            break;
        case SizingEdge::Right:
            result.right = s.right;
            break;
        case SizingEdge::Top:
            result.top = s.top;
            break;
        case SizingEdge::TopLeft:
            result.top = s.top;
            result.left = s.left;
            break;
        case SizingEdge::TopRight:
            result.top = s.top;
            result.right = s.right;
            break;
        case SizingEdge::Bottom:
            result.bottom = s.bottom;
            break;
        case SizingEdge::BottomLeft:
            result.bottom = s.bottom;
            result.left = s.left;
            break;
        case SizingEdge::BottomRight:
            result.bottom = s.bottom;
            result.right = s.right;
            break;
    }
    return result;
}

bool ListTouchesMain(const SnapRect& m, const SnapRect& l) {
    const bool above_or_below =
        (Within(m.left, l.left, l.right) || Within(m.right, l.left, l.right)) &&
        (l.bottom == m.top || l.top == m.bottom);
    const bool beside = (Within(m.top, l.top, l.bottom) || Within(m.bottom, l.top, l.bottom)) &&
                        (l.right == m.left || l.left == m.right);
    return above_or_below || beside;
}

void DragTracker::Enter(int32_t left, int32_t top) {
    DragLeft = SnappedLeft = left;
    DragTop = SnappedTop = top;
}

SnapRect DragTracker::Follow(const SnapRect& proposed) {
    DragLeft += proposed.left - SnappedLeft;
    DragTop += proposed.top - SnappedTop;
    SnapRect r{DragLeft, DragTop, DragLeft + proposed.Width(), DragTop + proposed.Height()};
    return r;
}

void DragTracker::Handed(const SnapRect& snapped) {
    SnappedLeft = snapped.left;
    SnappedTop = snapped.top;
}

bool WindowMoveSettled(uint32_t last_change_tick, uint32_t now_tick, bool button_held) {
    return !button_held || Ticks::Since(last_change_tick, now_tick) >= kMoveSettleMs;
}

std::optional<SizingEdge> ResizedEdges(const SnapRect& before, const SnapRect& after) {
    const bool wider = after.Width() != before.Width();
    const bool taller = after.Height() != before.Height();
    if (!wider && !taller) return std::nullopt;
    // The edge that moved is the dragged one; the opposite edge stays.
    const bool left = wider && after.left != before.left;
    const bool top = taller && after.top != before.top;
    if (!taller) return left ? SizingEdge::Left : SizingEdge::Right;
    if (!wider) return top ? SizingEdge::Top : SizingEdge::Bottom;
    if (top) return left ? SizingEdge::TopLeft : SizingEdge::TopRight;
    return left ? SizingEdge::BottomLeft : SizingEdge::BottomRight;
}

SnapRect SettledListRect(const SnapRect& before, const SnapRect& after,
                         const std::optional<SnapRect>& work_area,
                         const std::vector<SnapRect>& others) {
    if (const std::optional<SizingEdge> edge = ResizedEdges(before, after))
        return SnapSizingRect(after, *edge, work_area, others);
    if (!work_area) return after;
    return SnapListRect(after, *work_area, others);
}
