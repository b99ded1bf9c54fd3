// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSizeGrip>
#include <functional>
#include <optional>
#include <vector>

#include "player/window_snapping.h"

class QMouseEvent;
class QWidget;

// The move loop for dragging a window by its free surface. The window system
// cannot be asked to snap its own moves, so the window runs the loop: every
// mouse move proposes the window's outer rectangle shifted by the mouse's
// travel, the snap function corrects it, and the window moves there.
//
// The window forwards the mouse events that reach it (those its controls
// left alone); each handler returns whether it took the event.
class WindowDragLoop {
public:
    using SnapFunction = std::function<SnapRect(const SnapRect& proposed)>;

    // `on_enter` runs when a drag starts, after the bookkeeping is reset.
    WindowDragLoop(QWidget* window, std::function<void()> on_enter, SnapFunction snap);

    bool Press(QMouseEvent* event);  // the left button starts a drag
    bool Move(QMouseEvent* event);
    bool Release(QMouseEvent* event);

    bool Dragging() const { return dragging_; }
    const DragTracker& Tracker() const { return tracker_; }

private:
    QWidget* window_;
    std::function<void()> on_enter_;
    SnapFunction snap_;
    DragTracker tracker_;
    QPoint last_global_;
    bool dragging_ = false;
};

// A window's outer rectangle, frame included.
SnapRect OuterRect(const QWidget* window);

// The work area (the desktop less panels) of the screen under `rect`'s
// middle, else of the window's screen; empty when there is no screen.
std::optional<SnapRect> WorkAreaFor(const SnapRect& rect, const QWidget* window);

// The outer rectangles of the program's other visible windows, in the order
// of their object names (PlayerWindow .. RomInfoWindow first).
std::vector<SnapRect> OtherWindowRects(const QWidget* except);

// The track list window's snapping, for its own move loop: the work area's
// edges, then the other windows'. It never moves another window.
WindowDragLoop::SnapFunction ListWindowSnap(QWidget* list_window);

// A size grip whose drag snaps the edges it moves to the work area and to the
// program's other windows (for the track list window). The window's minimum
// and maximum sizes still hold; the edges that are not dragged stay put.
class SnappingSizeGrip : public QSizeGrip {
    Q_OBJECT

public:
    explicit SnappingSizeGrip(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SizingEdge DraggedEdge() const;

    bool sizing_ = false;
    QPoint start_global_;
    SnapRect start_rect_;
};
