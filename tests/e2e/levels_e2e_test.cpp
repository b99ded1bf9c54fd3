// SPDX-License-Identifier: GPL-3.0-or-later
// Levels of the rendered audio on their way to the level meter.
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "e2e_fixture.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "player/meter_box.h"
#include "player/player_window.h"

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
