// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_view.h"

#include <cstdio>
#include <cstring>

#include "engine/wav_file_name.h"
#include "model/engine_api.h"
#include "model/player_state.h"
#include "model/rom_list.h"
#include "model/settings.h"
#include "platform/text_codec.h"

EngineView MakeEngineView(const PlayerState& state, const Settings& settings,
                          const TrackList& track_list, const GameCatalogue& catalogue,
                          int32_t loaded_game) {
    EngineView view;
    view.ROM_PATH = settings.ROM_PATH;
    view.WAV_PATH = settings.WAV_PATH;
    view.USER_WAV_FILENAME = settings.USER_WAV_FILENAME;
    view.WAV_FILENAME_FORMAT = settings.WAV_FILENAME_FORMAT;
    view.LANGUAGE = settings.LANGUAGE;
    view.AppDir = state.AppDir;
    view.GameIndex = state.GameIndex;
    view.CurrentSong = state.CurrentSong;
    view.ListLoaded = state.ListLoaded;
    view.ListPosition = state.ListPosition;
    view.SongTitle = state.SongTitle;
    view.track_list = track_list;
    if (loaded_game >= 0 && loaded_game < catalogue.GameCount()) {
        const GameRecord& game = catalogue.games[static_cast<size_t>(loaded_game)];
        view.loaded_game = loaded_game;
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

int32_t NameBufferCapacity(int32_t count) { return count > 0 ? count : kUnstatedNameCapacity; }

std::string BufferText(const char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1) return {};
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(capacity));
    const size_t length =
        end ? static_cast<const char*>(end) - buffer : static_cast<size_t>(capacity);
    return std::string(buffer, length);
}

std::string WavNameForView(const EngineView& view, EngineApi& engine, int32_t capacity) {
    // Texts from lists, titles and the pattern may be in the language's code
    // page; file names on Linux are UTF-8.
    const auto utf8 = [&view](const std::string& bytes) {
        return DecodeText(bytes, view.LANGUAGE).toUtf8().toStdString();
    };
    WavNameInput input;
    input.wav_path = WavFolder(view.AppDir, view.WAV_PATH);
    input.use_pattern = view.USER_WAV_FILENAME;
    input.list_loaded = view.ListLoaded;
    input.pattern = utf8(view.WAV_FILENAME_FORMAT);
    // The game fields are those of the game the engine has; a view taken
    // before a load or after the engine dropped its game has none to give.
    const int32_t game = engine.InfoInt(ARCSND_INFO_LOADED_GAME, 0);
    if (game == view.loaded_game) {
        input.zip = utf8(view.game_zip);
        input.desc = utf8(view.game_desc);
    }
    input.current_song = view.CurrentSong;
    input.song_title = utf8(view.SongTitle);
    input.song_order = SongOrder(view.track_list, view.ListPosition);
    input.set_name = engine.InfoStr(ARCSND_TEXT_SET_NAME, game);
    input.language = view.LANGUAGE;
    return BuildWavFileName(input, capacity).value_or(std::string());
}
