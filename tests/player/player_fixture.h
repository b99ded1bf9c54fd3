// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_events.h"
#include "fake_engine.h"
#include "model/engine_api.h"
#include "model/program.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"
#include "player/player_window.h"

// Records what the player asks of the track list window.
struct RecordingListView {
    std::vector<std::string> calls;
    QString gain_text;
    QString status_text = "untouched";

    void Listen(PlayerWindow& player) {
        QObject::connect(&player, &PlayerWindow::gainTextChanged,
                         [this](const QString& text) { gain_text = text; });
        QObject::connect(&player, &PlayerWindow::clipWarningShown,
                         [this] { status_text = "Wave Clipped"; });
        QObject::connect(&player, &PlayerWindow::clipWarningCleared,
                         [this] { status_text.clear(); });
        QObject::connect(&player, &PlayerWindow::listRowShowRequested, [this](int32_t row) {
            calls.push_back("visible " + std::to_string(row));
        });
        QObject::connect(&player, &PlayerWindow::listRowSelectRequested,
                         [this](int32_t row) { calls.push_back("select " + std::to_string(row)); });
        QObject::connect(&player, &PlayerWindow::listFocusRequested,
                         [this] { calls.push_back("focus"); });
        QObject::connect(&player, &PlayerWindow::selectedEntryPlayRequested,
                         [this] { calls.push_back("play selected"); });
    }
};

// A player window on a fake engine, with time under the test's control and
// the ROM browser replaced by a choice the test sets.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_dir_.isValid());
        Ticks::SetSourceForTesting([this] { return now_; });
        player_ = std::make_unique<PlayerWindow>(*program_);
        MessageBoxes::TakeRecorded();  // no engine library beside the tests
        auto engine = std::make_unique<FakeEngine>();
        engine->other_text = "abc";
        engine_ = engine.get();
        program_->engine = std::move(engine);
        state().AppDir = app_dir_.path().toStdString() + "/";
        state().ListFolder = "lists/en/";
        list_view_.Listen(*player_);
        player_->SetRomBrowserRunner([this] {
            ++browser_runs_;
            state().GameIndex = choice_;
        });
        GameRecord game;
        game.Zip = "abc";
        game.Desc = "Alpha";
        game.Maker = "Maker";
        game.Year = "1990";
        game.System = "PSG board";
        game.Hardware = "PSG x2";
        game.Status = RomStatus::OK;
        program_->catalogue.games = {GameRecord{}, game};
        program_->catalogue.games[0].Zip = "zero";
    }

    void TearDown() override {
        player_.reset();
        Ticks::SetSourceForTesting({});
        MessageBoxes::TakeRecorded();
    }

    PlayerState& state() { return program_->state; }
    Settings& settings() { return program_->settings; }
    std::vector<std::string> TakeCalls() { return engine_->TakeCalls(); }

    // A game that the engine has reported ready, playing `song`.
    void SetPlaying(int32_t song, int32_t highest_song = 9) {
        state().GameIndex = 1;
        state().GameLoaded = true;
        state().CurrentSong = song;
        state().HighestSong = highest_song;
        state().Playing = true;
        state().Paused = false;
        state().StatusGlyph = kGlyphPlaying;
        player_->SetTransportEnabled(true);
        TakeCalls();
    }

    void WriteList(const std::string& zip, const std::string& text) {
        QDir(app_dir_.path()).mkpath("lists/en");
        QFile file(app_dir_.filePath(QString::fromStdString("lists/en/" + zip + ".lst")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    QTemporaryDir app_dir_;
    uint32_t now_ = 100000;
    std::unique_ptr<Program> program_ = std::make_unique<Program>();
    std::unique_ptr<PlayerWindow> player_;
    FakeEngine* engine_ = nullptr;
    RecordingListView list_view_;
    int32_t choice_ = 1;
    int browser_runs_ = 0;
};
