// SPDX-License-Identifier: GPL-3.0-or-later
// Without a session bus the media controls are simply absent.
#include <gtest/gtest.h>

#include <QDBusConnection>

#include "app/application.h"
#include "app/mpris_service.h"
#include "player_fixture.h"

namespace {

using MprisNoBusTest = PlayerTest;

TEST_F(MprisNoBusTest, ThePlayerRunsWithoutMediaControls) {
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_EQ(nullptr, StartMediaControls(*program_, *player_));

    SetPlaying(3);
    player_->PlayNextSong();
    EXPECT_EQ(4, state().CurrentSong);
    EXPECT_EQ((std::vector<std::string>{"run 0 4"}), TakeCalls());
}

}  // namespace
