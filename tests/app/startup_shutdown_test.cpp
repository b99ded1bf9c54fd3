// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <sstream>

#include "app/application.h"
#include "catalogue/rom_browser_window.h"
#include "lists/track_list_window.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"

namespace {

// The recording engine sits beside this test binary as libarcsnd.so.
std::string AppDir() { return QCoreApplication::applicationDirPath().toStdString() + "/"; }

void* EngineHandle() {
    static void* handle = dlopen((AppDir() + "libarcsnd.so").c_str(), RTLD_NOW);
    return handle;
}

std::vector<std::string> EngineLog() {
    auto log = reinterpret_cast<const char* (*)()>(dlsym(EngineHandle(), "recording_engine_log"));
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void ResetEngineLog() {
    reinterpret_cast<void (*)()>(dlsym(EngineHandle(), "recording_engine_reset"))();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class StartupShutdown : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, EngineHandle()) << dlerror();
        ResetEngineLog();
        QFile::remove(SettingsPath());
        windows_ = CreateWindows(*program_);
    }
    static QString SettingsPath() { return QString::fromStdString(AppDir() + "wicket.ini"); }
    void TearDown() override {
        delete windows_.player;
        MessageBoxes::TakeRecorded();
    }

    std::unique_ptr<Program> program_ = std::make_unique<Program>();
    Windows windows_;
};

TEST_F(StartupShutdown, OptionsInitCatalogueAndNormalisationInTheirOrder) {
    const std::vector<std::string> expected = {
        "option 4 14",
        "option 9 100",
        "option 7 44100",
        "option 0 0",
        "option 2 0",
        "option 5 0",
        "option 11 0",
        "init",
        "option 8 1",
        // the catalogue is built from the initialised engine, then normalisation set
        "int 1 0",
        "option 3 1",
    };
    const std::vector<std::string> log = EngineLog();
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(log.begin(), log.begin() + expected.size()));
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(StartupShutdown, EngineShutsDownAfterThePumpEndedAndBeforeSettingsAreWritten) {
    windows_.player->show();
    program_->state.PumpEnabled = true;
    QTest::qWait(100);
    EXPECT_TRUE(Contains(EngineLog(), "run 6 0"));

    ASSERT_TRUE(windows_.player->close());
    EXPECT_FALSE(windows_.player->PumpThreadRunning());
    EXPECT_FALSE(windows_.player->MeterRunning());
    const std::vector<std::string> log = EngineLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("shutdown", log.back());
    for (const std::string& line : log) EXPECT_EQ(std::string::npos, line.find("after-shutdown"));

    QFile written(SettingsPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("# Wicket settings\r\nVERSION:=Wicket v0.5.6\r\n"));
}

// Reads the settings file the way start-up does, into a fresh set of windows.
TEST_F(StartupShutdown, SettingsFileReachesTheEngineAndAnUnreachablePositionIsReplaced) {
    delete windows_.player;
    ResetEngineLog();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "SAMPLE_RATE:=48000\r\nSTEREO_MIX:=30\r\nRESET_NORMALIZE:=ON\r\n"
        "MAIN_X:=-30000\r\nMAIN_Y:=40\r\n");
    file.close();

    program_ = std::make_unique<Program>();
    windows_ = CreateWindows(*program_);
    const std::vector<std::string> log = EngineLog();
    EXPECT_TRUE(Contains(log, "option 7 48000"));
    EXPECT_TRUE(Contains(log, "option 11 30"));
    EXPECT_TRUE(Contains(log, "option 8 0"));
    EXPECT_EQ(QPoint(200, 105), windows_.player->pos());
}

TEST_F(StartupShutdown, SavedNormalizeOffReachesTheEngineAndTheListWindowsGainLabel) {
    delete windows_.player;
    ResetEngineLog();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NORMALIZE:=OFF\r\n");
    file.close();

    program_ = std::make_unique<Program>();
    windows_ = CreateWindows(*program_);
    const std::vector<std::string> log = EngineLog();
    const auto on = std::find(log.begin(), log.end(), "option 3 1");
    ASSERT_NE(log.end(), on);
    EXPECT_NE(log.end(), std::find(on, log.end(), "option 3 0"));
    EXPECT_FALSE(program_->state.Normalizing);
    auto* gain = windows_.track_list->findChild<QLabel*>("gain_label_");
    ASSERT_NE(nullptr, gain);
    EXPECT_EQ(QString("Fixed Volume: --- %"), gain->text());
}

// The player's keys in the list window reach the player, and what the player
// shows for the list reaches it.
TEST_F(StartupShutdown, TheListWindowAndThePlayerTalkThroughTheirConnections) {
    windows_.player->show();
    windows_.track_list->show();
    const bool auto_move = program_->settings.AUTO_MOVE_ON;
    QTest::keyClick(windows_.track_list, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(!auto_move, program_->settings.AUTO_MOVE_ON);
    auto* auto_move_action = windows_.player->findChild<QAction*>("auto_move_action_");
    ASSERT_NE(nullptr, auto_move_action);
    EXPECT_EQ(!auto_move, auto_move_action->isChecked());

    program_->state.NormalizationGain = 0;
    windows_.player->SetNormalize(true);
    auto* gain = windows_.track_list->findChild<QLabel*>("gain_label_");
    ASSERT_NE(nullptr, gain);
    EXPECT_EQ(QString("Normaliation Gain: --- %"), gain->text());
}

TEST_F(StartupShutdown, CloseIsRefusedWhileLoading) {
    windows_.player->show();
    program_->state.Loading = true;
    EXPECT_FALSE(windows_.player->close());
    EXPECT_TRUE(windows_.player->isVisible());
    EXPECT_FALSE(Contains(EngineLog(), "shutdown"));

    program_->state.Loading = false;
    EXPECT_TRUE(windows_.player->close());
    EXPECT_TRUE(Contains(EngineLog(), "shutdown"));
}

// The browser's list is made once the player window is on screen, before
// anyone opens the browser; the filter boxes are filled with it.
TEST_F(StartupShutdown, TheBrowserMakesItsListOnceThePlayerWindowIsOnScreen) {
    auto* makers = windows_.rom_browser->findChild<QComboBox*>("maker_filter_");
    ASSERT_NE(nullptr, makers);
    EXPECT_EQ(0, makers->count());
    windows_.player->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows_.player));
    EXPECT_TRUE(QTest::qWaitFor([makers] { return makers->count() == 1; }));
    EXPECT_FALSE(windows_.rom_browser->isVisible());
}

TEST_F(StartupShutdown, WindowsAreCreatedInOrderWithTheirCaptions) {
    EXPECT_EQ(QString("Wicket v0.5.6"), windows_.player->windowTitle());
    EXPECT_EQ(QString("Track List"), windows_.track_list->windowTitle());
    EXPECT_EQ(QString("ArcSnd 9.9.9"), windows_.rom_browser->windowTitle());
    EXPECT_FALSE(program_->CreatingWindows);
}

}  // namespace
