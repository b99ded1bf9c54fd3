// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <thread>

#include "arcsnd.h"
#include "find_widget.h"
#include "player_fixture.h"

namespace {

using S = std::vector<std::string>;

// What the engine does during a successful load, on the UI thread.
void ReportReady(int32_t command, int32_t) {
    // Only the load command is answered, so the other run commands in the expected call lists get
    // no events; the events go in this order, naming the ROM first (the tests then see "abc.zip"
    // as LastRomName), then readiness, then the request that sets PumpEnabled.
    if (command != ARCSND_CMD_LOAD) return;
    char name[32] = "abc.zip";
    EngineCallback(nullptr, ARCSND_EVENT_FILE_WANTED, name, sizeof name);
    EngineCallback(nullptr, ARCSND_EVENT_GAME_READY, nullptr, 0);
    EngineCallback(nullptr, ARCSND_EVENT_WANT_PUMP, nullptr, 0);
}

TEST_F(PlayerTest, LoadWithoutListAsksTheEngineForDefaultAndHighestSong) {
    SetPlaying(3);
    // The transport starts disabled so that the button loop below shows a successful load enabling
    // every transport button again.
    player_->SetTransportEnabled(false);
    engine_->answers = {{ARCSND_INFO_DEFAULT_SONG, 2}, {ARCSND_INFO_HIGHEST_SONG, 12}};
    engine_->on_run = ReportReady;
    player_->ChooseAndLoadGame();

    // Without a song list, the call order runs through to the engine's run and pump options;
    // compare the fixed-volume list test, where the same slot as "option 9 100" here carries the
    // list's 50.
    EXPECT_EQ((S{"run 4 0", "option 9 100", "option 3 1", "int 7 1", "option 8 0", "run 5 0",
                 "run 1 1", "int 6 0", "option 8 1"}),
              TakeCalls());
    EXPECT_EQ(1, browser_runs_);
    // With no list, CurrentSong takes the engine's default song (2), not the song played before
    // (3), and ListPosition stays -1.
    EXPECT_EQ(2, state().CurrentSong);
    EXPECT_EQ(2, state().DefaultSong);
    EXPECT_EQ(12, state().HighestSong);
    EXPECT_EQ(-1, state().ListPosition);
    EXPECT_FALSE(state().ListLoaded);
    EXPECT_FALSE(state().ListMode);
    EXPECT_TRUE(state().GameLoaded);
    EXPECT_FALSE(state().Loading);
    EXPECT_TRUE(state().PumpEnabled);
    EXPECT_TRUE(state().Playing);
    EXPECT_EQ("abc.zip", state().LastRomName);
    for (const char* name : {"load_button_", "previous_button_", "play_button_", "pause_button_",
                             "next_button_", "stop_button_", "record_button_"})
        EXPECT_TRUE(player_->findChild<QToolButton*>(name)->isEnabled()) << name;
    EXPECT_EQ(QString("Alpha"), Find<QLabel>(*player_, "game_title_label_")->text());
    EXPECT_EQ(QString("Maker 1990"), Find<QLabel>(*player_, "maker_label_")->text());
    EXPECT_EQ(QString("PSG board"), Find<QLabel>(*player_, "system_label_")->text());
    EXPECT_EQ(QString("PSG x2"), Find<QLabel>(*player_, "hardware_label_")->text());
    EXPECT_EQ(QString("abc"), Find<QLabel>(*player_, "zip_label_")->text());
    EXPECT_EQ(QString(""), list_view_.status_text);
}

// A set asked for on the command line loads as if chosen in the browser; a
// set the catalogue lacks (matched exactly) changes nothing.
TEST_F(PlayerTest, LoadSetLoadsTheNamedSetWithoutTheBrowser) {
    engine_->on_run = ReportReady;
    state().GameIndex = 0;
    // Each of these differs from the catalogue's "abc" only by case, a trailing space, an absent
    // name or emptiness; each is refused without touching GameIndex or the engine.
    for (const char* unknown : {"ABC", "abc ", "nosuch", ""}) {
        EXPECT_FALSE(player_->LoadSet(unknown)) << unknown;
        EXPECT_EQ(0, state().GameIndex);
    }
    EXPECT_EQ(S{}, TakeCalls());

    EXPECT_TRUE(player_->LoadSet("abc"));
    EXPECT_EQ(0, browser_runs_);
    // The catalogue holds "abc" at index 1, so a successful LoadSet moves GameIndex from 0 to 1
    // without running the browser.
    EXPECT_EQ(1, state().GameIndex);
    EXPECT_TRUE(state().GameLoaded);
    EXPECT_EQ(QString("abc"), Find<QLabel>(*player_, "zip_label_")->text());
    EXPECT_TRUE(player_->findChild<QToolButton*>("load_button_")->isEnabled());
}

TEST_F(PlayerTest, LoadWithAFixedVolumeListStartsAtItsDefaultWithoutNormalization) {
    // The list's rows are #1, the "-- side B --" separator and #5; the separator takes a row, so
    // the default song 5 sits at position 2, which is what the view is told to select.
    WriteList("abc",
              "$default=5\r\n$fixed_volume=50\r\n$main\r\n#1 One\r\n-- side B --\r\n#5 Five\r\n");
    settings().USE_FIXEDVOLUME = true;
    settings().ALWAYS_LIST_MODE = true;
    settings().RESET_NORMALIZE = true;
    engine_->answers = {{ARCSND_INFO_HIGHEST_SONG, 7}};
    engine_->on_run = ReportReady;
    player_->ChooseAndLoadGame();

    // RESET_NORMALIZE is set, yet with a fixed volume in use the load leaves normalization off, as
    // the state and the unchecked action confirm below.
    EXPECT_EQ((S{"run 4 0", "option 9 50", "option 3 0", "option 1 5", "option 8 0", "run 5 0",
                 "run 1 1", "int 6 0"}),
              TakeCalls());
    EXPECT_TRUE(state().ListLoaded);
    EXPECT_TRUE(state().ListMode);
    EXPECT_FALSE(state().Normalizing);
    EXPECT_EQ(5, state().CurrentSong);
    EXPECT_EQ(2, state().ListPosition);
    EXPECT_EQ(QString("Fixed Volume: 50 %"), list_view_.gain_text);
    EXPECT_EQ(S{"select 2"}, list_view_.calls);
    EXPECT_TRUE(Find<QAction>(*player_, "list_mode_action_")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*player_, "list_mode_action_")->isChecked());
    EXPECT_FALSE(Find<QAction>(*player_, "normalize_action_")->isChecked());
}

