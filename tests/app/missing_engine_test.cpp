// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"

// This binary's folder has no libarcsnd.so.
TEST(MissingEngine, OneMessageNamesTheLibraryAndTheProgramRunsOnWithNoGames) {
    Program program;
    Windows windows = CreateWindows(program);
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QString("Wicket - Error"), shown[0].caption);
    EXPECT_TRUE(shown[0].text.contains("libarcsnd.so")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("missing")) << shown[0].text.toStdString();
    EXPECT_EQ(0, program.catalogue.GameCount());
    windows.player->show();
    EXPECT_TRUE(windows.player->close());
    delete windows.player;
}
