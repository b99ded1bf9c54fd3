// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "arcsnd.h"

#include "player_fixture.h"

namespace {

enum class From {
    Playing,
    Paused,
    Stopped
};
enum class Action {
    Play,
    Pause,
    Stop,
    Next,
    Previous
};

struct TransportCase {
    const char* name;
    From from;
    int32_t song;
    Action action;
    bool playing;
    bool paused;
    int32_t song_after;
    int32_t glyph;
    std::vector<std::string> calls;
};

class TransportTable : public PlayerTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(TransportTable, MovesBetweenStatesWithTheEngineCommandsOfEach) {
    const TransportCase& c = GetParam();
    SetPlaying(c.song);
    if (c.from == From::Paused) {
        player_->Pause();
    } else if (c.from == From::Stopped) {
        player_->StopSong();
    }
    TakeCalls();
    switch (c.action) {
        case Action::Play:
            player_->Play();
            break;
        case Action::Pause:
            player_->Pause();
            break;
        case Action::Stop:
            player_->Stop();
            break;
        case Action::Next:
            player_->PlayNextSong();
            break;
        case Action::Previous:
            player_->PlayPreviousSong();
            break;
    }
    EXPECT_EQ(c.playing, state().Playing);
    EXPECT_EQ(c.paused, state().Paused.load());
    EXPECT_EQ(c.song_after, state().CurrentSong);
    EXPECT_EQ(c.glyph, state().StatusGlyph);
    EXPECT_EQ(c.calls, TakeCalls());
}

using S = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Player, TransportTable,
    ::testing::Values(TransportCase{"PlayingPause", From::Playing, 3, Action::Pause, true, true, 3,
                                    kGlyphPaused, S{"run 4 0"}},
                      TransportCase{"PausedPauseResumes", From::Paused, 3, Action::Pause, true,
                                    false, 3, kGlyphPlaying, S{"run 5 0"}},
                      TransportCase{"PausedPlayResumes", From::Paused, 3, Action::Play, true, false,
                                    3, kGlyphPlaying, S{"run 5 0"}},
                      TransportCase{"PlayingPlayRestarts", From::Playing, 3, Action::Play, true,
                                    false, 3, kGlyphPlaying, S{"run 0 3", "run 5 0"}},
                      TransportCase{"PlayingStop", From::Playing, 3, Action::Stop, false, true, 3,
                                    kGlyphStopped, S{"run 4 0"}},
                      TransportCase{"PausedStop", From::Paused, 3, Action::Stop, false, true, 3,
                                    kGlyphStopped, S{"run 4 0"}},
                      TransportCase{"StoppedPlay", From::Stopped, 3, Action::Play, true, false, 3,
                                    kGlyphPlaying, S{"run 0 3", "run 5 0"}},
                      TransportCase{"StoppedNextResumesOutput", From::Stopped, 3, Action::Next,
                                    true, false, 4, kGlyphPlaying, S{"run 0 4", "run 5 0"}},
                      TransportCase{"PausedPreviousResumesOutput", From::Paused, 3,
                                    Action::Previous, true, false, 2, kGlyphPlaying,
                                    S{"run 0 2", "run 5 0"}},
                      TransportCase{"PlayingNext", From::Playing, 3, Action::Next, true, false, 4,
                                    kGlyphPlaying, S{"run 0 4"}},
                      TransportCase{"NextAtHighestDoesNothing", From::Playing, 9, Action::Next,
                                    true, false, 9, kGlyphPlaying, S{}},
                      TransportCase{"PreviousAtZeroDoesNothing", From::Playing, 0, Action::Previous,
                                    true, false, 0, kGlyphPlaying, S{}},
                      TransportCase{"StoppedPauseDoesNothing", From::Stopped, 3, Action::Pause,
                                    false, true, 3, kGlyphStopped, S{}}),
    [](const ::testing::TestParamInfo<TransportCase>& info) { return info.param.name; });

TEST_F(PlayerTest, PlayWhilePausedContinuesTheClockAndPlayWhilePlayingRestartsIt) {
    SetPlaying(3);
    now_ = 200000;
    player_->StartSong(3);  // the clock starts at 200000
    now_ = 242000;
    player_->Pause();  // at 00:42
    now_ = 302000;
    player_->Play();  // a minute later
    EXPECT_EQ(42000u, now_ - state().StartTick);

    now_ = 310000;
    player_->Play();
    EXPECT_EQ(now_, state().StartTick);
    EXPECT_EQ(0, state().Elapsed);
}

