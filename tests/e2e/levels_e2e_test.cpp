// SPDX-License-Identifier: GPL-3.0-or-later
// Levels of the rendered audio on their way to the level meter.
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "e2e_fixture.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "player/display_panel.h"
#include "player/meter_box.h"
#include "player/player_window.h"
#include "player/song_readout.h"

namespace {

// With WICKET_E2E_SCREENSHOTS naming a folder, the player and the track list
// window are saved there as e2e_player.png and e2e_list.png, to look at, once
// the clock shows a few seconds.
void SaveScreenshotsIfAsked(QWidget* player, QWidget* track_list,
                            const std::function<bool()>& clock_moved) {
    const QString folder = qEnvironmentVariable("WICKET_E2E_SCREENSHOTS");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(QTest::qWaitFor(clock_moved, 20000));
    QTest::qWait(100);
    EXPECT_TRUE(player->grab().save(QDir(folder).filePath("e2e_player.png")));
    EXPECT_TRUE(track_list->grab().save(QDir(folder).filePath("e2e_list.png")));
}

const QString kMeterAtRest = "Level left 0, right 0";

TEST_F(EndToEnd, LevelsReachTheMeterWhilePlayingAndFallWhenPaused) {
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    ASSERT_NE(nullptr, Player().MeterBox());

    int32_t loudest_left = 0;
    int32_t loudest_right = 0;
    EXPECT_TRUE(WaitFor([this, &loudest_left, &loudest_right] {
        loudest_left = std::max(loudest_left, program_->level_ring.LevelLeft.load());
        loudest_right = std::max(loudest_right, program_->level_ring.LevelRight.load());
        return loudest_left > 0 && loudest_right > 0;
    }));
    EXPECT_LE(loudest_left, 48);
    EXPECT_LE(loudest_right, 48);
    EXPECT_TRUE(
        WaitFor([this] { return Player().MeterBox()->accessibleDescription() != kMeterAtRest; }));
    SaveScreenshotsIfAsked(&Player(), windows_.track_list,
                           [this] { return State().Elapsed >= 2500; });

    Click(Find<QToolButton>(Player(), "pause_button_"));
    EXPECT_TRUE(WaitFor([this] {
        return program_->level_ring.LevelLeft == 0 && program_->level_ring.LevelRight == 0 &&
               Player().MeterBox()->accessibleDescription() == kMeterAtRest;
    }));
}

}  // namespace

namespace {

// A title wider than its line moves while the meter runs, stepped with the
// meter's frames, and goes on moving at the same pace once a pause has
// brought the meter to rest, stepped by the clock again.
TEST_F(EndToEnd, ATitleTooLongForItsLineMovesWithTheMeterRunningAndAtRest) {
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    const SongReadout& readout = Find<DisplayPanel>(Player(), "display_panel_")->Readout();
    Click(Find<QToolButton>(Player(), "next_button_"));
    ASSERT_TRUE(WaitFor([&] { return readout.TickerMoving(); }));
    // A moving title steps every 20 ms: over a second of moving (its rest at
    // the start left out), far more often than a paused clock's five blink
    // wake-ups a second would step it.
    auto steps_in_a_second = [&] {
        int steps = 0;
        int32_t offset = readout.Ticker().ScrollOffset;
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer moving;
        while (waited.elapsed() < 5000 && (!moving.isValid() || moving.elapsed() < 1000)) {
            QTest::qWait(4);
            const int32_t now = readout.Ticker().ScrollOffset;
            if (now != offset && now != 0 && !moving.isValid()) moving.start();
            steps += moving.isValid() && now != offset;
            offset = now;
        }
        return steps;
    };
    ASSERT_TRUE(
        WaitFor([this] { return Player().MeterBox()->accessibleDescription() != kMeterAtRest; }));
    EXPECT_GE(steps_in_a_second(), 20);

    Click(Find<QToolButton>(Player(), "pause_button_"));
    ASSERT_TRUE(
        WaitFor([this] { return Player().MeterBox()->accessibleDescription() == kMeterAtRest; }));
    QTest::qWait(1500);  // the peak marks fall too, and the meter rests
    EXPECT_TRUE(readout.TickerMoving());
    EXPECT_GE(steps_in_a_second(), 20);
}

}  // namespace
