// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include "demo_content.h"
#include "model/level_ring.h"
#include "platform/message_boxes.h"
#include "player/meter_box.h"
#include "player/player_window.h"

namespace {

// Audio blocks arriving as fast as a thread can push them.
class BlockSource {
public:
    explicit BlockSource(LevelRing& ring)
        : thread_([this, &ring] {
              for (uint32_t block = 0; !stop_; ++block) {
                  ring.Push(static_cast<int32_t>(block * 7 % 49),
                            static_cast<int32_t>(block * 13 % 49));
                  if (block % 64 == 0) std::this_thread::yield();
              }
          }) {}
    ~BlockSource() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class MeterStress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_dir_.isValid());
        ASSERT_EQ("", WriteDemoContent(app_dir_.path().toStdString(), {}));
        // A theme whose load fails half way and falls back to the built-in one.
        ASSERT_TRUE(QDir(app_dir_.path()).mkpath("theme/Broken"));
        QFile colors(app_dir_.filePath("theme/Broken/colors.ini"));
        ASSERT_TRUE(colors.open(QIODevice::WriteOnly));
        colors.write("MW_BGCOLOR:=000000\r\n");
        colors.close();

        window_ = std::make_unique<PlayerWindow>(program_);
        MessageBoxes::TakeRecorded();
        program_.state.AppDir = app_dir_.path().toStdString() + "/";
        window_->meter_frame_period = std::chrono::milliseconds(0);  // flat out
    }
    void TearDown() override { MessageBoxes::TakeRecorded(); }

    QTemporaryDir app_dir_;
    Program program_;
    std::unique_ptr<PlayerWindow> window_;
};

TEST_F(MeterStress, ThemesSwitchWhileTheMeterRunsFlatOutAndBlocksArrive) {
    window_->show();
    BlockSource blocks(program_.level_ring);
    const char* names[] = {"Amber", "Neon Grid", "Frost", "", "Broken"};
    constexpr int kRounds = 500;
    for (int round = 0; round < kRounds; ++round) {
        // FORCE_UPDATE is kept in the settings but changes nothing.
        program_.settings.FORCE_UPDATE = round % 100 >= 50;
        window_->Theme(names[round % 5]);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(static_cast<size_t>(kRounds / 5), MessageBoxes::TakeRecorded().size());

    // The meter still shows frames after all that.
    program_.settings.FORCE_UPDATE = false;
    const QString before = window_->MeterBox()->accessibleDescription();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window_->MeterBox()->accessibleDescription() != before; }, 5000));

    ASSERT_TRUE(window_->close());
    EXPECT_FALSE(window_->MeterRunning());
    EXPECT_EQ(nullptr, window_->MeterBox());
}

TEST_F(MeterStress, AWindowDestroyedWithoutClosingStillEndsItsMeter) {
    window_->show();
    BlockSource blocks(program_.level_ring);
    QTest::qWait(50);
    // Frames are pending on the timer, and no event is processed from here on.
    window_.reset();
}

}  // namespace
