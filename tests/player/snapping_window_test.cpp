// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging the player and track list windows on a real X server: snapping to
// the work area and to each other, and the attached pair moving as one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "app/application.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"
#include "player/window_drag_loop.h"

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A mouse event as the window system delivers it, at a desktop position.
void Send(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
    Settle();
}

// Presses on `surface` at `start`, moves the mouse through `path`, releases.
void Drag(QWidget* surface, QPoint start, const std::vector<QPoint>& path) {
    Send(surface, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QPoint at = start;
    for (QPoint to : path) {
        Send(surface, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        at = to;
    }
    Send(surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QRect Outer(const QWidget* window) { return window->frameGeometry(); }
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// A window that runs the track list window's move loop on its surface and
// has the snapping size grip in its bottom-right corner.
class ListStandIn : public QWidget {
public:
    ListStandIn() : loop_(this, {}, ListWindowSnap(this)) {
        setObjectName("ListStandIn");
        resize(400, 150);
        grip_ = new SnappingSizeGrip(this);
        grip_->resize(grip_->sizeHint());
        grip_->move(width() - grip_->width(), height() - grip_->height());
    }
    SnappingSizeGrip* grip_ = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override { loop_.Press(e); }
    void mouseMoveEvent(QMouseEvent* e) override { loop_.Move(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { loop_.Release(e); }

private:
    WindowDragLoop loop_;
};

class WindowSnapping : public ::testing::Test {
protected:
    void SetUp() override {
        windows_ = CreateWindows(*program_);
        MessageBoxes::TakeRecorded();  // no engine library in this folder
        program_->settings.ATTACH_WINDOW = true;
        player()->show();
        list()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list()));
        area_ = player()->screen()->availableGeometry();
        PlacePlayer(area_.x() + 100, area_.y() + 100);
        PlaceList(QRect(area_.x() + 600, area_.y() + 600, 400, 150));
    }
    void TearDown() override { delete windows_.player; }

    PlayerWindow* player() { return windows_.player; }
    TrackListWindow* list() { return windows_.track_list; }
    // The background picture: free surface of the player window.
    QWidget* surface() { return Find<QLabel>(*player(), "background_image_"); }
    QPoint Grab() { return Outer(player()).topLeft() + QPoint(60, 40); }
    void PlacePlayer(int x, int y) {
        player()->move(x, y);
        Settle();
    }
    void PlaceList(QRect outer) {
        list()->setGeometry(outer);
        Settle();
    }

    std::unique_ptr<Program> program_ = std::make_unique<Program>();
    Windows windows_;
    QRect area_;
};

TEST_F(WindowSnapping, ThePlayerSnapsToTheWorkAreaAt9PixelsAndLeavesAt10) {
    const QPoint start = Grab();
    const int to_edge = Outer(player()).x() - area_.x();  // 100
    Send(surface(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Send(surface(), QEvent::MouseMove, start - QPoint(to_edge - 9, 0), Qt::NoButton,
         Qt::LeftButton);
    EXPECT_EQ(area_.x(), Outer(player()).x());
    Send(surface(), QEvent::MouseMove, start - QPoint(to_edge - 10, 0), Qt::NoButton,
         Qt::LeftButton);
    EXPECT_EQ(area_.x() + 10, Outer(player()).x());
    Send(surface(), QEvent::MouseMove, start - QPoint(to_edge - 10, -30), Qt::NoButton,
         Qt::LeftButton);
    EXPECT_EQ(QPoint(area_.x() + 10, area_.y() + 130), Outer(player()).topLeft());
    Send(surface(), QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QPoint(area_.x() + 600, area_.y() + 600), Outer(list()).topLeft());
}

TEST_F(WindowSnapping, DraggedNextToTheListThePlayerSnapsThenTakesItAlong) {
    const QRect list_at = Outer(list());
    // Bring the player's bottom to 6 pixels above the list, its left 4 to the right.
    const QPoint start = Grab();
    const QPoint offset(list_at.x() + 4 - Outer(player()).x(),
                        list_at.y() - 6 - Bottom(Outer(player())));
    Drag(surface(), start, {start + offset / 2, start + offset});
    EXPECT_EQ(list_at.x(), Outer(player()).x());
    EXPECT_EQ(list_at.y(), Bottom(Outer(player())));
    EXPECT_EQ(list_at, Outer(list()));  // not attached during that drag

    // The next drag finds them attached: the list window moves by the same amounts.
    Drag(surface(), Grab(), {Grab() + QPoint(-15, -20), Grab() + QPoint(-30, -40)});
    EXPECT_EQ(list_at.topLeft() + QPoint(-30, -40), Outer(list()).topLeft());
    EXPECT_EQ(Outer(list()).y(), Bottom(Outer(player())));
    EXPECT_EQ(Outer(list()).x(), Outer(player()).x());

    // With ATTACH_WINDOW off the list window stays.
    program_->settings.ATTACH_WINDOW = false;
    const QRect before = Outer(list());
    Drag(surface(), Grab(), {Grab() + QPoint(-100, -20)});
    EXPECT_EQ(before, Outer(list()));
}

TEST_F(WindowSnapping, TheAttachedPairStopsWithTheListsEdgeOnTheWorkAreasEdge) {
    // The list window directly below, 20 pixels wider to the left.
    const QRect player_at = Outer(player());
    PlaceList(QRect(player_at.x() - 20, Bottom(player_at), player_at.width() + 20, 150));
    // Toward the left edge in steps; the player window stops 20 pixels inside.
    const QPoint start = Grab();
    std::vector<QPoint> path;
    for (int dx = -10; dx >= -80; dx -= 10) path.push_back(start + QPoint(dx, 0));
    Drag(surface(), start, path);
    EXPECT_EQ(area_.x() + 20, Outer(player()).x());
    EXPECT_EQ(area_.x(), Outer(list()).x());
    EXPECT_EQ(Outer(list()).y(), Bottom(Outer(player())));
}

TEST_F(WindowSnapping, MovesByTheWindowManagerTakeTheAttachedListAlongButNotAcrossAGap) {
    const QRect player_at = Outer(player());
    PlaceList(QRect(player_at.x(), Bottom(player_at), 400, 150));
    PlacePlayer(player_at.x() + 25, player_at.y() + 15);
    EXPECT_EQ(QPoint(player_at.x() + 25, Bottom(player_at) + 15), Outer(list()).topLeft());

    // One pixel apart: not attached.
    const QRect list_at = Outer(list()).translated(0, 1);
    PlaceList(list_at);
    PlacePlayer(player_at.x() + 60, player_at.y() + 40);
    EXPECT_EQ(list_at, Outer(list()));
}

TEST_F(WindowSnapping, TheListWindowSnapsToThePlayerAndNeverMovesIt) {
    list()->hide();
    ListStandIn stand_in;
    stand_in.move(area_.x() + 700, area_.y() + 500);
    stand_in.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stand_in));
    const QRect player_at = Outer(player());

    // Dragged to 5 pixels below the player window and 3 to the right of its left edge.
    const QPoint start = Outer(&stand_in).topLeft() + QPoint(100, 50);
    const QPoint offset(player_at.x() + 3 - Outer(&stand_in).x(),
                        Bottom(player_at) + 5 - Outer(&stand_in).y());
    Send(&stand_in, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Send(&stand_in, QEvent::MouseMove, start + offset, Qt::NoButton, Qt::LeftButton);
    Send(&stand_in, QEvent::MouseButtonRelease, start + offset, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QPoint(player_at.x(), Bottom(player_at)), Outer(&stand_in).topLeft());
    EXPECT_EQ(player_at, Outer(player()));

    // Its size grip: the right edge to 6 pixels short of the player's right
    // edge snaps onto it; the bottom edge follows the mouse; left and top stay.
    const QRect before = Outer(&stand_in);
    SnappingSizeGrip* grip = stand_in.grip_;
    const QPoint grip_at = grip->mapToGlobal(grip->rect().center());
    const QPoint to = grip_at + QPoint(Right(player_at) - 6 - Right(before), 40);
    Send(grip, QEvent::MouseButtonPress, grip_at, Qt::LeftButton, Qt::LeftButton);
    Send(grip, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(grip, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Right(player_at), Right(Outer(&stand_in)));
    EXPECT_EQ(Bottom(before) + 40, Bottom(Outer(&stand_in)));
    EXPECT_EQ(before.topLeft(), Outer(&stand_in).topLeft());
    EXPECT_EQ(player_at, Outer(player()));
}

}  // namespace
