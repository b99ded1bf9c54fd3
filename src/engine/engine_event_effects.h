// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_view.h"

struct PlayerState;
struct Settings;

// One engine event as it reaches the UI thread: only what its effects need.
struct EngineEventRecord {
    int32_t type = 0;
    uint32_t tick = 0;          // type 5: the tick at arrival
    std::string last_rom_name;  // type 10: the name as answered
};

// What the player does on the UI thread for the engine's events. The player
// window implements it; tests record the calls.
class EngineEventTarget {
public:
    virtual ~EngineEventTarget() = default;
    // A modal box captioned "Wicket - Error" with `text` and an OK button.
    virtual void ShowLoadFailure(const std::string& text) = 0;
    virtual void MarkPlaying() = 0;
    virtual void ShowSongName(int32_t song) = 0;
    // Enables or disables previous_button_, play_button_, pause_button_, next_button_, stop_button_
    // and record_button_.
    virtual void SetTransportEnabled(bool enabled) = 0;
    virtual void NextInList() = 0;
    virtual void NextSong() = 0;  // the Next button's action
    virtual void StopSong() = 0;
    virtual void ShowWaveClipped() = 0;
    // Lets the UI thread handle its pending window messages.
    virtual void ProcessMessages() = 0;
    // What the answers to file-name requests read, as it stands now.
    virtual EngineView CurrentView() = 0;
};

// What a song that ended by itself leads to.
enum class SongEndAction {
    None,        // the clock advances when the play time is reached
    NextInList,  // next song entry of the track list
    NextSong,    // next song number (plain mode)
    Stop,
};

struct SongEndInputs {
    int32_t song_play_time_ms = 0;  // 0: the track list gives the song no play time
    bool auto_move_on = false;
    bool list_mode = false;
    int32_t current_song = -1;
    int32_t highest_song = -1;
};

SongEndAction DecideSongEnd(const SongEndInputs& inputs);

// Carries out what `event` does to the player: state changes and window
// effects, in their order. UI thread only.
void ApplyEngineEvent(const EngineEventRecord& event, PlayerState& state, const Settings& settings,
                      EngineEventTarget& target);

// The text of the load failure box for the last requested ROM name.
std::string LoadFailureText(const std::string& last_rom_name);
