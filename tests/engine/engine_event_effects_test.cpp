// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_event_effects.h"

#include <gtest/gtest.h>

#include "arcsnd.h"
#include "model/player_state.h"
#include "model/settings.h"
#include "recording_event_target.h"

namespace {

struct Flags {
    bool Loading = false;
    bool GameLoaded = false;
    bool PumpEnabled = false;
    bool Playing = false;
    int32_t CurrentSong = -1;

    bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* out) {
    *out << "{Loading " << f.Loading << ", GameLoaded " << f.GameLoaded << ", PumpEnabled "
         << f.PumpEnabled << ", Playing " << f.Playing << ", CurrentSong " << f.CurrentSong << "}";
}

Flags FlagsOf(const PlayerState& s) {
    return {s.Loading, s.GameLoaded, s.PumpEnabled, s.Playing, s.CurrentSong};
}

void SetFlags(PlayerState& s, const Flags& f) {
    s.Loading = f.Loading;
    s.GameLoaded = f.GameLoaded;
    s.PumpEnabled = f.PumpEnabled;
    s.Playing = f.Playing;
    s.CurrentSong = f.CurrentSong;
}

TEST(EngineEventEffects, EachTypeChangesTheStateAndAsksThePlayerInOrder) {
    const Flags loading{true, false, false, false, 3};
    const Flags playing{false, true, true, true, 4};
    struct Case {
        const char* name;
        EngineEventRecord event;
        Flags before;
        Flags after;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"load failure shows the box, then ends the load",
         {ARCSND_EVENT_LOAD_FAILED, 0, {}},
         loading,
         {false, false, false, false, 3},
         {"box [ROM load failure : roms/abc.zip   ] while loading"}},
        {"engine wants periodic work",
         {ARCSND_EVENT_WANT_PUMP, 0, {}},
         loading,
         {true, false, true, false, 3},
         {}},
        {"game ready",
         {ARCSND_EVENT_GAME_READY, 0, {}},
         loading,
         {false, true, false, false, 3},
         {"MarkPlaying", "ShowSongName 3", "enable"}},
        {"clipped block", {ARCSND_EVENT_AUDIO, 0, {}}, playing, playing, {"WaveClipped"}},
        {"wav name", {ARCSND_EVENT_WAV_NAME, 0, {}}, playing, playing, {}},
        {"game unloaded",
         {ARCSND_EVENT_UNLOADED, 0, {}},
         playing,
         {false, false, false, false, -1},
         {"disable"}},
        {"unknown type", {13, 0, {}}, playing, playing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState state;
        SetFlags(state, c.before);
        state.LastRomName = "roms/abc.zip";
        RecordingEventTarget target(state);
        ApplyEngineEvent(c.event, state, Settings{}, target);
        EXPECT_EQ(c.after, FlagsOf(state));
        EXPECT_EQ(c.calls, target.calls);
    }
}

TEST(EngineEventEffects, SongStartAndFileRequestCarryTheirValues) {
    PlayerState state;
    RecordingEventTarget target(state);
    ApplyEngineEvent({ARCSND_EVENT_SONG_STARTED, 123456u, {}}, state, Settings{}, target);
    EXPECT_EQ(123456u, state.StartTick);
    ApplyEngineEvent({ARCSND_EVENT_FILE_WANTED, 0, "roms/x.zip"}, state, Settings{}, target);
    EXPECT_EQ("roms/x.zip", state.LastRomName);
    EXPECT_TRUE(target.calls.empty());
}

TEST(EngineEventEffects, SongEndFollowsPlayTimeAutoMoveAndListMode) {
    struct Case {
        const char* name;
        SongEndInputs in;
        SongEndAction expected;
    };
    const Case cases[] = {
        {"no play time, list mode", {0, true, true, 3, 9}, SongEndAction::NextInList},
        {"no play time, plain, below highest", {0, true, false, 3, 9}, SongEndAction::NextSong},
        {"no play time, plain, at highest", {0, true, false, 9, 9}, SongEndAction::Stop},
        {"no play time, auto move off", {0, false, true, 3, 9}, SongEndAction::Stop},
        {"own play time, list mode: the clock moves on",
         {60000, true, true, 3, 9},
         SongEndAction::None},
        {"own play time, plain", {60000, true, false, 3, 9}, SongEndAction::Stop},
        {"own play time, auto move off", {60000, false, true, 3, 9}, SongEndAction::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, DecideSongEnd(c.in));
    }
}

TEST(EngineEventEffects, SongEndReachesThePlayer) {
    PlayerState state;
    state.CurrentSong = 2;
    state.HighestSong = 5;
    Settings settings;
    settings.AUTO_MOVE_ON = true;
    RecordingEventTarget target(state);
    ApplyEngineEvent({ARCSND_EVENT_SONG_ENDED, 0, {}}, state, settings, target);
    state.ListMode = true;
    ApplyEngineEvent({ARCSND_EVENT_SONG_ENDED, 0, {}}, state, settings, target);
    state.SongPlayTime = 30000;
    ApplyEngineEvent({ARCSND_EVENT_SONG_ENDED, 0, {}}, state, settings, target);
    settings.AUTO_MOVE_ON = false;
    ApplyEngineEvent({ARCSND_EVENT_SONG_ENDED, 0, {}}, state, settings, target);
    EXPECT_EQ((std::vector<std::string>{"NextSong", "NextInList", "StopSong"}), target.calls);
}

}  // namespace