TEST_F(PlayerTest, LoadFailureShowsTheLastRomNameAndLeavesTheTransportDisabled) {
    SetPlaying(3);
    engine_->on_run = [](int32_t command, int32_t) {
        if (command != ARCSND_CMD_LOAD) return;
        char name[32] = "abc.zip";
        // The callback returns 0 for the file request and -1 for the failure; either value
        // reaching the engine differently would fail inside the engine's run.
        EXPECT_EQ(0, EngineCallback(nullptr, ARCSND_EVENT_FILE_WANTED, name, sizeof name));
        EXPECT_EQ(-1, EngineCallback(nullptr, ARCSND_EVENT_LOAD_FAILED, nullptr, 0));
    };
    player_->ChooseAndLoadGame();

    const std::vector<MessageBoxes::Shown> boxes = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(QString("Wicket - Error"), boxes[0].caption);
    // The error text keeps the ROM name reported before the failure, trailing spaces included, so
    // the comparison is exact.
    EXPECT_EQ(QString("ROM load failure : abc.zip   "), boxes[0].text);
    EXPECT_FALSE(state().GameLoaded);
    EXPECT_FALSE(state().Loading);
    for (const char* name : {"previous_button_", "play_button_", "pause_button_", "next_button_",
                             "stop_button_", "record_button_"})
        EXPECT_FALSE(player_->findChild<QToolButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QToolButton>(*player_, "load_button_")->isEnabled());
}

// The keys pressed inside the engine's run arrive while Loading is set: a second Ctrl+O would run
// the browser again and Ctrl+Q would send "shutdown", so one browser run and no shutdown call show
// all three were ignored.
TEST_F(PlayerTest, DuringALoadLoadAndCloseDoNothing) {
    bool checked = false;
    engine_->on_run = [this, &checked](int32_t command, int32_t) {
        if (command != ARCSND_CMD_LOAD) return;
        EXPECT_TRUE(state().Loading);
        EXPECT_FALSE(state().Paused);
        EXPECT_FALSE(Find<QToolButton>(*player_, "load_button_")->isEnabled());
        QTest::keyClick(player_.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(player_.get(), Qt::Key_0, Qt::KeypadModifier);
        QTest::keyClick(player_.get(), Qt::Key_Q, Qt::ControlModifier);
        checked = true;
        EngineCallback(nullptr, ARCSND_EVENT_GAME_READY, nullptr, 0);
    };
    player_->ChooseAndLoadGame();
    EXPECT_TRUE(checked);
    EXPECT_EQ(1, browser_runs_);
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "shutdown"));
    EXPECT_TRUE(state().GameLoaded);
}

