#include "engine/engine_view.h"

#include <cstdio>
#include <cstring>

#include "catalogue/rom_list.h"
#include "engine/engine_api.h"
#include "engine/player_state.h"
#include "settings/settings.h"

EngineView MakeEngineView(const PlayerState& state, const Settings& settings,
                          const TrackList& track_list, const GameCatalogue& catalogue) {
    EngineView view;
    view.ROM_PATH = settings.ROM_PATH;
    view.WAV_PATH = settings.WAV_PATH;
    view.USER_WAV_FILENAME = settings.USER_WAV_FILENAME;
    view.WAV_FILENAME_FORMAT = settings.WAV_FILENAME_FORMAT;
    view.AppDir = state.AppDir;
    view.GameIndex = state.GameIndex;
    view.CurrentSong = state.CurrentSong;
    view.ListLoaded = state.ListLoaded;
    view.ListPosition = state.ListPosition;
    view.SongTitle = state.SongTitle;
    view.track_list = track_list;
    if (state.GameIndex >= 0 && state.GameIndex < catalogue.GameCount()) {
        const TROMList& game = catalogue.games[static_cast<size_t>(state.GameIndex)];
        view.game_zip = game.Zip;
        view.game_desc = game.Desc;
    }
    return view;
}

bool CopyNameToBuffer(std::string_view name, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1) return false;
    if (name.size() >= static_cast<size_t>(capacity)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    return true;
}

std::string BufferText(const char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1) return {};
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(capacity));
    const size_t length =
        end ? static_cast<const char*>(end) - buffer : static_cast<size_t>(capacity);
    return std::string(buffer, length);
}

std::string DefaultWavName(const EngineView& view, EngineApi& engine) {
    const int32_t game = engine.InfoInt(ARCSND_INFO_LOADED_GAME, 0);
    const std::string set_name = engine.InfoStr(ARCSND_TEXT_SET_NAME, game);
    char song[16];
    std::snprintf(song, sizeof song, "%.3d", view.CurrentSong);
    return view.WAV_PATH + "/" + set_name + "-" + song + ".wav";
}
