// Dragging the player window by its free surface, snapping it, and taking an
// attached track list window along.
#include <QMouseEvent>
#include <QMoveEvent>

#include "lists/track_list_window.h"
#include "player/player_window.h"
#include "settings/window_placement.h"

// FormMouseDown: presses on the window's own surface, and on the labels and
// frames that leave them alone, drag the window.
void TForm1::mousePressEvent(QMouseEvent* event) {
    if (!drag_loop_) {
        drag_loop_ = std::make_unique<WindowDragLoop>(
            this, [this] { WMEnterSizeMove(); },
            [this](const SnapRect& proposed) { return SnapPlayerRect(proposed); });
    }
    if (!drag_loop_->Press(event)) QWidget::mousePressEvent(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_loop_ || !drag_loop_->Move(event)) QWidget::mouseMoveEvent(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_loop_ || !drag_loop_->Release(event)) QWidget::mouseReleaseEvent(event);
}

// The list window moves with this one when it touches it edge to edge.
void TForm1::WMEnterSizeMove() {
    MoveStartLeft = pos().x();
    MoveStartTop = pos().y();
    move_start_known_ = true;
    AttachedToList = settings_.ATTACH_WINDOW && track_list_window_ &&
                     ListTouchesMain(OuterRect(this), OuterRect(track_list_window_));
}

SnapRect TForm1::SnapPlayerRect(const SnapRect& proposed) const {
    const std::optional<SnapRect> work_area = WorkAreaFor(proposed, this);
    if (!work_area) return proposed;
    MainSnapScene scene;
    scene.work_area = *work_area;
    scene.others = OtherWindowRects(this);
    scene.attached_to_list = AttachedToList;
    scene.main = OuterRect(this);
    if (track_list_window_ && track_list_window_->isVisible())
        scene.list = OuterRect(track_list_window_);
    return SnapMainRect(proposed, scene);
}

// WMMove. Every move of this window arrives here: those of our own move loop
// and those the window manager makes (a drag by the title bar), which the
// program cannot see start; for those, each step decides the attachment
// from where the window was before it.
void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QPoint now = pos();
    const QPoint before(MoveStartLeft, MoveStartTop);
    const bool known = move_start_known_;
    MoveStartLeft = now.x();
    MoveStartTop = now.y();
    move_start_known_ = true;
    if (PlaceListBelowFrame()) return;
    if (!known || program_.CreatingWindows || !track_list_window_ || now == before) return;

    if (!drag_loop_ || !drag_loop_->Dragging()) {
        const SnapRect was = FromQRect(QRect(before, frameGeometry().size()));
        AttachedToList =
            settings_.ATTACH_WINDOW && ListTouchesMain(was, OuterRect(track_list_window_));
    }
    if (!AttachedToList) return;
    const QPoint list = track_list_window_->pos();
    track_list_window_->move(list.x() + (now.x() - before.x()), list.y() + (now.y() - before.y()));
}

// A window manager frames this window after it appeared, and moves its inside
// down by the title bar: the first move that shows a frame puts a list window
// that still has its default place right below that frame, where the design
// puts it, and snapped to it.
bool TForm1::PlaceListBelowFrame() {
    if (!list_follows_frame_ || !track_list_window_) return false;
    const auto screen_rect = [](const QRect& r) {
        return ScreenRect{r.x(), r.y(), r.width(), r.height()};
    };
    const std::optional<WindowPosition> place =
        ListPlaceBelowFrame(screen_rect(frameGeometry()), screen_rect(geometry()));
    if (!place) return false;
    list_follows_frame_ = false;
    track_list_window_->move(place->x, place->y);
    return true;
}