TEST_F(PlayerTest, ListModeStepsOverCommentLinesAndStopsAtTheEnd) {
    program_->track_list = {{1, "1", "One", 0}, {-1, "", "-- side B --", 0}, {5, "5", "Five", 0}};
    state().ListLoaded = true;
    state().ListMode = true;
    SetPlaying(1);
    state().ListPosition = 0;

    player_->PlayNextSong();
    EXPECT_EQ(5, state().CurrentSong);
    EXPECT_EQ(2, state().ListPosition);
    player_->PlayNextSong();  // no later song entry
    player_->PlayPreviousSong();
    EXPECT_EQ(1, state().CurrentSong);
    EXPECT_EQ(0, state().ListPosition);
    EXPECT_EQ((S{"run 0 5", "run 0 1"}), TakeCalls());
    EXPECT_EQ((S{"visible 2", "visible 0"}), list_view_.calls);

    state().ListPosition = 2;
    state().CurrentSong = 5;
    player_->NextInList();
    EXPECT_FALSE(state().Playing);
    EXPECT_TRUE(state().Paused);
    EXPECT_EQ(S{"run 4 0"}, TakeCalls());
}

TEST_F(PlayerTest, PlainModeNextFindsTheSongsEntryInALoadedList) {
    program_->track_list = {{4, "4", "Four", 0}, {-1, "", "note", 0}, {3, "3", "Three", 0}};
    state().ListLoaded = true;
    SetPlaying(2);
    state().ListPosition = -1;
    player_->PlayNextSong();
    EXPECT_EQ(2, state().ListPosition);
    player_->PlayNextSong();
    EXPECT_EQ(0, state().ListPosition);
    player_->PlayNextSong();
    EXPECT_EQ(-1, state().ListPosition);
}

// The engine asks for the WAV name from a thread of its own as the song starts;
// that name must be the new song's, not the one playing before.
TEST_F(PlayerTest, AWavNameAskedOnAnEngineThreadAsASongStartsNamesThatSong) {
    SetPlaying(3);
    std::vector<std::string> names;
    engine_->on_run = [&names](int32_t command, int32_t) {
        if (command != ARCSND_CMD_START_SONG) return;
        std::thread engine_thread([&names] {
            char name[256] = "";
            EngineCallback(nullptr, ARCSND_EVENT_WAV_NAME, name, sizeof name);
            names.push_back(name);
        });
        engine_thread.join();
    };
    player_->PlayNextSong();
    state().CurrentSong = 7;  // as a chosen list entry leaves it
    player_->Play();
    ASSERT_EQ(2u, names.size());
    EXPECT_TRUE(names[0].ends_with("/abc-004.wav")) << names[0];
    EXPECT_TRUE(names[1].ends_with("/abc-007.wav")) << names[1];
}

TEST_F(PlayerTest, StopWhileLoggingClosesTheFileBeforeHalting) {
    SetPlaying(3);
    state().WavLogging = true;
    player_->StopSong();
    EXPECT_EQ((S{"option 2 0", "run 0 3", "option 2 1", "run 4 0"}), TakeCalls());
    player_->StopSong();  // already stopped: nothing to close
    EXPECT_EQ(S{"run 4 0"}, TakeCalls());
}

TEST_F(PlayerTest, TransportKeysAreDebouncedExceptStop) {
    SetPlaying(3);
    state().LastKeyTick = 0;
    now_ = 1000;
    QTest::keyClick(player_.get(), Qt::Key_X);
    now_ = 1130;
    QTest::keyClick(player_.get(), Qt::Key_X);  // too early: ignored, the guard keeps 1000
    EXPECT_EQ(1000u, state().LastKeyTick);
    QTest::keyClick(player_.get(), Qt::Key_V);  // stop is never ignored
    now_ = 1131;
    QTest::keyClick(player_.get(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ((S{"run 0 3", "run 5 0", "run 4 0", "run 0 3", "run 5 0"}), TakeCalls());
    EXPECT_EQ(1131u, state().LastKeyTick);
}

TEST_F(PlayerTest, TransportKeysWaitForAGameButTheSwitchKeysDoNot) {
    const bool auto_move = settings().AUTO_MOVE_ON;
    QTest::keyClick(player_.get(), Qt::Key_X);
    QTest::keyClick(player_.get(), Qt::Key_V);
    QTest::keyClick(player_.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(!auto_move, settings().AUTO_MOVE_ON);
    EXPECT_EQ(0u, state().LastKeyTick);
}

TEST_F(PlayerTest, EnterPlaysTheChosenEntryWithAListAndPlaysWithout) {
    SetPlaying(3);
    now_ = 1000;
    QTest::keyClick(player_.get(), Qt::Key_Return);
    EXPECT_EQ((S{"run 0 3", "run 5 0"}), TakeCalls());
    state().ListLoaded = true;
    now_ = 2000;
    QTest::keyClick(player_.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ((S{"visible 0", "play selected"}), list_view_.calls);
}

}  // namespace
