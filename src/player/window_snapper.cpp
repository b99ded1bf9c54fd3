// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/window_snapper.h"

#include <QMouseEvent>
#include <QWidget>

#include "model/window_placement.h"

WindowSnapper::WindowSnapper(QWidget& player, const Program& program)
    : QObject(&player), player_(player), program_(program) {}

WindowSnapper::~WindowSnapper() = default;

void WindowSnapper::SetListWindow(QWidget* list) {
    if (list_) list_->removeEventFilter(this);
    list_ = list;
    if (list_) list_->installEventFilter(this);
}

// Presses on the window's own surface, and on the labels and frames that
// leave them alone, drag the window.
bool WindowSnapper::Press(QMouseEvent* event) {
    if (!drag_loop_) {
        drag_loop_ = std::make_unique<WindowDragLoop>(
            &player_, [this] { BeginWindowMove(); },
            [this](const SnapRect& proposed) { return SnapPlayerRect(proposed); });
    }
    return drag_loop_->Press(event);
}

bool WindowSnapper::Move(QMouseEvent* event) { return drag_loop_ && drag_loop_->Move(event); }

bool WindowSnapper::Release(QMouseEvent* event) { return drag_loop_ && drag_loop_->Release(event); }

// The list window moves with this one when it touches it edge to edge.
void WindowSnapper::BeginWindowMove() {
    list_follows_frame_ = false;
    move_start_ = player_.pos();
    move_start_known_ = true;
    attached_to_list_ = program_.settings.ATTACH_WINDOW && list_ &&
                        ListTouchesMain(OuterRect(&player_), OuterRect(list_));
}

SnapRect WindowSnapper::SnapPlayerRect(const SnapRect& proposed) const {
    const std::optional<SnapRect> work_area = WorkAreaFor(proposed, &player_);
    if (!work_area) return proposed;
    MainSnapScene scene;
    scene.work_area = *work_area;
    scene.others = OtherWindowRects(&player_);
    scene.attached_to_list = attached_to_list_;
    scene.main = OuterRect(&player_);
    if (list_ && list_->isVisible()) scene.list = OuterRect(list_);
    return SnapMainRect(proposed, scene);
}

// A drag by the title bar is the window manager's: once it settles, the
// window moves once to where the snapping rules put it (the list follows).
void WindowSnapper::WatchWindowManagerMoves() {
    if (window_manager_moves_) return;
    window_manager_moves_ = new WindowManagerMoves(
        &player_, [this] { return program_.CreatingWindows; },
        [this](const SnapRect&, const SnapRect& now) {
            // A list window that came along touches this one: the two snap as one block.
            attached_to_list_ =
                program_.settings.ATTACH_WINDOW && list_ && ListTouchesMain(now, OuterRect(list_));
            const SnapRect snapped = SnapPlayerRect(now);
            if (snapped != now)
                player_.move(player_.pos() +
                             QPoint(snapped.left - now.left, snapped.top - now.top));
        });
}

bool WindowSnapper::BeingDragged() const {
    return (drag_loop_ && drag_loop_->Dragging()) ||
           (window_manager_moves_ && window_manager_moves_->Pending());
}

// Every move of this window arrives here: those of our own move loop
// and those the window manager makes (a drag by the title bar), which the
// program cannot see start; for those, each step decides the attachment
// from where the window was before it.
void WindowSnapper::PlayerMoved() {
    const QPoint now = player_.pos();
    const QPoint before = move_start_;
    const bool known = move_start_known_;
    move_start_ = now;
    move_start_known_ = true;
    if (PlaceListBelowFrame()) return;
    if (!known || program_.CreatingWindows || !list_ || now == before) return;

    if (!drag_loop_ || !drag_loop_->Dragging()) {
        const SnapRect was = FromQRect(QRect(before, player_.frameGeometry().size()));
        attached_to_list_ =
            program_.settings.ATTACH_WINDOW && ListTouchesMain(was, OuterRect(list_));
    }
    if (!attached_to_list_) return;
    list_->move(list_->pos() + (now - before));
}

// A window manager frames the windows after they appeared and moves their
// insides down by the title bar, and may move them again before they settle.
// A list window that still has its default place follows this window's frame
// at every move of either window once both frames are known: it sits right
// below it, where the design puts it, and snapped to it. It stops following
// when it is moved elsewhere or this window is dragged; with ATTACH_WINDOW off
// it is placed once.
bool WindowSnapper::PlaceListBelowFrame() {
    if (!list_follows_frame_ || !list_) return false;
    const auto screen_rect = [](const QRect& r) {
        return ScreenRect{r.x(), r.y(), r.width(), r.height()};
    };
    // A frame's top-left is taken from pos(): until a window's place is
    // resolved against its frame, frameGeometry() subtracts the frame from a
    // place that already includes it. frameGeometry() also brings the
    // window's idea of its frame up to date, which pos() and move() rely on.
    const QSize list_frame_size = list_->frameGeometry().size();
    const QPoint list_at = list_->pos();
    const bool list_shown = list_->isVisible();
    const bool list_frame_known = !list_shown || list_frame_size != list_->geometry().size();
    if (list_placed_at_ && list_shown && list_frame_known && list_at != *list_placed_at_) {
        list_follows_frame_ = false;  // placed elsewhere since
        return false;
    }
    const QSize frame_size = player_.frameGeometry().size();
    const std::optional<WindowPosition> place = ListPlaceBelowFrame(
        screen_rect(QRect(player_.pos(), frame_size)),
        screen_rect(QRect(player_.geometry().topLeft(), player_.size())), list_frame_known);
    if (!place) return false;
    if (!program_.settings.ATTACH_WINDOW) list_follows_frame_ = false;
    list_placed_at_ = QPoint(place->x, place->y);
    if (list_at != *list_placed_at_) list_->move(place->x, place->y);
    return true;
}

bool WindowSnapper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::Move) PlaceListBelowFrame();
    return QObject::eventFilter(watched, event);
}