TEST_F(PlayerTest, CancellingTheBrowserKeepsTheGameAndChangesNothing) {
    SetPlaying(3);
    // A browser choice of -1 is a cancel: the loaded game, the playing state and the enabled
    // buttons must stay as SetPlaying left them, with no engine call at all.
    choice_ = -1;
    player_->ChooseAndLoadGame();
    EXPECT_EQ(1, state().GameIndex);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(Find<QToolButton>(*player_, "load_button_")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(*player_, "play_button_")->isEnabled());
    EXPECT_TRUE(state().Playing);
}

TEST_F(PlayerTest, LoadingReleasesWavLogging) {
    SetPlaying(3);
    // Logging as the button's handler leaves it: the state first, so that
    // checking the button does not start logging again.
    state().WavLogging = true;
    Find<QToolButton>(*player_, "record_button_")->setChecked(true);
    player_->setWindowTitle("Wicket v0.5.6 - [Wave Logging]");
    player_->ChooseAndLoadGame();
    const std::vector<std::string> calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("option 2 0", calls.front());
    EXPECT_FALSE(state().WavLogging);
    EXPECT_FALSE(Find<QToolButton>(*player_, "record_button_")->isChecked());
    EXPECT_EQ(QString("Wicket v0.5.6"), player_->windowTitle());
}

TEST_F(PlayerTest, ReadinessRaisedOnAnEngineThreadCompletesTheLoad) {
    // The readiness event comes from another thread and that thread is joined inside the load, so
    // the checks below show the load has completed by the time ChooseAndLoadGame returns.
    engine_->on_run = [](int32_t command, int32_t) {
        if (command != ARCSND_CMD_LOAD) return;
        std::thread engine_thread(
            [] { EngineCallback(nullptr, ARCSND_EVENT_GAME_READY, nullptr, 0); });
        engine_thread.join();
    };
    player_->ChooseAndLoadGame();
    EXPECT_TRUE(state().GameLoaded);
    EXPECT_FALSE(state().Loading);
    EXPECT_TRUE(Find<QToolButton>(*player_, "play_button_")->isEnabled());
}

// A song may end and the next one start (asking for its WAV name) while the
// ROM browser is open and GameIndex holds the browser's choice.
TEST_F(PlayerTest, WavNamesWhileTheBrowserIsOpenHoldTheLoadedGamesFields) {
    WriteList("abc", "#1 One\r\n#2 Two\r\n");
    settings().USER_WAV_FILENAME = true;
    // With CurrentSong 2 this format yields "abc Alpha 002": the zip name, the game's description
    // and the song number in three digits.
    settings().WAV_FILENAME_FORMAT = "%ZIP %GDSC %TNUM";
    engine_->on_run = ReportReady;
    engine_->answers = {{ARCSND_INFO_LOADED_GAME, 1}};
    player_->ChooseAndLoadGame();
    ASSERT_TRUE(state().GameLoaded);
    ASSERT_TRUE(state().ListLoaded);

    const auto wav_name = [] {
        char name[512] = "";
        EngineCallback(nullptr, ARCSND_EVENT_WAV_NAME, name, sizeof name);
        return std::string(name);
    };
    std::vector<std::string> names;
    // The second browser run asks for a WAV name before any choice, after choosing game 0 and from
    // another thread; all three must still use the loaded game's fields, and the run ends
    // cancelled so nothing new loads.
    player_->SetRomBrowserRunner([&] {
        state().CurrentSong = 2;
        names.push_back(wav_name());  // nothing chosen yet
        state().GameIndex = 0;
        names.push_back(wav_name());  // another game selected
        std::thread engine_thread([&] { names.push_back(wav_name()); });
        engine_thread.join();
        state().GameIndex = -1;  // cancelled
    });
    player_->ChooseAndLoadGame();
    ASSERT_EQ(3u, names.size());
    for (const std::string& name : names) EXPECT_TRUE(name.ends_with("/abc Alpha 002.wav")) << name;

    // The engine dropped its game: no game fields, whatever the window shows.
    engine_->answers = {{ARCSND_INFO_LOADED_GAME, -1}};
    EXPECT_TRUE(wav_name().ends_with("/  002.wav")) << wav_name();
}

TEST_F(PlayerTest, AnEngineThatReportsNothingDoesNotLeaveTheWindowLoading) {
    // With no on_run set, the engine sends no event during the load, yet the window must not stay
    // in the loading state or enable playing.
    player_->ChooseAndLoadGame();
    EXPECT_FALSE(state().Loading);
    EXPECT_FALSE(state().GameLoaded);
    EXPECT_FALSE(Find<QToolButton>(*player_, "play_button_")->isEnabled());
}

}  // namespace
