// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <vector>

#include "fake_engine.h"
#include "find_widget.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"

namespace {

// A player window with a game ready (record_button_ enabled) on a recording engine.
// This binary's folder has no engine library, so creating the window reports
// that once; the report is dropped.
class WavLogging : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<PlayerWindow>(program_);
        MessageBoxes::TakeRecorded();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        program_.engine = std::move(engine);
        Find<QToolButton>(*player_, "record_button_")->setEnabled(true);
    }
    void TearDown() override { MessageBoxes::TakeRecorded(); }

    Program program_;
    std::unique_ptr<PlayerWindow> player_;
    FakeEngine* engine_ = nullptr;

    // The commands and options sent to the engine; its queries left out.
    std::vector<std::string> CommandsAndOptions() const {
        std::vector<std::string> sent = engine_->Calls();
        std::erase_if(sent, [](const std::string& call) { return call.starts_with("int "); });
        return sent;
    }
};

TEST_F(WavLogging, SwitchingOnCreatesTheFolderInTheProgramFolderAndOffRestartsTheSong) {
    const QString folder = QString::fromStdString(program_.state.AppDir) + "wav_logging_test/waves";
    QDir(folder + "/..").removeRecursively();
    program_.settings.WAV_PATH = "wav_logging_test/waves";

    Find<QToolButton>(*player_, "record_button_")->click();
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(Find<QToolButton>(*player_, "record_button_")->isChecked());
    EXPECT_TRUE(program_.state.WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6 - [Wave Logging]"), player_->windowTitle());
    // Playback has stopped before logging begins.
    const std::vector<std::string> sent_on = CommandsAndOptions();
    ASSERT_FALSE(sent_on.empty());
    EXPECT_EQ("option 2 1", sent_on.back());
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());

    // Released while a song plays: logging ends, and the song starts again so
    // that the file being written is closed.
    engine_->TakeCalls();
    program_.state.Playing = true;
    program_.state.CurrentSong = 4;
    Find<QToolButton>(*player_, "record_button_")->click();
    EXPECT_FALSE(program_.state.WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6"), player_->windowTitle());
    const std::vector<std::string> sent_off = CommandsAndOptions();
    ASSERT_GE(sent_off.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"option 2 0", "run 0 4"}),
              std::vector<std::string>(sent_off.begin(), sent_off.begin() + 2));

    QDir(folder + "/..").removeRecursively();
}

TEST_F(WavLogging, AFolderThatCannotBeCreatedIsReportedAndReleasesTheButton) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A file stands where a parent folder would have to be.
    QFile blocker(temporary.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    program_.settings.WAV_PATH = temporary.filePath("blocker/waves").toStdString();

    Find<QToolButton>(*player_, "record_button_")->click();
    EXPECT_FALSE(Find<QToolButton>(*player_, "record_button_")->isChecked());
    EXPECT_FALSE(program_.state.WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6"), player_->windowTitle());
    EXPECT_TRUE(CommandsAndOptions().empty());
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QString("Wicket - Error"), shown[0].caption);
    EXPECT_TRUE(shown[0].text.contains(temporary.filePath("blocker/waves")))
        << shown[0].text.toStdString();
}

TEST_F(WavLogging, ALoadReleasesLoggingWithoutRunningTheHandler) {
    QTemporaryDir temporary;
    program_.settings.WAV_PATH = temporary.path().toStdString();
    Find<QToolButton>(*player_, "record_button_")->click();
    engine_->TakeCalls();
    program_.state.Playing = true;

    player_->ReleaseWavLogging();
    EXPECT_FALSE(Find<QToolButton>(*player_, "record_button_")->isChecked());
    EXPECT_FALSE(program_.state.WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6"), player_->windowTitle());
    EXPECT_EQ(std::vector<std::string>{"option 2 0"}, CommandsAndOptions());
}

}  // namespace
