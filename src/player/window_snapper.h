// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "model/program.h"
#include "player/window_drag_loop.h"
#include "player/window_manager_moves.h"

class QMouseEvent;

// The player window's place: dragging it by its free surface, snapping it to
// the work area and the other windows, taking an attached track list window
// along, and keeping a list window that has its default place right below the
// player's frame. The player forwards its mouse events and its moves.
class WindowSnapper : public QObject {
    Q_OBJECT

public:
    WindowSnapper(QWidget& player, const Program& program);
    ~WindowSnapper() override;

    // The track list window: moved along, and watched for its own moves.
    void SetListWindow(QWidget* list);
    // The list's place is its default one and follows the player's frame
    // until the user moves either window (decided at creation).
    void SetListFollowsFrame(bool follows) { list_follows_frame_ = follows; }

    // The player's mouse events; true when the drag took the event.
    bool Press(QMouseEvent* event);
    bool Move(QMouseEvent* event);
    bool Release(QMouseEvent* event);
    // Every move of the player window, ours and the window manager's.
    void PlayerMoved();
    // Starts watching drags by the player's title bar, once it is shown.
    void WatchWindowManagerMoves();
    // A drag of the player (by its surface or by its title bar) is under way;
    // the list window's moves meanwhile are the player's doing.
    bool BeingDragged() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeginWindowMove();
    SnapRect SnapPlayerRect(const SnapRect& proposed) const;
    bool PlaceListBelowFrame();

    QWidget& player_;
    const Program& program_;
    QPointer<QWidget> list_;
    std::unique_ptr<WindowDragLoop> drag_loop_;
    WindowManagerMoves* window_manager_moves_ = nullptr;  // drags by the title bar
    bool attached_to_list_ = false;  // decided when a drag of the player starts
    // The player's place before the current move step; known after the first move.
    QPoint move_start_;
    bool move_start_known_ = false;
    bool list_follows_frame_ = false;
    std::optional<QPoint> list_placed_at_;  // where the list was last put
};
