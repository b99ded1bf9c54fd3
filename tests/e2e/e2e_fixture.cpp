// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include "catalogue/rom_browser_window.h"
#include "engine/engine_event_handler.h"
#include "find_widget.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"

int32_t CountingEventSink::HandleEngineEvent(int32_t type, void* data, int32_t count) {
    if (type >= 0 && type < kTypes) events_[static_cast<size_t>(type)].fetch_add(1);
    if (type == 9) audio_frames_.fetch_add(count);
    return next_.HandleEngineEvent(type, data, count);
}

int64_t CountingEventSink::Events(int32_t type) const {
    return type >= 0 && type < kTypes ? events_[static_cast<size_t>(type)].load() : 0;
}

QString EndToEnd::AppPath(const QString& relative) {
    return QCoreApplication::applicationDirPath() + "/" + relative;
}

void EndToEnd::SetUp() {
    // Also when the binary runs outside CTest: no sound card is needed.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(QFile::exists(AppPath("libarcsnd.so")));
    ASSERT_TRUE(QFile::exists(AppPath("roms/alphsqd.zip")));
    QFile::remove(AppPath("wicket.ini"));
    QFile::remove(AppPath("romstatus.ini"));
    QFile::remove(AppPath("romzips.cache"));
    QDir(AppPath("waves")).removeRecursively();
    MessageBoxes::TakeRecorded();
    StartProgram();
}

void EndToEnd::TearDown() {
    EndProgram();
    for (const MessageBoxes::Shown& box : MessageBoxes::TakeRecorded())
        ADD_FAILURE() << "unexpected message box \"" << box.caption.toStdString()
                      << "\": " << box.text.toStdString();
}

void EndToEnd::StartProgram() {
    program_ = std::make_unique<Program>();
    windows_ = CreateWindows(*program_);
    events_ = std::make_unique<CountingEventSink>(windows_.player->EventHandler());
    SetEngineEventSink(events_.get());
    windows_.player->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows_.player));
    // The ROM statuses are read with the browser's list, once the windows are on screen.
    auto* makers = Find<QComboBox>(*windows_.rom_browser, "maker_filter_");
    ASSERT_TRUE(QTest::qWaitFor([makers] { return makers->count() > 0; }));
}

void EndToEnd::EndProgram() {
    if (windows_.player == nullptr) return;
    EXPECT_TRUE(windows_.player->close());
    delete windows_.player;  // the other windows go with it; the event sink is unset
    windows_ = {};
    events_.reset();
    program_.reset();
}

int32_t EndToEnd::GameNumber(const std::string& zip) const {
    const std::vector<GameRecord>& games = program_->catalogue.games;
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].Zip == zip) return static_cast<int32_t>(i);
    return -1;
}

void EndToEnd::LoadGame(const std::string& zip) {
    const int32_t game = GameNumber(zip);
    ASSERT_NE(-1, game) << zip;
    Player().SetRomBrowserRunner([this, game] { program_->state.GameIndex = game; });
    Click(Find<QToolButton>(Player(), "load_button_"));
}

bool EndToEnd::WaitForGameReady() {
    return WaitFor([this] {
        return Find<QToolButton>(Player(), "play_button_")->isEnabled() && State().GameLoaded;
    });
}

void EndToEnd::Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

bool EndToEnd::WaitFor(const std::function<bool()>& condition, int timeout_ms) {
    return QTest::qWaitFor(condition, timeout_ms);
}

bool EndToEnd::OutputRuns(int64_t blocks) {
    const int64_t target = events_->Events(9) + blocks;
    return WaitFor([this, target] { return events_->Events(9) >= target; });
}

void EndToEnd::ExpectOutputHalted() {
    // Let the engine top up its buffer first; then only a stray block may come.
    QTest::qWait(300);
    const int64_t before = events_->Events(9);
    QTest::qWait(600);
    EXPECT_LT(events_->Events(9) - before, 25);
}
