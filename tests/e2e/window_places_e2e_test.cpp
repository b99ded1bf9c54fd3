// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player and track list windows appear, on a window system that
// draws frames around them (the headless platform draws a thin one): placed
// and kept by their frames' top-left corners, the list right below the
// player at the first start.
#include <QTest>

#include "e2e_fixture.h"
#include "lists/track_list_window.h"
#include "player/player_window.h"

namespace {

bool Framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

TEST_F(EndToEnd, TheListStartsBelowThePlayersFrameAndBothComeBackWhereTheyWere) {
    TrackListWindow* list = windows_.track_list;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ASSERT_TRUE(WaitFor([&] { return Framed(&Player()) && Framed(list); }))
        << "the window system draws no frames: nothing to see here";

    // No wicket.ini: the list's frame touches the player's frame from below.
    const QRect player_frame = Player().frameGeometry();
    EXPECT_EQ(QPoint(player_frame.left(), player_frame.bottom() + 1),
              list->frameGeometry().topLeft());

    // Moved elsewhere, as the user would, then ended and started again.
    Player().move(player_frame.topLeft() + QPoint(40, 30));
    list->move(player_frame.topLeft() + QPoint(300, 260));
    list->resize(list->width() + 50, list->height() + 20);
    QCoreApplication::processEvents();
    const QRect player_before = Player().frameGeometry();
    const QRect list_before = list->frameGeometry();
    EndProgram();
    StartProgram();
    list = windows_.track_list;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ASSERT_TRUE(WaitFor([&] { return Framed(&Player()) && Framed(list); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(player_before, Player().frameGeometry());
    EXPECT_EQ(list_before, list->frameGeometry());
}

}  // namespace
