// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/window_drag_loop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

WindowDragLoop::WindowDragLoop(QWidget* window, std::function<void()> on_enter, SnapFunction snap)
    : window_(window), on_enter_(std::move(on_enter)), snap_(std::move(snap)) {}

bool WindowDragLoop::Press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    dragging_ = true;
    last_global_ = event->globalPosition().toPoint();
    const SnapRect outer = OuterRect(window_);
    tracker_.Enter(outer.left, outer.top);
    if (on_enter_) on_enter_();
    event->accept();
    return true;
}

bool WindowDragLoop::Move(QMouseEvent* event) {
    if (!dragging_) return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        dragging_ = false;
        return false;
    }
    const QPoint global = event->globalPosition().toPoint();
    const QPoint travel = global - last_global_;
    last_global_ = global;
    // Proposed relative to where the window was last put, as a window
    // system's move loop does.
    SnapRect proposed = OuterRect(window_);
    proposed.MoveTo(tracker_.SnappedLeft + travel.x(), tracker_.SnappedTop + travel.y());
    SnapRect r = tracker_.Follow(proposed);
    if (snap_) r = snap_(r);
    tracker_.Handed(r);
    if (QPoint(r.left, r.top) != window_->pos()) window_->move(r.left, r.top);
    event->accept();
    return true;
}

bool WindowDragLoop::Release(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return false;
    dragging_ = false;
    event->accept();
    return true;
}

SnapRect OuterRect(const QWidget* window) { return FromQRect(window->frameGeometry()); }

std::optional<SnapRect> WorkAreaFor(const SnapRect& rect, const QWidget* window) {
    const QPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const QScreen* screen = QGuiApplication::screenAt(middle);
    if (!screen && window) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return FromQRect(screen->availableGeometry());
}

std::vector<SnapRect> OtherWindowRects(const QWidget* except) {
    std::vector<const QWidget*> windows;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == except || !widget->isVisible() || widget->isMinimized()) continue;
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        windows.push_back(widget);
    }
    std::stable_sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        return a->objectName() < b->objectName();
    });
    std::vector<SnapRect> rects;
    rects.reserve(windows.size());
    for (const QWidget* window : windows) rects.push_back(OuterRect(window));
    return rects;
}

WindowDragLoop::SnapFunction ListWindowSnap(QWidget* list_window) {
    return [list_window](const SnapRect& proposed) {
        const std::optional<SnapRect> work_area = WorkAreaFor(proposed, list_window);
        if (!work_area) return proposed;
        return SnapListRect(proposed, *work_area, OtherWindowRects(list_window));
    };
}

SnappingSizeGrip::SnappingSizeGrip(QWidget* parent) : QSizeGrip(parent) {}

SizingEdge SnappingSizeGrip::DraggedEdge() const {
    const QWidget* top_level = window();
    const QPoint middle = mapTo(top_level, rect().center());
    const bool right = middle.x() > top_level->width() / 2;
    const bool bottom = middle.y() > top_level->height() / 2;
    if (bottom) return right ? SizingEdge::BottomRight : SizingEdge::BottomLeft;
    return right ? SizingEdge::TopRight : SizingEdge::TopLeft;
}

void SnappingSizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QSizeGrip::mousePressEvent(event);
        return;
    }
    sizing_ = true;
    start_global_ = event->globalPosition().toPoint();
    start_rect_ = OuterRect(window());
    event->accept();
}

void SnappingSizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!sizing_ || !(event->buttons() & Qt::LeftButton)) return;
    QWidget* top_level = window();
    const QPoint travel = event->globalPosition().toPoint() - start_global_;
    const SizingEdge edge = DraggedEdge();
    const bool left = edge == SizingEdge::TopLeft || edge == SizingEdge::BottomLeft;
    const bool top = edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight;

    SnapRect proposed = start_rect_;
    (left ? proposed.left : proposed.right) += travel.x();
    (top ? proposed.top : proposed.bottom) += travel.y();
    const SnapRect snapped = SnapSizingRect(proposed, edge, WorkAreaFor(proposed, top_level),
                                            OtherWindowRects(top_level));

    // From the outer rectangle back to the window's own, within its limits,
    // keeping the edges that are not dragged where they are.
    const QRect frame = top_level->frameGeometry();
    const QRect inner = top_level->geometry();
    const int frame_left = inner.left() - frame.left();
    const int frame_top = inner.top() - frame.top();
    const int frame_width = frame.width() - inner.width();
    const int frame_height = frame.height() - inner.height();
    const QSize min = top_level->minimumSize();
    const QSize max = top_level->maximumSize();
    const int width =
        std::clamp(snapped.Width() - frame_width, min.width(), std::max(min.width(), max.width()));
    const int height = std::clamp(snapped.Height() - frame_height, min.height(),
                                  std::max(min.height(), max.height()));
    const int x =
        left ? snapped.right - frame_width - width + frame_left : snapped.left + frame_left;
    const int y =
        top ? snapped.bottom - frame_height - height + frame_top : snapped.top + frame_top;
    top_level->setGeometry(x, y, width, height);
    event->accept();
}

void SnappingSizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (sizing_ && event->button() == Qt::LeftButton) {
        sizing_ = false;
        event->accept();
        return;
    }
    QSizeGrip::mouseReleaseEvent(event);
}
