// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_event_effects.h"

#include "arcsnd.h"
#include "model/player_state.h"
#include "model/settings.h"

SongEndAction DecideSongEnd(const SongEndInputs& in) {
    if (in.song_play_time_ms == 0) {
        if (in.auto_move_on && in.list_mode) return SongEndAction::NextInList;
        if (in.auto_move_on && in.current_song < in.highest_song) return SongEndAction::NextSong;
        return SongEndAction::Stop;
    }
    // A song with a play time of its own is moved on by the clock in list mode.
    if (in.auto_move_on && in.list_mode) return SongEndAction::None;
    return SongEndAction::Stop;
}

std::string LoadFailureText(const std::string& last_rom_name) {
    return "ROM load failure : " + last_rom_name + "   ";
}

void ApplyEngineEvent(const EngineEventRecord& event, PlayerState& state, const Settings& settings,
                      EngineEventTarget& target) {
    switch (event.type) {
        case ARCSND_EVENT_LOAD_FAILED:
            target.ShowLoadFailure(LoadFailureText(state.LastRomName));
            state.GameLoaded = false;
            state.Loading = false;
            break;
        case ARCSND_EVENT_SONG_STARTED:
            state.StartTick = event.tick;
            break;
        case ARCSND_EVENT_WANT_PUMP:
            state.PumpEnabled = true;
            break;
        case ARCSND_EVENT_GAME_READY:
            state.Loading = false;
            state.GameLoaded = true;
            target.MarkPlaying();
            target.ShowSongName(state.CurrentSong);
            target.SetTransportEnabled(true);
            break;
        case ARCSND_EVENT_SONG_ENDED:
            switch (DecideSongEnd({state.SongPlayTime, settings.AUTO_MOVE_ON, state.ListMode,
                                   state.CurrentSong, state.HighestSong})) {
                case SongEndAction::NextInList:
                    target.NextInList();
                    break;
                case SongEndAction::NextSong:
                    target.NextSong();
                    break;
                case SongEndAction::Stop:
                    target.StopSong();
                    break;
                case SongEndAction::None:
                    break;
            }
            break;
        case ARCSND_EVENT_AUDIO:
            // Only a block whose levels reached the meter at full scale comes here.
            target.ShowWaveClipped();
            break;
        case ARCSND_EVENT_FILE_WANTED:
            state.LastRomName = event.last_rom_name;
            break;
        case ARCSND_EVENT_UNLOADED:
            state.GameLoaded = false;
            state.PumpEnabled = false;
            state.Playing = false;
            state.CurrentSong = -1;
            target.SetTransportEnabled(false);
            break;
        default:
            break;
    }
}
